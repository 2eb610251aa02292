// pelmora-cli: the terminal front end of Pelmora.
//   pelmora-cli                      start-up and shutdown: checks the installation
//   pelmora-cli check [CONFIG.xml]   the same, with a run configuration loaded
//   pelmora-cli run CONFIG.xml       one unattended run (RunCommand.h)
//   pelmora-cli setup DIR [--demo]   lays out an embedded installation (SetupCommand.h)
// Anything else (an unknown command or option, a missing or extra argument)
// is a usage error: the usage text on standard error and exit status 2. A
// bare CONFIG.xml is one too, so a misspelt command is never taken for the
// name of a run configuration.
#include "Version.h"
#include "app/ProgramModules.h"
#include "cli/RunCommand.h"
#include "cli/SetupCommand.h"
#include "cli/TerminalLogView.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Exit status of a call the program does not understand.
constexpr int ExitUsage = 2;
// The option of the set-up that adds the demo data.
constexpr const char* DemoOption = "--demo";

void PrintUsage(std::FILE* out) {
    std::fprintf(
        out,
        "usage: pelmora-cli [--version | --help]\n"
        "       pelmora-cli check [CONFIG.xml]\n"
        "       pelmora-cli run CONFIG.xml\n"
        "       pelmora-cli setup DIR [--demo]\n"
        "\n"
        "  (no command)  start-up and shutdown with every log entry printed: checks the\n"
        "                installation; exit status 1 when the start-up failed.\n"
        "  check         the same, loading the run configuration CONFIG.xml as a run would.\n"
        "  run           one unattended run of the run configuration CONFIG.xml, as the\n"
        "                window runs one named on its command line; prints the log and a\n"
        "                progress line. Exit status 0: every item was processed;\n"
        "                1: some item failed, an error was logged, the run was stopped\n"
        "                (Ctrl+C stops it after the current item), or CONFIG.xml selects\n"
        "                no object kind; 2: the run could not start (start-up failed,\n"
        "                CONFIG.xml missing or unreadable). A closed terminal or pipe\n"
        "                does not end the run; the log file keeps every entry.\n"
        "  setup         lays out a new installation with embedded databases in DIR (which\n"
        "                must not exist or be empty), with a run configuration %s of\n"
        "                the customer transfer; --demo adds a demo data set.\n"
        "\n"
        "  The program directory (Pelmora.ini and its folders) is the directory of the\n"
        "  program file, or the one named by PELMORA_HOME.\n",
        pelmora::cli::CustomerRunConfiguration);
}

// A call the program does not understand: why, the usage, and status 2.
int UsageError(const std::string& why) {
    std::fprintf(stderr, "pelmora-cli: %s\n\n", why.c_str());
    PrintUsage(stderr);
    return ExitUsage;
}

bool IsOption(const std::string& arg) {
    return arg.size() > 1 && arg[0] == '-';
}

// Start-up, the log file and shutdown, nothing else.
int CheckInstallation(const std::vector<std::string>& parameters) {
    pelmora::cli::TerminalLogView view;
    pelmora::app::StartupOptions options;
    options.LogView = &view;
    options.Parameters = parameters;
    bool ready = false;
    {
        pelmora::app::ProgramModules modules(options);
        pelmora::app::TDM_Main& dm = modules.Main();
        // As the window's show handler does once start-up is done.
        dm.StartLogFile();
        ready = dm.ConnectionsReady;
    }
    return ready ? 0 : 1;
}

// The operands of a command (its arguments after the command word); an
// option among them is refused unless it is one of `options`, which are
// counted in `given`.
bool SplitArguments(const std::vector<std::string>& args, std::vector<std::string>& operands,
                    std::vector<std::string>& given, std::string& error,
                    const std::vector<std::string>& options = {}) {
    for (size_t i = 1; i < args.size(); ++i) {
        if (!IsOption(args[i])) {
            operands.push_back(args[i]);
            continue;
        }
        bool known = false;
        for (const std::string& o : options)
            known = known || o == args[i];
        if (!known) {
            error = "unknown option '" + args[i] + "' for " + args[0];
            return false;
        }
        given.push_back(args[i]);
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // A write to a closed pipe fails with EPIPE instead of killing the
    // program half-way through a run (`pelmora-cli run CONFIG.xml | head`).
    std::signal(SIGPIPE, SIG_IGN);

    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return CheckInstallation({});
    const std::string& command = args[0];
    if (command == "--version" || command == "--help" || command == "-h") {
        if (args.size() != 1)
            return UsageError(command + " takes no arguments");
        if (command == "--version")
            std::printf("pelmora-cli %s\n", PELMORA_VERSION);
        else
            PrintUsage(stdout);
        return 0;
    }

    std::vector<std::string> operands, given;
    std::string error;
    if (command == "run" || command == "check") {
        if (!SplitArguments(args, operands, given, error))
            return UsageError(error);
        if (command == "run" && operands.size() != 1)
            return UsageError("run takes one run configuration file");
        if (command == "check" && operands.size() > 1)
            return UsageError("check takes at most one run configuration file");
        return command == "run" ? pelmora::cli::RunCommand(operands[0])
                                : CheckInstallation(operands);
    }
    if (command == "setup") {
        if (!SplitArguments(args, operands, given, error, {DemoOption}))
            return UsageError(error);
        if (operands.size() != 1 || given.size() > 1)
            return UsageError("setup takes one directory and at most one --demo");
        return pelmora::cli::SetupCommand(operands[0], !given.empty());
    }
    if (IsOption(command))
        return UsageError("unknown option '" + command + "'");
    // A bare word is no command; a run configuration needs its command.
    const bool looksLikeFile =
        command.find('/') != std::string::npos || (command.size() > 4 && command.ends_with(".xml"));
    return UsageError("unknown command '" + command + "'" +
                      (looksLikeFile
                           ? " (to run a run configuration: pelmora-cli run " + command + ")"
                           : std::string()));
}
