// Receivables and the warehouse identifier feedback end to end on real
// embedded databases, real files and the deployed style sheets: settlements
// pending in the ERP go through the receivable queue and mark their CRM
// invoices as paid; feedback rows go through the feedback queue and give the
// ERP issue's number to the two CRM warehouse documents of each invoice.
// Printed per queue: items per second, milliseconds per item, the flushes per
// item (exchange files and embedded databases), beside the flush latency of
// the disk and a plain SQLite one-row-commit loop measured in the same run.
//
//   build/bin/bench_receivables [ITEMS]      (default 300; TMPDIR picks the disk)

#include "support/BenchProgram.h"
#include "support/DiskBaseline.h"
#include "support/DriverQueue.h"
#include "support/RunMeter.h"

#include "app/RunEnvironment.h"
#include "db/Query.h"
#include "objects/receivables/M2CNaleznoscListQueue.h"
#include "objects/warehouse/M2CDokMagEXIDListQueue.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace pelmora;
namespace fs = std::filesystem;

namespace {

// Commits of the plain SQLite baseline.
constexpr int BaselineCommits = 200;

// n settled invoices (ERP, exchange rows, CRM) and n feedback rows with two
// CRM warehouse documents each.
void AddWork(db::Connection& crm, db::Connection& erp, int n) {
    erp.BeginTransaction();
    crm.BeginTransaction();
    for (int i = 1; i <= n; ++i) {
        const std::string doc = std::to_string(100000 + i), issue = std::to_string(200000 + i);
        const std::string number = "'FP/B/" + std::to_string(i) + "'";
        erp.Execute("insert into CDN.TraNag (TrN_TrNID, TrN_TypDokumentu, TrN_NumerPelny, "
                    "TrN_Korekta) values (" +
                    doc + ", 302, " + number + ", 0)");
        erp.Execute("insert into dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, Data_operacji) "
                    "values (" +
                    doc + ", " + doc + ", 'ROZLICZONA', '2026-03-20 09:00:00')");
        crm.Execute(
            "insert into dba.ZLECENIE_SP (ZSP_ID, ZSP_EXID, ZSP_FLAGA2, ZSP_FLAGA7) values (" +
            doc + ", " + number + ", 104, 0)");
        erp.Execute(
            "insert into CDN.TraNag (TrN_TrNID, TrN_TypDokumentu, TrN_NumerPelny) values (" +
            issue + ", 306, 'WZ/B/" + std::to_string(i) + "')");
        erp.Execute("insert into dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, Data_operacji, "
                    "Num1) values (" +
                    issue + ", " + issue + ", 'WydanieZMagazynuEXID', '2026-03-20 09:00:00', " +
                    doc + ")");
        for (int k = 0; k < 2; ++k)
            crm.Execute(
                "insert into dba.DOKUMENT_MAG (DMG_ID, DMG_FLAGA2, DMG_FLAGA3, DMG_DZIECKO) "
                "values (" +
                std::to_string(300000 + 2 * i + k) + ", " + (k ? "205" : "203") + ", 1, " + doc +
                ")");
    }
    crm.Commit();
    erp.Commit();
}

} // namespace

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    test::TBenchProgram program;
    app::TDM_Main& dm = program.Dm();
    app::TRunEnvironment& environment = program.Environment();

    AddWork(dm.CRM_Connection, dm.ERP_Connection, n);

    const fs::path work = program.Work();
    const double latency = test::FlushLatencySeconds(work);
    const test::PlainCommits plain = test::PlainSqliteCommits(work, BaselineCommits);
    std::printf("disk: flush latency %.3f ms; plain SQLite (WAL, synchronous=FULL): %.1f "
                "commits/s, %.2f flushes per commit\n",
                latency * 1000, plain.PerSecond, plain.FlushesPerCommit);

    const fs::path rules = program.Rules();
    auto receivables = test::NewDriverQueue<objects::receivables::TM2CNaleznoscListQueue>(
        dm, environment, rules, "ERP_Naleznosc");
    const auto paid = test::MeasureQueueRun(*receivables, dm.Progress(), n, "receivables");
    auto feedback = test::NewDriverQueue<objects::warehouse::TM2CDokMagEXIDListQueue>(
        dm, environment, rules, "ERP_EXID_WydanieZMagazynu", exchange::zsUnDef,
        exchange::dmWydanieZMagazynu);
    const auto numbered =
        test::MeasureQueueRun(*feedback, dm.Progress(), n, "issue number feedback");
    test::PrintItemRun("receivables", "items", n, paid, latency, plain.PerSecond);
    test::PrintItemRun("issue number feedback", "items", n, numbered, latency, plain.PerSecond);
    return 0;
}
