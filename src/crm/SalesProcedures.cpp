/*
 * Runs the sales position procedures for an embedded CRM database and produces the encoding they
 * store. One field table, assembled per result table by FieldsOf, drives everything: it gives the
 * select's column list, the member each column fills and the kind that AppendField and DecodeField
 * use. Encoding and decoding therefore walk the same order. Encode reads a document's rows from a
 * result table, encodes them and replaces the document's row in dba.PRODINFO_ZS, while
 * DecodeTemplate only empties a result table. InstallSalesProcedures registers these two for each
 * of the three document kinds.
 */
#include "crm/SalesProcedures.h"

#include "crm/EncodedPositions.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "exchange/DocumentKinds.h"
#include "exchange/FamilyRegistry.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <system_error>
#include <utility>

namespace pelmora::crm {

namespace {

// One field of the encoded layout: its member, its kind, its column in the
// result table and the parameter that binds it.
struct TFieldInfo {
    // Pointer to the row member this field fills or reads, so one loop handles every field through
    // row.*Member.
    core::Variant TSalesPositionRow::*Member;
    TFieldKind Kind;
    // The column as written in SQL, in double quotes where its name holds a space.
    const char* Column;
    const char* Param;
};

using Row = TSalesPositionRow;

// NOTE: the encoded layout of deploy/schema/crm/dba.sales.sql, field by
// field. The fields every table has, those invoices and corrections add
// before "Typ VAT", "Typ VAT" itself and those of corrections alone.
constexpr TFieldInfo CommonFields[] = {
    {&Row::RepID, TFieldKind::Whole, "RepID", "RepID"},
    {&Row::KlientID, TFieldKind::Whole, "KlientID", "KlientID"},
    {&Row::TowarID, TFieldKind::Whole, "TowarID", "TowarID"},
    {&Row::Nazwa, TFieldKind::Text, "Nazwa", "Nazwa"},
    {&Row::Magazyn, TFieldKind::Whole, "Magazyn", "Magazyn"},
    {&Row::StaraIlosc, TFieldKind::Decimal, "\"Stara ilość\"", "StaraIlosc"},
    {&Row::Ilosc, TFieldKind::Decimal, "\"Ilość\"", "Ilosc"},
    {&Row::Rabat, TFieldKind::Decimal, "Rabat", "Rabat"},
    {&Row::CenaJednostkowa, TFieldKind::Decimal, "\"Cena jednostkowa\"", "Cena"},
    {&Row::Jednostka, TFieldKind::Text, "Jednostka", "Jednostka"},
    {&Row::IDPromocji, TFieldKind::Whole, "\"ID promocji\"", "IDPromocji"},
    {&Row::CenaSprzedazy, TFieldKind::Decimal, "\"Cena sprzedaży\"", "CenaSprzedazy"},
    {&Row::Rabat1, TFieldKind::Decimal, "Rabat1", "Rabat1"},
    {&Row::StawkaVAT, TFieldKind::Decimal, "\"Stawka VAT\"", "StawkaVAT"},
};
// Placed between the common fields and "Typ VAT"; the position in the layout matters, not the
// name.
constexpr TFieldInfo DocumentField = {&Row::IDDokumentu, TFieldKind::Whole, "\"ID dokumentu\"",
                                      "IDDokumentu"};
constexpr TFieldInfo VatTypeField = {&Row::TypVAT, TFieldKind::Whole, "\"Typ VAT\"", "TypVAT"};
constexpr TFieldInfo CorrectionFields[] = {
    {&Row::TypPozycji, TFieldKind::Whole, "\"Typ pozycji\"", "TypPozycji"},
    {&Row::NumerPozycji, TFieldKind::Whole, "\"Numer pozycji\"", "NumerPozycji"},
};

// The fields of a table, in the encoded order.
std::vector<TFieldInfo> FieldsOf(TSalesResultTable table) {
    // 14 common fields, plus "ID dokumentu" except for orders, then "Typ VAT", then the two
    // correction fields: 15 for an order, 16 for an invoice, 18 for a correction. The decoder
    // checks a line's field count against this total.
    std::vector<TFieldInfo> fields(std::begin(CommonFields), std::end(CommonFields));
    if (table != TSalesResultTable::Order)
        fields.push_back(DocumentField);
    fields.push_back(VatTypeField);
    if (table == TSalesResultTable::Correction)
        fields.insert(fields.end(), std::begin(CorrectionFields), std::end(CorrectionFields));
    return fields;
}

// The table's columns in the encoded order, joined by ", ".
std::string ColumnList(const std::vector<TFieldInfo>& fields) {
    std::string out;
    for (const TFieldInfo& f : fields)
        out += (out.empty() ? "" : ", ") + std::string(f.Column);
    return out;
}

// The rows' order in the encoding: by product (and line type).
std::string OrderBy(TSalesResultTable table) {
    // Corrections can hold more than one line per product, so the line type sets the order within
    // each product.
    return table == TSalesResultTable::Correction ? "TowarID, \"Typ pozycji\"" : "TowarID";
}

// Where the encoded positions are kept.
constexpr TEncodedStore Store{"sales document", "dba.PRODINFO_ZS"};

int TypUIOf(db::ParamList& params) {
    const core::Variant& value = params.ByName("TypUI");
    // A missing TypUI stops the call before any SQL runs.
    if (value.IsUnassigned())
        throw db::DbError(db::DbErrorKind::Other, "Parameter TypUI is not set");
    return value.ToInt();
}

int64_t DocumentIdOf(db::ParamList& params) {
    const core::Variant& value = params.ByName("DokumentID");
    if (value.IsUnassigned())
        throw db::DbError(db::DbErrorKind::Other, "Parameter DokumentID is not set");
    return value.ToInt64();
}

// dba.DecodeProdInfo_DefTemp_*: an empty result table.
void DecodeTemplate(TSalesResultTable table, db::Connection& crm, db::ParamList& params) {
    // Called only to refuse a call without TypUI; every configuration empties the same table.
    TypUIOf(params);
    // Deletes every row in the table, whatever document it belongs to.
    db::Query clear(crm, std::string("delete from ") + SalesResultTableName(table));
    clear.Execute();
}

// dba.CodeProdInfo_*: the result table's rows of the document, encoded.
void Encode(TSalesResultTable table, db::Connection& crm, db::ParamList& params) {
    const int typUI = TypUIOf(params);
    const int64_t documentId = DocumentIdOf(params);
    const std::vector<TFieldInfo> fields = FieldsOf(table);
    db::Query rows(crm, "select " + ColumnList(fields) + " from " + SalesResultTableName(table) +
                            " where ZlecenieID = :DokumentID order by " + OrderBy(table));
    rows.SetParam("DokumentID", documentId);
    rows.Open();
    std::vector<TSalesPositionRow> positions;
    for (; !rows.Eof(); rows.Next()) {
        TSalesPositionRow& row = positions.emplace_back();
        for (size_t f = 0; f < fields.size(); ++f)
            row.*fields[f].Member = rows.Field(static_cast<int>(f));
    }
    rows.Close();
    // Encoding happens before the delete below, so a decimal that is no number raises while the
    // stored row is still in place.
    const std::string text = EncodeSalesPositions(table, positions);

    // The document's earlier encoding of this configuration is replaced.
    db::Query clear(crm, "delete from dba.PRODINFO_ZS where PIZ_ID_ZLECENIE_SP = :DokumentID and "
                         "PIZ_ID_UIN = :TypUI");
    clear.SetParam("DokumentID", documentId);
    clear.SetParam("TypUI", typUI);
    clear.Execute();
    // With no positions, the old row is gone and no new one is written.
    if (positions.empty())
        return;
    db::Query store(crm, "insert into dba.PRODINFO_ZS (PIZ_ID_ZLECENIE_SP, PIZ_ID_UIN, PIZ_DANE) "
                         "values (:DokumentID, :TypUI, :Dane)");
    store.SetParam("DokumentID", documentId);
    store.SetParam("TypUI", typUI);
    store.SetParam("Dane", text);
    store.Execute();
}

void InstallOnStartup(db::Connection& crm, db::Connection& /*erp*/) {
    if (crm.Kind() == db::BackendKind::Embedded)
        InstallSalesProcedures(crm);
}

} // namespace

const char* SalesResultTableName(TSalesResultTable table) {
    switch (table) {
    case TSalesResultTable::Order:
        return "dba.ResultProdInfo";
    case TSalesResultTable::Invoice:
        return "dba.ResultProdInfoFA";
    case TSalesResultTable::Correction:
        return "dba.ResultProdInfoFK";
    }
    // Reached only for a value outside the enumeration.
    return "";
}

std::string EncodeSalesPositions(TSalesResultTable table,
                                 const std::vector<TSalesPositionRow>& rows) {
    const std::vector<TFieldInfo> fields = FieldsOf(table);
    std::string out;
    for (const TSalesPositionRow& row : rows) {
        for (size_t f = 0; f < fields.size(); ++f) {
            // A separator goes between fields only, and each row, the last included, ends with
            // LineEnd; the decoder refuses a text without that final line end.
            if (f > 0)
                out += FieldSeparator;
            AppendField(out, row.*fields[f].Member, fields[f].Kind);
        }
        out += LineEnd;
    }
    return out;
}

std::vector<TSalesPositionRow> DecodeSalesPositions(TSalesResultTable table, std::string_view text,
                                                    int64_t documentId) {
    const std::vector<TFieldInfo> fields = FieldsOf(table);
    std::vector<TSalesPositionRow> rows;
    std::vector<std::string> parts;
    std::vector<bool> quoted;
    size_t start = 0;
    while (start < text.size()) {
        // A line ends at a line feed outside quotes (a text may hold one).
        size_t end = start;
        bool inText = false;
        // Each quote flips inText, and a doubled quote flips it twice, so "a""b" stays inside the
        // text and a line feed within quotes does not end the line.
        while (end < text.size() && (inText || text[end] != LineEnd)) {
            if (text[end] == Quote)
                inText = !inText;
            ++end;
        }
        // Empty text never enters the loop and yields no rows.
        if (end == text.size())
            Damaged(Store, documentId, "last position without its line end");
        std::string_view line = text.substr(start, end - start);
        // A line ended by CR LF is accepted by dropping the CR.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        SplitLine(line, Store, documentId, parts, quoted);
        if (parts.size() != fields.size())
            Damaged(Store, documentId, std::to_string(parts.size()) + " fields in a position, " +
                                    std::to_string(fields.size()) + " expected");
        TSalesPositionRow& row = rows.emplace_back();
        for (size_t f = 0; f < fields.size(); ++f)
            row.*fields[f].Member = DecodeField(parts[f], quoted[f], fields[f].Kind, Store, documentId);
        // Steps past the line feed to the next line.
        start = end + 1;
    }
    return rows;
}

void InstallSalesProcedures(db::Connection& crm) {
    // The procedure names are those of the kinds' table, which the sales
    // documents call.
    using T = TSalesResultTable;
    // Each kind is paired with the result table its procedures work on.
    const std::pair<exchange::t_zlecenie_sp, T> kinds[] = {
        {exchange::zsZamowienie, T::Order},
        {exchange::zsFaktura, T::Invoice},
        {exchange::zsKorektaFaktury, T::Correction}};
    for (const auto& [kind, table] : kinds) {
        const exchange::TSalesKindInfo* info = exchange::SalesKindInfo(kind);
        crm.RegisterProcedure(
            info->DecodeTemplateProcedure,
            [table](db::Connection& c, db::ParamList& p) { DecodeTemplate(table, c, p); });
        crm.RegisterProcedure(info->EncodeProcedure, [table](db::Connection& c, db::ParamList& p) {
            Encode(table, c, p);
        });
    }
}

void RegisterSalesProcedures(exchange::TFamilyRegistry& registry) {
    // The hook receives the CRM and ERP connections and installs the procedures only on an
    // embedded CRM.
    registry.AddConnectionHook(&InstallOnStartup);
}

} // namespace pelmora::crm
