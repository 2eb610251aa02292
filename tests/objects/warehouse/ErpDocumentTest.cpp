// The ERP warehouse document on real embedded databases: moves and issues
// read from the ERP's document tables, and CRM documents written as staging
// records of the ERP's import interface.

#include "WarehouseFixture.h"

#include "core/Text.h"

#include <gtest/gtest.h>

using namespace pelmora;
using core::LogLevel;
using objects::warehouse::TERPDokumentMagObject;
using objects::warehouse::TERPDokumentMagPozycjeCollectionItem;
using test::warehouse::ErpDocument;
using test::warehouse::ErpLine;

namespace {

// Fixture whose helpers either load ERP warehouse documents that the fixture wrote into the ERP
// tables, or build a CRM issue and stage it into the ERP's qadx staging tables, which the tests
// then inspect.
class ErpDocumentTest : public test::WarehouseFixture {
protected:
    // The requested kind and ID are only the input to LoadFromDB. Its result goes to loaded_ and
    // the object is returned even on failure, so a test can check loaded_ and the logged errors. A
    // move requested as dmPrzyjecieMM may come back as dmWydanieMM.
    std::unique_ptr<TERPDokumentMagObject> Load(exchange::t_dokument_mag kind, int id) {
        auto o = NewErp();
        o->DokumentMag = kind;
        o->ID = std::to_string(id);
        loaded_ = o->LoadFromDB();
        return o;
    }
    // The unit is written to both Jednostka and JednostkaName. The staged body line shows it as
    // the fourth field, e.g. B;2005;3;pcs.
    static void AddPosition(TERPDokumentMagObject& d, const std::string& product, int quantity,
                            const std::string& unit) {
        TERPDokumentMagPozycjeCollectionItem& p = *d.Pozycje.Add();
        p.ProduktID = product;
        p.Ilosc = quantity;
        p.Jednostka = unit;
        p.JednostkaName = unit;
    }
    // A CRM issue as CRMtoERP_WydanieZMagazynu.xsl makes it.
    std::unique_ptr<TERPDokumentMagObject> Issue(int kolejka = 5001) {
        // KolejkaId, EXID and the number all come from kolejka, so Issue(5002) gives the number
        // WZ/5002/2026/A12. With the default 5001, agent A12 and client 1001, it stages as
        // H;A12;1001;1001 plus B;2001;3;szt. The empty Uwagi adds no comment lines.
        auto d = NewErp();
        d->DokumentMag = exchange::dmWydanieZMagazynu;
        d->KolejkaId = std::to_string(kolejka);
        d->EXID = std::to_string(kolejka);
        d->Numer = "WZ/" + std::to_string(kolejka) + "/2026/A12";
        d->AgentId = "A12";
        d->KlientId = "1001";
        d->DataRealizacji = "2026-03-12";
        d->Uwagi = "";
        AddPosition(*d, "2001", 3, "szt");
        return d;
    }
    // Each call to Load overwrites this, so it reflects only the latest load.
    bool loaded_ = false;
};

TEST_F(ErpDocumentTest, MoveIsAReceiptOrAnIssueByItsMainWarehouse) {
    // With the main warehouse's symbol stored in lower case, both moves below still load, so
    // matching the main warehouse A01 ignores letter case.
    Exec(Erp(), "update CDN.Magazyny set Mag_Symbol = 'a01' where Mag_MagId = 1");
    // A move out of warehouse 1 into 2 is read as a receipt, and the reverse as an issue. Both
    // carry agent M07.
    const struct {
        int Source, Target;
        exchange::t_dokument_mag Kind;
        std::string Agent;
    } cases[] = {{1, 2, exchange::dmPrzyjecieMM, "M07"}, {2, 1, exchange::dmWydanieMM, "M07"}};
    int id = 100;
    for (const auto& c : cases) {
        ErpDocument d;
        d.Id = ++id;
        d.Number = "MM/" + std::to_string(id) + "/2026";
        d.SourceWarehouse = c.Source;
        d.TargetWarehouse = c.Target;
        // The quantities are rounded half to even: -2.5 becomes -2 and 3.5 becomes 4. A move keeps
        // its sign.
        d.Lines = {ErpLine{2001, -2.5, "szt"}, ErpLine{2002, 3.5, "kg"}};
        Add(d, 0);
        // Both cases are requested as dmPrzyjecieMM. The kind that comes back depends only on
        // which side is the main warehouse.
        auto o = Load(exchange::dmPrzyjecieMM, id);
        ASSERT_TRUE(loaded_) << testing::PrintToString(Errors());
        EXPECT_EQ(o->DokumentMag, c.Kind);
        EXPECT_EQ(o->AgentId.ToString(), c.Agent);
        EXPECT_EQ(o->Numer.ToString(), d.Number);
        EXPECT_EQ(o->Uwagi.ToString(), "Uwagi do dokumentu");
        EXPECT_EQ(o->DataRealizacji.Type(), core::varDate);
        ASSERT_EQ(o->Pozycje.Count(), 2);
        EXPECT_EQ(o->Pozycje.Items(0)->ProduktID.ToString(), "2001");
        EXPECT_EQ(o->Pozycje.Items(0)->Ilosc.ToInt(), -2) << "half to even";
        EXPECT_EQ(o->Pozycje.Items(1)->Ilosc.ToInt(), 4);
        EXPECT_EQ(o->Pozycje.Items(1)->JednostkaName.ToString(), "kg");
    }

    // Warehouses 2 and 3 involve no main warehouse, so this move is refused even though it has a
    // line.
    ErpDocument between;
    between.Id = 110;
    between.Number = "MM/110/2026";
    between.SourceWarehouse = 2;
    between.TargetWarehouse = 3;
    between.Lines = {ErpLine{}};
    Add(between, 0);
    // Taking the entry count first makes Errors(from) hold only this load's entries. Each error is
    // one entry of three parts joined by CRLF: the document with its ERP ID, the cause, and the
    // closing sentence.
    const size_t from = EntryCount();
    Load(exchange::dmPrzyjecieMM, 110);
    EXPECT_FALSE(loaded_);
    EXPECT_EQ(Errors(from), std::vector<std::string>{
                                "Przesunięcie międzymagazynowe ERP ID=110 \r\nDokument nie "
                                "dotyczy magazynu głównego A01\r\nDokument przesunięcie "
                                "międzymagazynowe nie został załadowany"});
}

// Issue quantities are made absolute before rounding: -2.5 becomes 2.5 and then 2 (half to even),
// and -7 becomes 7. Unlike a move, the unit name stays unassigned. Client and payer are both 1001,
// and the warehouse is A01.
TEST_F(ErpDocumentTest, IssueIsReadWithAbsoluteQuantitiesAndItsHeaderAsTexts) {
    ErpDocument d;
    d.Id = 200;
    d.Type = 306;
    d.Number = "WZ/200/2026";
    d.Invoice = "9001";
    d.Lines = {ErpLine{2001, -2.5, "szt"}, ErpLine{2003, -7, "szt"}};
    Add(d, 0);
    auto o = Load(exchange::dmWydanieZMagazynu, 200);
    ASSERT_TRUE(loaded_);
    EXPECT_EQ(o->Pozycje.Items(0)->Ilosc.ToInt(), 2);
    EXPECT_EQ(o->Pozycje.Items(1)->Ilosc.ToInt(), 7);
    EXPECT_TRUE(o->Pozycje.Items(0)->JednostkaName.IsUnassigned());
    EXPECT_EQ(o->Numer.ToString(), "WZ/200/2026");
    EXPECT_EQ(o->KlientId.ToString(), "1001");
    EXPECT_EQ(o->PlatnikId.ToString(), "1001");
    EXPECT_EQ(o->IDFaktury.ToString(), "9001");
    EXPECT_EQ(o->Magazyn.ToString(), "A01");
    EXPECT_EQ(o->DataRealizacji.ToString(), "2026-03-10");

    // Elements of a document that is no issue: read, with an empty header.
    ErpDocument move;
    // Its Type is left at the ErpDocument default, so its elements are read but the issue header
    // stays empty.
    move.Id = 201;
    move.Number = "MM/201/2026";
    move.Lines = {ErpLine{}};
    Add(move, 0);
    auto m = Load(exchange::dmWydanieZMagazynu, 201);
    EXPECT_TRUE(loaded_);
    EXPECT_EQ(m->Numer.ToString(), "");

    const size_t from = EntryCount();
    // Document 202 was never added. Finding no lines is what fails the load.
    Load(exchange::dmWydanieZMagazynu, 202);
    EXPECT_FALSE(loaded_);
    EXPECT_EQ(Errors(from),
              std::vector<std::string>{"Wydanie z magazynu ERP ID=202 \r\nNie znaleziono pozycji "
                                       "dokumentu\r\nDokument wydanie z magazynu nie został "
                                       "załadowany"});
    // The kind is checked before any read, and the error lists every kind this object cannot read.
    Load(exchange::dmReklamacja, 200);
    EXPECT_FALSE(loaded_);
    EXPECT_TRUE(Logged(LogLevel::Error, "Obiekt \"TERPDokumentMagObject\" nie obsługuje "
                                        "odczytywanie z bazy danych dokumentów:\r\nPrzyjęcie "
                                        "zewnętrzne, Reklamacja, Zatowarowanie"));
}

// Writing the XML file removes only this move's 'MM' exchange row (Id 2). Rows of other object
// types for the same id (3, 4) and the 'MM' row of move 301 (5) stay.
TEST_F(ErpDocumentTest, FileOfAMoveTakesOnlyItsOwnExchangeRows) {
    ErpDocument d;
    d.Id = 300;
    d.Number = "MM/300/2026";
    d.Lines = {ErpLine{}};
    Add(d, 1);
    Exec(Erp(), "insert into dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu) values (2, 300, "
                "'MM'), (3, 300, 'PRODUKT'), (4, 300, 'WydanieZMagazynuEXID'), (5, 301, 'MM')");
    auto o = Load(exchange::dmPrzyjecieMM, 300);
    ASSERT_TRUE(loaded_);
    // The file is written under the fixture's work directory. Only its effect on the exchange
    // table is checked here.
    o->XmlFilePath = (WorkDir() / "mm.xml").string();
    ASSERT_TRUE(o->SaveToXML());
    EXPECT_EQ(Rows(Erp(), "select Id from dbo.Wymiana_Danych order by Id"),
              (std::vector<std::string>{"3", "4", "5"}));
}

// The 100 characters of remarks are cut at 75 into two comment lines. The staged lines are then
// numbered 1 to 5: the header H;agent;client;payer, the C lines, and the B lines of
// product;quantity;unit.
TEST_F(ErpDocumentTest, IssueIsStagedAsOneHeaderAndItsNumberedLines) {
    auto d = Issue();
    d->PlatnikId = "1001";
    d->Uwagi = std::string(75, 'a') + std::string(25, 'b');
    d->Pozycje.Clear();
    AddPosition(*d, "2005", 3, "pcs");
    AddPosition(*d, "2007", 1, "kg");
    ASSERT_TRUE(d->SaveToDB()) << testing::PrintToString(Errors());
    EXPECT_EQ(Rows(Erp(), "select progress_recid, x7ln_app, u##x7ln_app, x7ln_impexp, "
                          "u##x7ln_impexp, x7ln_nbr, x7ln_type, x7ln_status, u##x7ln_status, "
                          "x7ln_owner, u##x7ln_owner, x7ln_date, x7ln_key1, u##x7ln_key1, "
                          "x7ln_key2, u##x7ln_key2, x7ln_key3, u##x7ln_key3 from qadx.x7ln_mstr"),
              std::vector<std::string>{"1|VIDA|VIDA|I|I|5001|WZM|T|T|VIDA|VIDA|2026-03-12|5001|"
                                       "5001|||WZ/5001/2026/A12|WZ/5001/2026/A12"});
    // The batch date is the day of staging, compared as text through DateToStr.
    EXPECT_EQ(Scalar(Erp(), "select x7ln_batch_date from qadx.x7ln_mstr").ToString(),
              core::DateToStr(core::Now()));
    EXPECT_EQ(StagedLines(5001),
              (std::vector<std::string>{"1|H;A12;1001;1001", "2|C;" + std::string(75, 'a'),
                                        "3|C;" + std::string(25, 'b'), "4|B;2005;3;pcs",
                                        "5|B;2007;1;kg"}));
    EXPECT_EQ(Rows(Erp(), "select progress_recid, x7lnd_app, u##x7lnd_app, x7lnd_impexp, "
                          "u##x7lnd_impexp from qadx.x7lnd_det where x7lnd_linenbr = 5"),
              std::vector<std::string>{"5|VIDA|VIDA|I|I"});
}

// The record type follows the kind: WZM for an issue, REK for a complaint, PMM for a restocking.
TEST_F(ErpDocumentTest, HeaderLineAndRecordTypeFollowTheKind) {
    auto complaint = Issue(5002);
    complaint->DokumentMag = exchange::dmReklamacja;
    ASSERT_TRUE(complaint->SaveToDB());
    auto restocking = Issue(5003);
    restocking->DokumentMag = exchange::dmZatowarowanie;
    restocking->KlientId = core::Variant();
    restocking->EXID = core::Variant();
    ASSERT_TRUE(restocking->SaveToDB()) << testing::PrintToString(Errors());
    EXPECT_EQ(Rows(Erp(), "select x7ln_nbr, x7ln_type, x7ln_key1 from qadx.x7ln_mstr order by "
                          "x7ln_nbr"),
              (std::vector<std::string>{"5002|REK|5002", "5003|PMM|"}));
    // With PlatnikId unset, the client id fills the payer field of the header.
    EXPECT_EQ(StagedLines(5002)[0], "1|H;A12;1001;1001") << "no payer: the customer pays";
    // A restocking without client and EXID stages a header of agent only and an empty key1.
    EXPECT_EQ(StagedLines(5003),
              (std::vector<std::string>{"1|H;A12", "2|B;2001;3;szt"}))
        << "no remarks: the body starts at line 2";
}

// Every started run of 75 characters makes one comment line: 76 gives 2, 150 gives 2, 151 gives 3.
// The text uses multi-byte letters, so the cut counts characters. Joining the lines without their
// "C;" prefix must rebuild the remarks exactly, so no letter may be split across lines.
TEST_F(ErpDocumentTest, RemarksAreCutIntoCommentLinesOfSeventyFiveCharacters) {
    const struct {
        size_t Length;
        size_t CommentLines;
    } cases[] = {{0, 0}, {75, 1}, {76, 2}, {150, 2}, {151, 3}};
    int kolejka = 5100;
    for (const auto& c : cases) {
        auto d = Issue(++kolejka);
        std::u32string remarks;
        for (size_t i = 0; i < c.Length; ++i)
            remarks += U"źdźbło"[i % 6];
        d->Uwagi = core::U32ToUtf8(remarks);
        EXPECT_EQ(d->CommentLines().size(), c.CommentLines) << c.Length;
        ASSERT_TRUE(d->SaveToDB());
        // The staged lines are the header, one body line from Issue and the comment lines.
        EXPECT_EQ(StagedLines(kolejka).size(), 2 + c.CommentLines) << c.Length;
        std::string joined;
        for (const std::string& line : d->CommentLines())
            joined += line.substr(2);
        EXPECT_EQ(joined, d->Uwagi.ToString());
    }
}

// Numbers are compared without letter case within one record type. A lower-case copy of
// WZ/5001/2026/A12 under key 5002 is refused, and the message names record 5001.
TEST_F(ErpDocumentTest, ADocumentNumberIsStagedOnceWhateverItsLetterCase) {
    ASSERT_TRUE(Issue(5001)->SaveToDB());
    auto lower = Issue(5002);
    lower->Numer = "wz/5001/2026/a12";
    const size_t from = EntryCount();
    EXPECT_FALSE(lower->SaveToDB());
    EXPECT_EQ(Errors(from),
              std::vector<std::string>{
                  "Wydanie z magazynu Kolejka ID=5002, ERPID=, CRMID=5002 \r\nDokument wydanie z "
                  "magazynu  o numerze=wz/5001/2026/a12 już istnieje w kolejce do "
                  "przetwarzania (rekord nr 5001 innego dokumentu)\r\nDokument wydanie z "
                  "magazynu nie został dodany"});
    // The same number as a complaint is a REK record, so it is accepted, and two records result.
    auto complaint = Issue(5003);
    complaint->DokumentMag = exchange::dmReklamacja;
    complaint->Numer = "WZ/5001/2026/A12";
    EXPECT_TRUE(complaint->SaveToDB()) << "another record type is another record";
    EXPECT_EQ(StagedRecords(), 2);
}

// Staging the same key with the same number and lines again returns true and only logs an Info
// entry. One record and two line rows (header and body) remain.
TEST_F(ErpDocumentTest, TheSameFileStagedAgainFindsItsOwnRecordAndWritesNothing) {
    ASSERT_TRUE(Issue()->SaveToDB());
    const size_t from = EntryCount();
    ASSERT_TRUE(Issue()->SaveToDB()) << testing::PrintToString(Errors(from));
    EXPECT_TRUE(Errors(from).empty());
    EXPECT_TRUE(Logged(LogLevel::Info,
                       "Wydanie z magazynu Kolejka ID=5001, ERPID=, CRMID=5001 \r\nDokument wydanie "
                       "z magazynu  o numerze=WZ/5001/2026/A12 jest już w kolejce do przetwarzania "
                       "z tymi samymi liniami; nie został zapisany ponownie"));
    EXPECT_EQ(StagedRecords(), 1);
    EXPECT_EQ(StagedLineRows(), 2);

    // The record under this document's key with other lines or another
    // number is another state of it, which cannot be staged over; the same
    // number under another key is another document's.
    auto changed = Issue();
    // Under key 5001, a changed quantity or a changed number is refused. Under key 5009, the
    // existing number is refused too. The counts below show nothing was written by any of the
    // three.
    changed->Pozycje.Items(0)->Ilosc = 4;
    EXPECT_FALSE(changed->SaveToDB());
    auto renamed = Issue();
    renamed->Numer = "WZ/5001/2026/B12";
    EXPECT_FALSE(renamed->SaveToDB());
    EXPECT_TRUE(LoggedPart(LogLevel::Error, "o numerze=WZ/5001/2026/B12 jest już w kolejce do "
                                            "przetwarzania (rekord nr 5001) z innym typem, "
                                            "numerem lub liniami"));
    auto renumbered = Issue(5009);
    renumbered->Numer = "WZ/5001/2026/A12";
    EXPECT_FALSE(renumbered->SaveToDB());
    EXPECT_EQ(StagedRecords(), 1);
    EXPECT_EQ(StagedLineRows(), 2);
}

// Each case spoils one field of a valid issue. The expected header repeats KolejkaId and EXID as
// they are after the spoiling, so a cleared field shows as empty there.
TEST_F(ErpDocumentTest, BadDocumentsAreRefusedWithTheirMessageAndStageNothing) {
    const struct {
        std::function<void(TERPDokumentMagObject&)> Spoil;
        std::string Text;
    } cases[] = {
        {[](auto& d) { d.EXID = core::Variant(); }, "Pole \"EXID\" nie może być puste"},
        {[](auto& d) { d.KlientId = core::Variant(); }, "Pole \"KlientId\" nie może być puste"},
        {[](auto& d) { d.AgentId = core::Variant(); }, "Pole \"AgentId\" nie może być puste"},
        {[](auto& d) { d.KolejkaId = core::Variant(); }, "Pole \"KolejkaId\" nie może być puste"},
        {[](auto& d) { d.KolejkaId = "12a"; },
         "Wartość pola \"KolejkaId\" nie jest liczbą całkowitą: \"12a\""},
        {[](auto& d) { d.EXID = "WZ-15"; },
         "Wartość pola \"EXID\" nie jest liczbą całkowitą: \"WZ-15\""},
        {[](auto& d) { d.AgentId = "a99"; }, "Nie znaleziono agenta o ID a99"},
        {[](auto& d) { d.KlientId = "4444"; }, "Nie znaleziono klienta o ID 4444"},
        {[](auto& d) { d.PlatnikId = "4445"; }, "Nie znaleziono płatnika o ID 4445"},
        {[](auto& d) { d.DataRealizacji = "jutro"; },
         "Pole \"FDataRealizacji\" nie zawiera daty: \"jutro\""},
    };
    for (const auto& c : cases) {
        auto d = Issue();
        c.Spoil(*d);
        const size_t from = EntryCount();
        EXPECT_FALSE(d->SaveToDB()) << c.Text;
        EXPECT_EQ(Errors(from), std::vector<std::string>{
                                    "Wydanie z magazynu Kolejka ID=" + d->KolejkaId.ToString() +
                                    ", ERPID=, CRMID=" + d->EXID.ToString() + " \r\n" + c.Text +
                                    "\r\nDokument wydanie z magazynu nie został dodany"});
        EXPECT_EQ(StagedRecords(), 0) << c.Text;
    }
    // Saving rejects this kind before any validation, and the error lists every kind that cannot
    // be saved.
    auto move = Issue();
    move->DokumentMag = exchange::dmWydanieMM;
    EXPECT_FALSE(move->SaveToDB());
    EXPECT_TRUE(Logged(LogLevel::Error,
                       "Obiekt \"TERPDokumentMagObject\" nie obsługuje zapisywania do bazy danych "
                       "dokumentów:\r\nPrzyjęcia międzymagazynowego, Wydania międzymagazynowego, "
                       "Przyjęcia zewnętrznego"));
}

// The failing product is the third body line, after the comment line and two valid body lines.
// With no record and no line row left, the whole document is written or nothing of it is. The
// product's own context is nested in the message.
TEST_F(ErpDocumentTest, AFailingBodyLineLeavesNoRowOfTheDocument) {
    auto d = Issue();
    d->Uwagi = "Towar dostarczyć do magazynu przy ul. Długiej";
    AddPosition(*d, "2002", 1, "szt");
    AddPosition(*d, "4040", 1, "szt"); // the third body line: an unknown product
    const size_t from = EntryCount();
    EXPECT_FALSE(d->SaveToDB());
    EXPECT_EQ(Errors(from),
              std::vector<std::string>{
                  "Wydanie z magazynu Kolejka ID=5001, ERPID=, CRMID=5001 \r\nProdukt ERPID=4040, "
                  "jednostka=szt \r\nNie znaleziono produktu o ID 4040\r\nDokument wydanie z "
                  "magazynu nie został dodany"});
    EXPECT_EQ(StagedRecords(), 0);
    EXPECT_EQ(StagedLineRows(), 0);

    // A blank unit name is refused on its own, and again no line row is staged.
    auto noUnit = Issue();
    noUnit->Pozycje.Items(0)->JednostkaName = "";
    EXPECT_FALSE(noUnit->SaveToDB());
    EXPECT_TRUE(LoggedPart(LogLevel::Error, "Pole \"JednostkaName\" nie może być puste"));
    EXPECT_EQ(StagedLineRows(), 0);
}

TEST_F(ErpDocumentTest, ADatabaseFailureOfTheLinesLeavesNoHeader) {
    FailStatements(Erp(), "qadx.x7lnd_det", "insert");
    const size_t from = EntryCount();
    EXPECT_FALSE(Issue()->SaveToDB());
    EXPECT_EQ(Errors(from), std::vector<std::string>{
                                "Wydanie z magazynu Kolejka ID=5001, ERPID=, CRMID=5001 \r\nBłąd "
                                "podczas dodwania sekcji \"Header\" dokumentu\r\nDokument "
                                "wydanie z magazynu nie został dodany"});
    EXPECT_EQ(StagedRecords(), 0);
    RestoreStatements();
    EXPECT_TRUE(Issue()->SaveToDB());
    EXPECT_EQ(StagedLines(5001), (std::vector<std::string>{"1|H;A12;1001;1001", "2|B;2001;3;szt"}));
}

} // namespace
