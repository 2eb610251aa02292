#pragma once
// The program as a benchmark runs it: a temporary installation laid out from
// deploy/ (rules, style sheets, databases from the schema files), the program
// modules started on it, and a run environment for single queues. When the
// deployment folder is missing or start-up fails, the benchmark ends with a
// message and status 1.

#include "support/TestInstallation.h"

#include "app/DM_Main.h"
#include "app/ProgramModules.h"
#include "app/RunEnvironment.h"

#include <filesystem>
#include <memory>

namespace pelmora::test {

class TBenchProgram {
public:
    // `needsAutomation`: start-up must also have found the ERP automation.
    explicit TBenchProgram(bool needsAutomation = false);

    app::TDM_Main& Dm() { return modules_->Main(); }
    app::TRunEnvironment& Environment() { return *environment_; }
    std::filesystem::path Work() const { return installation_.Path("Work"); }
    std::filesystem::path Rules() const { return installation_.Path("XML") / "ObjectRules.xml"; }

private:
    TestInstallation installation_; // first: PELMORA_HOME names it before start-up
    std::unique_ptr<app::ProgramModules> modules_;
    std::unique_ptr<app::TRunEnvironment> environment_;
};

} // namespace pelmora::test
