// The CRM's procedures of warehouse document positions on the program's
// embedded CRM database: the encoded store and the result table they fill
// and empty, inside the caller's transaction.

#include "crm/WarehouseProcedures.h"

#include "db/DbError.h"
#include "exchange/DocumentKinds.h"
#include "support/FamilyFixture.h"

#include <gtest/gtest.h>

using namespace pelmora;

namespace {

// The warehouse kind has a single set of procedures, and every call uses configuration code 100.
class WarehouseProceduresTest : public test::FamilyFixture {
protected:
    // A position row of document `id` in the result table.
    void AddResultRow(int id, int product, const std::string& values) {
        // `values` supplies the twelve columns from Nazwa to Typ VAT. RepID 12 and KlientID 501
        // are fixed.
        Exec(Crm(), "insert into dba.ResultProdInfoDM (RepID, DokMagID, KlientID, TowarID, Nazwa, "
                    "Magazyn, \"Stara ilość\", \"Ilość\", Rabat, \"Cena jednostkowa\", Jednostka, "
                    "\"ID promocji\", \"Cena sprzedaży\", Rabat1, \"Stawka VAT\", \"Typ VAT\") "
                    "values (12, " +
                        std::to_string(id) + ", 501, " + std::to_string(product) + ", " + values +
                        ")");
    }
    // Rows are compared whole as strings, so any changed value, null or formatting shows in the
    // round trip.
    std::vector<std::string> ResultRows(int id) {
        return Rows(Crm(), "select * from dba.ResultProdInfoDM where DokMagID = " +
                               std::to_string(id) + " order by TowarID");
    }
    void Encode(int id) { Dm().ProdInfo().RunEncode(exchange::WarehouseEncodeProcedure, 100, id); }
    // The template runs first and empties the whole result table. After Decode, only the decoded
    // document's rows remain.
    void Decode(int id) {
        Dm().ProdInfo().RunTemplate(exchange::WarehouseDecodeTemplateProcedure, 100);
        Dm().ProdInfo().RunDecodeById(exchange::WarehouseDecodeByIdProcedure, 100, id);
    }
};

TEST_F(WarehouseProceduresTest, ADocumentsPositionsAreEncodedAndDecodedBackUnchanged) {
    AddResultRow(7, 101, "' ', 0, 0, 3, 0, 12.5, '1', NULL, 0, 0, 23, 0");
    // A name with quotes, a semicolon and Polish letters puts the separators inside text.
    AddResultRow(7, 102, "'Śruba \"M6\"; ocynk', 2, 1, 10, 7.25, 0.99, '3', 44, 1.5, 2.75, 8, 0");
    // NULLs, negative amounts, a large price, an empty Jednostka and Typ VAT 1 cover the edge
    // values.
    AddResultRow(7, 103, "NULL, NULL, NULL, -4, -10, 1000000.01, '', NULL, NULL, NULL, 0, 1");
    // Document 8 must stay out of the encoding, and the template removes it from the table.
    AddResultRow(8, 101, "' ', 0, 0, 1, 0, 1, '1', NULL, 0, 0, 23, 0");
    const std::vector<std::string> before = ResultRows(7);
    ASSERT_EQ(before.size(), 3u);

    Encode(7);
    // One stored row for the document under code 100.
    EXPECT_EQ(Count(Crm(), "dba.PRODINFO_MAG", "PIG_ID_DOK_MAG = 7 and PIG_ID_UIN = 100"), 1);
    Decode(7);
    EXPECT_EQ(ResultRows(7), before);
    // Three rows in all: document 8's row went with the template.
    EXPECT_EQ(Count(Crm(), "dba.ResultProdInfoDM"), 3) << "the template emptied the table";

    // A second encoding replaces the first.
    Exec(Crm(), "delete from dba.ResultProdInfoDM where TowarID = 102");
    Encode(7);
    Decode(7);
    EXPECT_EQ(ResultRows(7), (std::vector<std::string>{before[0], before[2]}));
    // A document without encoded positions has none.
    Decode(9);
    EXPECT_EQ(Count(Crm(), "dba.ResultProdInfoDM"), 0);
}

TEST_F(WarehouseProceduresTest, TheTextLayoutIsReadableAndDamageIsReported) {
    std::vector<crm::TWarehousePositionRow> rows(1);
    crm::TWarehousePositionRow& r = rows[0];
    r.RepID = 12;
    r.KlientID = core::Variant::Null();
    r.TowarID = 101;
    r.Nazwa = "Kawa \"Złota\"";
    r.Magazyn = 0;
    r.StaraIlosc = 0;
    r.Ilosc = 3;
    r.Rabat = 10.5;
    r.CenaJednostkowa = 55.0;
    r.Jednostka = "1";
    r.IDPromocji = core::Variant::Null();
    r.CenaSprzedazy = 0.0;
    r.Rabat1 = 0.0;
    r.StawkaVAT = 23.0;
    r.TypVAT = 0;
    const std::string text = crm::EncodeWarehousePositions(rows);
    // This is the same 15-field layout as a sales order.
    EXPECT_EQ(text, "12;;101;\"Kawa \"\"Złota\"\"\";0;0;3;10.5;55;\"1\";;0;0;23;0\n");
    const auto back = crm::DecodeWarehousePositions(text, 7);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].Nazwa.ToString(), "Kawa \"Złota\"");
    EXPECT_TRUE(back[0].KlientID.IsNull());
    EXPECT_DOUBLE_EQ(back[0].Rabat.ToDouble(), 10.5);

    // Each must be refused: too few fields, an unclosed quote, a non-numeric product id, and a row
    // with no final newline.
    for (const std::string damaged :
         {"12;;101\n", "12;;101;\"Kawa;0;0;3;10.5;55;\"1\";;0;0;23;0\n",
          "12;;x;\" \";0;0;3;0;0;\"1\";;0;0;23;0\n",
          "12;;101;\" \";0;0;3;0;0;\"1\";;0;0;23;0"}) {
        try {
            crm::DecodeWarehousePositions(damaged, 7);
            ADD_FAILURE() << damaged;
        } catch (const db::DbError& e) {
            EXPECT_NE(std::string(e.what()).find("warehouse document 7"), std::string::npos);
        }
    }
}

TEST_F(WarehouseProceduresTest, TheProceduresWorkInTheCallersTransaction) {
    AddResultRow(7, 101, "' ', 0, 0, 3, 0, 12.5, '1', NULL, 0, 0, 23, 0");
    Crm().BeginTransaction();
    Encode(7);
    EXPECT_TRUE(Crm().InTransaction()) << "no commit of their own";
    Crm().Rollback();
    // The rollback undid the encoding.
    EXPECT_EQ(Count(Crm(), "dba.PRODINFO_MAG"), 0);

    // Outside a transaction the encoding stays, giving Decode something to restore.
    Encode(7);
    // Emptying the result table leaves the decoded rows as the only source of the later count.
    Exec(Crm(), "delete from dba.ResultProdInfoDM");
    Crm().BeginTransaction();
    Decode(7);
    EXPECT_EQ(ResultRows(7).size(), 1u);
    Crm().Rollback();
    EXPECT_TRUE(ResultRows(7).empty()) << "the decoded rows went with the caller's rollback";
}

TEST_F(WarehouseProceduresTest, TheProgramsEmbeddedCrmConnectionHasThem) {
    for (const char* name :
         {exchange::WarehouseDecodeTemplateProcedure, exchange::WarehouseDecodeByIdProcedure,
          exchange::WarehouseEncodeProcedure})
        EXPECT_NE(Crm().FindProcedure(name), nullptr) << name;
    // The ERP connection must not have the encode procedure.
    EXPECT_EQ(Erp().FindProcedure(exchange::WarehouseEncodeProcedure), nullptr);
}

} // namespace
