// Orders, invoices and cash receipts of the CRM posted into the ERP through
// the queue, the deployed style sheets and the ERP's automation (the stand-in
// on the embedded ERP database, behind a recording automation): what the ERP
// gets, the calls the posting makes, and the release after every login.

#include "SalesFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace pelmora;
using core::LogLevel;
using exchange::zsFaktura;
using exchange::zsKasaPrzyjela;
using exchange::zsZamowienie;
using test::sales::CrmLine;
using test::sales::CrmOrder;
using test::sales::CrmPayment;
using test::sales::Guid;

namespace {

class SalesPostingTest : public test::SalesPostingFixture {
protected:
    std::string Erp1(const std::string& sql) { return Scalar(Erp(), sql).ToString(); }
};

TEST_F(SalesPostingTest, AnOrderIsPostedIntoTheBufferWithItsCrmNumberAndRemarks) {
    CrmOrder o{Guid(21), "ZAM/15/2026"};
    o.Lines = {CrmLine{501, 5, 4.5, 0}, CrmLine{502, 2, 3.2, 10}, CrmLine{504, 1, 6, 0}};
    Add(o);
    EXPECT_EQ(Run(zsZamowienie), (Outcome{1, 1, 0}));
    EXPECT_EQ(Rows(Erp(), "select TrN_NumerObcy, TrN_Opis, TrN_Bufor, TrN_MagZrdId, TrN_PodID, "
                          "TrN_OdbID from CDN.TraNag where TrN_TypDokumentu = 308"),
              (std::vector<std::string>{"ZAM/15/2026|Dostawa rano|1|1|1001|"}));
    EXPECT_EQ(Count(Erp(), "CDN.TraElem"), 3);
    EXPECT_EQ(OrderStatus(o.Guid), "3");
    EXPECT_TRUE(Logged(LogLevel::Event, "Zapisano dokument o numerze ZAM/15/2026"));
    EXPECT_TRUE(WorkFiles().empty());

    // The calls: locked, logged in, the session's connection prepared; one
    // wait after the one save; released last.
    const std::vector<std::string> texts = Calls().Texts();
    ASSERT_GE(texts.size(), 8u);
    EXPECT_EQ(texts[1], "Application.LockApp(513, 5000)");
    EXPECT_EQ(texts[2], "Application.Login(ADMIN, tajne, Firma Testowa)");
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        "Connection.Execute(SET ANSI_NULLS ON; SET ANSI_PADDING ON; SET "
                        "ANSI_WARNINGS ON; SET ARITHABORT ON; SET CONCAT_NULL_YIELDS_NULL ON; SET "
                        "QUOTED_IDENTIFIER ON; SET NUMERIC_ROUNDABORT OFF; SET DEADLOCK_PRIORITY "
                        "HIGH )"),
              texts.end());
    EXPECT_EQ(texts.back(), "Application.UnlockApp()");
    EXPECT_EQ(Calls().Count("Session.Save"), 1);
    EXPECT_EQ(Calls().Count("Automation.SaveWait"), 1);
}

TEST_F(SalesPostingTest, AnInvoiceGetsItsCrmNumberItsRepsWarehouseAndBuyerAndRecipient) {
    CrmOrder invoice{Guid(22), "FV/15/2009"};
    invoice.TaskType = 2;
    invoice.Status = 1;
    invoice.Rep = 16;                          // Magazyn "16": warehouse 19
    invoice.Customer = test::sales::CustomerB; // paid by 1003
    Add(invoice);
    EXPECT_EQ(Run(zsFaktura), (Outcome{1, 1, 0}));
    EXPECT_EQ(Rows(Erp(), "select TrN_NumerString, TrN_NumerNr, TrN_NumerPelny, TrN_MagZrdId, "
                          "TrN_PodID, TrN_OdbID from CDN.TraNag where TrN_TypDokumentu = 302"),
              (std::vector<std::string>{"FV/@numer/2009|15|FV/15/2009|19|1003|1002"}));
    // The ERP's issue of the invoice; its feedback row would need a CRM
    // document id that is a number, which the CRM's order header has not.
    EXPECT_EQ(ErpDocuments(306), 1);
    EXPECT_EQ(Count(Erp(), "dbo.Wymiana_Danych", "Typ_obiektu = 'WydanieZMagazynuEXID'"), 0);
    EXPECT_TRUE(LoggedPart(LogLevel::Warning, "nie jest liczbą całkowitą"));
    EXPECT_EQ(Erp1("select BZd_NumerPelny from CDN.BnkZdarzenia"), "FV/15/2009");
    EXPECT_EQ(OrderStatus(invoice.Guid), "3");
}

TEST_F(SalesPostingTest, ACashReceiptGoesIntoTheReportOfItsDayAndSettlesTheInvoiceItPays) {
    CrmOrder invoice{Guid(23), "FA/1/2026"};
    invoice.TaskType = 2;
    Add(invoice);
    ASSERT_EQ(Run(zsFaktura), (Outcome{1, 1, 0}));
    CrmPayment p{Guid(24), "KP/7/2009"};
    p.Date = "2026-03-15 08:00:00";
    p.Amount = 10;
    p.DueName = "FA/1/2026";
    Add(p);
    EXPECT_EQ(Run(zsKasaPrzyjela), (Outcome{1, 1, 0}));
    EXPECT_EQ(Rows(Erp(), "select BZp_BRpID, BZp_NumerString, BZp_NumerNr, BZp_NumerPelny, "
                          "BZp_Kwota, BZp_Kierunek from CDN.BnkZapisy"),
              (std::vector<std::string>{"2|KP/@numerS/2009|7|KP/7/2009|10|1"}));
    EXPECT_EQ(Settlements(), 1);
    EXPECT_EQ(PaymentStatus(p.Guid), "3");
    // A second wait before the settlement.
    EXPECT_EQ(Calls().Count("Automation.SaveWait"), 1 + 2);
}

TEST_F(SalesPostingTest, ACashReceiptForAnInvoiceTheErpDoesNotKnowIsPostedUnsettled) {
    CrmPayment p{Guid(25), "KP/8/2026"};
    p.DueName = "FA/404/2026";
    Add(p);
    EXPECT_EQ(Run(zsKasaPrzyjela), (Outcome{1, 1, 0}));
    EXPECT_EQ(CashEntries(), 1);
    EXPECT_EQ(Settlements(), 0);
    EXPECT_TRUE(Logged(LogLevel::Error, "Bład rozliczenia dokumentu o numerze KP/8/2026 nie "
                                        "odnaleziono powiązanej faktury\r\n"));
}

TEST_F(SalesPostingTest, TwoOrdersOfOneNumberArePostedOnceEachNeverOneOnTheOther) {
    CrmOrder first{Guid(27), "ZAM/101/2026"};
    CrmOrder second{Guid(28), "ZAM/101/2026"}; // renumbered in the CRM
    second.Note = "Druga uwaga";
    second.Lines = {CrmLine{504, 1, 6, 0}};
    Add(first);
    Add(second);
    EXPECT_EQ(Run(zsZamowienie), (Outcome{2, 1, 1}));
    EXPECT_EQ(Rows(Erp(), "select TrN_NumerObcy, TrN_Opis from CDN.TraNag where "
                          "TrN_TypDokumentu = 308"),
              (std::vector<std::string>{"ZAM/101/2026|Dostawa rano"}));
    EXPECT_EQ(Count(Erp(), "CDN.TraElem"), 2);
    EXPECT_TRUE(LoggedPart(LogLevel::Error, "(identyfikator CRM " + second.Guid +
                                                ") nie został dodany do systemu Optima: ten numer "
                                                "ma już inny dokument systemu Optima"));
    // The refused one waits in its file for its number to be put right.
    EXPECT_EQ(TargetFiles(), 1);
    EXPECT_EQ(Run(zsZamowienie), (Outcome{1, 0, 1}));
    EXPECT_EQ(ErpDocuments(308), 1);
}

TEST_F(SalesPostingTest, WithoutAutomationThePostingFailsAndTheFileStays) {
    CrmOrder o{Guid(26), "ZAM/16/2026"};
    Add(o);
    Dm().ErpAutomation = nullptr; // an ERP reached through ODBC
    EXPECT_EQ(Run(zsZamowienie), (Outcome{1, 0, 1}));
    EXPECT_TRUE(LoggedPart(LogLevel::Error, "Bład zapisu dokumentu o numerze ZAM/16/2026\r\nSystem "
                                            "Optima nie udostępnia automatyzacji"));
    EXPECT_EQ(ErpDocuments(308), 0);
    EXPECT_EQ(TargetFiles(), 1);
}

} // namespace
