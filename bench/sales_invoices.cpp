// ERP invoices of 10 lines per second into the CRM, end to end on real
// embedded databases with the deployed style sheets: read from the ERP, file,
// style sheet, file, CRM invoice with its positions through the result table
// and the encode procedure. Beside the rate: the flushes of exchange files and
// of the databases per document and the flush latency of this disk measured
// in the same run, so the share of the time spent waiting for the disk can be
// told from the program's own work.

#include "objects/sales/InvoicesData.h"
#include "objects/sales/SalesData.h"
#include "objects/warehouse/WarehouseData.h"

#include "app/RunEnvironment.h"
#include "objects/sales/M2CZlecenieSPListQueue.h"
#include "support/BenchProgram.h"
#include "support/DiskBaseline.h"
#include "support/DriverQueue.h"
#include "support/ExecuteAll.h"
#include "support/RunMeter.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace pelmora;
namespace inv = pelmora::test::invoices;

namespace {

// Invoices, and lines per invoice.
constexpr int Documents = 200;
constexpr int LinesPerDocument = 10;

} // namespace

int main() {
    test::TBenchProgram program;
    app::TDM_Main& dm = program.Dm();
    app::TRunEnvironment& environment = program.Environment();
    const double latency = test::FlushLatencySeconds(program.Work()) * 1000;
    std::printf("flush latency of this disk (4 KiB write + fdatasync, median): %.3f ms\n", latency);

    std::vector<std::string> crm = test::warehouse::CrmMasterData();
    for (std::string& s : inv::CrmExtraData())
        crm.push_back(std::move(s));
    test::ExecuteAll(dm.CRM_Connection, crm);
    test::ExecuteAll(dm.ERP_Connection, test::sales::ErpMasterData());

    std::vector<std::string> erp;
    for (int i = 0; i < Documents; ++i) {
        inv::ErpInvoice d{10000 + i, "FP/" + std::to_string(i) + "/2026"};
        d.Lines.clear();
        for (int l = 0; l < LinesPerDocument; ++l)
            d.Lines.push_back(inv::ErpLine{2001 + l, 1 + l, 0, 10.5 + l, double(l % 3), -1, "szt",
                                           l % 2 ? 8 : 23});
        for (std::string& s : inv::ErpInvoiceStatements(d, d.Id))
            erp.push_back(std::move(s));
    }
    test::ExecuteAll(dm.ERP_Connection, erp);

    auto intoCrm = test::NewDriverQueue<objects::sales::TM2CZlecenieSPListQueue>(
        dm, environment, program.Rules(), "ERP_Faktura", exchange::zsFaktura);
    const auto f =
        test::MeasureQueueRun(*intoCrm, dm.Progress(), Documents, "ERP invoices into the CRM");
    test::PrintDocumentRun("ERP invoices into the CRM", Documents, LinesPerDocument, f, latency);
    return 0;
}
