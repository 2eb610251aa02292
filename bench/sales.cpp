// CRM orders of 5 lines per second end to end on real embedded databases
// with the deployed style sheets and the ERP's automation (the stand-in on
// the embedded ERP database): read from the CRM, written as a file, marked as
// passed on, transformed, posted into the ERP (lock, login, document with its
// elements, save, number write-back), the files deleted. Beside the rate: the
// flushes per order (the databases' and the exchange files') and the flush
// latency of this disk measured in the same run, so the share of the time
// spent waiting for the disk can be told from the program's own work.
// The posting's own design waits 3 s after each save for a real ERP (0.33
// orders per second); the stand-in needs no wait, which is what is measured.

#include "objects/sales/SalesData.h"
#include "support/BenchProgram.h"
#include "support/DiskBaseline.h"
#include "support/DriverQueue.h"
#include "support/ExecuteAll.h"
#include "support/RunMeter.h"

#include "app/RunEnvironment.h"
#include "objects/sales/C2MZlecenieSPListQueue.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace pelmora;
namespace sales = pelmora::test::sales;

namespace {

// Orders measured, and lines per order.
constexpr int Orders = 300;
constexpr int LinesPerOrder = 5;

} // namespace

int main() {
    test::TBenchProgram program(true);
    app::TDM_Main& dm = program.Dm();
    app::TRunEnvironment& environment = program.Environment();

    const double latencyMs = test::FlushLatencySeconds(program.Work()) * 1000;
    std::printf("flush latency of this disk (fdatasync of a 4 KiB file, median): %.3f ms\n",
                latencyMs);

    test::ExecuteAll(dm.CRM_Connection, sales::CrmMasterData());
    test::ExecuteAll(dm.ERP_Connection, sales::ErpMasterData());
    std::vector<std::string> crm;
    for (int i = 0; i < Orders; ++i) {
        sales::CrmOrder o{sales::Guid(100000 + i), "ZAM/" + std::to_string(i + 1) + "/2026"};
        o.Lines.clear();
        for (int l = 0; l < LinesPerOrder; ++l)
            o.Lines.push_back(
                sales::CrmLine{501 + l % 4, double(1 + l), 2.5 + l, double(l % 2) * 5});
        for (std::string& s : sales::CrmOrderStatements(o))
            crm.push_back(std::move(s));
    }
    test::ExecuteAll(dm.CRM_Connection, crm);

    auto queue = test::NewDriverQueue<objects::sales::TC2MZlecenieSPListQueue>(
        dm, environment, program.Rules(), "CRM_Zamowienie", exchange::zsZamowienie);
    const auto f = test::MeasureQueueRun(*queue, dm.Progress(), Orders, "orders");
    const double seconds = f.Seconds;
    const double cpuSeconds = f.ProcessorSeconds;
    const double files = double(f.FileFlushes) / Orders;
    const double databases = double(f.DatabaseFlushes) / Orders;
    const double msPerOrder = seconds * 1000 / Orders;
    std::printf("CRM orders into the ERP: %d orders of %d lines in %.2f s: %.1f orders per second "
                "(%.2f ms each, processor %.2f ms)\n",
                Orders, LinesPerOrder, seconds, Orders / seconds, msPerOrder,
                cpuSeconds * 1000 / Orders);
    std::printf("    flushes per order: %.1f (databases %.1f, exchange files %.1f): %.2f ms at the "
                "measured latency, %.0f%% of the order's time\n",
                files + databases, databases, files, (files + databases) * latencyMs,
                100 * (files + databases) * latencyMs / msPerOrder);
    std::printf("    at 0.5 ms per flush: %.0f orders per second (processor time plus flushes)\n",
                1000 / (cpuSeconds * 1000 / Orders + (files + databases) * 0.5));
    return 0;
}
