// Warehouse documents of 10 lines per second in each direction, end to end
// on real embedded databases with the deployed style sheets: ERP issues into
// the CRM (read, file, style sheet, file, CRM document with its encoded
// positions) and CRM issues into the ERP's staging tables. Beside the rate:
// the flushes of exchange files per document and the flush latency of this
// disk measured in the same run, so the share of the time spent waiting for
// the disk can be told from the program's own work.

#include "objects/warehouse/WarehouseData.h"

#include "app/RunEnvironment.h"
#include "objects/warehouse/C2MDokMagListQueue.h"
#include "objects/warehouse/M2CDokMagListQueue.h"
#include "support/BenchProgram.h"
#include "support/DiskBaseline.h"
#include "support/DriverQueue.h"
#include "support/ExecuteAll.h"
#include "support/RunMeter.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace pelmora;
namespace wh = pelmora::test::warehouse;

namespace {

// Documents per direction, and lines per document.
constexpr int Documents = 200;
constexpr int LinesPerDocument = 10;

} // namespace

int main() {
    test::TBenchProgram program;
    app::TDM_Main& dm = program.Dm();
    app::TRunEnvironment& environment = program.Environment();
    const double latency = test::FlushLatencySeconds(program.Work()) * 1000;
    std::printf("flush latency of this disk (4 KiB write + fdatasync, median): %.3f ms\n", latency);

    test::ExecuteAll(dm.CRM_Connection, wh::CrmMasterData());
    test::ExecuteAll(dm.ERP_Connection, wh::ErpMasterData());

    std::vector<std::string> erp, crm;
    for (int i = 0; i < Documents; ++i) {
        wh::ErpDocument e;
        e.Id = 10000 + i;
        e.Type = 306;
        e.Number = "WZ/" + std::to_string(i) + "/2026";
        for (int l = 0; l < LinesPerDocument; ++l)
            e.Lines.push_back(wh::ErpLine{2001 + l, -double(1 + l), "szt"});
        for (std::string& s : wh::ErpDocumentStatements(e, e.Id))
            erp.push_back(std::move(s));
        wh::CrmDocument c;
        c.Id = 20000 + i;
        c.Number = "WZ/" + std::to_string(i) + "/2026/A12";
        for (int l = 0; l < LinesPerDocument; ++l)
            c.Lines.push_back(wh::CrmLine{101 + l, 1 + l, 0, 10.5 + l});
        for (std::string& s : wh::CrmDocumentStatements(c))
            crm.push_back(std::move(s));
    }
    test::ExecuteAll(dm.ERP_Connection, erp);
    test::ExecuteAll(dm.CRM_Connection, crm);

    const auto rules = program.Rules();
    auto intoCrm = test::NewDriverQueue<objects::warehouse::TM2CDokMagListQueue>(
        dm, environment, rules, "ERP_WydanieZMagazynu", exchange::zsUnDef,
        exchange::dmWydanieZMagazynu);
    const auto erpToCrm = test::MeasureQueueRun(*intoCrm, dm.Progress(), Documents, "ERP to CRM");
    auto intoErp = test::NewDriverQueue<objects::warehouse::TC2MDokMagListQueue>(
        dm, environment, rules, "CRM_WydanieZMagazynu", exchange::zsUnDef,
        exchange::dmWydanieZMagazynu);
    const auto crmToErp = test::MeasureQueueRun(*intoErp, dm.Progress(), Documents, "CRM to ERP");

    test::PrintDocumentRun("ERP issues into the CRM", Documents, LinesPerDocument, erpToCrm,
                           latency);
    test::PrintDocumentRun("CRM issues into the ERP's staging tables", Documents, LinesPerDocument,
                           crmToErp, latency);
    return 0;
}
