// The ERP invoices and corrections of the demo installation run through the
// driver, as `pelmora-cli run` runs them: what reaches the CRM, the invoice
// passed over, the one that waits, and that a second run writes nothing twice.

#include "support/FamilyFixture.h"

#include <gtest/gtest.h>

using namespace pelmora;
using core::LogLevel;

namespace {

class InvoicesDemoRun : public test::FamilyFixture {
protected:
    void SetUp() override {
        FamilyFixture::SetUp();
        if (HasFatalFailure())
            return;
        LoadDemoData();
    }
};

TEST_F(InvoicesDemoRun, InvoicesAndCorrectionsReachTheCrmOnceAndTheLogSaysWhyTheOthersStay) {
    const app::ProcessingRunResult r = RunKinds(app::ERP_Faktura | app::ERP_FakturaKorygujaca);
    ASSERT_TRUE(r.Started);
    EXPECT_EQ(r.ProcessedItems, 5);
    EXPECT_EQ(r.FailedItems, 1);
    EXPECT_EQ(Rows(Crm(), "select ZSP_DOK_NAZWA, ZSP_FLAGA2, coalesce(ZSP_RODZIC, ''), ZSP_NUM4 "
                          "from dba.ZLECENIE_SP where ZSP_ID >= 6000 order by ZSP_ID"),
              (std::vector<std::string>{"FP/36001/2026|104||0", "PH/36002/2026/M07|104||0",
                                        "FPK/36004/2026|106|6000|1",
                                        "FPK/36005/2026|106|6000|2"}));
    EXPECT_EQ(Count(Crm(), "dba.DOKUMENT_MAG", "DMG_FLAGA2 = 203 and DMG_DOK_NAZWA like 'WZ/%/C01'"),
              2);
    EXPECT_TRUE(LoggedPart(LogLevel::Error, "Faktura FV/36003/2026 została pominieta"));
    EXPECT_TRUE(LoggedPart(LogLevel::Error, "Nie znaleziono produktu o EXID 4777"));

    const app::ProcessingRunResult again = RunKinds(app::ERP_Faktura | app::ERP_FakturaKorygujaca);
    EXPECT_EQ(again.ProcessedItems, 0);
    EXPECT_EQ(again.FailedItems, 1);
    EXPECT_EQ(Count(Crm(), "dba.ZLECENIE_SP", "ZSP_ID >= 6000"), 4);
    EXPECT_EQ(Count(Crm(), "dba.DOKUMENT_MAG", "DMG_DOK_NAZWA like 'WZ/%/C01'"), 2);
}

} // namespace
