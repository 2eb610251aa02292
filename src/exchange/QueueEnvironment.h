#pragma once
// What a queue needs from the program while it runs: the log and the progress
// display, the event processing and the stop flag, the work directory and the
// transformation directory, new GUIDs for file names, and the context its
// exchange objects get. The driver gives every queue of a run the same one.

#include <filesystem>
#include <string>

namespace pelmora::core {
class TLog;
class TProgress;
} // namespace pelmora::core

namespace pelmora::exchange {

struct TExchangeContext;

class TQueueEnvironment {
public:
    virtual ~TQueueEnvironment() = default;

    virtual core::TLog& Log() = 0;
    virtual core::TProgress& Progress() = 0;
    // Lets the front end handle its waiting events (repaints, the Stop button).
    virtual void ProcessEvents() = 0;
    // The operator asked the run to stop.
    virtual bool StopRequested() const = 0;
    // The run configuration's work directory, read afresh at every call.
    virtual std::filesystem::path WorkDirectory() const = 0;
    // The folder of the style sheets; empty when the installation has none.
    virtual std::filesystem::path TransformationDirectory() const = 0;
    // A new GUID in registry form (braces, upper case); false when none can be made.
    virtual bool NewFileGuid(std::string& text) = 0;
    // The context every exchange object of the run gets.
    virtual const TExchangeContext& ObjectContext() const = 0;
};

} // namespace pelmora::exchange
