#pragma once
// The terminal's event processing: there is no window to repaint, so the only
// events are signals and the loss of the terminal.
//
// SIGINT or SIGTERM during a run asks the run to stop, as the window's Stop
// button does: the queues end after their current item, leaving what is
// unfinished for the next run. A second signal ends the program at once (the
// default action is restored after the first).
//
// Losing the terminal does not stop a run: SIGHUP (the terminal was closed)
// and a failed write to standard output or error (a pipe whose reader has
// gone, as in `pelmora-cli run CONFIG.xml | head`; SIGPIPE is ignored by the
// program) only end the printing. The run goes on to its end, every entry
// still reaches the log file, and a warning there says the terminal went away.

#include "core/EventPump.h"

#include <csignal>

namespace pelmora::app {
class TDM_Main;
}

namespace pelmora::cli {

class TerminalEventPump : public core::EventPump {
public:
    // Installs the handlers of SIGINT, SIGTERM and SIGHUP (SIGHUP stays
    // ignored when it was, as under nohup) and unblocks the three signals.
    TerminalEventPump();
    // Restores the handlers that were there before.
    ~TerminalEventPump() override;
    TerminalEventPump(const TerminalEventPump&) = delete;
    TerminalEventPump& operator=(const TerminalEventPump&) = delete;

    // The module whose StopRequested a signal sets and whose log hears of a
    // lost terminal; null for none.
    void Bind(app::TDM_Main* main) { main_ = main; }

    // Sets StopRequested when a stop signal came since the last call, and
    // logs the loss of the terminal once.
    void ProcessEvents() override;
    // Logs the loss of the terminal, if it was lost and that is not logged yet.
    void ReportTerminalLoss();

    // A stop signal came (and has not been handed on yet).
    static bool SignalPending();
    // SIGHUP came: nothing is printed any more.
    static bool HungUp();
    // A terminal view could not write to its stream (it prints no more).
    static void OutputFailed();

private:
    app::TDM_Main* main_ = nullptr; // not owned
    bool lossReported_ = false;     // the warning about a lost terminal is in the log
    struct sigaction oldInt_ {};
    struct sigaction oldTerm_ {};
    struct sigaction oldHup_ {};
};

} // namespace pelmora::cli
