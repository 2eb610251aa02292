// The ERP sales document read from the ERP's tables: an invoice with its
// lines, a correction paired line by line with the invoice it corrects, and
// the exchange-table row removed once the file is written.

#include "SalesFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace pelmora;
using core::LogLevel;
using exchange::zsFaktura;
using exchange::zsKorektaFaktury;
using exchange::zsZamowienie;

namespace {

// Every test starts from the rows seeded here; the ERP document object reads them through
// LoadFromDB, so a change to these rows changes what each test may expect.
class ErpSalesDocumentTest : public test::SalesPostingFixture {
protected:
    // The base setup runs first; if it failed fatally, the return keeps the inserts from running
    // against a database that was never prepared.
    void SetUp() override {
        SalesPostingFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Invoice 501 (two lines) for contractor 1002, its correction 502 of
        // both lines, and invoice 503 without lines.
        for (
            const char* s : {
                "insert into CDN.TraNag (TrN_TrNID, TrN_TypDokumentu, TrN_NumerPelny, TrN_PodID, "
                "TrN_FPlId, TrN_DataWys, TrN_Termin, TrN_RazemBrutto, TrN_Opis, TrN_Korekta) "
                "values (501, 302, 'FA/501/2026', 1002, 2, '2026-03-02', '2026-03-16', 61.5, "
                "'Uwagi ERP', 0)",
                "insert into CDN.TraNag (TrN_TrNID, TrN_TypDokumentu, TrN_NumerPelny, TrN_PodID, "
                "TrN_FPlId, TrN_DataWys, TrN_Termin, TrN_RazemBrutto, TrN_Korekta, TrN_ZwrId) "
                "values (502, 302, 'FAKOR/1/2026', 1002, 2, '2026-03-05', '2026-03-19', -12.3, "
                "1, 501)",
                "insert into CDN.TraNag (TrN_TrNID, TrN_TypDokumentu, TrN_NumerPelny, TrN_PodID, "
                "TrN_FPlId) values (503, 302, 'FA/503/2026', 1001, 1)",
                "insert into CDN.TraElem (TrE_TrEID, TrE_TrNId, TrE_Lp, TrE_TwrId, TrE_Ilosc, "
                "TrE_Jm, TrE_Cena0, TrE_CenaW, TrE_Rabat, TrE_Stawka) values (1, 501, 1, 2001, 5, "
                "'szt.', 10, 9.5, 5, 23)",
                "insert into CDN.TraElem (TrE_TrEID, TrE_TrNId, TrE_Lp, TrE_TwrId, TrE_Ilosc, "
                "TrE_Jm, TrE_Cena0, TrE_CenaW, TrE_Rabat, TrE_Stawka) values (2, 501, 2, 2002, 2, "
                "'kg', 3, 3, 0, 8)",
                "insert into CDN.TraElem (TrE_TrEID, TrE_TrNId, TrE_Lp, TrE_TwrId, TrE_Ilosc, "
                "TrE_IloscKW, TrE_Jm, TrE_Cena0, TrE_CenaW, TrE_Rabat, TrE_Stawka) values (3, 502, "
                "1, 2001, 4, 5, 'szt.', 10, 9.5, 5, 23)",
                "insert into CDN.TraElem (TrE_TrEID, TrE_TrNId, TrE_Lp, TrE_TwrId, TrE_Ilosc, "
                "TrE_IloscKW, TrE_Jm, TrE_Cena0, TrE_CenaW, TrE_Rabat, TrE_Stawka) values (4, 502, "
                "2, 2002, 1, 2, 'kg', 3, 3, 0, 8)",
                "insert into dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu) values (7, 501, "
                "'FAKTURA')",
            })
            Exec(Erp(), s);
    }
    // Builds the object without reading it, so each test calls LoadFromDB itself and can check its
    // result; the integer id is stored as text, as the object keeps it.
    std::unique_ptr<objects::sales::TERPZlecenieSPObject> Load(exchange::t_zlecenie_sp kind,
                                                               int id) {
        auto d = NewErp();
        d->ZlecenieSP = kind;
        d->ID = std::to_string(id);
        return d;
    }
};

// The header comes from TraNag row 501 and the lines from its two TraElem rows in TrE_Lp order.
// PlatnikId stays empty because no separate payer is read for a plain invoice. The price after
// discount is TrE_CenaW (9.5), and the VAT rate name is TrE_Stawka as text.
TEST_F(ErpSalesDocumentTest, AnInvoiceReadsItsHeaderAndLinesAndItsBuyerIsAlsoItsPayer) {
    auto d = Load(zsFaktura, 501);
    ASSERT_TRUE(d->LoadFromDB());
    EXPECT_EQ(d->ID.ToString(), "501");
    EXPECT_EQ(d->Numer.ToString(), "FA/501/2026");
    EXPECT_EQ(d->KlientId.ToString(), "1002");
    EXPECT_EQ(d->PlatnikId.ToString(), "");
    EXPECT_EQ(d->SposobPlatnosci.ToString(), "Przelew");
    EXPECT_DOUBLE_EQ(d->Kwota.ToDouble(), 61.5);
    EXPECT_EQ(d->Uwagi.ToString(), "Uwagi ERP");
    EXPECT_TRUE(d->NumerKorekty.IsUnassigned());
    ASSERT_EQ(d->Pozycje.Count(), 2);
    EXPECT_EQ(d->Pozycje.Items(0)->ProduktID.ToString(), "2001");
    EXPECT_EQ(d->Pozycje.Items(0)->Ilosc.ToInt(), 5);
    EXPECT_DOUBLE_EQ(d->Pozycje.Items(0)->CenaJednostkowaPoRabacie.ToDouble(), 9.5);
    EXPECT_EQ(d->Pozycje.Items(1)->JednostkaName.ToString(), "kg");
    EXPECT_EQ(d->Pozycje.Items(1)->StawkaVatName.ToString(), "8");
}

// NumerKorekty is the number of the invoice named by TrN_ZwrId (501), and TypKorekty reads as 1
// for this correction. Each corrected element yields two lines: first the new quantity
// (TrE_Ilosc), then the old one (TrE_IloscKW). So element 1 gives 4 and 5, and element 2 gives 1
// and 2.
TEST_F(ErpSalesDocumentTest, ACorrectionPairsEachLineWithTheLineItCorrects) {
    auto d = Load(zsKorektaFaktury, 502);
    ASSERT_TRUE(d->LoadFromDB());
    EXPECT_EQ(d->NumerKorekty.ToString(), "FA/501/2026");
    EXPECT_EQ(d->TypKorekty.ToInt(), 1);
    ASSERT_EQ(d->Pozycje.Count(), 4);
    const int expectedQuantity[] = {4, 5, 1, 2};
    for (int i = 0; i < 4; ++i) {
        const auto& p = *d->Pozycje.Items(i);
        EXPECT_EQ(p.NrPozycji.ToInt(), i / 2 + 1) << i;
        EXPECT_EQ(p.Ilosc.ToInt(), expectedQuantity[i]) << i;
        EXPECT_EQ(p.TypPozycji.IsUnassigned(), i % 2 == 1) << i;
    }
    // The first line of a pair also carries the old quantity, as StaraIlosc.
    EXPECT_EQ(d->Pozycje.Items(0)->StaraIlosc.ToInt(), 5);
}

// SaveToXML writes the file in both cases, but it removes the exchange row only when KolejkaId is
// set. Without it, the call returns false and row 7 stays. With KolejkaId 7, the row whose Id is 7
// is deleted.
TEST_F(ErpSalesDocumentTest, WritingTheFileRemovesTheQueueRowOnlyWithAQueueId) {
    auto d = Load(zsFaktura, 501);
    ASSERT_TRUE(d->LoadFromDB());
    d->XmlFilePath = (WorkDir() / "a.xml").string();
    EXPECT_FALSE(d->SaveToXML()); // no KolejkaId
    EXPECT_TRUE(std::filesystem::exists(d->XmlFilePath));
    EXPECT_EQ(Count(Erp(), "dbo.Wymiana_Danych"), 1);
    d->KolejkaId = 7;
    d->XmlFilePath = (WorkDir() / "b.xml").string();
    EXPECT_TRUE(d->SaveToXML());
    EXPECT_EQ(Count(Erp(), "dbo.Wymiana_Danych"), 0);
}

// Invoice 503 has no TraElem rows, so loading it fails with the three-part message. Orders are a
// kind this object refuses to read from the database, even though TraNag row 501 exists.
TEST_F(ErpSalesDocumentTest, AnInvoiceWithoutLinesAndKindsTheErpDoesNotSendFail) {
    EXPECT_FALSE(Load(zsFaktura, 503)->LoadFromDB());
    EXPECT_TRUE(Logged(LogLevel::Error, "Faktura numer= \r\nNie znaleziono pozycji dokumentu\r\n"
                                        "Dokument faktura nie został załadowany"));
    EXPECT_FALSE(Load(zsZamowienie, 501)->LoadFromDB());
    EXPECT_TRUE(LoggedPart(LogLevel::Error, "nie obsługuje odczytywanie z bazy danych dokumentów"));
}

} // namespace
