// The window at the terminal's pace: one customer transfer of N customers run
// by the window program (unattended, offscreen) and by pelmora-cli, each on
// its own copy of the same installation; prints both times and their ratio
// (goal: the window at most 1.5 times the terminal). Measured twice: on the
// disk of the temporary directory, as an installation runs, and in memory
// (/dev/shm), where no flush hides what the window itself adds.
//   bench_window_pace [N-on-disk [N-in-memory]]   (default 1000 and 5000)

#include "app/SettingsFile.h"
#include "db/Connection.h"
#include "db/EmbeddedDatabase.h"
#include "db/Query.h"
#include "support/CustomerSeed.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace pelmora;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

fs::path BinDir() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).parent_path();
}

// Runs `program` with `args` under PELMORA_HOME=home, output to /dev/null;
// the exit status (128 + signal when killed).
int Run(const fs::path& program, const std::vector<std::string>& args, const fs::path& home) {
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr))
            _exit(126);
        setenv("PELMORA_HOME", home.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// N customers whose city differs from their contractor's.
void AddCustomers(const fs::path& dir, int n) {
    db::Connection crm, erp;
    crm.Open(db::EmbeddedConnectionString(dir / "db", "CRM"), dir);
    erp.Open(db::EmbeddedConnectionString(dir / "db", "ERP"), dir);
    test::CustomerSeed().Add(crm, erp, 0, n);
}

int Updated(const fs::path& dir) {
    db::Connection erp;
    erp.Open(db::EmbeddedConnectionString(dir / "db", "ERP"), dir);
    db::Query q(erp, "select count(*) from CDN.Kontrahenci where Knt_Miasto like 'Łódź %'");
    q.Open();
    return q.Field(0).ToInt();
}

// Both runs on `parent`; false when they could not be made.
bool Measure(const fs::path& parent, int n) {
    const fs::path cli = BinDir() / "pelmora-cli", window = BinDir() / "pelmora";
    std::string tmplText = (parent / "pelmora-bench-window-XXXXXX").string();
    char* tmpl = tmplText.data();
    if (!mkdtemp(tmpl))
        return false;
    std::printf("installations under %s\n", parent.c_str());
    const fs::path base = fs::path(tmpl) / "base";
    if (Run(cli, {"setup", base.string()}, {}) != 0) {
        std::fprintf(stderr, "setup failed\n");
        return false;
    }
    AddCustomers(base, n);
    const bool haveWindow = fs::exists(window);
    double seconds[2] = {0, 0};
    int updated[2] = {0, 0};
    const char* names[2] = {"pelmora-cli run", "pelmora (window, offscreen)"};
    for (int k = 0; k < (haveWindow ? 2 : 1); ++k) {
        const fs::path dir = fs::path(tmpl) / (k == 0 ? "cli" : "window");
        fs::copy(base, dir, fs::copy_options::recursive);
        // The run configuration names this copy's own work directory.
        const std::string config = (dir / "Klienci.xml").string();
        app::TSettingsFile settings;
        settings.Load(config);
        settings.WorkDirectory = (dir / "Work").string();
        settings.Save(config);
        const Clock::time_point t = Clock::now();
        const int status = k == 0 ? Run(cli, {"run", config}, dir) : Run(window, {config}, dir);
        seconds[k] = std::chrono::duration<double>(Clock::now() - t).count();
        updated[k] = Updated(dir);
        std::printf("%-28s %6d customers in %7.3f s (%7.0f per second), exit %d, %d updated\n",
                    names[k], n, seconds[k], n / seconds[k], status, updated[k]);
    }
    if (haveWindow)
        std::printf("window / terminal: %.2f (goal: at most 1.5)\n", seconds[1] / seconds[0]);
    else
        std::printf("(the window program is not built)\n");
    fs::remove_all(tmpl);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const int onDisk = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int inMemory = argc > 2 ? std::atoi(argv[2]) : 5000;
    bool ok = Measure(fs::temp_directory_path(), onDisk);
    if (fs::is_directory("/dev/shm"))
        ok = Measure("/dev/shm", inMemory) && ok;
    return ok ? 0 : 1;
}
