// The sales identifier feedback end to end on real embedded databases, real
// files and the deployed style sheet: ERP feedback rows ('FakturaEXID') go
// through the feedback queue (row read, ERP file, row deleted, style sheet,
// CRM file, ZSP_EXID of the CRM invoice written in its transaction), then the
// same feedbacks once more (the ERP side leaving its rows again: recognised,
// nothing written). Printed per run: feedback items per second, milliseconds
// per item, the flushes per item (exchange files and databases), beside the
// flush latency of the disk and a plain SQLite commit loop measured in the
// same run.
//
//   build/bin/bench_sales_feedback [ITEMS]      (default 500; TMPDIR picks the disk)

#include "support/BenchProgram.h"
#include "support/DiskBaseline.h"
#include "support/DriverQueue.h"
#include "support/RunMeter.h"

#include "app/RunEnvironment.h"
#include "db/Query.h"
#include "objects/sales/M2CZlecenieSPEXIDListQueue.h"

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
// First CRM invoice id, ERP invoice id and exchange row of the bench.
constexpr int FirstCrmInvoice = 100000;
constexpr int FirstErpInvoice = 200000;

// CRM invoices without their number and the ERP invoices they became.
void AddDocuments(db::Connection& crm, db::Connection& erp, int n) {
    crm.BeginTransaction();
    erp.BeginTransaction();
    for (int i = 0; i < n; ++i) {
        crm.Execute("insert into dba.ZLECENIE_SP (ZSP_ID, ZSP_EXID, ZSP_DOK_NAZWA, ZSP_FLAGA2) "
                    "values (" +
                    std::to_string(FirstCrmInvoice + i) + ", NULL, 'FA/" + std::to_string(i) +
                    "/2026/B1', 104)");
        erp.Execute(
            "insert into CDN.TraNag (TrN_TrNID, TrN_TypDokumentu, TrN_NumerPelny) values (" +
            std::to_string(FirstErpInvoice + i) + ", 302, 'FA/" + std::to_string(i) + "/2026')");
    }
    crm.Commit();
    erp.Commit();
}

// The feedback row of every ERP invoice, as the ERP side leaves it.
void AddFeedbackRows(db::Connection& erp, int n) {
    erp.BeginTransaction();
    for (int i = 0; i < n; ++i)
        erp.Execute("insert into dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, Data_operacji, "
                    "Num1) values (" +
                    std::to_string(i + 1) + ", " + std::to_string(FirstErpInvoice + i) +
                    ", 'FakturaEXID', '2026-03-09 10:00:00', " +
                    std::to_string(FirstCrmInvoice + i) + ")");
    erp.Commit();
}

// One Process of the invoice feedback queue on the n pending rows.
test::TRunMeter::Figures RunQueue(app::TDM_Main& dm, app::TRunEnvironment& environment,
                                  const fs::path& rules, int n) {
    auto queue = test::NewDriverQueue<objects::sales::TM2CZlecenieSPEXIDListQueue>(
        dm, environment, rules, "ERP_EXID_Faktura", exchange::zsFaktura);
    return test::MeasureQueueRun(*queue, dm.Progress(), n, "feedback");
}

} // namespace

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500;
    test::TBenchProgram program;
    app::TDM_Main& dm = program.Dm();
    app::TRunEnvironment& environment = program.Environment();

    const fs::path work = program.Work();
    const fs::path rules = program.Rules();
    const double latency = test::FlushLatencySeconds(work);
    const test::PlainCommits plain = test::PlainSqliteCommits(work, BaselineCommits);

    AddDocuments(dm.CRM_Connection, dm.ERP_Connection, n);
    AddFeedbackRows(dm.ERP_Connection, n);
    const auto first = RunQueue(dm, environment, rules, n);
    db::Query check(dm.CRM_Connection, "select count(*) from dba.ZLECENIE_SP where ZSP_EXID like "
                                       "'FA/%'");
    check.Open();
    if (check.Field(0).ToInt() != n) {
        std::fprintf(stderr, "%d of %d CRM invoices got their number\n", check.Field(0).ToInt(), n);
        return 1;
    }
    check.Close();
    AddFeedbackRows(dm.ERP_Connection, n);
    const auto again = RunQueue(dm, environment, rules, n);

    std::printf("disk: flush latency %.3f ms; plain SQLite %.0f commits/s (%.2f flushes per "
                "commit)\n",
                latency * 1000, plain.PerSecond, plain.FlushesPerCommit);
    test::PrintItemRun("numbers into the CRM", "items", n, first, latency, plain.PerSecond);
    test::PrintItemRun("the same feedback again", "items", n, again, latency, plain.PerSecond);
    return 0;
}
