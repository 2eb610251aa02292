// The CRM product on a real embedded CRM database: the hierarchy of
// producer, brand and product, the insert and the update, the links of a new
// product (VAT row, sort lists, group 1, the message, its links and the stock
// rows), and every refusal, each of which leaves the CRM as it was.

#include "ProductsFixture.h"

#include <gtest/gtest.h>

using namespace pelmora;
using objects::products::TCRMProductObject;

namespace {

constexpr const char* Added = "\r\nProdukt nie został dodany";

class CrmProduct : public test::ProductsFixture {
protected:
    void SetUp() override {
        ProductsFixture::SetUp();
        SetUpCrm();
        // Products 1 and 2 are in the CRM already (sort positions 5 and 12).
        AddCrmProduct(1, "1001", "Kawa mielona", 5);
        AddCrmProduct(2, "1002", "Kawa ziarnista", 12);
    }
    std::string Product(const std::string& exid) {
        const auto rows =
            Rows(Crm(), "select TO3_ID, TO3_ID_TO2, TO3_NAZWA, TO3_OPIS, TO3_SORT, "
                        "TO3_AKTYW, TO3_ZAMAWIALNY, TO3_PROMOCYJNY, TO3_ID_JEDN_PODST, "
                        "TO3_ID_JEDN_DOMYSL, TO3_SLO_ST_VAT, TO3_NUM1, TO3_NUM2, "
                        "TO3_ISBN from dba.Towar3 where TO3_EXID = " +
                            Quote(exid));
        return rows.size() == 1 ? rows[0] : "<" + std::to_string(rows.size()) + " rows>";
    }
    // Everything of the CRM that a product touches, as one text.
    std::string Everything() {
        std::string out = CrmCounts() + RangeMins();
        for (const char* sql : {"select * from dba.Towar3 order by TO3_ID",
                                "select * from dba.Jednostka order by JED_ID"})
            for (const std::string& row : Rows(Crm(), sql))
                out += "\n" + row;
        return out;
    }
};

TEST_F(CrmProduct, ANewProductIsStoredWithAllItsLinks) {
    ASSERT_TRUE(StoreProduct("2001")) << testing::PrintToString(Errors());
    // Producer 100 and brand 200 are new; units 50 (SZT.) and 51 (OPAK.).
    EXPECT_EQ(Rows(Crm(), "select * from dba.Towar1"),
              std::vector<std::string>{"100||Zakłady Herbaciane|Zakłady Herbaciane|1|1|1"});
    EXPECT_EQ(Rows(Crm(), "select * from dba.Towar2"),
              std::vector<std::string>{"200|100||Liściasta|Liściasta|1|1|1"});
    EXPECT_TRUE(Logged(core::LogLevel::Event,
                       "Wygenerowano nowego producenta o nazwie=Zakłady Herbaciane CRM ID=100 "));
    EXPECT_TRUE(
        Logged(core::LogLevel::Event, "Wygenerowano nową markę o nazwie=Liściasta CRM ID=200 "));
    // Without a position the product takes the largest present (12, not 13).
    EXPECT_EQ(Product("2001"),
              "1000|200|Herbata czarna 2001|Herbata czarna 2001|12|1|1|0|50|50|1401|||");
    EXPECT_EQ(Rows(Crm(), "select * from dba.VAT_TOWAR3"),
              std::vector<std::string>{"1000|1|10.83.13|0"});
    // One position above the largest of each list, and of group 1.
    EXPECT_EQ(Rows(Crm(), "select ST3_ID_SRT, ST3_SORT from dba.SRT_T3 where ST3_ID_T3 = 1000 "
                          "order by ST3_ID_SRT"),
              (std::vector<std::string>{"1|10", "2|2"}));
    EXPECT_EQ(
        Rows(Crm(), "select GTT_ID_GRUPA_T3, GTT_SORT from dba.GT3_T3 where GTT_ID_T3 = 1000"),
        std::vector<std::string>{"1|8"});
    EXPECT_EQ(Rows(Crm(), "select * from dba.SMS"),
              std::vector<std::string>{
                  "500|Nowy produkt|0|Dodano nowy produkt: \r\n  Producent : Zakłady Herbaciane; "
                  "Marka : Liściasta\r\n  Nazwa : Herbata czarna 2001; ERP ID : 2001"});
    // Three active representatives, two units: three links, six stock rows.
    EXPECT_EQ(Rows(Crm(), "select SMSR_ID_REP, SMSR_ID_SMS from dba.SMS_REP order by SMSR_ID_REP"),
              (std::vector<std::string>{"1|500", "2|500", "3|500"}));
    EXPECT_EQ(Rows(Crm(), "select TST_ID_REP, TST_ID_JEDN, TST_STAN_MAG, TST_STAN_MAG1 from "
                          "dba.TOWAR3_STAN where TST_ID_TOW3 = 1000 order by 1, 2"),
              (std::vector<std::string>{"1|50|0|0", "1|51|0|0", "2|50|0|0", "2|51|0|0", "3|50|0|0",
                                        "3|51|0|0"}));
    EXPECT_EQ(RangeMins(), "18:101 19:201 20:1001 21:52 47:501 ");
    EXPECT_TRUE(Errors().empty());
}

TEST_F(CrmProduct, AnExistingProductIsUpdatedWithoutNewLinks) {
    ASSERT_TRUE(StoreProduct("2001"));
    CrmSql("update dba.Towar3 set TO3_AKTYW = 1, TO3_NUM1 = 1, TO3_NUM2 = 2, TO3_ISBN = 'x' "
           "where TO3_EXID = '2001'");
    const std::string links = CrmCounts();
    ASSERT_TRUE(StoreProduct("2001", [](TCRMProductObject& p) {
        p.Nazwa = "Herbata zielona";
        p.Aktywny = "0"; // the active flag of an existing product stays
        p.Zamawialny = "0";
        p.PWKiU = "10.83.14";
    }));
    EXPECT_EQ(Product("2001"), "1000|200|Herbata zielona|Herbata czarna 2001||1|0|0|50|50|1401|||");
    EXPECT_EQ(Rows(Crm(), "select VAT3_SWW from dba.VAT_TOWAR3"),
              std::vector<std::string>{"10.83.14"});
    EXPECT_EQ(CrmCounts(), links);

    // The file's position is taken as it stands.
    ASSERT_TRUE(StoreProduct("2001", [](TCRMProductObject& p) { p.Sort = 3; }));
    EXPECT_EQ(Scalar(Crm(), "select TO3_SORT from dba.Towar3 where TO3_EXID = '2001'").ToInt(), 3);
    // An existing product of the CRM (without VAT row) gets one on update.
    ASSERT_TRUE(StoreProduct("1001"));
    EXPECT_EQ(Rows(Crm(), "select VAT3_ID_T3, VAT3_NR, VAT3_SWW from dba.VAT_TOWAR3 order by 1"),
              (std::vector<std::string>{"1|1|10.83.13", "1000|1|10.83.13"}));
    EXPECT_EQ(Count(Crm(), "dba.SMS"), 1);
}

TEST_F(CrmProduct, EmptyProducerAndBrandNamesStandForTheDefaultsCreatedOnce) {
    for (const char* exid : {"2001", "2002"})
        ASSERT_TRUE(StoreProduct(exid, [](TCRMProductObject& p) {
            p.Nazwa_producenta = core::Variant();
            p.Nazwa_marki = "";
        }));
    EXPECT_EQ(Rows(Crm(), "select TO1_ID, TO1_NAZWA from dba.Towar1"),
              std::vector<std::string>{"100|Domyślny"});
    EXPECT_EQ(Rows(Crm(), "select TO2_ID, TO2_ID_TO1, TO2_NAZWA from dba.Towar2"),
              std::vector<std::string>{"200|100|Domyślna"});
    EXPECT_EQ(Count(Crm(), "dba.Towar3", "TO3_ID_TO2 = 200"), 2);
}

TEST_F(CrmProduct, TheSameBrandUnderTwoProducersIsTwoBrands) {
    ASSERT_TRUE(StoreProduct("2001"));
    ASSERT_TRUE(StoreProduct("2002", [](TCRMProductObject& p) { p.Nazwa_producenta = "Inny"; }));
    ASSERT_TRUE(StoreProduct("2003"));
    EXPECT_EQ(Rows(Crm(), "select TO2_ID, TO2_ID_TO1, TO2_NAZWA from dba.Towar2 order by 1"),
              (std::vector<std::string>{"200|100|Liściasta", "201|101|Liściasta"}));
    EXPECT_EQ(Rows(Crm(), "select TO3_ID_TO2 from dba.Towar3 where TO3_ID >= 1000 order by TO3_ID"),
              (std::vector<std::string>{"200", "201", "200"}));
}

TEST_F(CrmProduct, ChecksComeInOrderAndRefuseWithTheirMessages) {
    const struct {
        std::function<void(TCRMProductObject&)> Change;
        std::string Message;
    } cases[] = {
        {[](TCRMProductObject& p) { p.EXID = ""; },
         std::string("Produkt CRMID=\"\" ERPID=\"\" \r\nPole \"EXID\" nie moze byc puste") + Added},
        {[](TCRMProductObject& p) {
             p.Nazwa = core::Variant();
             p.Opis = "";
         },
         std::string("Produkt CRMID=\"\" ERPID=\"2001\" \r\nPole \"Nazwa\" nie moze byc puste") +
             Added},
        {[](TCRMProductObject& p) { p.Opis = ""; },
         std::string("Produkt CRMID=\"\" ERPID=\"2001\" \r\nPole \"Opis\" nie moze byc puste") +
             Added},
        {[](TCRMProductObject& p) { p.Jednostka_podstawowaEXID = core::Variant::Null(); },
         std::string("Produkt CRMID=\"\" ERPID=\"2001\" \r\nPole \"Jednostka_podstawowaEXID\" nie "
                     "moze byc puste") +
             Added},
        {[](TCRMProductObject& p) { p.Jednostka_domyslnaEXID = core::Variant(); },
         std::string("Produkt CRMID=\"\" ERPID=\"2001\" \r\nPole \"Jednostka_domyslnaEXID\" nie "
                     "moze byc puste") +
             Added},
        {[](TCRMProductObject& p) { p.StawkaVatEXID = core::Variant(); },
         std::string("Produkt CRMID=\"\" ERPID=\"2001\" \r\nPole \"FStawka_VAT\" nie moze byc "
                     "puste") +
             Added},
        // Producer 100 and brand 200 are taken before the units are looked up.
        {[](TCRMProductObject& p) { p.Jednostka_podstawowaEXID = "KG"; },
         std::string("Produkt CRMID=\"200\" ERPID=\"2001\" \r\nNie znaleziono jednostki o nazwie "
                     "KG") +
             Added + "."},
        {[](TCRMProductObject& p) { p.Jednostka_domyslnaEXID = "L"; },
         std::string("Produkt CRMID=\"200\" ERPID=\"2001\" \r\nNie znaleziono jednostki o nazwie "
                     "L") +
             Added + "."},
        // Unknown, no longer active, of another category, in lower case.
        {[](TCRMProductObject& p) { p.StawkaVatEXID = "7,5"; },
         std::string("Produkt CRMID=\"200\" ERPID=\"2001\" \r\nNie znaleziono stawki VAT o EXID "
                     "7,5 w słowniku") +
             Added + "."},
        {[](TCRMProductObject& p) { p.StawkaVatEXID = "22"; },
         std::string("Produkt CRMID=\"200\" ERPID=\"2001\" \r\nNie znaleziono stawki VAT o EXID "
                     "22 w słowniku") +
             Added + "."},
        {[](TCRMProductObject& p) { p.StawkaVatEXID = "7"; },
         std::string("Produkt CRMID=\"200\" ERPID=\"2001\" \r\nNie znaleziono stawki VAT o EXID "
                     "7 w słowniku") +
             Added + "."},
    };
    const std::string before = Everything();
    for (const auto& c : cases) {
        const size_t from = EntryCount();
        EXPECT_FALSE(StoreProduct("2001", c.Change));
        EXPECT_EQ(Errors(from), std::vector<std::string>{c.Message});
        EXPECT_EQ(Everything(), before) << c.Message;
        EXPECT_FALSE(Crm().InTransaction());
    }
}

TEST_F(CrmProduct, AMissingOrExhaustedRangeFailsWithoutCreatingOne) {
    const struct {
        int Table;
        std::optional<int> Min, Max;
        const char* Message;
    } cases[] = {
        {18, std::nullopt, 200,
         "Błąd podczas pobierania zakresu dla tabeli TOWAR1\r\nProdukt nie został prztworzony"},
        {18, 200, 200,
         "Błąd podczas pobierania zakresu dla tabeli TOWAR1\r\nProdukt nie został prztworzony"},
        {19, 300, 300,
         "Błąd podczas pobierania zakresu dla tabeli TOWAR2\r\nProdukt nie został prztworzony"},
        {20, 2000, 1999, "Błąd pobierania zakresu dla tabeli produkt."},
        {47, 600, 600, "Błąd pobierania zakresu dla tabeli produkt."},
    };
    for (const auto& c : cases) {
        SetRange(c.Table, c.Min, c.Max);
        const std::string before = Everything();
        const size_t from = EntryCount();
        EXPECT_FALSE(StoreProduct("2001"));
        EXPECT_EQ(Errors(from), std::vector<std::string>{c.Message});
        EXPECT_EQ(Everything(), before);
        const auto& r = test::FixtureRanges[c.Table == 18   ? 0
                                            : c.Table == 19 ? 1
                                            : c.Table == 20 ? 2
                                                            : 4];
        SetRange(c.Table, r.Min, r.Max);
    }
    for (const int table : {18, 19, 20, 47}) {
        DropRange(table);
        EXPECT_FALSE(StoreProduct("2001")) << table;
        EXPECT_EQ(Count(Crm(), "dba.Zakres", "ZAK_Tabela = " + std::to_string(table)), 0);
        const auto& r = test::FixtureRanges[table == 18   ? 0
                                            : table == 19 ? 1
                                            : table == 20 ? 2
                                                          : 4];
        SetRange(table, r.Min, r.Max);
    }
    // A range that cannot be moved is reported as such.
    CrmSql("create temp trigger keep18 before update on dba.Zakres when new.ZAK_Tabela = 18 "
           "begin select raise(abort, 'zakres zablokowany'); end");
    const size_t from = EntryCount();
    EXPECT_FALSE(StoreProduct("2001"));
    EXPECT_EQ(Errors(from), std::vector<std::string>{
                                "Błąd podczas zmiany zakresu dla tabeli TOWAR1\r\nProdukt nie "
                                "został przetworzony"});
    // The same ranges, all present: the product is stored.
    CrmSql("drop trigger keep18");
    EXPECT_TRUE(StoreProduct("2001"));
}

TEST_F(CrmProduct, EveryStatementTheDatabaseRefusesRollsBackTheWholeProduct) {
    const struct {
        const char* Table;
        const char* Operation;
        std::string Message;
    } cases[] = {
        {"dba.Towar1", "insert",
         "Błąd podczas generowania nowego producenta o nazwie=Zakłady Herbaciane CRM ID=100 "
         "\r\nProdukt nie został uaktualniony"},
        {"dba.Towar2", "insert",
         "Błąd podczas generowania nowej marki o nazwie=Liściasta CRM ID=200 \r\nProdukt nie "
         "został uaktualniony"},
        {"dba.Towar3", "insert",
         std::string("Produkt CRMID=\"1000\" ERPID=\"2001\" \r\nBłąd podczas dodawania nowego "
                     "produktu") +
             Added},
        {"dba.VAT_TOWAR3", "insert",
         std::string("Produkt CRMID=\"1000\" ERPID=\"2001\" \r\nBłąd podczas dodwania nowego "
                     "produktu do Towar3_VAT") +
             Added},
        {"dba.SRT_T3", "insert",
         "Produkt CRMID=\"1000\" ERPID=\"2001\" \r\nBłąd podczas dodwania nowego produktu do "
         "SORT_TOW\r\nProdukt nie został dodany do Alfabetycznie"},
        {"dba.GT3_T3", "insert",
         std::string("Produkt CRMID=\"1000\" ERPID=\"2001\" \r\nBłąd podczas dodwania nowego "
                     "produktu do GT3_T3") +
             Added},
        {"dba.SMS", "insert",
         "Produkt CRMID=\"1000\" ERPID=\"2001\" \r\nBłąd podczas tworzenia wiadomości "
         "SMS\r\nWiadomość o nowym produkcie nie została utowrzona"},
        {"dba.SMS_REP", "insert",
         "Produkt CRMID=\"1000\" ERPID=\"2001\" \r\nBłąd podczas wysyłania wiadomości SMS po "
         "dodaniu nowego produktu."},
        {"dba.TOWAR3_STAN", "insert",
         "Produkt CRMID=\"1000\" ERPID=\"2001\" \r\nBłąd podczas zakładania stanu magazynowego "
         "dla nowego produktu."},
    };
    const std::string before = Everything();
    for (const auto& c : cases) {
        FailStatements(Crm(), c.Table, c.Operation, "odmowa zapisu");
        const size_t from = EntryCount();
        EXPECT_FALSE(StoreProduct("2001"));
        EXPECT_EQ(Errors(from), std::vector<std::string>{c.Message});
        EXPECT_TRUE(LoggedPart(core::LogLevel::Info, "odmowa zapisu"));
        EXPECT_EQ(Everything(), before) << c.Table;
        RestoreStatements();
    }
    // The update of an existing product.
    ASSERT_TRUE(StoreProduct("2001"));
    FailStatements(Crm(), "dba.Towar3", "update");
    const size_t from = EntryCount();
    EXPECT_FALSE(StoreProduct("2001"));
    EXPECT_EQ(Errors(from), std::vector<std::string>{
                                "Produkt CRMID=\"1000\" ERPID=\"2001\" \r\nBłąd podczas "
                                "uaktualniania produktu\r\nProdukt nie został uaktualniania"});
}

TEST_F(CrmProduct, AUnitThatCannotBeFoundForTheStockRowsRollsBackTheProduct) {
    // A unit without EXID is stored without one (NULL), so the stock rows
    // cannot find it again.
    const std::string before = Everything();
    EXPECT_FALSE(StoreProduct("2001", [](TCRMProductObject& p) {
        auto* u = p.Jednostki.Add();
        u->Nazwa = "bez symbolu";
        u->Aktywna = 1;
    }));
    EXPECT_EQ(Errors(), std::vector<std::string>{
                            "Produkt CRMID=\"1000\" ERPID=\"2001\" \r\nNie znaleziono jednostki o "
                            "nazwie \r\nProdukt nie został dodany."});
    EXPECT_EQ(Everything(), before);
}

TEST_F(CrmProduct, ADatabaseFailureNoStepReportsRollsBackWithItsCause) {
    CrmSql("drop table dba.SORT_TOW");
    EXPECT_FALSE(StoreProduct("2001"));
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_TRUE(Errors()[0].starts_with("Produkt CRMID=\"1000\" ERPID=\"2001\" \r\nBłąd bazy "
                                        "danych: "))
        << Errors()[0];
    EXPECT_EQ(Count(Crm(), "dba.Towar3"), 2);
    EXPECT_FALSE(Crm().InTransaction());
}

TEST_F(CrmProduct, OperationsNotSupportedRaiseTheirText) {
    TCRMProductObject p;
    for (const auto& [op, call] : std::vector<std::pair<std::string, std::function<void()>>>{
             {"SaveToXML", [&] { p.SaveToXML(); }}, {"LoadFromDB", [&] { p.LoadFromDB(); }}}) {
        try {
            call();
            ADD_FAILURE() << op;
        } catch (const exchange::EInterfaceObjectError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Funkcja TCRMProductObject." + op + " nie jest zaimplementowana");
        }
    }
}

} // namespace
