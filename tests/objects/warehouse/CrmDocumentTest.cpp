// The CRM warehouse document on real embedded databases: reading a CRM
// document with its encoded positions into an exchange file, and writing a
// document from a file (or from the sales documents, with CRM ids) into the
// CRM, header and positions in one transaction.

#include "WarehouseFixture.h"

#include "core/Text.h"

#include <gtest/gtest.h>

using namespace pelmora;
using core::LogLevel;
using objects::warehouse::TCRMDokumentMagObject;
using objects::warehouse::TDokumentMagPozycjeCollectionItem;
using test::warehouse::CrmDocument;
using test::warehouse::CrmLine;

namespace {

// Builders for warehouse documents in the shape the ERP files give them, and a reader for one
// header column. The tests below start from these builders and change only the fields they test.
class CrmDocumentTest : public test::WarehouseFixture {
protected:
    // A position as an exchange file from the ERP carries it.
    static void AddPosition(TCRMDokumentMagObject& d, const std::string& product, int quantity,
                            const std::string& unit, const std::string& vat = "23",
                            double discount = 0, double price = 0) {
        // Each call appends one position, and the tests rely on Items(0) being the first one
        // added. The product, unit and VAT rate are ERP-side EXIDs that the save looks up in the
        // CRM, so an unknown one fails the whole document.
        TDokumentMagPozycjeCollectionItem& p = *d.Pozycje.Add();
        p.ProduktEXID = product;
        p.Ilosc = quantity;
        p.Rabat = discount;
        p.CenaJednostkowa = price;
        p.JednostkaEXID = unit;
        p.StawkaVatEXID = vat;
    }
    // An inter-warehouse receipt as ERPtoCRM_PrzesuniecieMM.xsl makes it.
    std::unique_ptr<TCRMDokumentMagObject> Move(const std::string& exid = "5001") {
        // Both reps name M07. The unknown-rep test changes only RepEXID1, which shows that the
        // second rep is looked up on its own.
        auto d = NewCrm();
        d->DokumentMag = exchange::dmPrzyjecieMM;
        d->EXID = exid;
        d->Numer = "MM/" + exid + "/2026";
        d->RepEXID = "M07";
        d->RepEXID1 = "M07";
        d->DataWystawienia = "2026-03-10";
        d->DataRealizacji = "2026-03-11";
        d->WartoscBrutto = 0;
        d->Uwagi = "Uzupełnienie magazynu";
        d->Status = "zaakceptowany";
        d->StatusInwentaryzacji = 0;
        d->AkceptCentralna = 1;
        // Product 2001 is counted in pieces and 2005 in packages. The package is the unit whose
        // base-unit conversion the later tests count.
        AddPosition(*d, "2001", 3, "szt");
        AddPosition(*d, "2005", 2, "opak");
        return d;
    }
    // A warehouse issue as ERPtoCRM_WydanieZMagazynu.xsl makes it.
    std::unique_ptr<TCRMDokumentMagObject> Issue(const std::string& exid = "6001") {
        // Customer 1001 and payer 1002 are ERP contractors. The written header in the customer
        // test expects them as CRM customers 501 and 602.
        auto d = NewCrm();
        d->DokumentMag = exchange::dmWydanieZMagazynu;
        d->EXID = exid;
        d->Numer = "WZ/" + exid + "/2026";
        d->KlientEXID = "1001";
        d->PlatnikEXID = "1002";
        d->DataWystawienia = "2026-03-10";
        d->DataRealizacji = "2026-03-10";
        d->Status = "zaakceptowany";
        d->StatusInwentaryzacji = 0;
        d->AkceptCentralna = 1;
        AddPosition(*d, "2002", 4, "szt");
        return d;
    }
    // Returns one DOKUMENT_MAG column of the row with DMG_ID `id`, as text. The column name is
    // pasted into the SQL as it stands, so it must be a plain column name.
    std::string Column(const std::string& column, int id) {
        return Scalar(Crm(), "select " + column + " from dba.DOKUMENT_MAG where DMG_ID = " +
                                 std::to_string(id))
            .ToString();
    }
};

TEST_F(CrmDocumentTest, IssueIsReadWithItsPositionsAndMarkedSentOnceItsFileIsWritten) {
    CrmDocument d;
    d.Id = 2001;
    d.Number = "WZ/15/2026/A12";
    d.Status = 4;
    d.Payer = 602;
    // These lines reach the positions checked in the loop below. The third line is read back as
    // VAT type 1 with the rate "zwolnione"; the other two read back as rates 23 and 8 with type 0.
    d.Lines = {CrmLine{101, 3, 0, 12.5, 1, 23, 0}, CrmLine{102, 2, 5, 7, 1, 8, 0},
               CrmLine{103, 1, 0, 4, 1, 0, 1}};
    Add(d);

    auto o = NewCrm();
    o->DokumentMag = exchange::dmWydanieZMagazynu;
    o->ID = "2001";
    // On failure, the errors gathered so far are printed next to the assertion.
    ASSERT_TRUE(o->LoadFromDB()) << testing::PrintToString(Errors());
    EXPECT_EQ(o->Numer.ToString(), "WZ/15/2026/A12");
    EXPECT_EQ(o->RepId.ToInt(), 12);
    EXPECT_EQ(o->RepEXID.ToString(), "A12");
    EXPECT_EQ(o->KlientId.ToInt(), 501);
    EXPECT_EQ(o->KlientEXID.ToString(), "1001");
    EXPECT_EQ(o->PlatnikId.ToInt(), 602);
    EXPECT_EQ(o->PlatnikEXID.ToString(), "1002");
    // DMG_ID_KLIENT1 0: the default supplier of the registry.
    EXPECT_EQ(o->DostawcaId.ToInt(), 701);
    EXPECT_EQ(o->DostawcaEXID.ToString(), "D01");
    EXPECT_EQ(o->Status.ToString(), "wydrukowany");
    EXPECT_EQ(o->IdentyfikatorCennika.ToInt(), 3);
    EXPECT_TRUE(o->RepId1.IsUnassigned()) << "DMG_ID_REP1 is null";
    EXPECT_TRUE(o->EXIDFaktury.IsUnassigned());
    ASSERT_EQ(o->Pozycje.Count(), 3);
    const struct {
        std::string Product, Vat;
        int VatType;
    } expected[] = {{"2001", "23", 0}, {"2002", "8", 0}, {"2003", "zwolnione", 1}};
    for (int i = 0; i < 3; ++i) {
        const TDokumentMagPozycjeCollectionItem& p = *o->Pozycje.Items(i);
        EXPECT_EQ(p.ProduktEXID.ToString(), expected[i].Product);
        EXPECT_EQ(p.JednostkaEXID.ToString(), "szt");
        EXPECT_EQ(p.StawkaVatEXID.ToString(), expected[i].Vat) << i;
        EXPECT_EQ(p.TypVAT.ToInt(), expected[i].VatType);
    }
    EXPECT_DOUBLE_EQ(o->Pozycje.Items(0)->CenaJednostkowa.ToDouble(), 12.5);
    EXPECT_EQ(o->Pozycje.Items(0)->Ilosc.ToInt(), 3);

    // The flag is still 0 after LoadFromDB. Only writing the exchange file marks the document as
    // passed on.
    EXPECT_EQ(Column("DMG_FLAGA3", 2001), "0");
    // The file goes to the fixture's work directory, where the existence check below looks for it.
    o->XmlFilePath = (WorkDir() / "issue.xml").string();
    ASSERT_TRUE(o->SaveToXML());
    EXPECT_TRUE(std::filesystem::exists(WorkDir() / "issue.xml"));
    EXPECT_EQ(Column("DMG_FLAGA3", 2001), "1");
}

TEST_F(CrmDocumentTest, ReadingRefusesWhatCannotBeReadWithTheMessagesOfEachCase) {
    CrmDocument empty;
    empty.Id = 2002;
    empty.Number = "WZ/16/2026";
    Add(empty); // no encoded positions
    const struct {
        exchange::t_dokument_mag Kind;
        const char* Id;
        std::string Error;
    } cases[] = {
        {exchange::dmWydanieMM, "2002",
         "Obiekt \"TCRMDokumentMagObject\" nie obsługuje odczytywania z bazy danych "
         "dokumentów:\r\nPrzyjęcie międzymagazynowego, Wydania międzymagazynowego, Przyjęcia "
         "zewnętrznego"},
        {exchange::dmUnDef, "2002",
         "Typ \"DokumentMag\" musi być określony\r\nDokument nie został dodany/załadowany"},
        {exchange::dmWydanieZMagazynu, nullptr,
         "Wydanie z magazynu CRMID= ERPID= \r\nPole \"ID\" nie może być puste\r\nDokument "
         "wydanie z magazynu nie został załadowany"},
        {exchange::dmReklamacja, "2002",
         "Reklamacja CRMID=2002 ERPID= \r\nNie znaleziono dokumentu o ID 2002\r\nDokument "
         "reklamacja nie został załadowany"},
        {exchange::dmWydanieZMagazynu, "2002",
         "Wydanie z magazynu CRMID=2002 ERPID= \r\nNie znaleziono pozycji dokumentu\r\nDokument "
         "wydanie z magazynu nie został załadowany"},
    };
    for (const auto& c : cases) {
        // Each case compares only the entries logged after `from`, so one case's messages never
        // count against the next.
        const size_t from = EntryCount();
        auto o = NewCrm();
        o->DokumentMag = c.Kind;
        // A null Id leaves ID unassigned. That case's message then shows an empty CRMID.
        if (c.Id)
            o->ID = c.Id;
        // Each refused load must log exactly one error entry, holding the whole multi-line
        // message.
        EXPECT_FALSE(o->LoadFromDB()) << c.Error;
        EXPECT_EQ(Errors(from), std::vector<std::string>{c.Error});
    }
}

TEST_F(CrmDocumentTest, MoveIsInsertedUnderANewIdWithItsPositionsEncoded) {
    auto d = Move();
    ASSERT_TRUE(d->SaveToDB()) << testing::PrintToString(Errors());
    EXPECT_EQ(d->ID.ToInt(), 1000) << "the range of table 33 starts at 1000";
    // The range row for table 33 moves on by one per saved document: the first save took 1000 and
    // the next will get 1001.
    EXPECT_EQ(Scalar(Crm(), "select ZAK_Min from dba.Zakres where ZAK_Tabela = 33").ToInt(), 1001);
    EXPECT_EQ(Rows(Crm(), "select DMG_EXID, DMG_DOK_NAZWA, DMG_ID_REP, DMG_ID_REP1, "
                          "DMG_ID_KLIENT, DMG_ID_KLIENT1, DMG_FLAGA1, DMG_FLAGA2, DMG_FLAGA3, "
                          "DMG_FLAGA6, DMG_FLAGA7, DMG_NUM1, DMG_NUM2, DMG_NUM3, DMG_DEC3, "
                          "DMG_ID_ORG, DMG_UWAGI from dba.DOKUMENT_MAG"),
              std::vector<std::string>{
                  "5001|MM/5001/2026|0|71||701|1|201|1|1|0|3|0|0|27|0|Uzupełnienie magazynu"})
        << "status otwarty whatever the file said; 3 szt + 2 opak of 12 kg = 27 in base units";
    EXPECT_EQ(Rows(Crm(), "select DMG_DATA_WYSTAW, DMG_DATA_REAL, DMG_DATA_PLAT from "
                          "dba.DOKUMENT_MAG"),
              std::vector<std::string>{"2026-03-10|2026-03-11|1899-12-30"})
        << "an unassigned payment date is day 0";
    // RepID: the rep of RepEXID; KlientID: the supplier of an inter-warehouse document.
    EXPECT_EQ(Rows(Crm(), "select RepID, KlientID from dba.ResultProdInfoDM"),
              (std::vector<std::string>{"71|701", "71|701"}));
    // A decoded position reads CRM product|quantity|discount|price|unit|VAT rate|VAT type. Here
    // ERP products 2001 and 2005 become 101 and 105, and the unit "opak" becomes unit 3.
    EXPECT_EQ(DecodedPositions(1000), (std::vector<std::string>{"101|3|0|0|1|23|0",
                                                                 "105|2|0|0|3|23|0"}));
}

TEST_F(CrmDocumentTest, MoveWhoseSecondRepIsUnknownFailsAndWritesNothing) {
    auto d = Move();
    // Only the second rep is unknown. The first, M07, resolves as in the test above.
    d->RepEXID1 = "M09";
    EXPECT_FALSE(d->SaveToDB()) << "the move stays in its file until the rep exists";
    EXPECT_EQ(Errors(), std::vector<std::string>{
                            "Przyjęcie miedzymagazynowe CRMID= ERPID=5001 \r\nNie znaleziono "
                            "przedstawiciela o EXID M09\r\nDokument przyjęcie miedzymagazynowe "
                            "nie został dodany"});
    // No header row and no position row remain after the refusal.
    EXPECT_EQ(CrmDocuments(), 0);
    EXPECT_EQ(Count(Crm(), "dba.PRODINFO_MAG"), 0);
}

TEST_F(CrmDocumentTest, IssueOfAnInvoiceWhoseIssuesTheCrmMadeGivesThemItsExid) {
    // Invoice 812 has EXID 9001 and ZSP_NUM1 2. Both issues below hang under it through
    // DMG_DZIECKO: one has no EXID and one has its own.
    Exec(Crm(), "insert into dba.ZLECENIE_SP (ZSP_ID, ZSP_EXID, ZSP_DOK_NAZWA, ZSP_FLAGA2, ZSP_NUM1) "
                "values (812, '9001', 'FA/812/2026', 104, 2)");
    for (const auto& [id, exid, number] :
         {std::tuple{3001, "NULL", "WZ/1/A"}, std::tuple{3002, "'WZ/1'", "WZ/2/A"}})
        Exec(Crm(), "insert into dba.DOKUMENT_MAG (DMG_ID, DMG_EXID, DMG_DOK_NAZWA, DMG_FLAGA2, "
                    "DMG_DZIECKO) values (" +
                        std::to_string(id) + ", " + exid + ", '" + number + "', 203, 812)");
    auto d = Issue();
    d->EXIDFaktury = "9001";
    ASSERT_TRUE(d->SaveToDB()) << testing::PrintToString(Errors());
    // No row is inserted. Only the issue without an EXID (3001) gets 6001, and 3002 keeps its
    // WZ/1.
    EXPECT_EQ(Rows(Crm(), "select DMG_ID, DMG_EXID from dba.DOKUMENT_MAG order by DMG_ID"),
              (std::vector<std::string>{"3001|6001", "3002|WZ/1"}));
    EXPECT_TRUE(Logged(LogLevel::Info, "Wydanie z magazynu CRMID= ERPID=6001 \r\nDokument wydanie "
                                       "z magazynu o EXID 6001 istnieje w systemie "
                                       "CRM\r\nnumery WZ:  WZ/1/A ; WZ/2/A"));

    // An invoice whose issues the CRM did not make (ZSP_NUM1 0): a new issue.
    Exec(Crm(), "update dba.ZLECENIE_SP set ZSP_NUM1 = 0");
    auto again = Issue("6002");
    again->EXIDFaktury = "9001";
    ASSERT_TRUE(again->SaveToDB());
    // The new issue is counted by its EXID, because 3001 and 3002 also stay in the table.
    EXPECT_EQ(CrmDocuments("DMG_EXID = '6002'"), 1);
}

TEST_F(CrmDocumentTest, IssueIsWrittenWithItsCustomerPayerAndPriceList) {
    auto d = Issue();
    // TypFaktury "K" makes the issue a correction. DMG_DEC3 then holds the negative base-unit
    // total: -4 for the 4 pieces of product 2002.
    d->TypFaktury = "K";
    ASSERT_TRUE(d->SaveToDB()) << testing::PrintToString(Errors());
    EXPECT_EQ(Rows(Crm(), "select DMG_ID_KLIENT, DMG_ID_KLIENT2, DMG_FLAGA1, DMG_FLAGA2, "
                          "DMG_FLAGA7, DMG_NUM2, DMG_NUM3, DMG_WART_BRUTTO, DMG_DEC3 from "
                          "dba.DOKUMENT_MAG"),
              std::vector<std::string>{"501|602|3|203|1|0|3|0|-4"})
        << "customer 1001, payer 1002, price list from the registry; a \"K\" from the file "
           "marks the correction with rep 0, its goods count negative";
    EXPECT_EQ(DecodedPositions(1000), std::vector<std::string>{"102|4|0|0|1|23|0"});
}

TEST_F(CrmDocumentTest, TheSameExidIsWrittenOncePerKind) {
    // The second save finds the first document by EXID and kind. It returns true and logs only an
    // info entry, so a file sent again counts as done.
    ASSERT_TRUE(Issue("7001")->SaveToDB());
    const size_t from = EntryCount();
    ASSERT_TRUE(Issue("7001")->SaveToDB()) << "a document already there counts as done";
    EXPECT_TRUE(Errors(from).empty());
    EXPECT_TRUE(Logged(LogLevel::Info, "Wydanie z magazynu CRMID= ERPID=7001 \r\nDokument wydanie "
                                       "z magazynu o EXID 7001 już istnieje w systemie CRM"));
    EXPECT_EQ(CrmDocuments(), 1);
    ASSERT_TRUE(Move("7001")->SaveToDB()) << "another kind under the same EXID is another document";
    EXPECT_EQ(CrmDocuments(), 2);
    // PRODINFO_MAG holds one row per document however many positions it has (the move has two), so
    // 2 means the repeated issue added none.
    EXPECT_EQ(Count(Crm(), "dba.PRODINFO_MAG"), 2);
}

TEST_F(CrmDocumentTest, FileWithAnIdUpdatesTheExidOfThatDocumentAndEncodesItsPositionsAnew) {
    CrmDocument old;
    old.Id = 2005;
    old.Number = "WZ/20/2026";
    old.Lines = {CrmLine{107, 9}};
    Add(old);
    auto d = Issue("8001");
    // With ID set, the save updates the existing document 2005 instead of inserting one under a
    // new id.
    d->ID = "2005";
    ASSERT_TRUE(d->SaveToDB()) << testing::PrintToString(Errors());
    EXPECT_EQ(CrmDocuments(), 1);
    EXPECT_EQ(Column("DMG_EXID", 2005), "8001");
    EXPECT_EQ(Column("DMG_DOK_NAZWA", 2005), "WZ/20/2026") << "only the EXID is updated";
    // The old position of product 107 is gone. Only the file's product 2002, as CRM 102, is
    // encoded now.
    EXPECT_EQ(DecodedPositions(2005), std::vector<std::string>{"102|4|0|0|1|23|0"});
}

TEST_F(CrmDocumentTest, PriceListComesFromTheFileTheRegistryOrIsZeroForMoves) {
    auto listed = Issue("9101");
    // A price list given in the file takes the place of the registry's basic one.
    listed->IdentyfikatorCennika = 7;
    ASSERT_TRUE(listed->SaveToDB());
    EXPECT_EQ(Rows(Crm(), "select DMG_NUM3 from dba.DOKUMENT_MAG where DMG_EXID = '9101'"),
              std::vector<std::string>{"7"});

    // Without the registry entry, an issue with no price list of its own cannot be saved. A move
    // needs none and is written with 0.
    Exec(Crm(), "delete from dba.SYS_REGISTRY where RES_ENTRY_NAME = 'cennik_podstawowy_id'");
    const size_t from = EntryCount();
    EXPECT_FALSE(Issue("9102")->SaveToDB());
    EXPECT_EQ(Errors(from),
              std::vector<std::string>{"Wydanie z magazynu CRMID= ERPID=9102 \r\nPole "
                                       "\"IdentyfikatorCennika\" nie może być puste\r\nDokument "
                                       "wydanie z magazynu nie został dodany"});
    ASSERT_TRUE(Move("9103")->SaveToDB());
    EXPECT_EQ(Rows(Crm(), "select DMG_NUM3 from dba.DOKUMENT_MAG where DMG_EXID = '9103'"),
              std::vector<std::string>{"0"});
}

TEST_F(CrmDocumentTest, BadHeadersAreRefusedWithTheirMessageAndLeaveNothing) {
    const struct {
        // Each Spoil breaks one field of an otherwise valid issue. The first five empty mandatory
        // fields, whether set to Null or left unassigned; the rest give values the save cannot
        // resolve or accept.
        std::function<void(TCRMDokumentMagObject&)> Spoil;
        std::string Text;
    } cases[] = {
        {[](auto& d) { d.EXID = ""; }, "Pole \"EXID\" nie może być puste"},
        {[](auto& d) { d.Numer = core::Variant::Null(); }, "Pole \"Numer\" nie może być puste"},
        {[](auto& d) { d.KlientEXID = ""; }, "Pole \"KlientEXID\" nie może być puste"},
        {[](auto& d) { d.Status = core::Variant(); }, "Pole \"Status\" nie może być puste"},
        {[](auto& d) { d.AkceptCentralna = core::Variant(); },
         "Pole \"AkceptCentralna\" nie może być puste"},
        {[](auto& d) { d.KlientEXID = "9999"; }, "Nie znaleziono klienta o EXID 9999"},
        {[](auto& d) { d.PlatnikEXID = "9998"; }, "Nie znaleziono płatnika o EXID 9998"},
        {[](auto& d) { d.Status = "zamknięty"; }, "Status \"zamknięty\" jest niepoprawny"},
        {[](auto& d) { d.DataRealizacji = "10 marca"; },
         "Pole \"FDataRealizacji\" nie zawiera daty: \"10 marca\""},
        {[](auto& d) { d.Pozycje.Items(0)->ProduktEXID = "4040"; },
         "Produkt CRMID= ERPID=4040 \r\nNie znaleziono produktu o EXID 4040"},
        {[](auto& d) { d.Pozycje.Items(0)->JednostkaEXID = "paleta"; },
         "Produkt CRMID=102 ERPID=2002 \r\nNie znaleziono jednostki o EXID paleta"},
        {[](auto& d) { d.Pozycje.Items(0)->StawkaVatEXID = "99"; },
         "Produkt CRMID=102 ERPID=2002 \r\nNie znaleziono stwaki VAT o EXID 99"},
        // A rate entry without its numeric rate.
        {[this](auto& d) {
             // The rate row stays in the dictionary without its number, and it is reported like an
             // unknown rate. The update persists, but the only case after it keeps the rate 23.
             Exec(Crm(), "update dba.Slownik set SLO_NUM1 = null where SLO_ID = 1402");
             d.Pozycje.Items(0)->StawkaVatEXID = "8";
         },
         "Produkt CRMID=102 ERPID=2002 \r\nNie znaleziono stwaki VAT o EXID 8"},
        {[](auto& d) { d.Pozycje.Items(0)->Rabat = core::Variant(); },
         "Produkt CRMID=102 ERPID=2002 \r\nPole \"Rabat\" nie może być puste"},
    };
    for (const auto& c : cases) {
        auto d = Issue("6100");
        c.Spoil(*d);
        const size_t from = EntryCount();
        EXPECT_FALSE(d->SaveToDB()) << c.Text;
        // The EXID is read after Spoil because the first case empties it; the expected header then
        // shows an empty ERPID.
        const std::string exid = d->EXID.ToString();
        EXPECT_EQ(Errors(from),
                  std::vector<std::string>{"Wydanie z magazynu CRMID= ERPID=" + exid + " \r\n" +
                                           c.Text + "\r\nDokument wydanie z magazynu nie został dodany"});
        // Every refused case leaves no header and no result rows behind.
        EXPECT_EQ(CrmDocuments(), 0) << c.Text;
        EXPECT_EQ(Count(Crm(), "dba.ResultProdInfoDM"), 0) << c.Text;
    }
    EXPECT_EQ(Scalar(Crm(), "select ZAK_Min from dba.Zakres where ZAK_Tabela = 33").ToInt(), 1000)
        << "the identifiers taken by failed saves are given back";
}

TEST_F(CrmDocumentTest, RefusedKindsAndAMissingRangeWriteNothing) {
    auto complaint = Issue();
    // Reklamacja is among the kinds the object refuses to save. The message lists those kinds.
    complaint->DokumentMag = exchange::dmReklamacja;
    EXPECT_FALSE(complaint->SaveToDB());
    EXPECT_TRUE(Logged(LogLevel::Error,
                       "Obiekt \"TCRMDokumentMagObject\" nie obsługuje odczytywania z bazy danych "
                       "dokumentów:\r\nPrzyjęcie zewnętrzne, Reklamacja, Zatowarowanie"));
    // With no range rows, the save cannot get an id for DOKUMENT_MAG and fails before writing
    // anything.
    Exec(Crm(), "delete from dba.Zakres");
    EXPECT_FALSE(Issue()->SaveToDB());
    EXPECT_TRUE(Logged(LogLevel::Error,
                       "Wydanie z magazynu CRMID= ERPID=6001 \r\nBłąd podczas pobierania zakresu "
                       "dla tabeli DOKUMENT_MAG\r\nDokument wydanie z magazynu nie został dodany"));
    EXPECT_EQ(CrmDocuments(), 0);
}

TEST_F(CrmDocumentTest, ADatabaseFailureHalfWayLeavesNoHeaderAndNoPositions) {
    // Here the positions' insert fails after the header's. The header must not stay, so header and
    // positions are written in one transaction.
    FailStatements(Crm(), "dba.PRODINFO_MAG", "insert");
    const size_t from = EntryCount();
    EXPECT_FALSE(Move()->SaveToDB());
    EXPECT_EQ(Errors(from), std::vector<std::string>{
                                "Przyjęcie miedzymagazynowe CRMID= ERPID=5001 \r\nProblem z "
                                "wywołaniem procedury skłdowanej \"dba.CodeProdInfo_PIG\"\r\n"
                                "Dokument przyjęcie miedzymagazynowe nie został dodany"});
    EXPECT_EQ(CrmDocuments(), 0);
    RestoreStatements();

    // This time the header insert itself fails, carrying the given database message.
    FailStatements(Crm(), "dba.DOKUMENT_MAG", "insert", "baza danych zablokowana");
    EXPECT_FALSE(Move()->SaveToDB());
    EXPECT_TRUE(LoggedPart(LogLevel::Error, "Błąd podczas dodwania nowego dokumentu"));
    RestoreStatements();
    ASSERT_TRUE(Move()->SaveToDB()) << "nothing of the failed saves stands in the way";
    EXPECT_EQ(Count(Crm(), "dba.PRODINFO_MAG"), 1);
}

TEST_F(CrmDocumentTest, ASaveRefusedForACallersTransactionLeavesThatTransactionAlone) {
    // The caller's open transaction holds supplier 702. The refused save must neither commit nor
    // roll back that work.
    Crm().BeginTransaction();
    Exec(Crm(), "insert into dba.DOSTAWCA values (702, 'D02')");
    EXPECT_FALSE(Move()->SaveToDB()) << "a save is its own transaction";
    EXPECT_TRUE(Crm().InTransaction());
    EXPECT_EQ(Count(Crm(), "dba.DOSTAWCA", "DST_ID = 702"), 1);
    Crm().Commit();
    // After the caller commits, its supplier stays, and the refused save has written no document.
    EXPECT_EQ(CrmDocuments(), 0);
}

TEST_F(CrmDocumentTest, AFailedFileNeverRemovesADocumentSavedBeforeUnderItsExid) {
    ASSERT_TRUE(Issue("6200")->SaveToDB());
    auto broken = Issue("6200");
    broken->KlientEXID = "9999"; // refused before the duplicate check
    EXPECT_FALSE(broken->SaveToDB());
    // The document saved first keeps its row and its encoded position.
    EXPECT_EQ(CrmDocuments("DMG_EXID = '6200'"), 1);
    EXPECT_EQ(DecodedPositions(1000), std::vector<std::string>{"102|4|0|0|1|23|0"});
}

TEST_F(CrmDocumentTest, PositionsOfOneProductMergeAndDiscountsAndVatAreWrittenAsTheyShould) {
    auto d = Issue();
    d->Pozycje.Clear();
    // Two positions of product 2001 at the same price become one of quantity 2 + 5 = 7.
    AddPosition(*d, "2001", 2, "szt", "23", 0, 10);
    AddPosition(*d, "2001", 5, "szt", "23", 0, 10);        // merged: 7
    AddPosition(*d, "2002", 1, "szt", "8", -10, 50);       // a surcharge: 55 without discount
    AddPosition(*d, "2003", 1, "szt", "zwolnione", 10, 50); // exempt
    AddPosition(*d, "2004", 1, "szt", "ZWOLNIONE", 0, 1);  // found, but not exempt by name
    ASSERT_TRUE(d->SaveToDB()) << testing::PrintToString(Errors());
    // The negative discount is folded into the price: 50 at -10 % becomes 55 with discount 0. The
    // exempt rate is written as 0 with VAT type 1, while the upper-case name keeps type 0.
    EXPECT_EQ(DecodedPositions(1000),
              (std::vector<std::string>{"101|7|0|10|1|23|0", "102|1|0|55|1|8|0",
                                        "103|1|10|50|1|0|1", "104|1|0|1|1|0|0"}));
}

TEST_F(CrmDocumentTest, BaseUnitTotalConvertsUnitsAndCountsCorrectionGoodsNegative) {
    auto d = Issue();
    d->Pozycje.Clear();
    AddPosition(*d, "2005", 3, "opak"); // 12 kg each
    AddPosition(*d, "2001", 4, "szt");
    double total = 0;
    // 3 opak × 12 = 36, plus 4 szt, gives 40 base units.
    ASSERT_TRUE(d->BaseUnitQuantity(total));
    EXPECT_DOUBLE_EQ(total, 40);

    // In a correction, goods count negative and other positions positive: -36 for the packages and
    // +4 for the pieces, now typed 1.
    d->TypFaktury = "K";
    d->Pozycje.Items(1)->TypPozycji = 1; // not goods: counts +
    ASSERT_TRUE(d->BaseUnitQuantity(total));
    EXPECT_DOUBLE_EQ(total, -36 + 4);

    AddPosition(*d, "2001", 1, "kg"); // no conversion of szt into kg
    // BaseUnitQuantity returns false as soon as one position cannot be converted, so the total is
    // not checked here.
    EXPECT_FALSE(d->BaseUnitQuantity(total));
}

TEST_F(CrmDocumentTest, CorrectionIssueWithCrmIdsIsWrittenWithoutLookups) {
    auto d = NewCrm();
    // IdsResolved skips the EXID lookups. The header and positions carry CRM ids directly, and no
    // EXID is written.
    d->IdsResolved = true;
    d->DokumentMag = exchange::dmWydanieZMagazynu;
    d->KlientId = 502;
    d->Numer = "WZ/000017/03/2026/A1";
    d->Status = "otwarty";
    d->StatusInwentaryzacji = 0;
    d->AkceptCentralna = 0;
    d->TypFaktury = "K";
    // CorrectedInvoiceRepId 12 reaches DMG_NUM2 in the row checked below.
    d->CorrectedInvoiceRepId = 12;
    d->DataWystawienia = "2026-03-14";
    // Product 106 is goods (type 0) and 107 is type 1. Only the first reaches the encoded
    // positions.
    for (const int type : {0, 1}) {
        TDokumentMagPozycjeCollectionItem& p = *d->Pozycje.Add();
        p.IdsResolved = true;
        p.ProduktID = 106 + type;
        p.Ilosc = 2;
        p.Rabat = 0;
        p.CenaJednostkowa = 9.99;
        p.JednostkaID = 1;
        p.StawkaVat = 8;
        p.TypVAT = 0;
        p.TypPozycji = type;
    }
    ASSERT_TRUE(d->SaveToDB()) << testing::PrintToString(Errors());
    EXPECT_EQ(Rows(Crm(), "select DMG_EXID, DMG_ID_KLIENT, DMG_FLAGA1, DMG_FLAGA7, DMG_NUM2, "
                          "DMG_DEC3 from dba.DOKUMENT_MAG"),
              std::vector<std::string>{"|502|1|1|12|0"})
        << "no EXIDs to look the units up by: the total is 0";
    // The price 9.99 is encoded with a comma as the decimal separator.
    EXPECT_EQ(DecodedPositions(1000), std::vector<std::string>{"106|2|0|9,99|1|8|0"})
        << "a correction issue writes its goods only";
}

} // namespace
