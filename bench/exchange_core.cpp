// The exchange core on this disk, in one run: the disk's flush latency and a
// plain SQLite loop of one-row commits (the baseline), then the customer
// transfer and the queue pattern's test kind run by the program itself, each
// with items per second and the flushes per item (counted by the program's
// own counters: the embedded databases' and the exchange files'). With
// --baseline-cli, the customer transfer is also timed as whole processes of
// this build's pelmora-cli and of the given one (another build), each on an
// installation of its own making, for a same-run comparison.
//
//   bench_exchange_core [--customers N] [--items N] [--baseline-cli PATH] [DIR]
//
// Goals: 1 flush per customer, at most 6 per queue item (its exchange files'
// durable hand-off included).

#include "app/EmbeddedInstallation.h"
#include "app/ProcessingRun.h"
#include "app/ProgramModules.h"
#include "app/RunEnvironment.h"
#include "core/Progress.h"
#include "db/Connection.h"
#include "db/EmbeddedDatabase.h"
#include "support/CustomerSeed.h"
#include "support/DiskBaseline.h"
#include "support/TestInstallation.h"
#include "support/TestKind.h"

#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace pelmora;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}


struct Figures {
    int Items = 0;
    double Seconds = 0;
    std::uint64_t Flushes = 0;
};

void Report(const char* what, const Figures& f, double baselinePerSecond) {
    std::printf("%-44s %6d items %7.3f s %8.0f items/s %6.2f flushes/item  %.3fx baseline\n",
                what, f.Items, f.Seconds, f.Items / f.Seconds,
                static_cast<double>(f.Flushes) / f.Items, f.Items / f.Seconds / baselinePerSecond);
}

// The customer transfer of `n` customers through the driver, as `pelmora-cli run` does.
Figures CustomerTransfer(int n) {
    test::TestInstallation inst;
    inst.InstallDeployment();
    app::ProgramModules modules;
    app::TDM_Main& dm = modules.Main();
    test::CustomerSeed().Add(dm.CRM_Connection, dm.ERP_Connection, 0, n);
    dm.SettingsFile().ObjectList = app::ERP_Klient;
    Figures f;
    const std::uint64_t flushes = test::ProgramFlushCount();
    const Clock::time_point start = Clock::now();
    const app::ProcessingRunResult r =
        app::RunProcessing(dm, nullptr, app::TRunObjectKinds::FromConfiguration);
    f.Seconds = Since(start);
    f.Flushes = test::ProgramFlushCount() - flushes;
    f.Items = r.ProcessedItems;
    if (r.ProcessedItems != n || !r.Succeeded())
        std::fprintf(stderr, "customer transfer: %d of %d processed\n", r.ProcessedItems, n);
    return f;
}

// The test kind: `n` goods through export, style sheet and import.
Figures QueueItems(int n) {
    test::TestInstallation inst;
    test::WriteFileBytes(inst.Path("Transformacje") / test::TestStyleSheet,
                         test::TestStyleSheetText);
    app::TDM_Main dm;
    for (const char* sql : test::TestErpTables)
        dm.ERP_Connection.Execute(sql);
    for (const char* sql : test::TestCrmTables)
        dm.CRM_Connection.Execute(sql);
    dm.ERP_Connection.BeginTransaction();
    for (int id = 1; id <= n; ++id) {
        dm.ERP_Connection.Execute("insert into CDN.TestTowary (TT_Id, TT_Nazwa) values (" +
                                  std::to_string(id) + ", 'Towar zażółć " + std::to_string(id) +
                                  "')");
        dm.ERP_Connection.Execute("insert into CDN.TestKolejka (TK_IdObiektu) values (" +
                                  std::to_string(id) + ")");
    }
    dm.ERP_Connection.Commit();
    app::TRunEnvironment environment(dm);
    test::TM2CTestListQueue queue(environment);
    queue.CrmConnection = &dm.CRM_Connection;
    queue.ErpConnection = &dm.ERP_Connection;
    queue.Rules.ObjectName = "Towary testowe";
    queue.Rules.ERPLoadName = test::TestSourceName;
    queue.Rules.CRMSaveName = test::TestTargetName;
    queue.Rules.TransERPtoCRMName = test::TestStyleSheet;
    Figures f;
    const std::uint64_t flushes = test::ProgramFlushCount();
    const Clock::time_point start = Clock::now();
    queue.Process();
    f.Seconds = Since(start);
    f.Flushes = test::ProgramFlushCount() - flushes;
    f.Items = dm.Progress().Processed();
    if (f.Items != n)
        std::fprintf(stderr, "queue: %d of %d processed\n", f.Items, n);
    return f;
}

// ---- Whole processes, for the comparison with another build.

int RunProcess(const std::vector<std::string>& args, const fs::path& home) {
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr))
            _exit(126);
        if (!home.empty())
            setenv("PELMORA_HOME", home.c_str(), 1);
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void Exec(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "SQLite: %s\n", error ? error : "?");
        std::exit(1);
    }
}

// Seeds the customers straight into the files of either layout: one file per
// database (this build) or a folder with one file per schema (older builds).
void SeedFiles(const fs::path& dir, int n) {
    const bool oneFile = fs::exists(dir / "db" / "CRM.sqlite");
    const fs::path crmFile = oneFile ? dir / "db" / "CRM.sqlite" : dir / "db" / "CRM" / "dbo.sqlite";
    const fs::path erpFile = oneFile ? dir / "db" / "ERP.sqlite" : dir / "db" / "ERP" / "CDN.sqlite";
    const std::string contractors = oneFile ? "\"CDN.Kontrahenci\"" : "Kontrahenci";
    sqlite3 *crm = nullptr, *erp = nullptr;
    sqlite3_open(crmFile.c_str(), &crm);
    sqlite3_open(erpFile.c_str(), &erp);
    Exec(crm, "BEGIN");
    Exec(erp, "BEGIN");
    const test::CustomerSeed seed;
    for (int i = 0; i < n; ++i) {
        const std::string knt = std::to_string(seed.FirstContractor + i);
        const std::string guid = "'{SEED-" + knt + "}'";
        Exec(crm, "INSERT INTO CUSTOMER (CUS_GUID, CUS_LONG_NAME, CUS_TAX_NUMBER) VALUES (" + guid +
                      ", 'Klient " + knt + "', '111')");
        Exec(crm, "INSERT INTO ADDRESS (ADR_GUID, ADR_GUID_CUS, ADR_CITY, ADR_POSTALCODE, "
                  "ADR_STREET, ADR_HOUSENUMBER) VALUES ('A" +
                      knt + "', " + guid + ", 'Łódź', '90-001', 'ul. Nowa', '1')");
        Exec(crm, "INSERT INTO CUSTOMER_ORGANIZATION (CUO_GUID_CUS, CUO_ID_ORG, CUO_EXID_CUS) "
                  "VALUES (" +
                      guid + ", 1, " + knt + ")");
        Exec(erp, "INSERT INTO " + contractors +
                      " (Knt_KntId, Knt_Nazwa1, Knt_Nazwa2, Knt_Miasto, Knt_KodPocztowy, "
                      "Knt_Ulica, Knt_NrDomu, Knt_NipE) VALUES (" +
                      knt + ", 'Klient " + knt + "', '', 'Stare', '90-001', 'ul. Nowa', '1', '111')");
    }
    Exec(crm, "COMMIT");
    Exec(erp, "COMMIT");
    sqlite3_close(crm);
    sqlite3_close(erp);
}

// Seconds of `cli run` of the customer transfer on an installation `cli` laid out.
double ProcessSeconds(const fs::path& cli, const fs::path& dir, int n) {
    if (RunProcess({cli.string(), "setup", dir.string()}, {}) != 0) {
        std::fprintf(stderr, "%s setup failed\n", cli.c_str());
        return -1;
    }
    SeedFiles(dir, n);
    const Clock::time_point start = Clock::now();
    const int status = RunProcess({cli.string(), "run", (dir / "Klienci.xml").string()}, dir);
    const double seconds = Since(start);
    if (status != 0)
        std::fprintf(stderr, "%s run: exit %d\n", cli.c_str(), status);
    return seconds;
}

} // namespace

int main(int argc, char** argv) {
    int customers = 2000, items = 500;
    fs::path parent = fs::temp_directory_path(), baselineCli;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--customers" && i + 1 < argc)
            customers = std::atoi(argv[++i]);
        else if (a == "--items" && i + 1 < argc)
            items = std::atoi(argv[++i]);
        else if (a == "--baseline-cli" && i + 1 < argc)
            baselineCli = argv[++i];
        else
            parent = a;
    }
    setenv("TMPDIR", parent.c_str(), 1); // the installations go there too
    std::string pattern = (parent / "pelmora-bench-core-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return 1;
    const fs::path dir = pattern;
    std::printf("folder: %s\n", dir.c_str());

    const double latency = test::FlushLatencySeconds(dir);
    const test::PlainCommits plain = test::PlainSqliteCommits(dir, 2000);
    std::printf("disk flush (4 KiB write + fdatasync): %.3f ms\n", latency * 1000);
    std::printf("%-44s %8.0f commits/s %6.2f flushes/commit (baseline)\n",
                "plain SQLite, one row per commit, WAL", plain.PerSecond, plain.FlushesPerCommit);
    Report("customer transfer (goal: 1 flush/customer)", CustomerTransfer(customers),
           plain.PerSecond);
    Report("queue item, test kind (goal: <= 6 flushes)", QueueItems(items), plain.PerSecond);

    if (!baselineCli.empty()) {
        const fs::path self = fs::read_symlink("/proc/self/exe").parent_path() / "pelmora-cli";
        const double now = ProcessSeconds(self, dir / "this", customers);
        const double before = ProcessSeconds(baselineCli, dir / "baseline", customers);
        std::printf("customer transfer as processes, %d customers: this build %.3f s, %s %.3f s:"
                    " %.2f times as fast\n",
                    customers, now, baselineCli.c_str(), before, before / now);
    }
    fs::remove_all(dir);
    return 0;
}
