// pelmora-killtest [--kills N] [--records M] [--seed S] [--keep] [CASE...]
// Runs every registered case (or the named ones): see KillTest.h. Exit status
// 0 when no check found anything wrong, 1 when one did or an installation
// could not be made, 2 for arguments it cannot use (nothing is run then).

#include "KillTest.h"

#include "app/SettingsFile.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace pelmora;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// pelmora-cli beside this program.
fs::path CliProgram() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return self.parent_path() / "pelmora-cli";
}

// Findings printed per case; a fault that hits every record would otherwise
// print thousands of lines of the same kind.
constexpr size_t MaxPrintedFindings = 50;

struct Options {
    int Kills = 20;
    int Records = 1000;
    unsigned Seed = 0;
    bool Keep = false;
    std::vector<std::string> Names;
};

// Starts pelmora-cli with `arguments`, its output thrown away, under PELMORA_HOME=home.
pid_t Start(const std::vector<std::string>& arguments, const fs::path& home) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        if (!home.empty())
            ::setenv("PELMORA_HOME", home.c_str(), 1);
        const std::string program = CliProgram().string();
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int RunToEnd(const std::vector<std::string>& arguments, const fs::path& home) {
    return Wait(Start(arguments, home));
}

// Every database file of the installation passes PRAGMA integrity_check.
void CheckIntegrity(const fs::path& dir, killtest::Findings& findings) {
    for (const auto& e : fs::recursive_directory_iterator(dir / "db")) {
        const std::string name = e.path().filename().string();
        // Journals are no databases; neither is the super-journal ("-mj" and
        // random letters) of a commit across schema files that a kill cut short.
        if (!e.is_regular_file() || name.ends_with("-wal") || name.ends_with("-shm") ||
            name.ends_with("-journal") || name.find("-mj") != std::string::npos)
            continue;
        sqlite3* db = nullptr;
        // Read-write, as the program opens it: a hot journal is rolled back first.
        if (sqlite3_open_v2(e.path().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            findings.push_back("cannot open " + e.path().string());
            sqlite3_close(db);
            continue;
        }
        std::string result;
        auto collect = [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) += values[0] ? values[0] : "";
            return 0;
        };
        char* error = nullptr;
        if (sqlite3_exec(db, "PRAGMA integrity_check", collect, &result, &error) != SQLITE_OK) {
            result = error ? error : "error";
            sqlite3_free(error);
        }
        if (result != "ok")
            findings.push_back("integrity_check of " + e.path().string() + ": " + result);
        sqlite3_close(db);
    }
}

bool RunCase(const killtest::Case& c, const Options& options, std::mt19937& random) {
    char tmpl[] = "/tmp/pelmora-kill-XXXXXX";
    if (!::mkdtemp(tmpl)) {
        std::perror("mkdtemp");
        return false;
    }
    const fs::path dir = tmpl;
    if (RunToEnd({"setup", dir.string()}, {}) != 0) {
        std::fprintf(stderr, "%s: pelmora-cli setup %s failed\n", c.Name.c_str(), tmpl);
        return false;
    }
    killtest::Installation inst(dir);
    int records = options.Records;
    c.AddWork(inst, 0, records);
    inst.Close();
    const fs::path config = dir / "KillTest.xml";
    app::TSettingsFile settings;
    settings.WorkDirectory = inst.WorkDir().string();
    settings.SetObjectListToProcess(c.ObjectList);
    if (!settings.Save(config.string())) {
        std::fprintf(stderr, "%s: cannot write %s\n", c.Name.c_str(), config.c_str());
        return false;
    }
    const std::vector<std::string> run{"run", config.string()};

    // How long a whole run takes, on a copy, so the kills fall inside runs.
    const fs::path copy = dir.string() + ".calib";
    fs::copy(dir, copy, fs::copy_options::recursive);
    {
        app::TSettingsFile copied;
        copied.ObjectList = settings.ObjectList;
        copied.WorkDirectory = (copy / "Work").string();
        copied.Save((copy / "KillTest.xml").string());
    }
    const Clock::time_point started = Clock::now();
    RunToEnd({"run", (copy / "KillTest.xml").string()}, copy);
    const double whole = std::chrono::duration<double>(Clock::now() - started).count();
    fs::remove_all(copy);

    killtest::Findings findings;
    // Time spent in the case's checks, all together.
    std::chrono::duration<double> checking{0};
    int killed = 0, finishedFirst = 0;
    std::uniform_real_distribution<double> moment(0.0, whole);
    for (int k = 0; k < options.Kills && findings.empty(); ++k) {
        const double delay = moment(random);
        const pid_t pid = Start(run, dir);
        std::this_thread::sleep_for(std::chrono::duration<double>(delay));
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == 0) {
            ::kill(pid, SIGKILL);
            Wait(pid);
            ++killed;
        } else {
            // It finished first: more work for the next kill to hit.
            ++finishedFirst;
            c.AddWork(inst, records, options.Records);
            records += options.Records;
        }
        CheckIntegrity(dir, findings);
        const Clock::time_point checkStarted = Clock::now();
        c.CheckAfterKill(inst, records, findings);
        checking += Clock::now() - checkStarted;
        inst.Close();
        for (std::string& f : findings)
            f = "after kill " + std::to_string(k + 1) + " (" + std::to_string(delay) + " s): " + f;
    }
    int finalStatus = -1;
    if (findings.empty()) {
        finalStatus = RunToEnd(run, dir);
        // A run with an item it refuses reports it with status 1.
        const int expected = c.Refuses && c.Refuses(records) ? 1 : 0;
        if (finalStatus != expected)
            findings.push_back("the final run ended with status " + std::to_string(finalStatus) +
                               " instead of " + std::to_string(expected));
        CheckIntegrity(dir, findings);
        const Clock::time_point checkStarted = Clock::now();
        c.CheckFinal(inst, records, findings);
        checking += Clock::now() - checkStarted;
        inst.Close();
    }
    std::printf("%-12s %d records, %d kills, %d runs finished before their kill, whole run "
                "%.2f s, checks %.2f s: %s\n",
                c.Name.c_str(), records, killed, finishedFirst, whole, checking.count(),
                findings.empty() ? "ok" : "FAILED");
    for (size_t i = 0; i < findings.size() && i < MaxPrintedFindings; ++i)
        std::printf("  %s\n", findings[i].c_str());
    if (findings.size() > MaxPrintedFindings)
        std::printf("  ... and %zu more\n", findings.size() - MaxPrintedFindings);
    if (findings.empty() && !options.Keep)
        fs::remove_all(dir);
    else
        std::printf("  installation kept in %s\n", dir.c_str());
    return findings.empty();
}

// Limits of the counts: a kill test needs at least one record to transfer; the
// upper ones keep a mistyped number from running for days.
constexpr long long MaxKills = 100000;
constexpr long long MaxRecords = 10000000;

int Usage(const std::string& error) {
    std::fprintf(stderr, "pelmora-killtest: %s\n", error.c_str());
    std::fprintf(stderr,
                 "usage: pelmora-killtest [--kills N] [--records M] [--seed S] [--keep] "
                 "[CASE...]\n  N 0 to %lld, M 1 to %lld, S 0 to %u\ncases:",
                 MaxKills, MaxRecords, std::numeric_limits<unsigned>::max());
    for (const killtest::Case& c : killtest::Cases())
        std::fprintf(stderr, " %s", c.Name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
}

// `text` as a whole decimal number within [min, max]; nothing when it is
// anything else (empty, signs or letters around it, out of range).
std::optional<long long> WholeNumber(const std::string& text, long long min, long long max) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || last != end || value < min || value > max)
        return std::nullopt;
    return value;
}

bool KnownCase(const std::string& name) {
    const auto& cases = killtest::Cases();
    return std::any_of(cases.begin(), cases.end(),
                       [&](const killtest::Case& c) { return c.Name == name; });
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    options.Seed = static_cast<unsigned>(std::random_device{}());
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--kills" || a == "--records" || a == "--seed") {
            if (i + 1 >= argc)
                return Usage(a + ": no value");
            const std::string text = argv[++i];
            const long long min = a == "--records" ? 1 : 0;
            const long long max = a == "--kills"     ? MaxKills
                                  : a == "--records" ? MaxRecords
                                                     : std::numeric_limits<unsigned>::max();
            const std::optional<long long> value = WholeNumber(text, min, max);
            if (!value)
                return Usage(a + ": '" + text + "' is no number from " + std::to_string(min) +
                             " to " + std::to_string(max));
            if (a == "--kills")
                options.Kills = static_cast<int>(*value);
            else if (a == "--records")
                options.Records = static_cast<int>(*value);
            else
                options.Seed = static_cast<unsigned>(*value);
        } else if (a == "--keep") {
            options.Keep = true;
        } else if (a.starts_with("-")) {
            return Usage("unknown option " + a);
        } else if (!KnownCase(a)) {
            return Usage("unknown case " + a);
        } else {
            options.Names.push_back(a);
        }
    }
    std::printf("pelmora-killtest: seed %u, %d kills, %d records per batch\n", options.Seed,
                options.Kills, options.Records);
    std::mt19937 random(options.Seed);
    bool ok = true;
    for (const killtest::Case& c : killtest::Cases()) {
        if (!options.Names.empty() &&
            std::find(options.Names.begin(), options.Names.end(), c.Name) == options.Names.end())
            continue;
        try {
            ok = RunCase(c, options, random) && ok;
        } catch (const std::exception& e) {
            std::printf("%-12s FAILED: %s\n", c.Name.c_str(), e.what());
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
