// The warehouse documents of the demo installation run through the driver,
// as `pelmora-cli run` runs them: what reaches each system, what the log
// explains, and that a second run writes nothing twice.

#include "app/EmbeddedInstallation.h"
#include "app/SettingsFile.h"
#include "support/FamilyFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace pelmora;
using core::LogLevel;

namespace {

class WarehouseDemoRun : public test::FamilyFixture {
protected:
    void SetUp() override {
        FamilyFixture::SetUp();
        if (HasFatalFailure())
            return;
        LoadDemoData();
    }
    static constexpr app::TObjectListSet WarehouseKinds =
        app::ERP_PrzesuniecieMM | app::ERP_WydanieZMagazynu | app::CRM_WydanieZMagazynu |
        app::CRM_Reklamacja | app::CRM_Zatowarowanie;
};

TEST_F(WarehouseDemoRun, EveryQueueMovesItsDocumentsAndTheLogSaysWhyTheOthersStay) {
    const app::ProcessingRunResult r = RunKinds(WarehouseKinds);
    ASSERT_TRUE(r.Started);
    // ERP_WydanieZMagazynu also runs the sales number feedback of the demo
    // (3 items processed, 3 refused on purpose: tests/objects/sales) and the
    // issue-number feedback of the receivables' demo (one row applied, one
    // without its invoice refused).
    constexpr int FeedbackProcessed = 3 + 1, FeedbackFailed = 3 + 1;
    EXPECT_EQ(r.ProcessedItems, 9 + FeedbackProcessed);
    EXPECT_EQ(r.FailedItems, 5 + FeedbackFailed);

    // Into the CRM: two moves and two issues, born sent; the CRM's own
    // issue of invoice FA/14 got the ERP issue's id.
    EXPECT_EQ(Rows(Crm(), "select DMG_EXID, DMG_FLAGA2, DMG_FLAGA3 from dba.DOKUMENT_MAG where "
                          "DMG_ID >= 5000 order by DMG_EXID"),
              (std::vector<std::string>{"40001|201|1", "40002|202|1", "40011|203|1",
                                        "40012|203|1"}));
    EXPECT_EQ(Scalar(Crm(), "select DMG_EXID from dba.DOKUMENT_MAG where DMG_ID = 4901").ToString(),
              "40014");
    // Into the ERP's staging: two issues, a complaint and a restocking.
    EXPECT_EQ(Rows(Erp(), "select x7ln_nbr, x7ln_type, x7ln_key3 from qadx.x7ln_mstr order by "
                          "x7ln_nbr"),
              (std::vector<std::string>{"4911|WZM|WZ/000021/03/2026/A12",
                                        "4912|WZM|WZ/000022/03/2026/A12",
                                        "4915|REK|REK/000025/03/2026/A15",
                                        "4917|PMM|ZAT/000027/03/2026/A12"}));
    const auto lines = Rows(Erp(), "select x7lnd_line from qadx.x7lnd_det where x7lnd_nbr = 4912 "
                                   "order by x7lnd_linenbr");
    EXPECT_EQ(lines, (std::vector<std::string>{"H;A12;1004;1002", "B;4003;12;szt",
                                               "B;4006;6;szt"}));
    // Not sent: the open issue and the branch's issue.
    EXPECT_EQ(Rows(Crm(), "select DMG_ID from dba.DOKUMENT_MAG where DMG_FLAGA3 = 0 order by "
                          "DMG_ID"),
              (std::vector<std::string>{"4913", "4914"}));

    for (const char* cause :
         {"Dokument nie dotyczy magazynu głównego A01", "Nie znaleziono przedstawiciela o EXID M09",
          "Nie znaleziono klienta o EXID 1099", "Nie znaleziono agenta o ID M07",
          "Nie znaleziono produktu o ID 4999"})
        EXPECT_TRUE(LoggedPart(LogLevel::Error, cause)) << cause;
    EXPECT_TRUE(LoggedPart(LogLevel::Info, "numery WZ:  WZ/000014/03/2026/A12"));
    EXPECT_EQ(Count(Erp(), "dbo.Wymiana_Danych", "Id_obiektu = 40003"), 1)
        << "the move that cannot be read stays pending";

    // The next run fails the same documents again and writes nothing twice.
    const size_t from = EntryCount();
    const app::ProcessingRunResult again = RunKinds(WarehouseKinds);
    EXPECT_EQ(again.ProcessedItems, 0);
    EXPECT_EQ(again.FailedItems, 5 + FeedbackFailed);
    EXPECT_EQ(Count(Crm(), "dba.DOKUMENT_MAG", "DMG_ID >= 5000"), 4);
    EXPECT_EQ(Count(Erp(), "qadx.x7ln_mstr"), 4);
    EXPECT_EQ(Errors(from).size(), 5u + FeedbackFailed) << testing::PrintToString(Errors(from));
}

} // namespace
