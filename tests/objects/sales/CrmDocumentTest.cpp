// The CRM sales document read from the CRM's tables and written as an
// exchange file: orders and invoices with their lines, cash receipts with
// their cash register, and what marks them as passed on.

#include "SalesFixture.h"

#include "core/SystemFormats.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace pelmora;
using core::LogLevel;
using exchange::zsFaktura;
using exchange::zsKasaPrzyjela;
using exchange::zsKasaWydala;
using exchange::zsKorektaFaktury;
using exchange::zsZamowienie;
using test::sales::CrmLine;
using test::sales::CrmOrder;
using test::sales::CrmPayment;
using test::sales::Guid;

namespace {

class CrmSalesDocumentTest : public test::SalesFixture {};

// Formats only the date part as yyyy-mm-dd, so dates compare as text whatever time they carry.
std::string Day(const core::Variant& v) {
    return core::FormatDateTime("yyyy-mm-dd", v.ToDate());
}

TEST_F(CrmSalesDocumentTest, AnOrderLoadsItsHeaderAndItsLinesInProductNameOrder) {
    CrmOrder o{Guid(1), "ZAM/7/2026"};
    o.Payment = 9; // "gotówka_termin", 7 * (9 % 3 + 1) = 7 days
    o.Customer = test::sales::CustomerB;
    o.Lines = {CrmLine{504, 3, 5.99, 0}, CrmLine{501, 10, 4.5, 5}};
    Add(o);
    auto d = NewCrm(zsZamowienie, o.Guid);
    ASSERT_TRUE(d->LoadFromDB());
    EXPECT_EQ(d->Numer.ToString(), "ZAM/7/2026");
    EXPECT_EQ(d->EXID.ToString(), "ZAM/7/2026");
    EXPECT_EQ(d->RepId.ToInt(), 3);
    EXPECT_EQ(d->KlientEXID.ToInt(), 1002);
    EXPECT_EQ(d->PlatnikEXID.ToInt(), 1003);
    EXPECT_EQ(Day(d->DataWystawienia), "2026-03-02");
    EXPECT_EQ(Day(d->DataRealizacji), "2026-03-05");
    // The payment date is the issue date plus the seven-day term: 2026-03-02 plus 7 gives
    // 2026-03-09.
    EXPECT_EQ(Day(d->DataPlatnosci), "2026-03-09");
    EXPECT_EQ(d->TerminPlatnosci.ToInt(), 7);
    EXPECT_EQ(d->SposobPlatnosci.ToString(), "gotówka_termin");
    EXPECT_EQ(d->Uwagi.ToString(), "Dostawa rano");
    EXPECT_EQ(d->Status.ToInt(), 2);
    ASSERT_EQ(d->Pozycje.Count(), 2);
    // "Chleb ..." before "Sok ...".
    EXPECT_EQ(d->Pozycje.Items(0)->ProduktEXID.ToInt(), 2001);
    EXPECT_DOUBLE_EQ(d->Pozycje.Items(0)->Ilosc.ToDouble(), 10);
    EXPECT_DOUBLE_EQ(d->Pozycje.Items(0)->Rabat.ToDouble(), 5);
    EXPECT_DOUBLE_EQ(d->Pozycje.Items(0)->CenaJednostkowa.ToDouble(), 4.5);
    EXPECT_EQ(d->Pozycje.Items(0)->JednostkaEXID.ToString(), "szt.");
    EXPECT_EQ(d->Pozycje.Items(1)->ProduktEXID.ToInt(), 2004);
    EXPECT_TRUE(Errors().empty());
}

TEST(CrmSalesPaymentForm, TheCrmPaymentIdGivesTheFormName) {
    // Ids 1, 2, 8, 9, 15 and 16 map to named forms; 17 and 0 give an empty name.
    const std::pair<int, const char*> cases[] = {
        {1, "Gotówka"},         {2, "Przelew"},       {8, "Przelew"}, {9, "gotówka_termin"},
        {15, "gotówka_termin"}, {16, "Za pobraniem"}, {17, ""},       {0, ""},
    };
    for (const auto& [id, name] : cases)
        EXPECT_EQ(objects::sales::PaymentFormName(id), name) << id;
}

TEST_F(CrmSalesDocumentTest, AnOrderWithoutLinesFailsAndIsMarkedAllTheSame) {
    CrmOrder o{Guid(2), "ZAM/8/2026"};
    o.Lines.clear();
    Add(o);
    auto d = NewCrm(zsZamowienie, o.Guid);
    // The load fails for lack of lines, yet the order's status still becomes 3, the value writing
    // a file gives (see the last test).
    EXPECT_FALSE(d->LoadFromDB());
    EXPECT_TRUE(Logged(LogLevel::Error, "Zamówienie CRMID=" + o.Guid +
                                            " ERPID= \r\nNie znaleziono pozycji dokumentu\r\n"
                                            "Dokument zamówienie o numerze ZAM/8/2026 nie został "
                                            "załadowany"));
    EXPECT_EQ(OrderStatus(o.Guid), "3");
}

TEST_F(CrmSalesDocumentTest, AnOrderTheCrmCannotReadWholeIsNeitherLoadedNorMarked) {
    CrmOrder o{Guid(3), "ZAM/9/2026"};
    o.Payment = 40; // no such dictionary entry: the order's own query finds no row
    Add(o);
    auto d = NewCrm(zsZamowienie, o.Guid);
    EXPECT_FALSE(d->LoadFromDB());
    EXPECT_TRUE(LoggedPart(LogLevel::Error, "Nie znaleziono dokumentu o ID " + o.Guid));
    // Unlike the order without lines, the status stays 2: the failure comes before the document is
    // marked.
    EXPECT_EQ(OrderStatus(o.Guid), "2");
}

TEST_F(CrmSalesDocumentTest, ACashReceiptTakesTheRegisterOfItsUserAndTheInvoiceItPays) {
    CrmPayment p{Guid(4), "KP/3/2026"};
    // User 10 has the register "Kasa PH5"; user 7 in the next test has none.
    p.Rep = 10;
    p.Amount = 123.45;
    p.DueName = "FA/12/2026";
    Add(p);
    auto d = NewCrm(zsKasaPrzyjela, p.Guid);
    ASSERT_TRUE(d->LoadFromDB());
    EXPECT_EQ(d->RejestrKasowy.ToString(), "Kasa PH5");
    EXPECT_EQ(d->Numer.ToString(), "KP/3/2026");
    EXPECT_EQ(d->FakturaEXIDZwiazanaZKP.ToString(), "FA/12/2026");
    EXPECT_DOUBLE_EQ(d->WartoscBrutto.ToDouble(), 123.45);
    EXPECT_EQ(d->KlientEXID.ToInt(), 1001);
    EXPECT_EQ(Day(d->DataRealizacji), "2026-03-15");
    EXPECT_EQ(d->Pozycje.Count(), 0);
}

TEST_F(CrmSalesDocumentTest, ACashReceiptOfAUserWithoutRegisterFailsToLoad) {
    CrmPayment p{Guid(5), "KP/4/2026"};
    p.Rep = 7;
    Add(p);
    auto d = NewCrm(zsKasaPrzyjela, p.Guid);
    EXPECT_FALSE(d->LoadFromDB());
    EXPECT_TRUE(Logged(LogLevel::Error, "Kasa przyjęła CRMID=" + p.Guid +
                                            " ERPID= \r\nPracownik CRM ID = 7, ERP ID = 7 nie ma "
                                            "\r\nprzypisanego rejestru kasowego"));
    // The receipt's status stays 1, so the failed load does not mark it.
    EXPECT_EQ(PaymentStatus(p.Guid), "1");
}

TEST_F(CrmSalesDocumentTest, KindsTheCrmDoesNotSendAreRefused) {
    // Corrections and cash paid out are refused on reading from the database, one error entry
    // each, which gives the count of 2 below.
    for (auto kind : {zsKorektaFaktury, zsKasaWydala}) {
        auto d = NewCrm(kind, Guid(6));
        EXPECT_FALSE(d->LoadFromDB());
    }
    EXPECT_EQ(Errors().size(), 2u);
    EXPECT_TRUE(LoggedPart(LogLevel::Error, "nie obsługuje odczytywania z bazy danych dokumentów"));
    // An undefined kind is refused with its own message, before any reading.
    auto undefined = NewCrm(exchange::zsUnDef, Guid(6));
    EXPECT_FALSE(undefined->LoadFromDB());
    EXPECT_TRUE(Logged(LogLevel::Error, "Typ \"ZlecenieSP\" musi być określony\r\nDokument nie "
                                        "został dodany/załadowany"));
}

TEST_F(CrmSalesDocumentTest, WritingTheFileMarksTheDocumentAsPassedOn) {
    CrmOrder invoice{Guid(7), "FA/5/2026"};
    invoice.TaskType = 2;
    invoice.Status = 1;
    Add(invoice);
    CrmPayment p{Guid(8), "KP/5/2026"};
    Add(p);
    // The same write and read-back check runs for an invoice and a cash receipt.
    for (const auto& [kind, guid] :
         {std::pair{zsFaktura, invoice.Guid}, std::pair{zsKasaPrzyjela, p.Guid}}) {
        auto d = NewCrm(kind, guid);
        d->XmlFilePath = (WorkDir() / (guid + ".xml")).string();
        ASSERT_TRUE(d->LoadFromDB());
        ASSERT_TRUE(d->SaveToXML());
        EXPECT_TRUE(std::filesystem::exists(d->XmlFilePath));
        // A fresh object of the same side reads the file back; an empty UnknownProperties result
        // means every property in the file is one the object knows.
        auto back = New<objects::sales::TCRMZlecenieSPObject>(true);
        back->XmlFilePath = d->XmlFilePath;
        ASSERT_TRUE(back->LoadFromXML());
        EXPECT_EQ(back->ZlecenieSP, kind);
        EXPECT_EQ(back->ID.ToString(), guid);
        EXPECT_EQ(back->Pozycje.Count(), d->Pozycje.Count());
        EXPECT_TRUE(test::UnknownProperties(d->XmlFilePath, *back).empty());
    }
    // Both documents are now at status 3; the invoice started at 1.
    EXPECT_EQ(OrderStatus(invoice.Guid), "3");
    EXPECT_EQ(PaymentStatus(p.Guid), "3");
}

} // namespace

namespace {

// Invoices and corrections are saved into the CRM (InvoicesIntoCrmTest.cpp);
// an order is not.
TEST_F(CrmSalesDocumentTest, SavingAnOrderIntoTheCrmIsRefusedWithAClearEntry) {
    // Orders have no save into the CRM; the table staying empty shows nothing was written before
    // the refusal.
    auto d = NewCrm(zsZamowienie, "");
    EXPECT_FALSE(d->SaveToDB());
    EXPECT_TRUE(LoggedPart(LogLevel::Error,
                           "Obiekt \"TCRMZlecenieSPObject\" nie obsługuje zapisywania do bazy "
                           "danych dokumentów:\r\nZamówienia, Kasa przyjęła, Kasa wydała"));
    EXPECT_EQ(Count(Crm(), "dba.ZLECENIE_SP"), 0);
}

} // namespace
