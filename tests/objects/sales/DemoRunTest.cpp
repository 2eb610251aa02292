// The sales documents of the demo installation run through the driver, as
// `pelmora-cli run` runs them: what reaches the ERP, what the log explains,
// and that a second run posts nothing twice.

#include "app/EmbeddedInstallation.h"
#include "support/FamilyFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace pelmora;
using core::LogLevel;

namespace {

class SalesDemoRun : public test::FamilyFixture {
protected:
    void SetUp() override {
        FamilyFixture::SetUp();
        if (HasFatalFailure())
            return;
        LoadDemoData();
        // The demo's login (deploy/Pelmora.ini).
        Dm().ErpOperatorPassword = "";
        Dm().ErpCompany = "DEMO";
    }
    static constexpr app::TObjectListSet SalesKinds =
        app::CRM_Zamowienie | app::CRM_Faktura | app::CRM_KasaPrzyjela;
};

TEST_F(SalesDemoRun, OrdersInvoicesAndCashReceiptsReachTheErpAndTheLogSaysWhyTheOthersStay) {
    // Other families' demo data has ERP invoices of its own.
    const int lastDemoDocument = std::stoi(Rows(Erp(), "select max(TrN_TrNID) from CDN.TraNag")[0]);
    const app::ProcessingRunResult r = RunKinds(SalesKinds);
    ASSERT_TRUE(r.Started);
    EXPECT_EQ(r.ProcessedItems, 7);
    EXPECT_EQ(r.FailedItems, 6);

    EXPECT_EQ(Rows(Erp(), "select TrN_NumerObcy from CDN.TraNag where TrN_TypDokumentu = 308 "
                          "order by TrN_NumerObcy"),
              (std::vector<std::string>{"ZAM/101/2026", "ZAM/102/2026", "ZAM/103/2026"}));
    EXPECT_EQ(Rows(Erp(), "select TrN_NumerPelny, TrN_MagZrdId from CDN.TraNag where "
                          "TrN_TypDokumentu = 302 and TrN_TrNID > " +
                              std::to_string(lastDemoDocument) + " order by TrN_NumerPelny"),
              (std::vector<std::string>{"FA/201/2026|2", "FA/202/2026|6"}));
    // The issues the ERP made for the two invoices.
    EXPECT_EQ(Count(Erp(), "CDN.TraNag",
                    "TrN_TypDokumentu = 306 and TrN_FaId in (select TrN_TrNID from CDN.TraNag "
                    "where TrN_NumerPelny in ('FA/201/2026', 'FA/202/2026'))"),
              2);
    EXPECT_EQ(Rows(Erp(), "select BZp_NumerPelny from CDN.BnkZapisy order by BZp_NumerPelny"),
              (std::vector<std::string>{"KP/11/2026", "KP/14/2026"}));
    EXPECT_EQ(Count(Erp(), "CDN.BnkRozliczenia"), 1);

    for (const char* why :
         {"W systemie Optima brak formy płatności \"Za pobraniem\"",
          "Nie znaleziono pozycji dokumentu", "Błąd podczas dodwania produktu id=3099",
          "W systemie Optima brak magazynu o symbolu id=7",
          "W systemie Optima brak rejestru o nazwie id=Kasa PH7",
          "Pracownik CRM ID = 7, ERP ID = 7 nie ma",
          "Bład rozliczenia dokumentu o numerze KP/14/2026 nie odnaleziono powiązanej faktury"})
        EXPECT_TRUE(LoggedPart(LogLevel::Error, why)) << why;

    // A second run: the four failed postings are tried again from their
    // files, the cash receipt of the rep without register from the CRM again,
    // and all fail again; nothing reaches the ERP twice.
    const int documents = Count(Erp(), "CDN.TraNag");
    const app::ProcessingRunResult again = RunKinds(SalesKinds);
    EXPECT_EQ(again.ProcessedItems, 0);
    EXPECT_EQ(again.FailedItems, 5);
    EXPECT_EQ(Count(Erp(), "CDN.TraNag"), documents);
    EXPECT_EQ(Count(Erp(), "CDN.BnkZapisy"), 2);
}

} // namespace
