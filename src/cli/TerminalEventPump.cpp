#include "cli/TerminalEventPump.h"

#include "app/DM_Main.h"
#include "core/Log.h"

namespace pelmora::cli {

namespace {

// The entry that explains why the terminal shows no more of the run.
constexpr const char* MsgTerminalLost =
    "Terminal przestał przyjmować komunikaty (zamknięte okno terminala lub potok); "
    "przetwarzanie trwa dalej, a wpisy trafiają tylko do pliku dziennika.";

// Set by the handlers, read between items.
volatile std::sig_atomic_t g_signalled = 0;    // a stop signal not handed on yet
volatile std::sig_atomic_t g_hungUp = 0;       // SIGHUP came
volatile std::sig_atomic_t g_outputFailed = 0; // a write to the terminal failed

void OnStopSignal(int signo) {
    g_signalled = 1;
    // The next signal of this kind ends the program.
    std::signal(signo, SIG_DFL);
}

void OnHangUp(int) {
    g_hungUp = 1;
}

} // namespace

TerminalEventPump::TerminalEventPump() {
    g_signalled = 0;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &oldInt_);
    sigaction(SIGTERM, &action, &oldTerm_);
    // Started with SIGHUP ignored (nohup): the output has been put elsewhere
    // and a hangup concerns it not, so it stays ignored.
    sigaction(SIGHUP, nullptr, &oldHup_);
    if (oldHup_.sa_handler != SIG_IGN) {
        struct sigaction hangUp {};
        hangUp.sa_handler = OnHangUp;
        sigemptyset(&hangUp.sa_mask);
        sigaction(SIGHUP, &hangUp, nullptr);
    }
    // The handlers see their signals even when the starting process left them
    // blocked; one that came before is handled now.
    sigset_t handled;
    sigemptyset(&handled);
    sigaddset(&handled, SIGINT);
    sigaddset(&handled, SIGTERM);
    sigaddset(&handled, SIGHUP);
    sigprocmask(SIG_UNBLOCK, &handled, nullptr);
}

TerminalEventPump::~TerminalEventPump() {
    sigaction(SIGINT, &oldInt_, nullptr);
    sigaction(SIGTERM, &oldTerm_, nullptr);
    sigaction(SIGHUP, &oldHup_, nullptr);
}

void TerminalEventPump::ProcessEvents() {
    if (g_signalled && main_ && main_->RunInProgress) {
        g_signalled = 0;
        main_->StopRequested = true;
    }
    ReportTerminalLoss();
}

void TerminalEventPump::ReportTerminalLoss() {
    if (lossReported_ || !main_ || !(g_hungUp || g_outputFailed))
        return;
    lossReported_ = true;
    main_->Log().AddWarning(MsgTerminalLost);
}

bool TerminalEventPump::SignalPending() {
    return g_signalled != 0;
}

bool TerminalEventPump::HungUp() {
    return g_hungUp != 0;
}

void TerminalEventPump::OutputFailed() {
    g_outputFailed = 1;
}

} // namespace pelmora::cli
