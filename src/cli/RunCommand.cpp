#include "cli/RunCommand.h"

#include "app/ProcessingRun.h"
#include "app/ProgramModules.h"
#include "cli/TerminalEventPump.h"
#include "cli/TerminalLogView.h"
#include "cli/TerminalProgressView.h"
#include "core/DurableFile.h"
#include "core/Log.h"
#include "core/Text.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace pelmora::cli {

namespace {

// A configuration that does not exist would give a run with nothing to do;
// for a scheduled job that is a failure, so the run is not started.
constexpr const char* MsgNoConfiguration =
    "Brak pliku konfiguracyjnego o nazwie %s\r\nPrzetwarzanie danych nie zostało rozpoczęte.";
// Something else under the configuration's name (a FIFO, a directory): what
// it is and the path. It is never opened.
constexpr const char* MsgConfigurationNotAFile =
    "Plik konfiguracyjny %s nie jest zwykłym plikiem (%s)\r\nPrzetwarzanie danych nie zostało "
    "rozpoczęte.";

// A configuration that selects no object kind (its names misspelt, or in
// other letter case: they match case-sensitively) would give a run that does
// nothing and looks successful; a scheduled job must not pass so.
constexpr const char* MsgNothingSelected =
    "Plik konfiguracyjny %s nie wybiera żadnego obiektu do przetwarzania\r\n"
    "(ObjectListToProcess: nazwy obiektów, np. ERP_Klient, z zachowaniem wielkości liter).\r\n"
    "Przetwarzanie danych nie zostało rozpoczęte.";

bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

} // namespace

int RunCommand(const std::string& configPath) {
    TerminalProgressView progress(stderr);
    TerminalLogView view(stdout, &progress);
    TerminalEventPump pump;
    app::StartupOptions options;
    options.LogView = &view;
    options.ProgressView = &progress;
    options.EventPump = &pump;
    options.Parameters = {configPath};

    int status = ExitRunNotStarted;
    app::ProcessingRunResult result;
    bool nothingSelected = false;
    {
        app::ProgramModules modules(options);
        app::TDM_Main& dm = modules.Main();
        pump.Bind(&dm);
        // As the window's show handler: the log file first, then the run.
        dm.StartLogFile();
        if (!FileExists(configPath)) {
            const std::string kind = core::NonRegularKind(configPath);
            dm.Log().AddError(kind.empty()
                                  ? core::Format(MsgNoConfiguration, {configPath})
                                  : core::Format(MsgConfigurationNotAFile, {configPath, kind}));
        } else if (dm.ConnectionsReady && !TerminalEventPump::SignalPending()) {
            // The set a run takes: every kind the configuration names.
            if (dm.SettingsFile().ObjectList == 0) {
                nothingSelected = true;
                dm.Log().AddWarning(core::Format(MsgNothingSelected, {configPath}));
                status = ExitRunIncomplete;
            } else {
                result = app::RunProcessing(dm, nullptr, app::TRunObjectKinds::FromConfiguration);
            }
        }
        if (result.Started)
            status = result.Succeeded() ? ExitRunSucceeded : ExitRunIncomplete;
        // A terminal lost during the last item is noted before the end entry.
        pump.ReportTerminalLoss();
        pump.Bind(nullptr);
        progress.Hide();
    }
    progress.Hide();
    if (nothingSelected)
        std::fprintf(stderr,
                     "pelmora-cli: %s selects no object kind; nothing was processed (see "
                     "the log)\n",
                     configPath.c_str());
    else if (result.Started)
        std::fprintf(stderr,
                     "pelmora-cli: run %s: %d item(s) processed, %d not processed, %d error "
                     "entr%s\n",
                     result.Stopped ? "stopped" : (result.Aborted ? "aborted" : "finished"),
                     result.ProcessedItems, result.FailedItems, result.ErrorEntries,
                     result.ErrorEntries == 1 ? "y" : "ies");
    else
        std::fprintf(stderr, "pelmora-cli: the run was not started (see the log)\n");
    return status;
}

} // namespace pelmora::cli
