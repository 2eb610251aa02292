// The shared operations (as the main data module has them) against embedded
// CRM and ERP databases made from the installation's schema files: identifier
// ranges, the registry, identifier translations, document state, the exchange
// table and the stored-procedure components.
#include "support/FamilyFixture.h"

#include "core/ConvertError.h"
#include "core/DateTime.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace pelmora;
using pelmora::test::FamilyFixture;

namespace {

// Compared exactly, including the double space before "tabeli".
const char* const RangeError7 = "Bład pobierania zakresu dla  tabeli 7";

} // namespace

using SharedRanges = FamilyFixture;

// With no row for table 20, NextId creates a rep-0 range and hands out 0, then 1. The stored
// ZAK_Min becomes 2, the next free identifier.
TEST_F(SharedRanges, NextIdCreatesTheRangeAndCountsUp) {
    int id = -1;
    ASSERT_TRUE(Dm().NextId(20, id));
    EXPECT_EQ(id, 0);
    ASSERT_TRUE(Dm().NextId(20, id));
    EXPECT_EQ(id, 1);
    // Still a single row, so the second call reuses the range the first call created.
    EXPECT_EQ(Scalar(Crm(), "select count(*) from dba.Zakres").ToInt(), 1);
    EXPECT_EQ(Scalar(Crm(), "select ZAK_Min from dba.Zakres where ZAK_ID_Rep = 0 and "
                            "ZAK_Tabela = 20")
                  .ToInt(),
              2);
    EXPECT_EQ(Scalar(Crm(), "select ZAK_Max from dba.Zakres where ZAK_Tabela = 20").ToInt(),
              100000);
    // NextId opened its own transaction here and closed it before returning.
    EXPECT_FALSE(Crm().InTransaction());
    EXPECT_TRUE(Errors().empty());
}

// Rows are (rep, table, min, max). Only the rep-0 row of table 7 is used, so the id is its min of
// 500, and the rep-3 row keeps 9000.
TEST_F(SharedRanges, NextIdTakesAnExistingRangeOfRepZeroOnly) {
    Crm().Execute("insert into dba.Zakres values (0, 7, 500, 600)");
    Crm().Execute("insert into dba.Zakres values (3, 7, 9000, 9100)");
    int id = -1;
    ASSERT_TRUE(Dm().NextId(7, id));
    EXPECT_EQ(id, 500);
    EXPECT_EQ(Scalar(Crm(), "select ZAK_Min from dba.Zakres where ZAK_ID_Rep = 3").ToInt(), 9000);
}

// A min equal to its max (100, 100) counts as exhausted. The call fails, leaves id at -1, logs
// RangeError7 first, creates no second row and leaves no open transaction.
TEST_F(SharedRanges, ExhaustedRangeFailsWithTheRangeError) {
    Crm().Execute("insert into dba.Zakres values (0, 7, 100, 100)");
    int id = -1;
    EXPECT_FALSE(Dm().NextId(7, id));
    EXPECT_EQ(id, -1);
    ASSERT_FALSE(Errors().empty());
    EXPECT_EQ(Errors().front(), RangeError7);
    EXPECT_EQ(Scalar(Crm(), "select count(*) from dba.Zakres").ToInt(), 1);
    EXPECT_FALSE(Crm().InTransaction());
}

// Range 99..100: 99 is handed out and min becomes 100, which equals max, so the next call fails.
// 100 is never handed out, and id keeps 99.
TEST_F(SharedRanges, LastIdentifierOfARangeIsHandedOutOnce) {
    Crm().Execute("insert into dba.Zakres values (0, 33, 99, 100)");
    int id = -1;
    ASSERT_TRUE(Dm().NextId(33, id));
    EXPECT_EQ(id, 99);
    EXPECT_FALSE(Dm().NextId(33, id));
    EXPECT_EQ(id, 99);
}

TEST_F(SharedRanges, RefusedUpdateFailsAndLeavesNothingBehind) {
    // Without the stored update the same identifier would come again next time.
    FailStatements(Crm(), "dba.Zakres", "UPDATE", "refused");
    int id = -1;
    // Logs the range error for table 21 once.
    EXPECT_FALSE(Dm().NextId(21, id));
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], "Bład pobierania zakresu dla  tabeli 21");
    // The range created in the same allocation is rolled back with it.
    EXPECT_EQ(Scalar(Crm(), "select count(*) from dba.Zakres").ToInt(), 0);
    EXPECT_FALSE(Crm().InTransaction());
}

// Inside the caller's transaction NextId neither commits nor ends it. Rolling that transaction
// back also drops the range it created, so the next call starts again at 0.
TEST_F(SharedRanges, NextIdJoinsTheCallersTransaction) {
    Crm().BeginTransaction();
    int id = -1;
    ASSERT_TRUE(Dm().NextId(18, id));
    EXPECT_EQ(id, 0);
    EXPECT_TRUE(Crm().InTransaction());
    Crm().Rollback();
    ASSERT_TRUE(Dm().NextId(18, id));
    EXPECT_EQ(id, 0);
}

// A range is usable only when both values are non-null and min is below max; next is then set to
// min. Equal values, a reversed pair, either NULL and a missing row all fail.
TEST_F(SharedRanges, GetIdRangeUsableOnlyWithBothValuesAndRoomLeft) {
    const struct {
        const char* Row; // values of (ZAK_Min, ZAK_Max)
        bool Usable;
    } cases[] = {
        {"3, 10", true},     {"3, 3", false},    {"11, 10", false},
        {"NULL, 10", false}, {"3, NULL", false},
    };
    for (const auto& c : cases) {
        Crm().Execute("delete from dba.Zakres");
        // The table is emptied before each case so an earlier row cannot answer for a later one.
        Crm().Execute(std::string("insert into dba.Zakres values (0, 47, ") + c.Row + ")");
        int next = -1;
        EXPECT_EQ(Dm().GetIdRange(47, 0, next), c.Usable) << c.Row;
        if (c.Usable) {
            // next is checked only for usable cases.
            EXPECT_EQ(next, 3);
        }
    }
    int next = -1;
    EXPECT_FALSE(Dm().GetIdRange(48, 0, next)) << "no row";
}

// Given 24, SetIdRangeMin stores 25, one past the identifier it was given. A refused update
// returns false, keeps 25 and logs nothing.
TEST_F(SharedRanges, SetIdRangeMinStoresTheNextFreeIdentifierAndCatchesFailures) {
    Crm().Execute("insert into dba.Zakres values (0, 19, 10, 50)");
    EXPECT_TRUE(Dm().SetIdRangeMin(19, 0, 24));
    EXPECT_EQ(Scalar(Crm(), "select ZAK_Min from dba.Zakres").ToInt(), 25);
    FailStatements(Crm(), "dba.Zakres", "UPDATE", "refused");
    EXPECT_FALSE(Dm().SetIdRangeMin(19, 0, 30));
    EXPECT_EQ(Scalar(Crm(), "select ZAK_Min from dba.Zakres").ToInt(), 25);
    EXPECT_TRUE(Errors().empty());
}

using SharedRegistry = FamilyFixture;

// Registry values are text. '42' reads as 42 and a missing name returns false, but text that does
// not convert throws ConvertError instead of returning false. Dates are read from 'YYYY-MM-DD
// hh:mm:ss' text.
TEST_F(SharedRegistry, ReadsIntegersAndDates) {
    Crm().Execute("insert into dba.SYS_REGISTRY values ('dostawca_domyslny', '42')");
    Crm().Execute("insert into dba.SYS_REGISTRY values ('interfejs_wymiana_dokument_wz', "
                  "'2024-03-05 10:20:30')");
    Crm().Execute("insert into dba.SYS_REGISTRY values ('tekst', 'abc')");
    int value = 0;
    ASSERT_TRUE(Dm().ReadRegistryInt("dostawca_domyslny", value));
    EXPECT_EQ(value, 42);
    EXPECT_FALSE(Dm().ReadRegistryInt("brak", value));
    EXPECT_THROW(Dm().ReadRegistryInt("tekst", value), core::ConvertError);

    core::TDateTime date = 0;
    ASSERT_TRUE(Dm().ReadRegistryDate("interfejs_wymiana_dokument_wz", date));
    // 1e-8 of a day is under a millisecond, so the time must match to the second.
    EXPECT_NEAR(date, core::EncodeDate(2024, 3, 5) + core::EncodeTime(10, 20, 30, 0), 1e-8);
    EXPECT_FALSE(Dm().ReadRegistryDate("brak", date));
    EXPECT_THROW(Dm().ReadRegistryDate("tekst", date), core::ConvertError);
}

// Only an existing name is updated. An unknown name still returns true yet inserts nothing, so the
// count stays 1. A refused update returns false.
TEST_F(SharedRegistry, WriteOnlyUpdatesExistingNames) {
    Crm().Execute("insert into dba.SYS_REGISTRY values ('interfejs_wymiana_dokument_mm', 'x')");
    EXPECT_TRUE(Dm().WriteRegistryValue("interfejs_wymiana_dokument_mm", "2024-06-01 08:00:00"));
    EXPECT_EQ(Scalar(Crm(), "select RES_ENTRY_VALUE from dba.SYS_REGISTRY").ToString(),
              "2024-06-01 08:00:00");
    EXPECT_TRUE(Dm().WriteRegistryValue("nowy_wpis", "1"));
    EXPECT_EQ(Scalar(Crm(), "select count(*) from dba.SYS_REGISTRY").ToInt(), 1);
    FailStatements(Crm(), "dba.SYS_REGISTRY", "UPDATE", "refused");
    EXPECT_FALSE(Dm().WriteRegistryValue("interfejs_wymiana_dokument_mm", "y"));
}

using SharedValues = FamilyFixture;

// Rounds to two decimals, halves away from zero, even where the binary value lies just below the
// half: 2.675 gives 2.68 and 12.345 gives 12.35. -0.004 gives 0 and 1.2e20 is unchanged.
TEST_F(SharedValues, RoundMoney) {
    const struct {
        double In;
        double Out;
    } cases[] = {
        {12.3466, 12.35}, {1234, 1234},       {12.345, 12.35}, {2.675, 2.68},
        {12.3449, 12.34}, {-12.3466, -12.35}, {0.005, 0.01},   {-0.004, 0},
        {99.995, 100},    {0.1 + 0.2, 0.3},   {1.5e-6, 0},     {1.2e20, 1.2e20},
    };
    for (const auto& c : cases) {
        // RoundMoney changes v in place.
        double v = c.In;
        EXPECT_TRUE(Dm().RoundMoney(v)) << c.In;
        EXPECT_DOUBLE_EQ(v, c.Out) << c.In;
    }
}

// Writes a dot separator and drops trailing zeros, with at most 15 significant digits, so 1/3
// shows fifteen threes and 0.1 + 0.2 shows 0.3. Zero is written "0.00".
TEST_F(SharedValues, FloatToDotText) {
    const struct {
        double In;
        const char* Out;
    } cases[] = {
        {1.5, "1.5"},
        {0, "0.00"},
        {-2.25, "-2.25"},
        {12, "12"},
        {1234567.891, "1234567.891"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
    };
    for (const auto& c : cases) {
        std::string text = "?";
        EXPECT_TRUE(Dm().FloatToDotText(c.In, text));
        EXPECT_EQ(text, c.Out) << c.In;
    }
    EXPECT_TRUE(Errors().empty());
    std::string text = "?";
    // NaN fails, sets the text to empty and logs exactly one error.
    EXPECT_FALSE(Dm().FloatToDotText(std::nan(""), text));
    EXPECT_EQ(text, "");
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], "Problem z konwersją separatora wartości typu Double");
}

// 38 characters are braces around the 36-character registry form. No letter a-f appears, so hex
// digits are upper case. Two calls give different values.
TEST_F(SharedValues, NewFileGuidIsARegistryFormGuid) {
    std::string a, b;
    ASSERT_TRUE(Dm().NewFileGuid(a));
    ASSERT_TRUE(Dm().NewFileGuid(b));
    EXPECT_EQ(a.size(), 38u);
    EXPECT_EQ(a.front(), '{');
    EXPECT_EQ(a.back(), '}');
    EXPECT_EQ(a.find_first_of("abcdef"), std::string::npos);
    EXPECT_NE(a, b);
}

using SharedTranslations = FamilyFixture;

// A NULL TO3_EXID is found and reads as empty text, a missing id is not found, and EXIDs compare
// case-sensitively.
TEST_F(SharedTranslations, ProductBothWaysWithNullExid) {
    Crm().Execute("insert into dba.Towar3 (TO3_ID, TO3_EXID) values (5, 'P-100')");
    Crm().Execute("insert into dba.Towar3 (TO3_ID, TO3_EXID) values (6, NULL)");
    std::string exid = "?";
    ASSERT_TRUE(Dm().ProductExidById(5, exid));
    EXPECT_EQ(exid, "P-100");
    ASSERT_TRUE(Dm().ProductExidById(6, exid));
    EXPECT_EQ(exid, "");
    EXPECT_FALSE(Dm().ProductExidById(7, exid));
    int id = 0;
    ASSERT_TRUE(Dm().ProductIdByExid("P-100", id));
    EXPECT_EQ(id, 5);
    EXPECT_FALSE(Dm().ProductIdByExid("p-100", id)) << "identifiers compare exactly";
}

// Member-function pointers let one loop check the id and EXID pair of six tables.
TEST_F(SharedTranslations, EveryPairFindsItsRowBothWays) {
    using ById = bool (app::TDM_Main::*)(int, std::string&);
    using ByExid = bool (app::TDM_Main::*)(const std::string&, int&);
    const struct {
        const char* Insert; // a row with identifier 5 and EXID 'X5'
        ById ExidById;
        ByExid IdByExid;
    } pairs[] = {
        {"insert into dba.Rep (REP_ID, REP_EXID) values (5, 'X5')", &app::TDM_Main::RepExidById,
         &app::TDM_Main::RepIdByExid},
        {"insert into dba.Towar3 (TO3_ID, TO3_EXID) values (5, 'X5')",
         &app::TDM_Main::ProductExidById, &app::TDM_Main::ProductIdByExid},
        {"insert into dba.Jednostka (JED_ID, JED_EXID) values (5, 'X5')",
         &app::TDM_Main::UnitExidById, &app::TDM_Main::UnitIdByExid},
        {"insert into dba.Klient (KLI_ID, KLI_EXID) values (5, 'X5')",
         &app::TDM_Main::CustomerExidById, &app::TDM_Main::CustomerIdByExid},
        {"insert into dba.PLATNIK (PLA_ID, PLA_EXID) values (5, 'X5')",
         &app::TDM_Main::PayerExidById, &app::TDM_Main::PayerIdByExid},
        {"insert into dba.DOSTAWCA (DST_ID, DST_EXID) values (5, 'X5')",
         &app::TDM_Main::SupplierExidById, &app::TDM_Main::SupplierIdByExid},
    };
    for (const auto& p : pairs) {
        std::string exid;
        int id = 0;
        // Both directions must fail before the insert, so a later success comes from the inserted
        // row.
        EXPECT_FALSE((Dm().*p.ExidById)(5, exid)) << p.Insert;
        EXPECT_FALSE((Dm().*p.IdByExid)("X5", id)) << p.Insert;
        Crm().Execute(p.Insert);
        ASSERT_TRUE((Dm().*p.ExidById)(5, exid)) << p.Insert;
        EXPECT_EQ(exid, "X5");
        ASSERT_TRUE((Dm().*p.IdByExid)("X5", id)) << p.Insert;
        EXPECT_EQ(id, 5);
    }
}

// Unlike products, a rep whose EXID is NULL is not found at all.
TEST_F(SharedTranslations, RepWithNullExidIsNotFound) {
    Crm().Execute("insert into dba.Rep (REP_ID, REP_EXID) values (1, NULL)");
    Crm().Execute("insert into dba.Rep (REP_ID, REP_EXID) values (2, 'AG2')");
    std::string exid;
    EXPECT_FALSE(Dm().RepExidById(1, exid));
    ASSERT_TRUE(Dm().RepExidById(2, exid));
    EXPECT_EQ(exid, "AG2");
}

// An EXID with no supplier row falls back to the dostawca_domyslny registry value; without that
// value the lookup fails.
TEST_F(SharedTranslations, SupplierFallsBackToTheDefaultSupplier) {
    Crm().Execute("insert into dba.DOSTAWCA values (8, 'D8')");
    int id = 0;
    // Without the registry value an unknown supplier is not found.
    EXPECT_FALSE(Dm().SupplierIdByExid("", id));
    EXPECT_FALSE(Dm().SupplierIdByExid("D9", id));
    Crm().Execute("insert into dba.SYS_REGISTRY values ('dostawca_domyslny', '3')");
    ASSERT_TRUE(Dm().SupplierIdByExid("D8", id));
    EXPECT_EQ(id, 8);
    ASSERT_TRUE(Dm().SupplierIdByExid("D9", id));
    EXPECT_EQ(id, 3);
    // An empty EXID never runs its query, even when a supplier has an empty EXID.
    Crm().Execute("insert into dba.DOSTAWCA values (9, '')");
    // Returns the default 3, not supplier 9.
    ASSERT_TRUE(Dm().SupplierIdByExid("", id));
    EXPECT_EQ(id, 3);
}

// Matches within the category, for active entries only. The stored EXID 'przelew' is matched by
// "PRZELEW" but not by "przelew", so the stored value is upper-cased and the argument is compared
// as given.
TEST_F(SharedTranslations, DictionaryMatchesOnlyAnUpperCaseExidOfActiveEntries) {
    Crm().Execute("insert into dba.Slownik (SLO_ID, SLO_ID_KATEG, SLO_NAZWA, SLO_AKTYW) values "
                  "(11, 4, 'Przelew', 1), (12, 4, 'Gotówka', 0), (13, 5, 'Przelew', 1)");
    Crm().Execute("insert into dba.SLOWNIK_EXT values (11, 'przelew'), (12, 'GOT')");
    int id = 0;
    ASSERT_TRUE(Dm().DictionaryIdByExid(4, "PRZELEW", id));
    EXPECT_EQ(id, 11);
    EXPECT_FALSE(Dm().DictionaryIdByExid(4, "przelew", id));
    EXPECT_FALSE(Dm().DictionaryIdByExid(4, "GOT", id)) << "inactive entry";
    EXPECT_FALSE(Dm().DictionaryIdByExid(5, "PRZELEW", id)) << "other category";
    // The name lookup keeps to category 5 and finds 13, not 11.
    ASSERT_TRUE(Dm().DictionaryIdByName(5, "Przelew", id));
    EXPECT_EQ(id, 13);
    std::string exid;
    // The reverse lookup finds inactive entry 12 too.
    ASSERT_TRUE(Dm().DictionaryExidById(12, exid));
    EXPECT_EQ(exid, "GOT");
}

// No rows are inserted, so the names come from a fixed list. They compare exactly, with no case
// folding and no trimming: 3 is zaakceptowany, 5 is anulowany, 6 has no name.
TEST_F(SharedTranslations, FixedStatusList) {
    int id = 0;
    ASSERT_TRUE(Dm().StatusIdByName("zaakceptowany", id));
    EXPECT_EQ(id, 3);
    EXPECT_FALSE(Dm().StatusIdByName("Zaakceptowany", id));
    EXPECT_FALSE(Dm().StatusIdByName("zaakceptowany ", id));
    std::string name;
    ASSERT_TRUE(Dm().StatusNameById(5, name));
    EXPECT_EQ(name, "anulowany");
    EXPECT_FALSE(Dm().StatusNameById(6, name));
}

TEST_F(SharedTranslations, QadChecksUpperCaseTheText) {
    Erp().Execute("insert into qad.pt_mstr values ('abc-1', 'ABC-1')");
    Erp().Execute("insert into qad.cm_mstr values ('k1', 'K1')");
    // The row's second column is 'ABC-1', so the lower-case argument is upper-cased before the
    // compare.
    EXPECT_TRUE(Dm().ErpProductExists("abc-1"));
    EXPECT_FALSE(Dm().ErpProductExists("abc-2"));
    EXPECT_TRUE(Dm().ErpCustomerExists("K1"));
    // No agent row exists, so a customer with the same code does not count.
    EXPECT_FALSE(Dm().ErpAgentExists("k1"));
}

using SharedExchange = FamilyFixture;

// Each call inserts one ERP row: Id is one above the current maximum (1 in an empty table, 42
// after row 41). The type goes in as its name, Num1 as the given number, Num2 parsed from the text
// or NULL when the text is empty, and Data_operacji as now.
TEST_F(SharedExchange, AddExidToQueueWritesAFeedbackRow) {
    ASSERT_TRUE(Dm().AddExidToQueue(900, 77, "3150", app::TExidEntryType::WydanieZMagazynuEXID));
    Erp().Execute("insert into dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu) values "
                  "(41, 1, 'WZ')");
    ASSERT_TRUE(Dm().AddExidToQueue(901, 78, "", app::TExidEntryType::FakturaEXID));

    db::Query q(Erp(), "select Id, Id_obiektu, Typ_obiektu, Data_operacji, Num1, Num2 "
                       "from dbo.Wymiana_Danych where Id <> 41 order by Id");
    q.Open();
    ASSERT_EQ(q.RecordCount(), 2);
    EXPECT_EQ(q.FieldByName("Id").ToInt(), 1) << "an empty table starts at 1";
    EXPECT_EQ(q.FieldByName("Id_obiektu").ToInt(), 900);
    EXPECT_EQ(q.FieldByName("Typ_obiektu").ToString(), "WydanieZMagazynuEXID");
    EXPECT_EQ(q.FieldByName("Num1").ToInt(), 77);
    EXPECT_EQ(q.FieldByName("Num2").ToInt(), 3150);
    // Within one minute, since 1/1440 of a day is a minute.
    EXPECT_NEAR(q.FieldByName("Data_operacji").ToDate(), core::Now(), 1.0 / 1440);
    q.Next();
    EXPECT_EQ(q.FieldByName("Id").ToInt(), 42);
    EXPECT_EQ(q.FieldByName("Typ_obiektu").ToString(), "FakturaEXID");
    EXPECT_TRUE(q.FieldByName("Num2").IsNull());
    EXPECT_FALSE(Erp().InTransaction());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(SharedExchange, AddExidToQueueFailureIsLogged) {
    FailStatements(Erp(), "dbo.Wymiana_Danych", "INSERT", "refused");
    EXPECT_FALSE(Dm().AddExidToQueue(900, 77, "1", app::TExidEntryType::ZlecenieEXID));
    ASSERT_FALSE(Errors().empty());
    // The object id and type name are in the text, and the trailing space is part of it.
    EXPECT_EQ(Errors()[0], "Blad dodawania EXID do kolejki wymiany danych. Identyfikator obiektu "
                           "900 Typ Obiektu ZlecenieEXID ");
    EXPECT_FALSE(Erp().InTransaction());
}

// Deletes by Id. A missing Id still returns true, and a refused delete returns false without
// logging.
TEST_F(SharedExchange, DeleteQueueEntry) {
    Erp().Execute("insert into dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu) values "
                  "(1, 10, 'PRODUKT'), (2, 11, 'PRODUKT')");
    EXPECT_TRUE(Dm().DeleteQueueEntry(1));
    EXPECT_TRUE(Dm().DeleteQueueEntry(5)) << "no such row is no failure";
    EXPECT_EQ(Scalar(Erp(), "select count(*) from dbo.Wymiana_Danych").ToInt(), 1);
    FailStatements(Erp(), "dbo.Wymiana_Danych", "DELETE", "refused");
    EXPECT_FALSE(Dm().DeleteQueueEntry(2));
    EXPECT_TRUE(Errors().empty());
}

// The kind picks the table and status. zsZamowienie sets ORDER_HEADER status 3, zsKorektaFaktury
// leaves PAYMENT at 1, and zsKasaPrzyjela sets PAYMENT to 3. zsFaktura writes ORDER_HEADER, so a
// refused update there fails it and logs the GUID.
TEST_F(SharedExchange, MarkSalesDocumentExportedByKind) {
    Crm().Execute("insert into dbo.ORDER_HEADER (ORD_GUID, ORD_ID_STATUS) values ('{O1}', 2)");
    Crm().Execute("insert into dbo.PAYMENT (PAY_GUID, PAY_STATUS) values ('{P1}', 1)");
    EXPECT_TRUE(Dm().MarkSalesDocumentExported("{O1}", exchange::zsZamowienie));
    EXPECT_EQ(Scalar(Crm(), "select ORD_ID_STATUS from dbo.ORDER_HEADER").ToInt(), 3);
    EXPECT_TRUE(Dm().MarkSalesDocumentExported("{P1}", exchange::zsKorektaFaktury));
    EXPECT_EQ(Scalar(Crm(), "select PAY_STATUS from dbo.PAYMENT").ToInt(), 1);
    EXPECT_TRUE(Dm().MarkSalesDocumentExported("{P1}", exchange::zsKasaPrzyjela));
    EXPECT_EQ(Scalar(Crm(), "select PAY_STATUS from dbo.PAYMENT").ToInt(), 3);

    FailStatements(Crm(), "dbo.ORDER_HEADER", "UPDATE", "refused");
    EXPECT_FALSE(Dm().MarkSalesDocumentExported("{O1}", exchange::zsFaktura));
    ASSERT_FALSE(Errors().empty());
    EXPECT_EQ(Errors()[0], "Błąd podczas zapisywania stanu wymiany danych z systemem dla "
                           "dokumentu o ID={O1}");
}

// Only a row whose DMG_ID and DMG_FLAGA2 both match is updated. Document 5 has kind 205, so the
// call with 203 changes nothing yet returns true. A refused update logs the document id.
TEST_F(SharedExchange, SetWarehouseDocumentStateMatchesIdAndKind) {
    Crm().Execute("insert into dba.DOKUMENT_MAG (DMG_ID, DMG_FLAGA2, DMG_FLAGA3) values "
                  "(4, 203, 0), (5, 205, 0)");
    EXPECT_TRUE(Dm().SetWarehouseDocumentState(1, 4, 203));
    EXPECT_TRUE(Dm().SetWarehouseDocumentState(1, 5, 203));
    EXPECT_EQ(Scalar(Crm(), "select DMG_FLAGA3 from dba.DOKUMENT_MAG where DMG_ID = 4").ToInt(), 1);
    EXPECT_EQ(Scalar(Crm(), "select DMG_FLAGA3 from dba.DOKUMENT_MAG where DMG_ID = 5").ToInt(), 0);
    FailStatements(Crm(), "dba.DOKUMENT_MAG", "UPDATE", "refused");
    EXPECT_FALSE(Dm().SetWarehouseDocumentState(1, 5, 205));
    ASSERT_FALSE(Errors().empty());
    EXPECT_EQ(Errors()[0], "Błąd podczas zapisywania stanu wymiany danych z systemem dla "
                           "dokumentu o ID=5");
}
