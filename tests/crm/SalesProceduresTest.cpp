// The CRM's procedures of sales document positions on the program's embedded
// CRM database: the result tables they empty, the encoded store they fill,
// the keys that make a second line of one product a duplicate, inside the
// caller's transaction.

#include "crm/SalesProcedures.h"

#include "db/DbError.h"
#include "db/StoredProc.h"
#include "exchange/DocumentKinds.h"
#include "support/FamilyFixture.h"

#include <gtest/gtest.h>

using namespace pelmora;
using crm::TSalesResultTable;

namespace {

// A kind with positions and what its procedures work on.
struct Kind {
    exchange::t_zlecenie_sp Value;
    TSalesResultTable Table;
};
constexpr Kind Kinds[] = {
    {exchange::zsZamowienie, TSalesResultTable::Order},
    {exchange::zsFaktura, TSalesResultTable::Invoice},
    {exchange::zsKorektaFaktury, TSalesResultTable::Correction},
};

class SalesProceduresTest : public test::FamilyFixture {
protected:
    // Dereferences what SalesKindInfo returns without a check, so every entry of Kinds must be a
    // kind that has sales info.
    static const exchange::TSalesKindInfo& Info(const Kind& k) {
        return *exchange::SalesKindInfo(k.Value);
    }
    // A position of document `id` as the exchange inserts it: `values` are
    // Stara ilość, Ilość, Rabat, Cena jednostkowa, Jednostka, then `vat` the
    // Stawka VAT; corrections take `lineType` and line number 1, invoices and
    // corrections the related document 0.
    void AddPosition(const Kind& k, int id, int product, const std::string& values,
                     const std::string& vat, int lineType = 0) {
        // These columns fix the order the `values` string must follow. Example: "0, 3, '5',
        // '10.5', '1'" gives Stara ilość 0, Ilość 3, Rabat '5', Cena jednostkowa 10.5 and
        // Jednostka '1'.
        std::string columns = "RepID, ZlecenieID, KlientID, TowarID, Nazwa, Magazyn, \"Stara "
                              "ilość\", \"Ilość\", Rabat, \"Cena jednostkowa\", Jednostka, \"ID "
                              "promocji\", \"Cena sprzedaży\", Rabat1, \"Stawka VAT\"";
        // RepID 12, KlientID 501, a one-blank Nazwa and Magazyn 0 are fixed. After the caller's
        // values come a NULL ID promocji and the two '0.00' prices, then the VAT rate.
        std::string row = "12, " + std::to_string(id) + ", 501, " + std::to_string(product) +
                          ", ' ', 0, " + values + ", NULL, '0.00', '0.00', " + vat;
        // Only invoices and corrections have an "ID dokumentu" column, set to 0. An order row has
        // none, which is why an encoded order's IDDokumentu reads back unassigned.
        if (k.Table != TSalesResultTable::Order) {
            columns += ", \"ID dokumentu\"";
            row += ", 0";
        }
        columns += ", \"Typ VAT\"";
        row += ", 0";
        // The line number is always 1, so two correction lines of one product differ only by their
        // line type. That is what the duplicate-key test leans on.
        if (k.Table == TSalesResultTable::Correction) {
            columns += ", \"Typ pozycji\", \"Numer pozycji\"";
            row += ", " + std::to_string(lineType) + ", 1";
        }
        // Each position goes through Exec on the CRM connection, so a refused insert raises its
        // DbError out of AddPosition.
        Exec(Crm(), "insert into " + std::string(Info(k).ResultTable) + " (" + columns +
                        ") values (" + row + ")");
    }
    // The document's rows as strings in product order, used to compare the result table before and
    // after other steps.
    std::vector<std::string> ResultRows(const Kind& k, int id) {
        return Rows(Crm(), "select * from " + std::string(Info(k).ResultTable) +
                               " where ZlecenieID = " + std::to_string(id) + " order by TowarID");
    }
    // Runs the kind's decode-template procedure under its configuration code. The tests expect it
    // to empty the kind's whole result table, not just one document.
    void Template(const Kind& k) {
        Dm().ProdInfo().RunTemplate(Info(k).DecodeTemplateProcedure, Info(k).ProdInfoConfigCode);
    }
    // Runs the kind's encode procedure for one document, which stores that document's positions in
    // dba.PRODINFO_ZS.
    void Encode(const Kind& k, int id) {
        Dm().ProdInfo().RunEncode(Info(k).EncodeProcedure, Info(k).ProdInfoConfigCode, id);
    }
    // The encoded positions of document `id`, decoded.
    std::vector<crm::TSalesPositionRow> Stored(const Kind& k, int id) {
        // The stored text is keyed by both document id and configuration code. The kinds share
        // dba.PRODINFO_ZS and are told apart only by PIZ_ID_UIN.
        const core::Variant text =
            Scalar(Crm(), "select PIZ_DANE from dba.PRODINFO_ZS where PIZ_ID_ZLECENIE_SP = " +
                              std::to_string(id) +
                              " and PIZ_ID_UIN = " + std::to_string(Info(k).ProdInfoConfigCode));
        // A null result yields an empty list, so "nothing stored" and "stored but empty" look
        // alike here. The id is passed so decode errors can name the document.
        return text.IsNull() ? std::vector<crm::TSalesPositionRow>{}
                             : crm::DecodeSalesPositions(k.Table, text.ToString(), id);
    }
};

TEST_F(SalesProceduresTest, EveryKindsPositionsAreEncodedUnderItsConfigurationAndReplaced) {
    // Every pass ends with dba.PRODINFO_ZS checked empty, so the next kind starts without another
    // kind's encodings in the shared table.
    for (const Kind& k : Kinds) {
        SCOPED_TRACE(Info(k).ResultTable);
        AddPosition(k, 7, 101, "0, 3, '5', '10.5', '1'", "'23'");
        AddPosition(k, 7, 102, "2, 1.5, '0.00', '7.25', '3'", "'8'", 1);
        // Document 8's position is there to show that encoding document 7 takes only document 7's
        // rows.
        AddPosition(k, 8, 101, "0, 1, '0', '1', '1'", "'23'");
        Encode(k, 7);
        std::vector<crm::TSalesPositionRow> stored = Stored(k, 7);
        // Two rows, not three: document 8's position was left out.
        ASSERT_EQ(stored.size(), 2u);
        EXPECT_EQ(stored[0].TowarID.ToInt(), 101);
        EXPECT_DOUBLE_EQ(stored[0].Ilosc.ToDouble(), 3);
        EXPECT_DOUBLE_EQ(stored[0].CenaJednostkowa.ToDouble(), 10.5);
        EXPECT_EQ(stored[0].Jednostka.ToString(), "1");
        EXPECT_DOUBLE_EQ(stored[1].Ilosc.ToDouble(), 1.5);
        EXPECT_DOUBLE_EQ(stored[1].StaraIlosc.ToDouble(), 2);
        EXPECT_DOUBLE_EQ(stored[1].StawkaVAT.ToDouble(), 8);
        // Unassigned exactly for orders, whose result table has no ID dokumentu column. Invoices
        // and corrections carry the inserted 0.
        EXPECT_EQ(stored[1].IDDokumentu.IsUnassigned(), k.Table == TSalesResultTable::Order);
        if (k.Table == TSalesResultTable::Correction)
            EXPECT_EQ(stored[1].TypPozycji.ToInt(), 1);
        else
            EXPECT_TRUE(stored[1].TypPozycji.IsUnassigned());

        // The template empties the whole table; encoding again replaces.
        Template(k);
        // The count covers the whole table, so document 8's row must be gone as well.
        EXPECT_EQ(Count(Crm(), Info(k).ResultTable), 0);
        AddPosition(k, 7, 103, "0, 4, '0', '2', '1'", "'23'");
        Encode(k, 7);
        // Exactly one row: the new encoding replaced the old one rather than adding product 103 to
        // products 101 and 102.
        ASSERT_EQ(Stored(k, 7).size(), 1u);
        EXPECT_EQ(Stored(k, 7)[0].TowarID.ToInt(), 103);
        // A document without positions keeps no encoding.
        Template(k);
        // Encoding a document whose positions were all emptied drops its stored entry rather than
        // storing an empty text.
        Encode(k, 7);
        EXPECT_TRUE(Stored(k, 7).empty());
        EXPECT_EQ(Count(Crm(), "dba.PRODINFO_ZS"), 0);
    }
}

TEST_F(SalesProceduresTest, ASecondLineOfOneProductIsADuplicateKey) {
    // In a correction the line type belongs to the key: one product may stand
    // once before and once after the correction.
    for (const Kind& k : Kinds) {
        SCOPED_TRACE(Info(k).ResultTable);
        AddPosition(k, 7, 101, "0, 3, '5', '10', '1'", "'23'", 0);
        // A correction takes the same product again with line type 1, because the line type is
        // part of its key.
        if (k.Table == TSalesResultTable::Correction)
            AddPosition(k, 7, 101, "3, 2, '5', '10', '1'", "'23'", 1);
        try {
            // For orders and invoices this is the second line of product 101; for corrections it
            // repeats product 101 with line type 0. Either way it must be refused.
            AddPosition(k, 7, 101, "0, 2, '5', '10', '1'", "'23'", 0);
            ADD_FAILURE() << "a second line was taken";
        } catch (const db::DbError& e) {
            // The kind must be DuplicateKey; any other DbError fails here.
            EXPECT_EQ(e.Kind(), db::DbErrorKind::DuplicateKey) << e.what();
        }
    }
}

// The layout separates fields with semicolons and writes text in double quotes, doubling inner
// quotes. A null or unassigned value becomes an empty field, and every row ends with a newline.
TEST_F(SalesProceduresTest, TheTextLayoutIsReadableAndDamageIsReported) {
    // One row with every field set, so each layout shows which fields it keeps and which it drops.
    std::vector<crm::TSalesPositionRow> rows(1);
    crm::TSalesPositionRow& r = rows[0];
    r.RepID = 12;
    r.KlientID = core::Variant::Null();
    r.TowarID = 101;
    r.Nazwa = "Kawa \"Złota\"";
    r.Magazyn = 0;
    r.StaraIlosc = 2;
    r.Ilosc = 3.5;
    r.Rabat = 10.5;
    // 55.0 is written as "55" and 3.5 as "3.5": numbers appear without trailing zeros.
    r.CenaJednostkowa = 55.0;
    r.Jednostka = "1";
    // IDPromocji is left unassigned and, like the null KlientID, comes out as an empty field.
    r.CenaSprzedazy = 0.0;
    r.Rabat1 = 0.0;
    r.StawkaVAT = 23.0;
    r.IDDokumentu = 0;
    r.TypVAT = 0;
    r.TypPozycji = 1;
    r.NumerPozycji = 4;
    // The order layout has 15 fields ending at Typ VAT. IDDokumentu, TypPozycji and NumerPozycji
    // are dropped.
    EXPECT_EQ(crm::EncodeSalesPositions(TSalesResultTable::Order, rows),
              "12;;101;\"Kawa \"\"Złota\"\"\";0;2;3.5;10.5;55;\"1\";;0;0;23;0\n");
    EXPECT_EQ(crm::EncodeSalesPositions(TSalesResultTable::Invoice, rows),
              "12;;101;\"Kawa \"\"Złota\"\"\";0;2;3.5;10.5;55;\"1\";;0;0;23;0;0\n");
    // The correction layout adds IDDokumentu plus Typ pozycji 1 and Numer pozycji 4 at the end, 18
    // fields in all.
    const std::string text = crm::EncodeSalesPositions(TSalesResultTable::Correction, rows);
    EXPECT_EQ(text, "12;;101;\"Kawa \"\"Złota\"\"\";0;2;3.5;10.5;55;\"1\";;0;0;23;0;0;1;4\n");
    const auto back = crm::DecodeSalesPositions(TSalesResultTable::Correction, text, 7);
    ASSERT_EQ(back.size(), 1u);
    // Doubled quotes come back as single ones.
    EXPECT_EQ(back[0].Nazwa.ToString(), "Kawa \"Złota\"");
    EXPECT_TRUE(back[0].KlientID.IsNull());
    EXPECT_EQ(back[0].NumerPozycji.ToInt(), 4);

    // Each text must be refused. They are: a correction's 18 fields read as an invoice, too few
    // fields, a quote that never closes, a non-numeric product id, and a last row with no newline.
    for (const auto& [table, damaged] : std::vector<std::pair<TSalesResultTable, std::string>>{
             {TSalesResultTable::Invoice, text}, // a correction's fields
             {TSalesResultTable::Order, "12;;101\n"},
             {TSalesResultTable::Order, "12;;101;\"Kawa;0;0;3;10.5;55;\"1\";;0;0;23;0\n"},
             {TSalesResultTable::Order, "12;;x;\" \";0;0;3;0;0;\"1\";;0;0;23;0\n"},
             {TSalesResultTable::Order, "12;;101;\" \";0;0;3;0;0;\"1\";;0;0;23;0"}}) {
        try {
            crm::DecodeSalesPositions(table, damaged, 7);
            ADD_FAILURE() << damaged;
        } catch (const db::DbError& e) {
            // The message must name the document by the kind and the id given to the decoder.
            EXPECT_NE(std::string(e.what()).find("sales document 7"), std::string::npos);
        }
    }
}

TEST_F(SalesProceduresTest, TheProceduresWorkInTheCallersTransaction) {
    // Kinds[1] is the invoice entry, so this depends on the order of Kinds.
    const Kind& invoice = Kinds[1];
    AddPosition(invoice, 7, 101, "0, 3, '0', '12.5', '1'", "'23'");
    Crm().BeginTransaction();
    Encode(invoice, 7);
    Template(invoice);
    // Still in the transaction after both procedures, so neither committed on its own.
    EXPECT_TRUE(Crm().InTransaction()) << "no commit of their own";
    Crm().Rollback();
    // The rollback undid the encoding.
    EXPECT_EQ(Count(Crm(), "dba.PRODINFO_ZS"), 0);
    // It also undid the template's emptying, so the position is back.
    EXPECT_EQ(ResultRows(invoice, 7).size(), 1u) << "the emptying went with the rollback";
}

TEST_F(SalesProceduresTest, TheProgramsEmbeddedCrmConnectionHasThemAndTheyNeedTheirParameters) {
    for (const Kind& k : Kinds) {
        EXPECT_NE(Crm().FindProcedure(Info(k).DecodeTemplateProcedure), nullptr);
        EXPECT_NE(Crm().FindProcedure(Info(k).EncodeProcedure), nullptr);
    }
    // The ERP connection has no procedure of this name, while the CRM connection runs it below.
    EXPECT_EQ(Erp().FindProcedure("dba.CodeProdInfo_PFA"), nullptr);
    db::StoredProc call(Crm(), "dba.CodeProdInfo_PFA");
    call.SetParam("TypUI", 101);
    // A null document id must make the call fail with DbError rather than run on no document.
    call.SetParam("DokumentID", core::Variant::Null());
    EXPECT_THROW(call.ExecProc(), db::DbError);
}

} // namespace
