/*
 * Runs the warehouse position procedures for an embedded CRM database, working on one result table
 * (dba.ResultProdInfoDM) and one store (dba.PRODINFO_MAG). The fixed Fields array gives each
 * encoded field's member and kind, and ResultColumns and ResultParams list the columns and insert
 * parameters in that same order, so position f names the same field in all three. Encode turns a
 * document's result rows into text and replaces its stored row. DecodeById does the reverse,
 * putting a document's stored positions back into the result table, and DecodeTemplate empties the
 * table.
 */
#include "crm/WarehouseProcedures.h"

#include "crm/EncodedPositions.h"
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

// One field of the encoded layout: its member and its kind.
struct TFieldInfo {
    // Pointer to the row member this field fills or reads, used as row.*Member.
    core::Variant TWarehousePositionRow::*Member;
    // Whole fields are written through ToInt64, so the quantities StaraIlosc and Ilosc are kept as
    // whole numbers here, unlike the sales layout.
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

// Where the encoded positions are kept.
constexpr TEncodedStore Store{"warehouse document", "dba.PRODINFO_MAG"};

int64_t DocumentIdOf(db::ParamList& params) {
    return params.ByName("DokumentID").ToInt64();
}

int TypUIOf(db::ParamList& params) {
    return params.ByName("TypUI").ToInt();
}

// dba.DecodeProdInfo_DefTemp_DM: an empty result table.
void DecodeTemplate(db::Connection& crm, db::ParamList& params) {
    TypUIOf(params); // the configuration must be given, though every one empties the same table
    // Every document's rows are removed, not just one document's.
    db::Query clear(crm, "delete from dba.ResultProdInfoDM");
    clear.Execute();
}

// dba.DecodeProdInfo_PIG_ByID: the document's positions into the result table.
void DecodeById(db::Connection& crm, db::ParamList& params) {
    const int typUI = TypUIOf(params);
    const int64_t documentId = DocumentIdOf(params);
    // Only this document's rows are cleared first, so decoding it twice does not double its rows,
    // and other documents' rows stay.
    db::Query clear(crm, "delete from dba.ResultProdInfoDM where DokMagID = :DokumentID");
    clear.SetParam("DokumentID", documentId);
    clear.Execute();

    db::Query stored(crm, "select PIG_DANE from dba.PRODINFO_MAG where PIG_ID_DOK_MAG = "
                          ":DokumentID and PIG_ID_UIN = :TypUI");
    stored.SetParam("DokumentID", documentId);
    stored.SetParam("TypUI", typUI);
    stored.Open();
    // The document's rows were already cleared, so it now has none in the result table.
    if (stored.Eof())
        return; // a document without encoded positions has none
    const std::string text = stored.FieldByName("PIG_DANE").ToString();
    stored.Close();

    // The statement becomes "insert into dba.ResultProdInfoDM (DokMagID, RepID, ...) values
    // (:DokumentID, :RepID, ...)", and parameter names line up with ResultColumns by position.
    std::string sql = std::string("insert into dba.ResultProdInfoDM (DokMagID, ") + ResultColumns +
                      ") values (:DokumentID";
    for (const char* p : ResultParams)
        sql += std::string(", :") + p;
    sql += ")";
    db::Query insert(crm, sql);
    // The whole text is decoded before the first insert, so a damaged text raises before any row
    // is added, with this document's earlier rows already deleted.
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
    // Rows are sorted by product, so the same rows always encode to the same text.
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
    // Both the document and the configuration must match, so other configurations' encodings of
    // the document remain.
    clear.SetParam("DokumentID", documentId);
    clear.SetParam("TypUI", typUI);
    clear.Execute();
    // With no positions, the old row is deleted and nothing takes its place.
    if (positions.empty())
        return;
    db::Query store(crm, "insert into dba.PRODINFO_MAG (PIG_ID_DOK_MAG, PIG_ID_UIN, PIG_DANE) "
                         "values (:DokumentID, :TypUI, :Dane)");
    store.SetParam("DokumentID", documentId);
    store.SetParam("TypUI", typUI);
    // The text is encoded here, after the delete has run; a decimal that is no number raises at
    // this point.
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
            // A separator goes between fields, and every row ends with LineEnd, which
            // DecodeWarehousePositions requires after the last one too.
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
        // A quote flips inText, so a line feed inside a quoted text does not end the line; a
        // doubled quote flips it back.
        while (end < text.size() && (inText || text[end] != LineEnd)) {
            if (text[end] == Quote)
                inText = !inText;
            ++end;
        }
        // A text whose last position lacks its line feed is refused; an empty text returns no
        // rows.
        if (end == text.size())
            Damaged(Store, documentId, "last position without its line end");
        std::string_view line = text.substr(start, end - start);
        // CR LF line ends are accepted by dropping the CR.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        SplitLine(line, Store, documentId, fields, quoted);
        // Every line must split into exactly the 15 fields of this layout.
        if (fields.size() != Fields.size())
            Damaged(Store, documentId, std::to_string(fields.size()) + " fields in a position, " +
                                    std::to_string(Fields.size()) + " expected");
        TWarehousePositionRow& row = rows.emplace_back();
        for (size_t f = 0; f < Fields.size(); ++f)
            row.*Fields[f].Member = DecodeField(fields[f], quoted[f], Fields[f].Kind, Store, documentId);
        // Skips the line feed that ended this line.
        start = end + 1;
    }
    return rows;
}

void InstallWarehouseProcedures(db::Connection& crm) {
    // Plain function pointers are enough here, since all three procedures work on the same table.
    crm.RegisterProcedure(exchange::WarehouseDecodeTemplateProcedure, &DecodeTemplate);
    crm.RegisterProcedure(exchange::WarehouseDecodeByIdProcedure, &DecodeById);
    crm.RegisterProcedure(exchange::WarehouseEncodeProcedure, &Encode);
}

void RegisterWarehouseProcedures(exchange::TFamilyRegistry& registry) {
    // The hook installs the procedures only when the CRM connection is embedded.
    registry.AddConnectionHook(&InstallOnStartup);
}

} // namespace pelmora::crm
