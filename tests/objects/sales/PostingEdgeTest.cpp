// Postings of ERP documents made directly (as a style sheet other than the
// deployed ones could make them): the feedback row of an invoice's issue when
// its CRM key is a number, queued once however often the posting is
// finished; a cash receipt number the ERP already has for another receipt;
// a kind the ERP is not given.

#include "SalesFixture.h"

#include <gtest/gtest.h>

using namespace pelmora;
using core::LogLevel;
using exchange::zsFaktura;
using exchange::zsKasaPrzyjela;
using exchange::zsKorektaFaktury;

namespace {

class SalesPostingEdgeTest : public test::SalesPostingFixture {
protected:
    std::unique_ptr<objects::sales::TERPZlecenieSPObject> Document(exchange::t_zlecenie_sp kind,
                                                                   const std::string& number) {
        auto d = NewErp();
        d->ZlecenieSP = kind;
        d->Numer = number;
        d->KlientId = "1001";
        d->PlatnikId = std::string();
        d->DataWystawienia = core::Variant::FromDate(core::EncodeDate(2026, 3, 20));
        d->DataRealizacji = d->DataWystawienia;
        d->DataPlatnosci = core::Variant::FromDate(core::EncodeDate(2026, 4, 3));
        d->SposobPlatnosci = "Przelew";
        d->Magazyn = "3";
        d->Kwota = 12.5;
        d->RejestrKasowy = "Kasa PH1";
        auto& p = *d->Pozycje.Add();
        p.ProduktID = "2001";
        p.Ilosc = 2;
        p.Rabat = 0;
        p.CenaJednostkowa = 5.0;
        return d;
    }
};

TEST_F(SalesPostingEdgeTest, AnInvoiceWithANumericCrmKeyQueuesItsIssueOnce) {
    auto d = Document(zsFaktura, "FA/77/2026");
    d->EXID = "12";
    ASSERT_TRUE(d->SaveToDB());
    const std::string invoice = d->ID.ToString();
    EXPECT_EQ(Rows(Erp(), "select w.Id_obiektu = t.TrN_TrNID, w.Num1, w.Num2 from "
                          "dbo.Wymiana_Danych w join CDN.TraNag t on t.TrN_FaId = " +
                              invoice + " where w.Typ_obiektu = 'WydanieZMagazynuEXID'"),
              std::vector<std::string>{"1|12|" + invoice});
    // The same file posted again (its run was stopped before the file was
    // removed): finished, nothing created or queued twice.
    auto again = Document(zsFaktura, "FA/77/2026");
    again->EXID = "12";
    ASSERT_TRUE(again->SaveToDB());
    EXPECT_TRUE(again->FoundPosted);
    EXPECT_EQ(again->ID.ToString(), invoice);
    EXPECT_EQ(ErpDocuments(302), 1);
    EXPECT_EQ(Count(Erp(), "dbo.Wymiana_Danych", "Typ_obiektu = 'WydanieZMagazynuEXID'"), 1);
}

TEST_F(SalesPostingEdgeTest, ACashReceiptNumberTheErpHasForAnotherReceiptIsRefused) {
    Exec(Erp(), "insert into CDN.BnkZapisy (BZp_BZpID, BZp_BRaID, BZp_BRpID, BZp_NumerPelny, "
                "BZp_NumerString, BZp_NumerNr, BZp_Kierunek, BZp_Kwota, BZp_Opis) values (900, 1, "
                "2, 'KP/9/2026', 'KP/@numerS/2026', 9, 1, 3, 'wpisany ręcznie')");
    auto d = Document(zsKasaPrzyjela, "KP/9/2026");
    d->EXID = test::sales::Guid(61);
    EXPECT_FALSE(d->SaveToDB());
    EXPECT_TRUE(Logged(LogLevel::Error, "W systemie Optima isteniej juz dokument KP o numerze "
                                        "\"KP/9/2026\""));
    EXPECT_EQ(CashEntries(), 1);
    EXPECT_EQ(Calls().Texts().back(), "Application.UnlockApp()");
}

TEST_F(SalesPostingEdgeTest, AKindTheErpIsNotGivenEndsAsASaveError) {
    auto d = Document(zsKorektaFaktury, "FK/1/2026");
    d->EXID = test::sales::Guid(62);
    EXPECT_FALSE(d->SaveToDB());
    EXPECT_TRUE(LoggedPart(LogLevel::Error, "Bład zapisu dokumentu o numerze FK/1/2026\r\n"));
    EXPECT_EQ(Count(Erp(), "CDN.TraNag"), 0);
    EXPECT_EQ(Calls().Count("Session.Save"), 0);
    EXPECT_EQ(Calls().Texts().back(), "Application.UnlockApp()");
}

} // namespace
