// Postings of ERP documents made directly (as a style sheet other than the
// deployed ones could make them): the feedback row of an invoice's issue when
// its CRM key is a number, queued once however often the posting is
// finished; a posting found again by its CRM key whatever its number; a
// number another ERP document holds, a number the write-back cannot use, a
// missing key; a kind the ERP is not given.

#include "SalesFixture.h"

#include <gtest/gtest.h>

using namespace pelmora;
using core::LogLevel;
using exchange::zsFaktura;
using exchange::zsKasaPrzyjela;
using exchange::zsKorektaFaktury;
using exchange::zsZamowienie;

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
                                        "\"KP/9/2026\"\r\nZapis kasowy o identyfikatorze CRM " +
                                            test::sales::Guid(61) +
                                            " nie został dodany; numer ma zapis kasowy ID=900"));
    EXPECT_EQ(CashEntries(), 1);
    EXPECT_EQ(Calls().Texts().back(), "Application.UnlockApp()");
}

// Each kind posted, then its file posted again as after a run killed between
// the ERP's commit and the file's removal: found by its CRM key, whatever
// its number (none, or one another CRM document also has), and finished.
TEST_F(SalesPostingEdgeTest, ADocumentPostedAgainIsFoundByItsCrmKeyNotItsNumber) {
    const struct {
        exchange::t_zlecenie_sp Kind;
        std::string Number;
        const char* Count; // what the ERP holds of the kind
    } cases[] = {
        {zsZamowienie, "", "select count(*) from CDN.TraNag where TrN_TypDokumentu = 308"},
        {zsZamowienie, "ZAM/7/2026", "select count(*) from CDN.TraNag where TrN_TypDokumentu = 308"},
        {exchange::zsFaktura, "FA/70/2026",
         "select count(*) from CDN.TraNag where TrN_TypDokumentu = 302"},
        {zsKasaPrzyjela, "KP/70/2026", "select count(*) from CDN.BnkZapisy"},
    };
    int guid = 70;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Number);
        const std::string key = test::sales::Guid(guid++);
        const int before = Scalar(Erp(), c.Count).ToInt();
        auto first = Document(c.Kind, c.Number);
        first->EXID = key;
        ASSERT_TRUE(first->SaveToDB()) << ::testing::PrintToString(Errors());
        EXPECT_FALSE(first->FoundPosted);
        auto again = Document(c.Kind, c.Number);
        again->EXID = key;
        ASSERT_TRUE(again->SaveToDB()) << ::testing::PrintToString(Errors());
        EXPECT_TRUE(again->FoundPosted);
        EXPECT_EQ(again->ID.ToString(), first->ID.ToString());
        EXPECT_EQ(Scalar(Erp(), c.Count).ToInt(), before + 1);
        EXPECT_EQ(Count(Erp(), "CDN.DokAtrybuty", "DAt_WartoscTxt = '" + key + "'"), 1);
    }
}

// A posting cut short after the ERP's save and before its number was written
// back leaves the document under the ERP's own number; its CRM number is then
// only its foreign number. Another CRM document of that number, taken up
// first by the next run, is refused, and the first one finishes under it.
TEST_F(SalesPostingEdgeTest, ANumberOfAPostingCutShortBeforeItsWriteBackIsNotGivenAway) {
    const struct {
        exchange::t_zlecenie_sp Kind;
        std::string Number;
        const char* Unwrite; // the state before the write-back
        const char* Held;    // what holds the number afterwards
    } cases[] = {
        {exchange::zsFaktura, "FA/55/2026",
         "update CDN.TraNag set TrN_NumerString = 'FA/@numer/2026', TrN_NumerNr = 1 where "
         "TrN_TypDokumentu = 302",
         "select count(*) from CDN.TraNag where TrN_NumerPelny = 'FA/55/2026'"},
        {zsKasaPrzyjela, "KP/55/2026",
         "update CDN.BnkZapisy set BZp_NumerString = 'KP/@numerS/KPH1/2026', BZp_NumerNr = 1",
         "select count(*) from CDN.BnkZapisy where BZp_NumerPelny = 'KP/55/2026'"},
    };
    int guid = 90;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Number);
        const std::string firstKey = test::sales::Guid(guid++), secondKey = test::sales::Guid(guid++);
        auto first = Document(c.Kind, c.Number);
        first->EXID = firstKey;
        ASSERT_TRUE(first->SaveToDB()) << ::testing::PrintToString(Errors());
        Exec(Erp(), c.Unwrite);
        auto second = Document(c.Kind, c.Number);
        second->EXID = secondKey;
        EXPECT_FALSE(second->SaveToDB());
        EXPECT_TRUE(LoggedPart(LogLevel::Error, "(identyfikator CRM " + secondKey +
                                                    ") nie został dodany do systemu Optima: ten "
                                                    "numer ma już inny dokument systemu Optima (ID=" +
                                                    first->ID.ToString()));
        auto again = Document(c.Kind, c.Number);
        again->EXID = firstKey;
        ASSERT_TRUE(again->SaveToDB()) << ::testing::PrintToString(Errors());
        EXPECT_TRUE(again->FoundPosted);
        EXPECT_EQ(Scalar(Erp(), c.Held).ToInt(), 1);
    }
}

// What the ERP cannot be given: nothing of it is created, and the entry names
// the document and, for a number another document holds, that document.
TEST_F(SalesPostingEdgeTest, ATakenOrUnusableNumberOrAMissingKeyIsRefusedBeforeAnythingIsMade) {
    // An invoice the ERP numbered itself, and an order with a foreign number.
    Exec(Erp(), "insert into CDN.TraNag (TrN_TrNID, TrN_TypDokumentu, TrN_NumerPelny, "
                "TrN_NumerString, TrN_NumerNr, TrN_PodID) values (950, 302, 'FA/101/2026', "
                "'FA/@numer/2026', 101, 1001)");
    Exec(Erp(), "insert into CDN.TraNag (TrN_TrNID, TrN_TypDokumentu, TrN_NumerPelny, "
                "TrN_NumerString, TrN_NumerNr, TrN_NumerObcy, TrN_PodID) values (951, 308, "
                "'RO/1/2026', 'RO/@numer/2026', 1, 'ZAM/101/2026', 1001)");
    const struct {
        exchange::t_zlecenie_sp Kind;
        std::string Number;
        std::string Key;
        std::string Entry;
    } cases[] = {
        {exchange::zsFaktura, "FA/101/2026", test::sales::Guid(80),
         "Dokument o numerze FA/101/2026 (identyfikator CRM " + test::sales::Guid(80) +
             ") nie został dodany do systemu Optima: ten numer ma już inny dokument systemu "
             "Optima (ID=950, numer FA/101/2026)"},
        {zsZamowienie, "ZAM/101/2026", test::sales::Guid(81),
         "Dokument o numerze ZAM/101/2026 (identyfikator CRM " + test::sales::Guid(81) +
             ") nie został dodany do systemu Optima: ten numer ma już inny dokument systemu "
             "Optima (ID=951, numer RO/1/2026)"},
        {exchange::zsFaktura, "", test::sales::Guid(82),
         "Dokument o identyfikatorze CRM " + test::sales::Guid(82) +
             " nie został dodany do systemu Optima: numer \"\" nie ma postaci symbol/numer/rok"},
        {zsKasaPrzyjela, "KP-12", test::sales::Guid(83),
         "Dokument o identyfikatorze CRM " + test::sales::Guid(83) +
             " nie został dodany do systemu Optima: numer \"KP-12\" nie ma postaci "
             "symbol/numer/rok"},
        {zsZamowienie, "ZAM/102/2026", "",
         "Dokument o numerze ZAM/102/2026 nie ma identyfikatora systemu CRM (EXID): nie został "
         "dodany do systemu Optima"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Entry);
        auto d = Document(c.Kind, c.Number);
        d->EXID = c.Key;
        EXPECT_FALSE(d->SaveToDB());
        EXPECT_TRUE(Logged(LogLevel::Error, c.Entry)) << ::testing::PrintToString(Errors());
    }
    EXPECT_EQ(Count(Erp(), "CDN.TraNag"), 2);
    EXPECT_EQ(CashEntries(), 0);
    EXPECT_EQ(Calls().Count("Session.Save"), 0);
    EXPECT_EQ(Count(Erp(), "CDN.TraNag", "TrN_TrNID = 951 and TrN_NumerObcy = 'ZAM/101/2026'"), 1);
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
