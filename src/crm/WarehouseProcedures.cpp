#include "crm/WarehouseProcedures.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "exchange/DocumentKinds.h"
#include "exchange/FamilyRegistry.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace pelmora::crm {

namespace {

// What a field of an encoded position holds.
enum class TFieldKind { Whole, Decimal, Text };

// One field of the encoded layout: its member and its kind.
struct TFieldInfo {
    core::Variant TWarehousePositionRow::*Member;
    TFieldKind Kind;
};

using Row = TWarehousePositionRow;

// NOTE: the encoded layout of deploy/schema/crm/dba.warehouse.sql, field by field.
constexpr std::array<TFieldInfo, 15> Fields{{
    {&Row::RepID, TFieldKind::Whole},
    {&Row::KlientID, TFieldKind::Whole},
    {&Row::TowarID, TFieldKind::Whole},
    {&Row::Nazwa, TFieldKind::Text},
    {&Row::Magazyn, TFieldKind::Whole},
    {&Row::StaraIlosc, TFieldKind::Whole},
    {&Row::Ilosc, TFieldKind::Whole},
    {&Row::Rabat, TFieldKind::Decimal},
    {&Row::CenaJednostkowa, TFieldKind::Decimal},
    {&Row::Jednostka, TFieldKind::Text},
    {&Row::IDPromocji, TFieldKind::Whole},
    {&Row::CenaSprzedazy, TFieldKind::Decimal},
    {&Row::Rabat1, TFieldKind::Decimal},
    {&Row::StawkaVAT, TFieldKind::Decimal},
    {&Row::TypVAT, TFieldKind::Whole},
}};

// Separates the fields of a position.
constexpr char FieldSeparator = ';';
// Ends a position.
constexpr char LineEnd = '\n';
// Encloses a text field.
constexpr char Quote = '"';

// The result table's columns in the order of the fields.
constexpr const char* ResultColumns =
    "RepID, KlientID, TowarID, Nazwa, Magazyn, \"Stara ilość\", \"Ilość\", Rabat, "
    "\"Cena jednostkowa\", Jednostka, \"ID promocji\", \"Cena sprzedaży\", Rabat1, "
    "\"Stawka VAT\", \"Typ VAT\"";
// Parameter names of the insert, in the order of the fields.
constexpr std::array<const char*, 15> ResultParams{
    "RepID",      "KlientID",      "TowarID", "Nazwa",     "Magazyn",
    "StaraIlosc", "Ilosc",         "Rabat",   "Cena",      "Jednostka",
    "IDPromocji", "CenaSprzedazy", "Rabat1",  "StawkaVAT", "TypVAT"};

[[noreturn]] void Damaged(int64_t documentId, const std::string& what) {
    throw db::DbError(db::DbErrorKind::Other,
                      "Encoded positions of warehouse document " + std::to_string(documentId) +
                          " in dba.PRODINFO_MAG are damaged: " + what);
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

int64_t DocumentIdOf(db::ParamList& params) {
    return params.ByName("DokumentID").ToInt64();
}

int TypUIOf(db::ParamList& params) {
    return params.ByName("TypUI").ToInt();
}

// dba.DecodeProdInfo_DefTemp_DM: an empty result table.
void DecodeTemplate(db::Connection& crm, db::ParamList& params) {
    TypUIOf(params); // the configuration must be given, though every one empties the same table
    db::Query clear(crm, "delete from dba.ResultProdInfoDM");
    clear.Execute();
}

// dba.DecodeProdInfo_PIG_ByID: the document's positions into the result table.
void DecodeById(db::Connection& crm, db::ParamList& params) {
    const int typUI = TypUIOf(params);
    const int64_t documentId = DocumentIdOf(params);
    db::Query clear(crm, "delete from dba.ResultProdInfoDM where DokMagID = :DokumentID");
    clear.SetParam("DokumentID", documentId);
    clear.Execute();

    db::Query stored(crm, "select PIG_DANE from dba.PRODINFO_MAG where PIG_ID_DOK_MAG = "
                          ":DokumentID and PIG_ID_UIN = :TypUI");
    stored.SetParam("DokumentID", documentId);
    stored.SetParam("TypUI", typUI);
    stored.Open();
    if (stored.Eof())
        return; // a document without encoded positions has none
    const std::string text = stored.FieldByName("PIG_DANE").ToString();
    stored.Close();

    std::string sql = std::string("insert into dba.ResultProdInfoDM (DokMagID, ") + ResultColumns +
                      ") values (:DokumentID";
    for (const char* p : ResultParams)
        sql += std::string(", :") + p;
    sql += ")";
    db::Query insert(crm, sql);
    for (const TWarehousePositionRow& row : DecodeWarehousePositions(text, documentId)) {
        insert.SetParam("DokumentID", documentId);
        for (size_t f = 0; f < Fields.size(); ++f)
            insert.SetParam(ResultParams[f], row.*Fields[f].Member);
        insert.Execute();
    }
}

// dba.CodeProdInfo_PIG: the result table's rows of the document, encoded.
void Encode(db::Connection& crm, db::ParamList& params) {
    const int typUI = TypUIOf(params);
    const int64_t documentId = DocumentIdOf(params);
    db::Query rows(crm, std::string("select ") + ResultColumns +
                            " from dba.ResultProdInfoDM where DokMagID = :DokumentID order by "
                            "TowarID");
    rows.SetParam("DokumentID", documentId);
    rows.Open();
    std::vector<TWarehousePositionRow> positions;
    for (; !rows.Eof(); rows.Next()) {
        TWarehousePositionRow& row = positions.emplace_back();
        for (size_t f = 0; f < Fields.size(); ++f)
            row.*Fields[f].Member = rows.Field(static_cast<int>(f));
    }
    rows.Close();

    // The document's earlier encoding is replaced.
    db::Query clear(crm, "delete from dba.PRODINFO_MAG where PIG_ID_DOK_MAG = :DokumentID and "
                         "PIG_ID_UIN = :TypUI");
    clear.SetParam("DokumentID", documentId);
    clear.SetParam("TypUI", typUI);
    clear.Execute();
    if (positions.empty())
        return;
    db::Query store(crm, "insert into dba.PRODINFO_MAG (PIG_ID_DOK_MAG, PIG_ID_UIN, PIG_DANE) "
                         "values (:DokumentID, :TypUI, :Dane)");
    store.SetParam("DokumentID", documentId);
    store.SetParam("TypUI", typUI);
    store.SetParam("Dane", EncodeWarehousePositions(positions));
    store.Execute();
}

void InstallOnStartup(db::Connection& crm, db::Connection& /*erp*/) {
    if (crm.Kind() == db::BackendKind::Embedded)
        InstallWarehouseProcedures(crm);
}

} // namespace

std::string EncodeWarehousePositions(const std::vector<TWarehousePositionRow>& rows) {
    std::string out;
    for (const TWarehousePositionRow& row : rows) {
        for (size_t f = 0; f < Fields.size(); ++f) {
            if (f > 0)
                out += FieldSeparator;
            AppendField(out, row.*Fields[f].Member, Fields[f].Kind);
        }
        out += LineEnd;
    }
    return out;
}

std::vector<TWarehousePositionRow> DecodeWarehousePositions(std::string_view text,
                                                            int64_t documentId) {
    std::vector<TWarehousePositionRow> rows;
    std::vector<std::string> fields;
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
        SplitLine(line, documentId, fields, quoted);
        if (fields.size() != Fields.size())
            Damaged(documentId, std::to_string(fields.size()) + " fields in a position, " +
                                    std::to_string(Fields.size()) + " expected");
        TWarehousePositionRow& row = rows.emplace_back();
        for (size_t f = 0; f < Fields.size(); ++f)
            row.*Fields[f].Member = DecodeField(fields[f], quoted[f], Fields[f].Kind, documentId);
        start = end + 1;
    }
    return rows;
}

void InstallWarehouseProcedures(db::Connection& crm) {
    crm.RegisterProcedure(exchange::WarehouseDecodeTemplateProcedure, &DecodeTemplate);
    crm.RegisterProcedure(exchange::WarehouseDecodeByIdProcedure, &DecodeById);
    crm.RegisterProcedure(exchange::WarehouseEncodeProcedure, &Encode);
}

void RegisterWarehouseProcedures(exchange::TFamilyRegistry& registry) {
    registry.AddConnectionHook(&InstallOnStartup);
}

} // namespace pelmora::crm
