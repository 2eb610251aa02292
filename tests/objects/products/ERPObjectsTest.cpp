// The ERP side of the product flow on a real embedded ERP database: what the
// product object reads and writes, when it takes its product out of the
// exchange table, and how the unit object checks and normalises its keys.

#include "ProductsFixture.h"

#include "core/XMLSerializer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace pelmora;
using objects::products::TERPJednostkaObject;
using objects::products::TERPProductObject;
using test::ErpProduct;

namespace {

class ErpProductObject : public test::ProductsFixture {
protected:
    // A product object for `id` as the queue makes it.
    void Make(TERPProductObject& o, int id) {
        // Passing false points the object at the ERP connection.
        Prepare(o, false);
        o.KolejkaId = "1";
        o.ID = std::to_string(id);
        // The file goes into the work directory and is named by the product identifier.
        o.XmlFilePath = (WorkDir() / ("M2C_Produkt_ERP__" + std::to_string(id) + ".xml")).string();
    }
    // The text of the file's property `name` of the product element.
    std::string FileProperty(const std::string& file, const std::string& name) {
        const std::string text = test::ReadFileBytes(file);
        const std::string start = "<property name=\"" + name + "\"";
        const size_t at = text.find(start);
        if (at == std::string::npos)
            return "<none>";
        // The line runs from the property's start to its line break, with a trailing '\r' dropped
        // so CRLF and LF files compare the same.
        const size_t end = text.find('\n', at);
        return text.substr(at, end - at - (text[end - 1] == '\r' ? 1 : 0));
    }
};

// LoadFromDB reads the product row, takes the brand from the 'MARKA' attribute (definition 1) and
// reads the alternative units in the order they were added.
TEST_F(ErpProductObject, ReadsTheProductItsBrandAndItsAlternativeUnits) {
    AddErpProduct({2001,
                   "Łyżka stołowa żeliwna",
                   "śr. opak",
                   8.0,
                   0,
                   "25.99.12",
                   "Gerlach",
                   {{"karton", 12}, {"paleta", 480}}});
    // A value under definition 2 ("KOLOR") must not be taken as the brand.
    AddAttribute(2001, 2, "srebrny"); // not the brand

    TERPProductObject o;
    Make(o, 2001);
    ASSERT_TRUE(o.LoadFromDB());
    EXPECT_EQ(o.Nazwa.ToString(), "Łyżka stołowa żeliwna");
    EXPECT_EQ(o.Jednostka.ToString(), "śr. opak");
    EXPECT_EQ(o.JednostkaName.ToString(), "ŚR. OPAK"); // Polish letters upper-cased too
    // The rate stored as 8.0 reads back as the text "8".
    EXPECT_EQ(o.StawkaVAT.ToString(), "8");
    EXPECT_EQ(o.StawkaVATName.ToString(), "8");
    EXPECT_EQ(o.Aktywny.ToString(), "1");
    EXPECT_EQ(o.PWKiU.ToString(), "25.99.12");
    EXPECT_EQ(o.TypName.ToString(), "Gerlach");
    EXPECT_TRUE(o.Grupa.IsEmpty());
    EXPECT_TRUE(o.Typ.IsEmpty());
    // These fields hold texts, not numbers.
    for (const core::Variant* v : {&o.Nazwa, &o.Jednostka, &o.StawkaVAT, &o.Aktywny, &o.TypName})
        EXPECT_EQ(v->Type(), core::varString);
    ASSERT_EQ(o.JednostkiAlt.Count(), 2);
    EXPECT_EQ(o.JednostkiAlt.Items(0)->Jednostka.ToString(), "karton");
    EXPECT_EQ(o.JednostkiAlt.Items(0)->JednostkaName.ToString(), "KARTON");
    EXPECT_EQ(o.JednostkiAlt.Items(0)->Przelicznik.ToDouble(), 12.0);
    EXPECT_EQ(o.JednostkiAlt.Items(1)->JednostkaName.ToString(), "PALETA");
}

// Twr_NieAktywny 1 gives "0"; 0, NULL and 2 all give "1".
TEST_F(ErpProductObject, TheActiveFlagIsZeroOnlyForAnInactiveProduct) {
    const struct {
        std::optional<int> NieAktywny;
        const char* Aktywny;
    } cases[] = {{1, "0"}, {0, "1"}, {std::nullopt, "1"}, {2, "1"}};
    // Each case gets its own product, 3001 to 3004.
    int id = 3000;
    for (const auto& c : cases) {
        ErpProduct p = test::Product(++id, "Produkt");
        p.Inactive = c.NieAktywny;
        AddErpProduct(p);
        TERPProductObject o;
        Make(o, id);
        ASSERT_TRUE(o.LoadFromDB());
        EXPECT_EQ(o.Aktywny.ToString(), c.Aktywny) << id;
    }
}

// With no 'MARKA' attribute, TypName is an empty String and is written with type String and no
// value. Grupa was never set, so it is written as type Empty.
TEST_F(ErpProductObject, WithoutABrandTheBrandIsAnEmptyTextWrittenEmpty) {
    AddErpProduct(test::Product(2002, "Cukier biały", "kg"));
    TERPProductObject o;
    Make(o, 2002);
    ASSERT_TRUE(o.LoadFromDB());
    EXPECT_EQ(o.TypName.Type(), core::varString);
    EXPECT_EQ(o.TypName.ToString(), "");
    ASSERT_TRUE(o.SaveToXML());
    EXPECT_EQ(FileProperty(o.XmlFilePath, "TypName"),
              "<property name=\"TypName\" type=\"String\"/>");
    EXPECT_EQ(FileProperty(o.XmlFilePath, "Grupa"), "<property name=\"Grupa\" type=\"Empty\"/>");
}

// Each bad key logs exactly one entry. An ID that is not a whole number, such as "2003 or 1=1", is
// reported as not found with its text quoted whole.
TEST_F(ErpProductObject, RefusesMissingKeysAndUnknownProductsWithTheirMessages) {
    AddErpProduct(test::Product(2003, "Mąka", "kg"));
    const struct {
        core::Variant KolejkaId, ID;
        const char* Message;
    } cases[] = {
        {core::Variant(), "2003",
         "Kolejka ID=, Produkt=2003, Jendostka= \r\nPole \"KolejkaId\" nie może być "
         "puste\r\nProdukt nie został załadowany"},
        {"1", core::Variant::Null(),
         "Kolejka ID=1, Produkt=, Jendostka= \r\nPole \"ID\" nie może być puste\r\nProdukt nie "
         "został załadowany"},
        {"1", "9999",
         "Kolejka ID=1, Produkt=9999, Jendostka= \r\nNie znaleziono produktu o ID 9999\r\nProdukt "
         "nie został załadowany"},
        {"1", "2003 or 1=1",
         "Kolejka ID=1, Produkt=2003 or 1=1, Jendostka= \r\nNie znaleziono produktu o ID 2003 or "
         "1=1\r\nProdukt nie został załadowany"},
    };
    for (const auto& c : cases) {
        const size_t from = EntryCount();
        TERPProductObject o;
        Prepare(o, false);
        o.KolejkaId = c.KolejkaId;
        o.ID = c.ID;
        EXPECT_FALSE(o.LoadFromDB());
        EXPECT_EQ(Errors(from), std::vector<std::string>{c.Message});
        // Only a whole number ever goes into the statement's text.
        const bool wholeNumber = c.ID.ToString() == "2003" || c.ID.ToString() == "9999";
        EXPECT_EQ(o.DeleteQueueRowsSql().empty(), !wholeNumber);
    }
}

// Writing the file deletes every 'PRODUKT' exchange row of that product. Other products' rows, and
// rows of other kinds with the same number, stay.
TEST_F(ErpProductObject, TheWrittenFileTakesEveryRowOfItsProductOutOfTheExchangeTable) {
    AddErpProduct(test::Product(2004, "Sól kamienna", "kg"));
    // AddErpProduct already queued one row, so 2004 now has two.
    Pending(2004); // pending twice
    AddErpProduct(test::Product(2005, "Pieprz", "opak."));
    Pending(2004, "FAKTURA"); // another kind with the same number
    ASSERT_EQ(PendingRows(2004), 2);

    TERPProductObject o;
    Make(o, 2004);
    ASSERT_TRUE(o.LoadFromDB());
    ASSERT_TRUE(o.SaveToXML());
    EXPECT_TRUE(std::filesystem::exists(o.XmlFilePath));
    EXPECT_EQ(PendingRows(2004), 0);
    EXPECT_EQ(PendingRows(2005), 1);
    EXPECT_EQ(Count(Erp(), "dbo.Wymiana_Danych", "Typ_obiektu = 'FAKTURA'"), 1);
    // The number is written straight into the statement's text.
    EXPECT_EQ(o.DeleteQueueRowsSql(),
              "DELETE FROM Wymiana_Danych WHERE Typ_obiektu='PRODUKT' AND Id_obiektu=2004");

    // Read back, the file gives the same product.
    TERPProductObject back;
    // Nothing is prepared here, so the object has only the file to read.
    back.XmlFilePath = o.XmlFilePath;
    ASSERT_TRUE(back.LoadFromXML());
    EXPECT_EQ(back.ID.ToString(), "2004");
    EXPECT_EQ(back.Nazwa.ToString(), "Sól kamienna");
    EXPECT_EQ(back.JednostkaName.ToString(), "KG");
}

TEST_F(ErpProductObject, AFileThatCannotBeWrittenKeepsTheProductPending) {
    AddErpProduct(test::Product(2006, "Ocet 10%", "l"));
    TERPProductObject o;
    Make(o, 2006);
    // The "brak-katalogu" directory is never created, so the file cannot be written.
    o.XmlFilePath = (WorkDir() / "brak-katalogu" / "M2C_Produkt_ERP__x.xml").string();
    ASSERT_TRUE(o.LoadFromDB());
    EXPECT_FALSE(o.SaveToXML());
    EXPECT_EQ(PendingRows(2006), 1);

    // A delete the database refuses: the file stays, so do the rows.
    FailStatements(Erp(), "dbo.Wymiana_Danych", "delete");
    // Make puts back the path in the work directory, which can be written.
    Make(o, 2006);
    EXPECT_FALSE(o.SaveToXML());
    EXPECT_TRUE(std::filesystem::exists(o.XmlFilePath));
    // The file was written, but the refused delete keeps the exchange row.
    EXPECT_EQ(PendingRows(2006), 1);
}

TEST_F(ErpProductObject, AReadTheDatabaseRefusesIsLoggedWithItsCause) {
    AddErpProduct(test::Product(2007, "Miód lipowy"));
    // Without the attribute table, the brand read fails after the product row was read.
    ErpSql("drop table CDN.TwrAtrybuty");
    TERPProductObject o;
    Make(o, 2007);
    EXPECT_FALSE(o.LoadFromDB());
    ASSERT_EQ(Errors().size(), 1u);
    // The prefix already carries the unit read from the product row.
    EXPECT_TRUE(Errors()[0].starts_with("Kolejka ID=1, Produkt=2007, Jendostka=szt. \r\nBłąd bazy "
                                        "danych: "))
        << Errors()[0];
    EXPECT_TRUE(Errors()[0].ends_with("\r\nProdukt nie został załadowany"));
    EXPECT_EQ(PendingRows(2007), 1);
}

TEST_F(ErpProductObject, OperationsNotSupportedRaiseTheirText) {
    TERPProductObject p;
    TERPJednostkaObject u;
    try {
        p.SaveToDB();
        ADD_FAILURE();
    } catch (const exchange::EInterfaceObjectError& e) {
        EXPECT_STREQ(e.what(), "Funkcja TERPProductObject.SaveToDB nie jest zaimplementowana");
    }
    try {
        u.SaveToDB();
        ADD_FAILURE();
    } catch (const exchange::EInterfaceObjectError& e) {
        EXPECT_STREQ(e.what(), "Funkcja TERPJednostkaObject.SaveToDB nie jest zaimplementowana");
    }
}

// No CRM is set up here: the unit object uses only the ERP side.
class ErpUnitObject : public test::ProductsFixture {};

// The prefix shows "szt." when KolejkaId fails but "SZT." when later keys fail, so Jednostka is
// upper-cased between those checks. On success, letters in the unit, the alternative unit and
// Produkt are upper-cased, Polish ones included.
TEST_F(ErpUnitObject, ChecksItsKeysInOrderAndUpperCasesThem) {
    const char* closing = "\r\nJednostka nie została załadowany";
    const struct {
        core::Variant KolejkaId, Jednostka, JednostkaAlt, Produkt;
        std::string Message; // empty: loaded
    } cases[] = {
        {core::Variant(), "szt.", "opak.", "2001",
         std::string("Kolejka ID=, Produkt=2001, Jendostka=szt. \r\nPole \"KolejkaId\" nie może "
                     "być puste") +
             closing},
        {"1", "", "opak.", "2001",
         std::string("Kolejka ID=1, Produkt=2001, Jendostka= \r\nPole \"FJednostka\" nie może być "
                     "puste") +
             closing},
        {"1", core::Variant::Null(), "opak.", "2001",
         std::string("Kolejka ID=1, Produkt=2001, Jendostka= \r\nPole \"FJednostka\" nie może być "
                     "puste") +
             closing},
        {"1", "szt.", "", "2001",
         std::string("Kolejka ID=1, Produkt=2001, Jendostka=SZT. \r\nPole \"FJednostkaAlt\" nie "
                     "może być puste") +
             closing},
        {"1", "szt.", "opak.", core::Variant(),
         std::string("Kolejka ID=1, Produkt=, Jendostka=SZT. \r\nPole \"FProdukt\" nie może być "
                     "puste") +
             closing},
        {"1", "łyżka", "zgrzewka ś", "a2001", ""},
    };
    for (const auto& c : cases) {
        const size_t from = EntryCount();
        TERPJednostkaObject u;
        Prepare(u, false);
        u.KolejkaId = c.KolejkaId;
        u.Jednostka = c.Jednostka;
        u.JednostkaAlt = c.JednostkaAlt;
        u.Produkt = c.Produkt;
        // LoadFromDB succeeds only for the case with no expected message.
        EXPECT_EQ(u.LoadFromDB(), c.Message.empty()) << c.Message;
        if (c.Message.empty()) {
            EXPECT_TRUE(Errors(from).empty());
            EXPECT_EQ(u.Jednostka.ToString(), "ŁYŻKA");
            EXPECT_EQ(u.JednostkaAlt.ToString(), "ZGRZEWKA Ś");
            EXPECT_EQ(u.Produkt.ToString(), "A2001");
        } else {
            EXPECT_EQ(Errors(from), std::vector<std::string>{c.Message});
        }
    }
}

// Loading and writing the unit's file keeps the product's exchange row, and the file gives back
// the upper-cased alternative unit and the factor.
TEST_F(ErpUnitObject, WritesItsFileAndTouchesNoTable) {
    AddErpProduct(test::Product(2001, "Łyżka"));
    TERPJednostkaObject u;
    Prepare(u, false);
    u.KolejkaId = "1";
    u.Jednostka = "szt.";
    u.JednostkaAlt = "karton";
    u.Produkt = "2001";
    u.Przelicznik = 12.0;
    u.XmlFilePath = (WorkDir() / "M2C_Jednostka_ERP__1.xml").string();
    ASSERT_TRUE(u.LoadFromDB());
    ASSERT_TRUE(u.SaveToXML());
    EXPECT_EQ(PendingRows(2001), 1);
    TERPJednostkaObject back;
    back.XmlFilePath = u.XmlFilePath;
    ASSERT_TRUE(back.LoadFromXML());
    EXPECT_EQ(back.JednostkaAlt.ToString(), "KARTON");
    EXPECT_EQ(back.Przelicznik.ToDouble(), 12.0);
    // JednostkaName was never filled, so it reads back empty.
    EXPECT_TRUE(back.JednostkaName.IsEmpty());
}

} // namespace
