#include "crm/SalesProcedures.h"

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

// What a field of an encoded position holds.
enum class TFieldKind { Whole, Decimal, Text };

// One field of the encoded layout: its member, its kind, its column in the
// result table and the parameter that binds it.
struct TFieldInfo {
    core::Variant TSalesPositionRow::*Member;
    TFieldKind Kind;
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
constexpr TFieldInfo DocumentField = {&Row::IDDokumentu, TFieldKind::Whole, "\"ID dokumentu\"",
                                      "IDDokumentu"};
constexpr TFieldInfo VatTypeField = {&Row::TypVAT, TFieldKind::Whole, "\"Typ VAT\"", "TypVAT"};
constexpr TFieldInfo CorrectionFields[] = {
    {&Row::TypPozycji, TFieldKind::Whole, "\"Typ pozycji\"", "TypPozycji"},
    {&Row::NumerPozycji, TFieldKind::Whole, "\"Numer pozycji\"", "NumerPozycji"},
};

// Separates the fields of a position.
constexpr char FieldSeparator = ';';
// Ends a position.
constexpr char LineEnd = '\n';
// Encloses a text field.
constexpr char Quote = '"';

// The fields of a table, in the encoded order.
std::vector<TFieldInfo> FieldsOf(TSalesResultTable table) {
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
    return table == TSalesResultTable::Correction ? "TowarID, \"Typ pozycji\"" : "TowarID";
}

[[noreturn]] void Damaged(int64_t documentId, const std::string& what) {
    throw db::DbError(db::DbErrorKind::Other, "Encoded positions of sales document " +
                                                  std::to_string(documentId) +
                                                  " in dba.PRODINFO_ZS are damaged: " + what);
}

std::string DecimalText(double value) {
    char buf[64];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

void AppendField(std::string& out, const core::Variant& value, TFieldKind kind) {
    if (value.IsUnassigned())
        return; // NULL: an empty field
    switch (kind) {
    case TFieldKind::Whole:
        out += std::to_string(value.ToInt64());
        break;
    case TFieldKind::Decimal: {
        const double d = value.ToDouble();
        if (!std::isfinite(d))
            throw db::DbError(db::DbErrorKind::Other, "A decimal field holds no number");
        out += DecimalText(d);
        break;
    }
    case TFieldKind::Text:
        out += Quote;
        for (const char c : value.ToString()) {
            if (c == Quote)
                out += Quote;
            out += c;
        }
        out += Quote;
        break;
    }
}

// The fields of one encoded line, texts unquoted; `quoted` tells which were.
void SplitLine(std::string_view line, int64_t documentId, std::vector<std::string>& fields,
               std::vector<bool>& quoted) {
    fields.assign(1, {});
    quoted.assign(1, false);
    size_t i = 0;
    while (i <= line.size()) {
        if (i < line.size() && line[i] == Quote && fields.back().empty() && !quoted.back()) {
            quoted.back() = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == Quote) {
                    if (i + 1 < line.size() && line[i + 1] == Quote) {
                        fields.back() += Quote;
                        i += 2;
                        continue;
                    }
                    closed = true;
                    ++i;
                    break;
                }
                fields.back() += line[i++];
            }
            if (!closed)
                Damaged(documentId, "unclosed text");
            if (i < line.size() && line[i] != FieldSeparator)
                Damaged(documentId, "text followed by more than a separator");
        }
        if (i == line.size())
            break;
        if (line[i] == FieldSeparator) {
            fields.emplace_back();
            quoted.push_back(false);
        } else {
            fields.back() += line[i];
        }
        ++i;
    }
}

core::Variant DecodeField(const std::string& text, bool quoted, TFieldKind kind,
                          int64_t documentId) {
    if (kind == TFieldKind::Text) {
        if (!quoted && !text.empty())
            Damaged(documentId, "text without quotes: " + text);
        return quoted ? core::Variant(text) : core::Variant::Null();
    }
    if (quoted)
        Damaged(documentId, "a text where a number belongs: " + text);
    if (text.empty())
        return core::Variant::Null();
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (kind == TFieldKind::Whole) {
        int64_t v = 0;
        const auto r = std::from_chars(first, last, v);
        if (r.ec != std::errc() || r.ptr != last)
            Damaged(documentId, "not a whole number: " + text);
        return v >= INT32_MIN && v <= INT32_MAX ? core::Variant(static_cast<int>(v))
                                                : core::Variant(v);
    }
    double v = 0;
    const auto r = std::from_chars(first, last, v);
    if (r.ec != std::errc() || r.ptr != last)
        Damaged(documentId, "not a number: " + text);
    return core::Variant(v);
}

// The configuration must be given, whichever it is: the store keeps the
// positions under it.
int TypUIOf(db::ParamList& params) {
    const core::Variant& value = params.ByName("TypUI");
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
    TypUIOf(params);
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
    const std::string text = EncodeSalesPositions(table, positions);

    // The document's earlier encoding of this configuration is replaced.
    db::Query clear(crm, "delete from dba.PRODINFO_ZS where PIZ_ID_ZLECENIE_SP = :DokumentID and "
                         "PIZ_ID_UIN = :TypUI");
    clear.SetParam("DokumentID", documentId);
    clear.SetParam("TypUI", typUI);
    clear.Execute();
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
    return "";
}

std::string EncodeSalesPositions(TSalesResultTable table,
                                 const std::vector<TSalesPositionRow>& rows) {
    const std::vector<TFieldInfo> fields = FieldsOf(table);
    std::string out;
    for (const TSalesPositionRow& row : rows) {
        for (size_t f = 0; f < fields.size(); ++f) {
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
        while (end < text.size() && (inText || text[end] != LineEnd)) {
            if (text[end] == Quote)
                inText = !inText;
            ++end;
        }
        if (end == text.size())
            Damaged(documentId, "last position without its line end");
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        SplitLine(line, documentId, parts, quoted);
        if (parts.size() != fields.size())
            Damaged(documentId, std::to_string(parts.size()) + " fields in a position, " +
                                    std::to_string(fields.size()) + " expected");
        TSalesPositionRow& row = rows.emplace_back();
        for (size_t f = 0; f < fields.size(); ++f)
            row.*fields[f].Member = DecodeField(parts[f], quoted[f], fields[f].Kind, documentId);
        start = end + 1;
    }
    return rows;
}

void InstallSalesProcedures(db::Connection& crm) {
    // The procedure names are those of the kinds' table, which the sales
    // documents call.
    using T = TSalesResultTable;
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
    registry.AddConnectionHook(&InstallOnStartup);
}

} // namespace pelmora::crm
