// ERP invoices of 10 lines per second into the CRM, end to end on real
// embedded databases with the deployed style sheets: read from the ERP, file,
// style sheet, file, CRM invoice with its positions through the result table
// and the encode procedure. Beside the rate: the flushes of exchange files and
// of the databases per document and the flush latency of this disk measured
// in the same run, so the share of the time spent waiting for the disk can be
// told from the program's own work.

#include "objects/sales/InvoicesData.h"
#include "objects/warehouse/WarehouseData.h"
#include "objects/sales/SalesData.h"

#include "app/ProgramModules.h"
#include "app/RunEnvironment.h"
#include "core/DurableFile.h"
#include "core/XMLSerializer.h"
#include "objects/sales/M2CZlecenieSPListQueue.h"
#include "db/EmbeddedDatabase.h"
#include "support/DiskBaseline.h"
#include "support/TestInstallation.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

using namespace pelmora;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;
namespace inv = pelmora::test::invoices;

namespace {

// Invoices, and lines per invoice.
constexpr int Documents = 200;
constexpr int LinesPerDocument = 10;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

void ExecAll(db::Connection& c, const std::vector<std::string>& statements) {
    c.BeginTransaction();
    for (const std::string& s : statements)
        c.Execute(s);
    c.Commit();
}

template <class Q>
std::unique_ptr<Q> NewQueue(app::TDM_Main& dm, app::TRunEnvironment& environment,
                            const test::TestInstallation& inst, const char* entry,
                            exchange::t_zlecenie_sp kind) {
    auto q = std::make_unique<Q>(environment);
    q->CrmConnection = &dm.CRM_Connection;
    q->ErpConnection = &dm.ERP_Connection;
    q->DocumentKind = kind;
    auto s = dm.CreateSerializer();
    s->LoadFromFile((inst.Path("XML") / "ObjectRules.xml").string());
    s->LoadObject(&q->Rules, entry);
    return q;
}

struct Figures {
    double Seconds = 0, ProcessorSeconds = 0;
    double FileFlushes = 0;     // exchange-file flushes per document
    double DatabaseFlushes = 0; // embedded-database flushes per document
};

// One Process of `q` over `Documents` pending documents; exits when any failed.
template <class Q> Figures Measure(app::TDM_Main& dm, Q& q, const char* what) {
    const std::uint64_t flushes = core::DurableFlushCount();
    const std::uint64_t dbFlushes = db::EmbeddedFlushCount();
    const std::clock_t cpu = std::clock();
    const Clock::time_point start = Clock::now();
    q.Process();
    Figures f;
    f.Seconds = Seconds(start);
    f.ProcessorSeconds = double(std::clock() - cpu) / CLOCKS_PER_SEC;
    f.FileFlushes = double(core::DurableFlushCount() - flushes) / Documents;
    f.DatabaseFlushes = double(db::EmbeddedFlushCount() - dbFlushes) / Documents;
    if (dm.Progress().Processed() != Documents) {
        std::fprintf(stderr, "%s: %d of %d documents processed\n", what, dm.Progress().Processed(),
                     Documents);
        std::exit(1);
    }
    return f;
}

void Print(const char* direction, const Figures& f, double latencyMs) {
    std::printf("%s: %d documents of %d lines in %.2f s: %.1f documents per second "
                "(%.2f ms each, processor %.2f ms)\n",
                direction, Documents, LinesPerDocument, f.Seconds, Documents / f.Seconds,
                f.Seconds * 1000 / Documents, f.ProcessorSeconds * 1000 / Documents);
    std::printf("    exchange-file flushes per document: %.1f (%.2f ms at the measured latency, "
                "%.0f%% of the document's time)\n",
                f.FileFlushes, f.FileFlushes * latencyMs,
                100 * f.FileFlushes * latencyMs / (f.Seconds * 1000 / Documents));
    std::printf("    database flushes per document: %.1f (%.2f ms at the measured latency)\n",
                f.DatabaseFlushes, f.DatabaseFlushes * latencyMs);
}

} // namespace

int main() {
    test::TestInstallation inst;
    if (!inst.InstallDeployment()) {
        std::fprintf(stderr, "no deployment folder\n");
        return 1;
    }
    const double latency = test::FlushLatencySeconds(inst.Path("Work")) * 1000;
    std::printf("flush latency of this disk (4 KiB write + fdatasync, median): %.3f ms\n",
                latency);

    app::ProgramModules modules;
    app::TDM_Main& dm = modules.Main();
    if (!dm.ConnectionsReady) {
        std::fprintf(stderr, "start-up failed\n");
        return 1;
    }
    app::TRunEnvironment environment(dm);
    std::vector<std::string> crm = test::warehouse::CrmMasterData();
    for (std::string& s : inv::CrmExtraData())
        crm.push_back(std::move(s));
    ExecAll(dm.CRM_Connection, crm);
    ExecAll(dm.ERP_Connection, test::sales::ErpMasterData());

    std::vector<std::string> erp;
    for (int i = 0; i < Documents; ++i) {
        inv::ErpInvoice d{10000 + i, "FP/" + std::to_string(i) + "/2026"};
        d.Lines.clear();
        for (int l = 0; l < LinesPerDocument; ++l)
            d.Lines.push_back(inv::ErpLine{2001 + l, 1 + l, 0, 10.5 + l, double(l % 3),
                                           -1, "szt", l % 2 ? 8 : 23});
        for (std::string& s : inv::ErpInvoiceStatements(d, d.Id))
            erp.push_back(std::move(s));
    }
    ExecAll(dm.ERP_Connection, erp);

    auto intoCrm = NewQueue<objects::sales::TM2CZlecenieSPListQueue>(dm, environment, inst,
                                                                     "ERP_Faktura",
                                                                     exchange::zsFaktura);
    const Figures f = Measure(dm, *intoCrm, "ERP invoices into the CRM");
    Print("ERP invoices into the CRM", f, latency);
    return 0;
}
