// The CRM side of the units on a real embedded CRM database: the unit
// object's product-unit pair, and the two passes of a product's units
// (the unit itself, then its row under the product).

#include "ProductsFixture.h"

#include "objects/products/JednostkiCollection.h"

#include <gtest/gtest.h>

using namespace pelmora;
using objects::products::TCRMJednostkaObject;
using objects::products::TCRMProductObject;

namespace {

// The row of a product-unit pair: prices, weights, units, decimals, bar code, flag.
constexpr const char* PairColumns =
    "select TJD_CENA1, TJD_CENA2, TJD_CENA3, TJD_WAGA1, TJD_WAGA2, TJD_SLO_WAG_JED, "
    "TJD_POJEMNOSC, TJD_SLO_POJ_JED, TJD_DEC1, TJD_DEC2, TJD_BARCODE, TJD_AKTYW "
    "from dba.TOW3_JEDNOSTKA ";

class CrmUnitObject : public test::ProductsFixture {
protected:
    // Product 7 with exid "2001" and unit 2 with exid "KARTON" are what Fill's exids point at, so
    // a stored pair is looked up as row (7, 2).
    void SetUp() override {
        ProductsFixture::SetUp();
        SetUpCrm();
        AddCrmProduct(7, "2001", "Łyżka stołowa", 3);
        AddCrmUnit(1, "SZT.", "szt.", "sztuka");
        AddCrmUnit(2, "KARTON", "karton", "karton");
    }
    // A pair as the style sheet makes it from an ERP unit.
    void Fill(TCRMJednostkaObject& u) {
        // Passing true points the object at the CRM connection and the program's object context.
        Prepare(u, true);
        u.JednostkaEXID = "KARTON";
        u.ProduktEXID = "2001";
        u.Aktywna = "1";
        // The factor and the two unit keys are set here, but the first test shows that none of
        // them reaches the pair row.
        u.Przelicznik = 12.0;
        u.KodKreskowy = "5901234123457";
        u.JednostkaSymbol = "SZT.";
        u.JednostkaAlt = "KARTON";
    }
    // Gives the pair row of `product` and `unit` as one "|"-joined text in PairColumns order. The
    // vector is empty when there is no such pair.
    std::vector<std::string> Pair(int product, int unit) {
        return Rows(Crm(), std::string(PairColumns) +
                               "where TJD_ID_TOW3 = " + std::to_string(product) +
                               " and TJD_ID_JEDN = " + std::to_string(unit));
    }
};

// The first store inserts the pair and resolves both identifiers from the exids. A second store of
// the same pair rewrites that one row instead of adding another.
TEST_F(CrmUnitObject, InsertsThePairOnceAndThenRewritesIt) {
    TCRMJednostkaObject u;
    Fill(u);
    ASSERT_TRUE(u.SaveToDB());
    // Prices and weights come out as 0, the decimals as 1 and 0, and the bar code and flag come
    // from Fill; the other columns hold the values the object writes for every pair.
    EXPECT_EQ(Pair(7, 2), std::vector<std::string>{"0|0|0|0|0|291|0|301|1|0|5901234123457|1"});
    // SaveToDB leaves the identifiers it found for the exids in ProduktId and JednostkaId.
    EXPECT_EQ(u.ProduktId.ToInt(), 7);
    EXPECT_EQ(u.JednostkaId.ToInt(), 2);

    // Prices and weights set in the CRM are reset by the next store.
    CrmSql("update dba.TOW3_JEDNOSTKA set TJD_CENA1 = 9.5, TJD_WAGA1 = 2, TJD_SLO_WAG_JED = 5");
    // This is a fresh object, so only the table row links the two stores.
    TCRMJednostkaObject again;
    Fill(again);
    again.KodKreskowy = "5901234123464";
    // A numeric 0 is taken as the flag just as the text "1" was, and the column reads 0.
    again.Aktywna = 0;
    // Neither the factor nor the two matching keys reach the row.
    again.Przelicznik = 24.0;
    again.JednostkaSymbol = "KG";
    again.JednostkaAlt = "PALETA";
    ASSERT_TRUE(again.SaveToDB());
    EXPECT_EQ(Pair(7, 2), std::vector<std::string>{"0|0|0|0|0|291|0|301|1|0|5901234123464|0"});
    // The update found the existing pair by product and unit, so the table still has one row.
    EXPECT_EQ(Count(Crm(), "dba.TOW3_JEDNOSTKA"), 1);
    EXPECT_TRUE(Errors().empty());
}

// Each case changes one field of an otherwise valid pair and must fail before anything is written.
TEST_F(CrmUnitObject, RefusesMissingKeysAndUnknownExidsWithoutTouchingTheTable) {
    // Format fills the two %s places with the unit exid, then the product exid. The identifiers
    // print blank in every case, and the space before the first line break is part of the expected
    // text.
    const std::string head = "JednostkaId=, JednostkaEXID=%s \r\nProduktId=, ProduktEXID=%s\r\n";
    const struct {
        // A Variant lets a case give either an empty text or a default Variant; the first two
        // cases show both count as an empty exid.
        core::Variant UnitExid, ProductExid, Active;
        const char* Text;
    } cases[] = {
        {"", "2001", "1", "Pole \"JednostkaEXID\" nie może być puste"},
        {core::Variant(), "2001", "1", "Pole \"JednostkaEXID\" nie może być puste"},
        {"KARTON", "", "1", "Pole \"ProduktEXID\" nie może być puste"},
        {"KARTON", "2001", core::Variant(), "Pole \"Aktywna\" nie może być puste"},
        {"KARTON", "2999", "1", "Nie znaleziono ID produktu o EXID 2999"},
        {"PALETA", "2001", "1", "Nie znaleziono ID jednostki o EXID PALETA"},
    };
    for (const auto& c : cases) {
        // Taking `from` before the case makes Errors(from) see only the entries this case logs.
        const size_t from = EntryCount();
        TCRMJednostkaObject u;
        Fill(u);
        u.JednostkaEXID = c.UnitExid;
        u.ProduktEXID = c.ProductExid;
        u.Aktywna = c.Active;
        EXPECT_FALSE(u.SaveToDB());
        // Each case logs exactly one entry: the prefix, the reason, then the closing line.
        EXPECT_EQ(Errors(from),
                  std::vector<std::string>{core::Format(head, {c.UnitExid, c.ProductExid}) +
                                           c.Text + "\r\nJednostka nie została dodana"});
    }
    // None of the six failures left a row behind.
    EXPECT_EQ(Count(Crm(), "dba.TOW3_JEDNOSTKA"), 0);
}

TEST_F(CrmUnitObject, AStatementTheDatabaseRefusesIsLoggedAndRolledBack) {
    // From here on, inserts into the pair table fail with the text "tabela zablokowana".
    FailStatements(Crm(), "dba.TOW3_JEDNOSTKA", "insert", "tabela zablokowana");
    TCRMJednostkaObject u;
    Fill(u);
    EXPECT_FALSE(u.SaveToDB());
    EXPECT_EQ(Errors(),
              std::vector<std::string>{
                  "JednostkaId=, JednostkaEXID=KARTON \r\nProduktId=, ProduktEXID=2001\r\n"
                  "Błąd podczas dodawania nowej jednostki dla produktu\r\nJednostka nie "
                  "została dodana"});
    // The database's own text goes to the log at Info level, not into the error entry.
    EXPECT_TRUE(LoggedPart(core::LogLevel::Info, "tabela zablokowana"));
    // No transaction is left open after the failure.
    EXPECT_FALSE(Crm().InTransaction());

    // With statements working again the same object stores, which creates the pair so that the
    // next store takes the update path.
    RestoreStatements();
    ASSERT_TRUE(u.SaveToDB());
    FailStatements(Crm(), "dba.TOW3_JEDNOSTKA", "update");
    TCRMJednostkaObject again;
    Fill(again);
    EXPECT_FALSE(again.SaveToDB());
    // A refused update shows up in the Error-level log.
    EXPECT_TRUE(LoggedPart(core::LogLevel::Error,
                           "Błąd podczas uaktualniania jednostki dla produktu\r\nJednostka nie "
                           "została uaktualniania"));
}

TEST_F(CrmUnitObject, ADatabaseFailureOfALookUpRollsBackWithItsCause) {
    // Without the pair table, the look-up of an existing pair fails with a database error before
    // any insert is tried.
    CrmSql("drop table dba.TOW3_JEDNOSTKA");
    TCRMJednostkaObject u;
    Fill(u);
    EXPECT_FALSE(u.SaveToDB());
    // The failure is logged once, with the database's cause after the prefix.
    ASSERT_EQ(Errors().size(), 1u);
    // The prefix holds the values as the file gave them.
    EXPECT_TRUE(Errors()[0].starts_with("JednostkaId=, JednostkaEXID=KARTON \r\nProduktId=, "
                                        "ProduktEXID=2001\r\nBłąd bazy danych: "))
        << Errors()[0];
    EXPECT_FALSE(Crm().InTransaction());
}

// Both calls must throw EInterfaceObjectError, with a text that names the class and the operation.
TEST_F(CrmUnitObject, OperationsNotSupportedRaiseTheirText) {
    TCRMJednostkaObject u;
    for (const auto& [op, call] : std::vector<std::pair<std::string, std::function<void()>>>{
             {"SaveToXML", [&] { u.SaveToXML(); }}, {"LoadFromDB", [&] { u.LoadFromDB(); }}}) {
        try {
            call();
            // Reaching this line means the call returned instead of throwing.
            ADD_FAILURE() << op;
        } catch (const exchange::EInterfaceObjectError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Funkcja TCRMJednostkaObject." + op + " nie jest zaimplementowana");
        }
    }
}

// ---- The product's units, through the product that drives them.

class ProductUnits : public test::ProductsFixture {
protected:
    // No CRM units exist here, so each unit of FillProduct is new unless a test adds it first.
    void SetUp() override {
        ProductsFixture::SetUp();
        SetUpCrm();
    }
    std::vector<std::string> Units() {
        return Rows(Crm(), "select JED_ID, JED_EXID, JED_NAZWA, JED_OPIS, JED_AKTYW from "
                           "dba.Jednostka order by JED_ID");
    }
};

// Two new units take 50 and 51 from range 21 (FixtureRanges starts it at 50), which moves its
// first free identifier to 52. Each unit also gets a pair row under the product.
TEST_F(ProductUnits, ANewUnitGetsAnIdentifierOfRange21AndItsRowUnderTheProduct) {
    ASSERT_TRUE(StoreProduct("2001"));
    // Name and description are both the name AddUnit was given.
    EXPECT_EQ(Units(), (std::vector<std::string>{"50|SZT.|szt.|szt.|1", "51|OPAK.|opak.|opak.|1"}));
    EXPECT_EQ(RangeMin(21).ToInt(), 52);
    const int product = CrmProductId("2001");
    EXPECT_EQ(
        Rows(Crm(), std::string(PairColumns) + "order by TJD_ID_JEDN"),
        (std::vector<std::string>{"0|0|0|0|0|291|0|301|1|0||1", "0|0|0|0|0|291|0|301|1|0||1"}));
    EXPECT_EQ(Count(Crm(), "dba.TOW3_JEDNOSTKA", "TJD_ID_TOW3 = " + std::to_string(product)), 2);
}

// Units 8 and 9 already carry the file's exids. Unit 8 agrees with the file, so any update of it
// would hit the trigger's abort. Unit 9 differs, so it is rewritten to the file's values.
TEST_F(ProductUnits, AKnownUnitThatAgreesIsNeitherRewrittenNorRenumbered) {
    AddCrmUnit(8, "SZT.", "szt.", "szt.");
    AddCrmUnit(9, "OPAK.", "opakowanie", "opak.", 0); // differs in name and flag
    // Only unit 9 may be rewritten: a trigger refuses any change of unit 8.
    CrmSql("create temp trigger keep8 before update on dba.Jednostka when old.JED_ID = 8 "
           "begin select raise(abort, 'jednostka 8 nie do zmiany'); end");
    // If the store fails, the logged errors are printed with it.
    ASSERT_TRUE(StoreProduct("2001")) << testing::PrintToString(Errors());
    EXPECT_EQ(Units(), (std::vector<std::string>{"8|SZT.|szt.|szt.|1", "9|OPAK.|opak.|opak.|1"}));
    // Range 21 is untouched because both units were matched by exid.
    EXPECT_EQ(RangeMin(21).ToInt(), 50); // no identifier taken
    // The pair rows point at the existing units 8 and 9.
    EXPECT_EQ(Count(Crm(), "dba.TOW3_JEDNOSTKA"), 2);
}

// A pair row is rewritten only when its bar code differs. The first row keeps the CRM's price and
// flag, while the second takes the new code and has price and flag reset.
TEST_F(ProductUnits, ARowWithTheSameBarCodeStaysAndAnotherBarCodeRewritesIt) {
    ASSERT_TRUE(StoreProduct(
        "2001", [](TCRMProductObject& p) { p.Jednostki.Items(0)->KodKreskowy = "5900000000011"; }));
    // Both rows get a CRM-side price and flag, so the next store shows which rows it rewrote.
    CrmSql("update dba.TOW3_JEDNOSTKA set TJD_CENA1 = 4.2, TJD_AKTYW = 0");
    ASSERT_TRUE(StoreProduct("2001", [](TCRMProductObject& p) {
        p.Jednostki.Items(0)->KodKreskowy = "5900000000011"; // the same
        p.Jednostki.Items(1)->KodKreskowy = "5900000000028"; // new
    }));
    EXPECT_EQ(Rows(Crm(), "select TJD_CENA1, TJD_BARCODE, TJD_AKTYW from dba.TOW3_JEDNOSTKA "
                          "order by TJD_ID_JEDN"),
              (std::vector<std::string>{"4,2|5900000000011|0", "0|5900000000028|1"}));

    // No bar code in the file and none in the CRM are the same: kept as well.
    ASSERT_TRUE(StoreProduct("2001", [](TCRMProductObject& p) {
        p.Jednostki.Items(0)->KodKreskowy = "5900000000011";
        p.Jednostki.Items(1)->KodKreskowy = "5900000000028";
    }));
    // Both rows lose their bar code and get price 3.
    CrmSql("update dba.TOW3_JEDNOSTKA set TJD_BARCODE = NULL, TJD_CENA1 = 3");
    // This store sets no bar codes, and an empty code in the file matches NULL in the CRM, so both
    // rows keep price 3.
    ASSERT_TRUE(StoreProduct("2001"));
    EXPECT_EQ(Rows(Crm(), "select TJD_CENA1 from dba.TOW3_JEDNOSTKA"),
              (std::vector<std::string>{"3", "3"}));
}

// Range 21 is made unusable three ways: both bounds NULL, min equal to the exclusive max, and a
// NULL min. Each way must fail the store with one entry and write nothing.
TEST_F(ProductUnits, WithoutRange21ANewUnitFailsTheWholeProduct) {
    const struct {
        std::optional<int> Min, Max;
    } ranges[] = {{std::nullopt, std::nullopt}, {60, 60}, {std::nullopt, 100}};
    for (const auto& r : ranges) {
        // Snapshotting the counts first proves that a failed case leaves every product table as it
        // was.
        const std::string before = CrmCounts();
        SetRange(21, r.Min, r.Max);
        const size_t from = EntryCount();
        EXPECT_FALSE(StoreProduct("2001"));
        EXPECT_EQ(Errors(from), std::vector<std::string>{
                                    "Produkt CRMID=0 ERPID=SZT. \r\nBłąd pobierania zakresu dla "
                                    "tabeli jednostka"});
        EXPECT_EQ(CrmCounts(), before);
    }
    // DropRange removes table 21's range for every rep, and the store must not create one.
    DropRange(21);
    EXPECT_FALSE(StoreProduct("2001"));
    EXPECT_EQ(Count(Crm(), "dba.Zakres", "ZAK_Tabela = 21"), 0); // never created
}

// A refused insert or update of a unit fails the whole product. The first entry names that unit
// with its identifier, and no product row remains.
TEST_F(ProductUnits, AUnitTheDatabaseRefusesFailsTheProductWithItsMessage) {
    const struct {
        const char* Operation;
        const char* Message;
    } cases[] = {
        {"insert", "Produkt CRMID=50 ERPID=SZT. \r\nBłąd podczas dodawania nowej "
                   "jednostki\r\nProdukt nie został dodany"},
        {"update", "Produkt CRMID=8 ERPID=SZT. \r\nBłąd podczas modyfikacji jednostki\r\nProdukt "
                   "nie został dodany"},
    };
    // Unit 8 carries exid "SZT." but a different name, so a store would update it.
    AddCrmUnit(8, "SZT.", "sztuka", "sztuka");
    for (const auto& c : cases) {
        // In the insert case unit 8's exid is moved away, so "SZT." is new and takes 50. The
        // update case puts the exid back, which sends unit 8 down the update path.
        if (std::string(c.Operation) == "insert")
            CrmSql("update dba.Jednostka set JED_EXID = 'INNA' where JED_ID = 8");
        else
            CrmSql("update dba.Jednostka set JED_EXID = 'SZT.' where JED_ID = 8");
        FailStatements(Crm(), "dba.Jednostka", c.Operation);
        const size_t from = EntryCount();
        EXPECT_FALSE(StoreProduct("2001"));
        // Asserted first so that indexing [0] below is valid.
        ASSERT_FALSE(Errors(from).empty());
        EXPECT_EQ(Errors(from)[0], c.Message);
        EXPECT_EQ(Count(Crm(), "dba.Towar3"), 0);
        // Restores statements so the next case starts with working ones.
        RestoreStatements();
    }
}

TEST_F(ProductUnits, ARowTheDatabaseRefusesFailsTheProduct) {
    // A refused pair insert fails the product after its first unit has taken identifier 50.
    FailStatements(Crm(), "dba.TOW3_JEDNOSTKA", "insert");
    EXPECT_FALSE(StoreProduct("2001"));
    EXPECT_EQ(Errors(), std::vector<std::string>{
                            "Produkt CRMID=50 ERPID=SZT. \r\nBłąd podczas dodawania nowej "
                            "jednostki dla produktu.\r\nJednostka nie została dodana"});
    EXPECT_EQ(Count(Crm(), "dba.Towar3"), 0);
    // The unit inserted before the pair failed is gone as well.
    EXPECT_EQ(Count(Crm(), "dba.Jednostka"), 0);
    RestoreStatements();

    // This store creates the pair rows the update below needs.
    ASSERT_TRUE(StoreProduct("2001"));
    FailStatements(Crm(), "dba.TOW3_JEDNOSTKA", "update");
    const size_t from = EntryCount();
    // Only the second unit's bar code changes, so only its row takes the update path.
    EXPECT_FALSE(StoreProduct(
        "2001", [](TCRMProductObject& p) { p.Jednostki.Items(1)->KodKreskowy = "5900000000028"; }));
    EXPECT_EQ(Errors(from),
              std::vector<std::string>{"Produkt CRMID=51 ERPID=OPAK. \r\nBłąd podczas modyfikacji "
                                       "jednostki dla produktu\r\nJednostka nie została dodana"});
}

TEST_F(ProductUnits, AProductWithoutUnitsStoresNone) {
    // Without units the store writes no pair rows and no stock rows, and it leaves the existing
    // unit 8 as it was.
    ASSERT_TRUE(StoreProduct("2001", [this](TCRMProductObject& p) {
        p.Jednostki.Clear();
        // This runs after FillProduct and before SaveToDB, so unit 8 already exists when the store
        // runs.
        AddCrmUnit(8, "SZT.", "szt.", "szt.");
    }));
    EXPECT_EQ(Count(Crm(), "dba.TOW3_JEDNOSTKA"), 0);
    EXPECT_EQ(Count(Crm(), "dba.TOWAR3_STAN"), 0);
    EXPECT_EQ(Count(Crm(), "dba.Jednostka"), 1);
}

} // namespace
