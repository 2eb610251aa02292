// ERP invoices and corrections into the CRM through the queue, the deployed
// style sheets and the CRM's procedures: what the CRM holds afterwards, the
// invoices passed over, a document that is already there, a correction with
// its warehouse issue (once, however often it arrives), merged lines, and the
// bad input that leaves the document out as a whole and keeps its file.

#include "InvoicesFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <tuple>

using namespace pelmora;
using core::LogLevel;
using exchange::zsFaktura;
using exchange::zsKorektaFaktury;
using test::invoices::ErpInvoice;
using test::invoices::ErpLine;

namespace {

// The ZSP_FLAGA2 values that the fixture's CrmDocuments and CrmDocumentCount filter on: 104 marks
// an invoice and 106 marks a correction.
constexpr int InvoiceType = 104, CorrectionType = 106;

// Adds the standard invoice 801 and its corrections to the invoices fixture, plus lookups of CRM
// ids by number and of the work files left behind. A file left in the work directory marks a
// document that failed and waits for a later run.
class InvoicesIntoCrmTest : public test::InvoicesFixture {
protected:
    // Invoice 801 FP/1/2026: 4 × 10.00 less 5% at 23%, 2 kg × 3.20 at 8%.
    ErpInvoice Invoice() {
        ErpInvoice d{801, "FP/1/2026"};
        // The second line is product 2005, sold in kg at 8%; the first line takes the defaults for
        // unit and rate.
        d.Lines = {ErpLine{2001, 4, 0, 10, 5}, ErpLine{2005, 2, 0, 3.2, 0, -1, "kg", 8}};
        return d;
    }
    // Correction `id` of document `of`: line 1 of product 2001 goes from 4 to 2.
    ErpInvoice Correction(int id, const std::string& number, int of) {
        ErpInvoice d{id, number};
        d.Korekta = 1;
        d.CorrectedId = of;
        // The gross follows from the single line: -2 × 9.50 = -19.00 net, plus 23% VAT of -4.37,
        // gives -23.37.
        d.Gross = -23.37;
        // The quantity -2 is the change, and the third argument, 4, is the old quantity;
        // ResultProdInfoFK later shows both, as "Ilość" -2 and "Stara ilość" 4.
        d.Lines = {ErpLine{2001, -2, 4, 10, 5}};
        return d;
    }
    // 0 when there is none.
    int IdOf(const std::string& number, int type) {
        const core::Variant id =
            Scalar(Crm(), "select ZSP_ID from dba.ZLECENIE_SP where ZSP_EXID = '" + number +
                              "' and ZSP_FLAGA2 = " + std::to_string(type));
        // Scalar gives null when no row matches, so 0 stands for "not in the CRM", and the loop
        // tests can compare against 0.
        return id.IsNull() ? 0 : id.ToInt();
    }
    // Counts what WorkFiles returns. A successful document leaves no file behind, and a failed one
    // keeps its file.
    int FileCount() { return static_cast<int>(WorkFiles().size()); }
};

TEST_F(InvoicesIntoCrmTest, AnInvoiceArrivesWithItsPositionsItsValueAndBaseQuantity) {
    // Queue row 1 puts the invoice pending in dbo.Wymiana_Danych. With the default of 0, the
    // invoice is only in the ERP (see the last correction test).
    Add(Invoice(), 1);
    EXPECT_EQ(Run(zsFaktura), (Outcome{1, 1, 0})) << ::testing::PrintToString(Errors());
    ASSERT_EQ(CrmDocumentCount(InvoiceType), 1);
    const int id = IdOf("FP/1/2026", InvoiceType);
    // 7000 is the start of the ZLECENIE_SP range of table 7, the value the bad-input test restores
    // after each case.
    EXPECT_EQ(id, 7000);
    // Net 4 × 9.50 + 2 × 3.20 = 44.40; VAT 8.74 + 0.51: 53.65. Base quantity
    // 4 szt + 2 kg of a product sold by the kilogram: 6.
    EXPECT_EQ(Rows(Crm(), "select ZSP_DOK_NAZWA, ZSP_ID_KLIENT, ZSP_ID_KLIENT1, ZSP_ID_KLIENT2, "
                          "ZSP_WART_BRUTTO, ZSP_SLO_PLATNOSC, ZSP_FLAGA1, ZSP_NUM3, ZSP_NUM4, "
                          "ZSP_DEC3, ZSP_DATA_WYSTAW from dba.ZLECENIE_SP"),
              (std::vector<std::string>{"FP/1/2026|501|701|0|53,65|901|3|3|0|6|2026-03-02"}));
    const std::string encoded = EncodedPositions(id, 101);
    // The encoded positions name CRM products 101 and 105, which the fixture maps from ERP ids
    // 2001 and 2005.
    EXPECT_NE(encoded.find(";101;"), std::string::npos) << encoded;
    EXPECT_NE(encoded.find(";105;"), std::string::npos) << encoded;
    // On success the exchange row is consumed and the work file removed.
    EXPECT_EQ(PendingRows(), 0);
    EXPECT_EQ(FileCount(), 0);
}

TEST_F(InvoicesIntoCrmTest, OnlyInvoicesNumberedPHOrFPAreTheMobileSystemsOthersArePassedOver) {
    // Only the FP and PH segments count, and the match is case-sensitive, so "fp/13/2026" is
    // passed over like "FV/12/2026".
    const std::pair<std::string, bool> cases[] = {
        {"FV/12/2026", false}, {"FP/12/2026", true}, {"12/PH/2026", true}, {"fp/13/2026", false}};
    int id = 810, row = 1;
    for (const auto& [number, saved] : cases) {
        ErpInvoice d{id++, number};
        Add(d, row++);
    }
    // A passed-over invoice counts as processed, not failed, so all four rows are done and only
    // two documents are written.
    EXPECT_EQ(Run(zsFaktura), (Outcome{4, 4, 0}));
    EXPECT_EQ(CrmDocumentCount(InvoiceType), 2);
    for (const auto& [number, saved] : cases) {
        EXPECT_EQ(IdOf(number, InvoiceType) != 0, saved) << number;
        // Logged compares the whole entry, so each passed-over invoice must produce exactly this
        // text, and a saved invoice must not produce it.
        EXPECT_EQ(Logged(LogLevel::Error, "Faktura " + number +
                                              " została pominieta w przetwazaniu - jej "
                                              "zawartośc nie dotyczy systemu mobilnego"),
                  !saved)
            << number;
    }
}

TEST_F(InvoicesIntoCrmTest, AnInvoiceAlreadyInTheCrmIsReportedAndWrittenNoSecondTime) {
    Add(Invoice(), 1);
    ASSERT_EQ(Run(zsFaktura), (Outcome{1, 1, 0}));
    // Re-queues 801 by writing only the exchange row (id 2). Add would also insert the ERP
    // document a second time.
    Exec(Erp(), "insert into dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu) values (2, 801, "
                "'FAKTURA')");
    // A document already present still counts as processed; the Info entry is the only trace, and
    // the count stays at 1.
    EXPECT_EQ(Run(zsFaktura), (Outcome{1, 1, 0}));
    EXPECT_EQ(CrmDocumentCount(InvoiceType), 1);
    EXPECT_TRUE(LoggedPart(LogLevel::Info, "Dokument faktura o EXID FP/1/2026 już istnieje w "
                                           "systemie CRM"));
}

TEST_F(InvoicesIntoCrmTest, AnotherErpInvoiceWithANumberTheCrmHasIsRefusedNamingBoth) {
    Add(Invoice(), 1);
    ASSERT_EQ(Run(zsFaktura), (Outcome{1, 1, 0}));
    // Another ERP document (id 805) under the number of 801: not the same
    // invoice, so neither merged nor dropped; it waits in its file.
    ErpInvoice other = Invoice();
    // The copy keeps number FP/1/2026 but has ERP id 805, so the CRM sees a different document
    // under a number that is taken.
    other.Id = 805;
    Add(other, 2);
    // The refusal counts as a failure, and the existing CRM row stays as it was.
    EXPECT_EQ(Run(zsFaktura), (Outcome{1, 0, 1}));
    EXPECT_EQ(CrmDocuments(InvoiceType),
              (std::vector<std::string>{"7000|FP/1/2026||0|53,65"}));
    EXPECT_TRUE(LoggedPart(LogLevel::Error, "Numer FP/1/2026 ma już inny dokument w systemie CRM "
                                            "(ZSP_ID=7000, ID w systemie ERP 801); dokument o ID "
                                            "w systemie ERP 805 nie może go otrzymać"));
    EXPECT_EQ(FileCount(), 1);
}

TEST_F(InvoicesIntoCrmTest, AnInvoiceWhosePaymentFormTheErpLacksIsNamedInTheLog) {
    Add(Invoice(), 1);
    // With payment form 99 the lookup of the invoice's ERP payment form finds nothing, and the
    // document fails.
    Exec(Erp(), "update CDN.TraNag set TrN_FPlId = 99 where TrN_TrNID = 801");
    EXPECT_EQ(Run(zsFaktura), (Outcome{1, 0, 1}));
    EXPECT_TRUE(LoggedPart(LogLevel::Error, "Dokument FP/1/2026 (ID=801) w systemie Optima nie ma "
                                            "formy płatności"));
    // The failed invoice's exchange row stays pending for a later run.
    EXPECT_EQ(PendingRows(), 1);
}

TEST_F(InvoicesIntoCrmTest, CorrectionsHangOnTheFirstInvoiceOfTheirChainAndCountUp) {
    Add(Invoice(), 1);
    ASSERT_EQ(Run(zsFaktura), (Outcome{1, 1, 0}));
    Add(Correction(802, "FPK/1/2026", 801), 2);
    Add(Correction(803, "FPK/2/2026", 801), 3);
    // Every correction hangs on 7000, the chain's first invoice, even 804, whose corrected
    // document 802 is itself a correction. ZSP_NUM4 counts 1, 2, 3 in the order of saving.
    Add(Correction(804, "FPK/3/2026", 802), 4); // a correction of a correction
    EXPECT_EQ(Run(zsKorektaFaktury), (Outcome{3, 3, 0})) << ::testing::PrintToString(Errors());
    EXPECT_EQ(CrmDocuments(CorrectionType),
              (std::vector<std::string>{"7001|FPK/1/2026|7000|1|-23,37",
                                        "7002|FPK/2/2026|7000|2|-23,37",
                                        "7003|FPK/3/2026|7000|3|-23,37"}));
    // Each pair of lines: the corrected state (type 1) and the corrected
    // document's line (type 0), both with the line's number.
    EXPECT_EQ(Rows(Crm(), "select TowarID, \"Typ pozycji\", \"Numer pozycji\", \"Ilość\", "
                          "\"Stara ilość\" from dba.ResultProdInfoFK order by \"Typ pozycji\""),
              (std::vector<std::string>{"101|0|1|-2|0", "101|1|1|-2|4"}));
    // One warehouse issue per correction, numbered from table 251, for the
    // corrected goods, with the corrected invoice's rep.
    EXPECT_EQ(IssueCount(), 3);
    const auto issues =
        Rows(Crm(), "select DMG_DOK_NAZWA, DMG_ID_KLIENT, DMG_FLAGA7 from dba.DOKUMENT_MAG "
                    "order by DMG_ID");
    ASSERT_EQ(issues.size(), 3u);
    EXPECT_EQ(issues[0].substr(0, 10), "WZ/000001/");
    // For a row shaped "WZ/000001/…/A1|501|1", find("|") points just past "A1", so stepping back 3
    // yields "/A1|501|1": the number's suffix, customer 501 and DMG_FLAGA7 1.
    EXPECT_EQ(issues[0].substr(issues[0].find("|") - 3), "/A1|501|1");
}

TEST_F(InvoicesIntoCrmTest, ACorrectionThatArrivesAgainMakesNoSecondWarehouseIssue) {
    Add(Invoice(), 1);
    ASSERT_EQ(Run(zsFaktura), (Outcome{1, 1, 0}));
    Add(Correction(802, "FPK/1/2026", 801), 2);
    ASSERT_EQ(Run(zsKorektaFaktury), (Outcome{1, 1, 0}));
    // Re-queues correction 802 through exchange row 3 alone, as the invoice test did.
    Exec(Erp(), "insert into dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu) values (3, 802, "
                "'KOREKTA')");
    // The repeated correction is processed again, yet the document count and the issue count both
    // stay at 1.
    EXPECT_EQ(Run(zsKorektaFaktury), (Outcome{1, 1, 0}));
    EXPECT_EQ(CrmDocumentCount(CorrectionType), 1);
    EXPECT_EQ(IssueCount(), 1);
}

TEST_F(InvoicesIntoCrmTest, ACorrectionWhoseIssueFailsIsLeftOutWholeAndArrivesOnceLater) {
    Add(Invoice(), 1);
    ASSERT_EQ(Run(zsFaktura), (Outcome{1, 1, 0}));
    Add(Correction(802, "FPK/1/2026", 801), 2);
    // Makes every insert into DOKUMENT_MAG fail. The correction is then rolled back as a whole: no
    // ZLECENIE_SP row, no ResultProdInfoFK rows and no PRODINFO_ZS rows of config 102 remain.
    FailStatements(Crm(), "dba.DOKUMENT_MAG", "insert");
    EXPECT_EQ(Run(zsKorektaFaktury), (Outcome{1, 0, 1}));
    EXPECT_EQ(CrmDocumentCount(CorrectionType), 0);
    EXPECT_EQ(Count(Crm(), "dba.ResultProdInfoFK"), 0);
    EXPECT_EQ(Count(Crm(), "dba.PRODINFO_ZS", "PIZ_ID_UIN = 102"), 0);
    EXPECT_EQ(FileCount(), 1);
    // Once the failure is lifted, the next run takes up the kept work, writes the correction and
    // its single issue, and removes the file.
    RestoreStatements();
    EXPECT_EQ(Run(zsKorektaFaktury), (Outcome{1, 1, 0}));
    EXPECT_EQ(CrmDocumentCount(CorrectionType), 1);
    EXPECT_EQ(IssueCount(), 1);
    EXPECT_EQ(FileCount(), 0);
}

TEST_F(InvoicesIntoCrmTest, TwoLinesOfOneProductAtOnePriceBecomeOne) {
    ErpInvoice d{801, "FP/1/2026"};
    // Both lines have the same product, price 10 and 5% discount, so they merge into one line of 3
    // + 2 = 5 for CRM product 101.
    d.Lines = {ErpLine{2001, 3, 0, 10, 5}, ErpLine{2001, 2, 0, 10, 5}};
    Add(d, 1);
    ASSERT_EQ(Run(zsFaktura), (Outcome{1, 1, 0})) << ::testing::PrintToString(Errors());
    EXPECT_EQ(Rows(Crm(), "select TowarID, \"Ilość\" from dba.ResultProdInfoFA"),
              (std::vector<std::string>{"101|5"}));
}

TEST_F(InvoicesIntoCrmTest, ASurchargeIsStoredAsThePriceAfterItWithoutDiscount) {
    ErpInvoice d{801, "FP/1/2026"};
    // A discount of -10 is a surcharge. It is stored as Rabat 0 with the raised price, 10 plus 10%
    // = 11.
    d.Lines = {ErpLine{2001, 1, 0, 10, -10, 11}};
    Add(d, 1);
    ASSERT_EQ(Run(zsFaktura), (Outcome{1, 1, 0}));
    EXPECT_EQ(Rows(Crm(), "select Rabat, \"Cena jednostkowa\" from dba.ResultProdInfoFA"),
              (std::vector<std::string>{"0|11"}));
}

TEST_F(InvoicesIntoCrmTest, BadInputLeavesTheDocumentOutWholeAndKeepsItsFile) {
    // Each case spoils a good invoice or the CRM; a part of the first error entry.
    struct BadCase {
        const char* Name;
        // Spoil changes the good invoice before it is added, or changes the CRM, through the
        // captured fixture. Message is compared as a substring of an error entry.
        std::function<void(ErpInvoice&)> Spoil;
        std::string Message;
    };
    const std::vector<BadCase> cases = {
        {"customer", [](ErpInvoice& d) { d.Customer = "1009"; },
         "Nie znaleziono klienta o EXID 1009"},
        {"product", [](ErpInvoice& d) { d.Lines.push_back(ErpLine{2099}); },
         "Nie znaleziono produktu o EXID 2099"},
        {"unit", [](ErpInvoice& d) { d.Lines.push_back(ErpLine{2003, 1, 0, 1, 0, -1, "xx"}); },
         "Nie znaleziono jednostki o EXID xx"},
        {"vat", [](ErpInvoice& d) { d.Lines.push_back(ErpLine{2003, 1, 0, 1, 0, -1, "szt", 5}); },
         "Nie znaleziono stwaki VAT o nazwie 5"},
        {"price", [](ErpInvoice& d) { d.Lines.push_back(ErpLine{2001, 1, 0, 9.5, 5}); },
         "Błąd podczas łączenia identycznych pozycji\r\nRóżne wartości ceny jednostkowej: 10,00 "
         "<> 9.5\r\nDokument faktura nie został dodany"},
        {"range",
         [this](ErpInvoice&) {
             // Setting ZAK_Min to ZAK_Max leaves table 7's range with no room, so taking a
             // ZLECENIE_SP id fails.
             Crm().Execute("update dba.Zakres set ZAK_Min = ZAK_Max where ZAK_Tabela = 7");
         },
         "Błąd podczas pobierania zakresu dla tabeli ZLECENIE_SP"},
        {"procedure", [this](ErpInvoice&) { FailStatements(Crm(), "dba.PRODINFO_ZS", "insert"); },
         "Problem z wywołaniem procedury skłdowanej \"dba.CodeProdInfo_PFA\""},
    };
    // Each case gets its own ERP id, number (FP/820/2026 and on) and queue row, so one case cannot
    // match a document of another.
    int id = 820, row = 1;
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ErpInvoice d = Invoice();
        d.Id = id++;
        d.Number = "FP/" + std::to_string(d.Id) + "/2026";
        // In the price case, the added line matches the first line's product and discount but not
        // its price, so merging it fails on 10,00 against 9.5.
        c.Spoil(d);
        Add(d, row++);
        EXPECT_EQ(Run(zsFaktura), (Outcome{1, 0, 1}));
        EXPECT_TRUE(LoggedPart(LogLevel::Error, c.Message)) << ::testing::PrintToString(Errors());
        EXPECT_EQ(CrmDocumentCount(InvoiceType), 0);
        EXPECT_EQ(Count(Crm(), "dba.ResultProdInfoFA"), 0);
        EXPECT_EQ(Count(Crm(), "dba.PRODINFO_ZS"), 0);
        EXPECT_EQ(FileCount(), 1);
        // Undoes the case's spoiling of the CRM: the statements fail no more, the range starts at
        // 7000 again, and the kept files are deleted so the next FileCount sees only its own file.
        RestoreStatements();
        Crm().Execute("update dba.Zakres set ZAK_Min = 7000 where ZAK_Tabela = 7");
        for (const std::string& f : WorkFiles())
            std::filesystem::remove(WorkDir() / f);
    }
}

TEST_F(InvoicesIntoCrmTest, AnUnknownPayerOrACorrectionLineWithoutItsNumberWritesNothing) {
    Add(Invoice(), 1);
    ASSERT_EQ(Run(zsFaktura), (Outcome{1, 1, 0}));
    // Documents as the style sheets give them, spoilt where the ERP cannot.
    auto document = [&](exchange::t_zlecenie_sp kind, const std::string& number) {
        // Builds a CRM object directly, with its connection and object context set, to reach
        // SaveToDB with values the transformed ERP data never carries.
        auto d = std::make_unique<objects::sales::TCRMZlecenieSPObject>();
        d->Connection = &Crm();
        d->Context = &Environment().ObjectContext();
        d->ZlecenieSP = kind;
        d->EXID = "900";
        d->Numer = number;
        d->KlientEXID = "1001";
        d->Status = "zaakceptowany";
        d->SposobPlatnosci = "Przelew";
        d->DataRealizacji = "2026-03-02";
        auto& p = *d->Pozycje.Add();
        p.ProduktEXID = "2001";
        p.Ilosc = 1;
        p.Rabat = 0;
        p.CenaJednostkowa = 10.0;
        p.JednostkaEXID = "szt";
        p.StawkaVatEXID = "23";
        return d;
    };
    auto payer = document(zsFaktura, "FP/900/2026");
    // Payer 1999 is not among the fixture's payers, so the save is refused.
    payer->PlatnikEXID = "1999";
    EXPECT_FALSE(payer->SaveToDB());
    EXPECT_TRUE(LoggedPart(LogLevel::Error, "Nie znaleziono płatnika o EXID 1999"));
    auto line = document(zsKorektaFaktury, "FPK/900/2026");
    line->FakturyKorygowanejEXID = "FP/1/2026";
    line->Pozycje.Items(0)->TypPozycji = 0; // assigned: the corrected state
    // A correction line whose type is assigned but whose NrPozycji is empty is refused; the counts
    // below show that neither the correction nor an issue was written.
    EXPECT_FALSE(line->SaveToDB());
    EXPECT_TRUE(LoggedPart(LogLevel::Error, "Pole \"NrPozycji\" nie może być puste"));
    EXPECT_EQ(CrmDocumentCount(InvoiceType), 1);
    EXPECT_EQ(CrmDocumentCount(CorrectionType), 0);
    EXPECT_EQ(IssueCount(), 0);
    line->Pozycje.Items(0)->NrPozycji = 1;
    // With the line number given, the same object saves, its one line lands as type 1, and one
    // warehouse issue follows.
    EXPECT_TRUE(line->SaveToDB()) << ::testing::PrintToString(Errors());
    EXPECT_EQ(Rows(Crm(), "select \"Typ pozycji\" from dba.ResultProdInfoFK"),
              (std::vector<std::string>{"1"}));
    EXPECT_EQ(IssueCount(), 1);
}

TEST_F(InvoicesIntoCrmTest, TheVatOfAnInvoiceIsRoundedOncePerRateAndADiscountOver100IsNone) {
    // InvoiceTotal is called on an unsaved object, so only the positions' quantity, price,
    // discount and rate are filled in.
    auto d = std::make_unique<objects::sales::TCRMZlecenieSPObject>();
    d->Connection = &Crm();
    d->Context = &Environment().ObjectContext();
    d->ZlecenieSP = zsFaktura;
    // Line nets 10.01 and 5.02 at 23%: 3.46 of VAT on 15.03, not 2.30 + 1.15;
    // 2 × 4.00 "less 150%" counts at its full price, at 8%: 0.64.
    const std::tuple<double, double, double, const char*> lines[] = {
        {1, 10.01, 0, "23"}, {2, 2.51, 0, "23"}, {2, 4.00, 150, "8"}};
    for (const auto& [quantity, price, discount, vat] : lines) {
        auto& p = *d->Pozycje.Add();
        p.Ilosc = quantity;
        p.CenaJednostkowa = price;
        p.Rabat = discount;
        p.StawkaVatEXID = vat;
    }
    double value = 0;
    ASSERT_TRUE(d->InvoiceTotal(value));
    // The 23% lines add up to 10.01 + 5.02 = 15.03 net, and 23% of that is 3.4569, rounded to
    // 3.46. The 8% line is 8.00 net with 0.64 VAT, so the total is 27.13.
    EXPECT_NEAR(value, 15.03 + 3.46 + 8.00 + 0.64, 1e-9);
    // An unknown rate ends the computation.
    d->Pozycje.Add()->StawkaVatEXID = "5";
    d->Pozycje.Items(3)->Ilosc = 1;
    d->Pozycje.Items(3)->CenaJednostkowa = 1.0;
    d->Pozycje.Items(3)->Rabat = 0;
    EXPECT_FALSE(d->InvoiceTotal(value));
}

TEST_F(InvoicesIntoCrmTest, ACorrectionOfAnInvoiceTheCrmDoesNotHaveStaysInItsFile) {
    // No queue row is written, so invoice 801 never reaches the CRM and the correction finds no
    // invoice to hang on.
    Add(Invoice()); // in the ERP only
    Add(Correction(802, "FPK/1/2026", 801), 2);
    EXPECT_EQ(Run(zsKorektaFaktury), (Outcome{1, 0, 1}));
    EXPECT_TRUE(LoggedPart(LogLevel::Error,
                           "Brak faktury o EXID FP/1/2026 dla której wystawiana jest korekta"));
    EXPECT_EQ(CrmDocumentCount(CorrectionType), 0);
    EXPECT_EQ(IssueCount(), 0);
    EXPECT_EQ(FileCount(), 1);
}

TEST_F(InvoicesIntoCrmTest, BothStyleSheetsKeepTheKeyAndEveryPropertyItsName) {
    Add(Invoice(), 1);
    Add(Correction(802, "FPK/1/2026", 801), 2);
    for (const auto& [kind, id] : {std::pair{zsFaktura, 801}, std::pair{zsKorektaFaktury, 802}}) {
        auto q = NewM2C(kind);
        objects::sales::RObiektZlecenieSP item;
        item.ObjectId = std::to_string(id);
        // Queue ids 1 and 2 match the queue rows given to 801 and 802 above.
        item.QueueId = std::to_string(id - 800);
        ASSERT_TRUE(q->ExportSource(item));
        const KeyRoundTrip trip = RoundTrip(*q, item.FileName);
        ASSERT_TRUE(trip.Transformed);
        EXPECT_EQ(trip.SourceKey, exchange::TItemKey{std::to_string(id)});
        EXPECT_EQ(trip.TargetKey, trip.SourceKey);
        EXPECT_TRUE(trip.UnknownTargetProperties.empty())
            << ::testing::PrintToString(trip.UnknownTargetProperties);
        auto crm = std::make_unique<objects::sales::TCRMZlecenieSPObject>();
        crm->Connection = &Crm();
        crm->Context = &Environment().ObjectContext();
        crm->XmlFilePath = (WorkDir() / trip.TargetFile).string();
        ASSERT_TRUE(crm->LoadFromXML());
        EXPECT_EQ(crm->ZlecenieSP, kind);
        // The transformed file carries no CRM id, so a save would create the document rather than
        // update one.
        EXPECT_TRUE(crm->ID.IsUnassigned());
        if (kind == zsKorektaFaktury) {
            EXPECT_EQ(crm->FakturyKorygowanejEXID.ToString(), "FP/1/2026");
            // The one ERP correction line becomes two positions: the first has type "1" and old
            // quantity 4, and the second has no type, like the FK pairs checked earlier.
            ASSERT_EQ(crm->Pozycje.Count(), 2);
            EXPECT_EQ(crm->Pozycje.Items(0)->TypPozycji.ToString(), "1");
            EXPECT_TRUE(crm->Pozycje.Items(1)->TypPozycji.IsUnassigned());
            EXPECT_EQ(crm->Pozycje.Items(0)->StaraIlosc.ToString(), "4");
        } else {
            ASSERT_EQ(crm->Pozycje.Count(), 2);
            // The invoice's second line keeps the unit kg and the rate 8 through the style sheet.
            EXPECT_EQ(crm->Pozycje.Items(1)->JednostkaEXID.ToString(), "kg");
            EXPECT_EQ(crm->Pozycje.Items(1)->StawkaVatEXID.ToString(), "8");
        }
    }
}

} // namespace
