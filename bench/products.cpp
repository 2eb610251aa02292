// The product transfer end to end on real embedded databases, real files and
// the deployed style sheets: products with three units each (a base unit and
// two alternative units) pending in the ERP go through the product queue into
// the CRM, new ones first (with producer, brand, units, VAT row, sort lists,
// group 1, message, message links and stock rows), then the same products
// again (the update). Printed per run: products per second, milliseconds per
// product, the flushes of the exchange files per product, beside the flush
// latency of the disk (fdatasync of a small file in the work directory)
// measured in the same run, and the time of one product in those flushes.
//
//   build/bin/bench_products [PRODUCTS]      (default 300; TMPDIR picks the disk)

#include "support/BenchProgram.h"
#include "support/DiskBaseline.h"
#include "support/DriverQueue.h"
#include "support/RunMeter.h"

#include "app/RunEnvironment.h"
#include "db/Query.h"
#include "objects/products/M2CProduktListQueue.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace pelmora;
namespace fs = std::filesystem;

namespace {

// Units of every product: the base unit and two alternative units.
constexpr int UnitsPerProduct = 3;

// What the CRM needs for new products: ranges, VAT rate 23, two sort lists,
// group 1, three active representatives.
void SetUpCrm(db::Connection& crm) {
    for (const int table : {18, 19, 20, 21, 47})
        crm.Execute(
            "insert into dba.Zakres (ZAK_ID_Rep, ZAK_Tabela, ZAK_Min, ZAK_Max) values (0, " +
            std::to_string(table) + ", 1, 100000000)");
    crm.Execute("insert into dba.Slownik (SLO_ID, SLO_ID_KATEG, SLO_NAZWA, SLO_AKTYW) values "
                "(1401, 14, '23%', 1)");
    crm.Execute("insert into dba.SLOWNIK_EXT (SOE_ID_SLO, SOE_EXID) values (1401, '23')");
    crm.Execute("insert into dba.SORT_TOW (SRT_ID, SRT_NAZWA) values (1, 'Alfabetycznie'), "
                "(2, 'Nowości')");
    crm.Execute("insert into dba.GRUPA_T3 (GRT_ID, GRT_NAZWA) values (1, 'Wszystkie produkty')");
    crm.Execute("insert into dba.Rep (REP_ID, REP_IMIE, REP_NAZWISKO, REP_AKTYW) values "
                "(1, 'Anna', 'Żak', 1), (2, 'Piotr', 'Łoś', 1), (3, 'Ewa', 'Cieśla', 1)");
}

// Products 1..n in the ERP, each with its brand and two alternative units.
void AddProducts(db::Connection& erp, int n) {
    erp.Execute("insert into CDN.DefAtrybuty (DeA_DeAId, DeA_Kod, DeA_Nazwa, DeA_Typ) values "
                "(1, 'MARKA', 'Marka', 1)");
    erp.BeginTransaction();
    for (int i = 1; i <= n; ++i) {
        const std::string id = std::to_string(i);
        erp.Execute("insert into CDN.Towary (Twr_TwrId, Twr_Kod, Twr_Nazwa, Twr_JM, Twr_Stawka, "
                    "Twr_NieAktywny, Twr_SWW) values (" +
                    id + ", 'K" + id + "', 'Herbata zielona " + id +
                    "', 'szt.', 23, 0, '10.83.13')");
        erp.Execute(
            "insert into CDN.TwrJM (TwJ_TwJId, TwJ_TwrId, TwJ_JM, TwJ_Przelicznik) values (" +
            std::to_string(2 * i) + ", " + id + ", 'karton', 12), (" + std::to_string(2 * i + 1) +
            ", " + id + ", 'paleta', 480)");
        erp.Execute("insert into CDN.TwrAtrybuty (TwA_TwAId, TwA_TwrId, TwA_DeAId, TwA_WartoscTxt) "
                    "values (" +
                    id + ", " + id + ", 1, 'Marka " + std::to_string(i % 7) + "')");
    }
    erp.Commit();
}

void MarkPending(db::Connection& erp, int n) {
    erp.Execute("delete from dbo.Wymiana_Danych");
    erp.BeginTransaction();
    for (int i = 1; i <= n; ++i)
        erp.Execute("insert into dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, Data_operacji) "
                    "values (" +
                    std::to_string(i) + ", " + std::to_string(i) +
                    ", 'PRODUKT', '2024-03-01 10:00:00')");
    erp.Commit();
}

// One Process of the product queue on the n pending products.
test::TRunMeter::Figures RunQueue(app::TDM_Main& dm, app::TRunEnvironment& environment,
                                  const fs::path& rules, int n) {
    auto queue = test::NewDriverQueue<objects::products::TM2CProduktListQueue>(
        dm, environment, rules, "ERP_Produkt");
    return test::MeasureQueueRun(*queue, dm.Progress(), n, "products");
}

} // namespace

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    test::TBenchProgram program;
    app::TDM_Main& dm = program.Dm();
    app::TRunEnvironment& environment = program.Environment();

    SetUpCrm(dm.CRM_Connection);
    AddProducts(dm.ERP_Connection, n);

    const fs::path work = program.Work();
    std::printf("work directory %s; products with %d units each, 3 active representatives, 2 sort "
                "lists\n",
                work.c_str(), UnitsPerProduct);
    const double before = test::FlushLatencySeconds(work);
    std::printf("flush latency of the disk (4 KiB write + fdatasync, median): %.3f ms\n",
                before * 1000);

    MarkPending(dm.ERP_Connection, n);
    const fs::path rules = program.Rules();
    test::PrintItemRun("new products", "products", n, RunQueue(dm, environment, rules, n), before);
    MarkPending(dm.ERP_Connection, n);
    test::PrintItemRun("the same products again", "products", n,
                       RunQueue(dm, environment, rules, n), before);

    const double after = test::FlushLatencySeconds(work);
    std::printf("flush latency of the disk after the runs: %.3f ms\n", after * 1000);
    return 0;
}
