#pragma once
// The CRM's stored procedures of sales document positions, as the CRM
// database runs them, for an embedded CRM database (a CRM on SQL Server has
// its own). One pair per kind of document with positions:
//
//   dba.DecodeProdInfo_DefTemp_ZL (TypUI)          empties dba.ResultProdInfo
//   dba.DecodeProdInfo_DefTemp_FA (TypUI)          empties dba.ResultProdInfoFA
//   dba.DecodeProdInfo_DefTemp_FK (TypUI)          empties dba.ResultProdInfoFK
//   dba.CodeProdInfo_PIZ (TypUI, DokumentID)       stores the rows of the document
//   dba.CodeProdInfo_PFA (TypUI, DokumentID)       in its result table, encoded,
//   dba.CodeProdInfo_PFK (TypUI, DokumentID)       into dba.PRODINFO_ZS
//
// A result table is a working table of the connection: the template empties
// it, the exchange inserts the positions of the document being saved, the
// encode procedure stores them. The encoded store keeps one row per document
// and configuration (TypUI, PIZ_ID_UIN), replaced by every encoding; its
// layout is written down in deploy/schema/crm/dba.sales.sql. The procedures
// run inside the caller's transaction (or as single statements when there is
// none) and never begin, commit or roll back one of their own; a failure is
// raised as db::DbError.

#include "core/Variant.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora::db {
class Connection;
}
namespace pelmora::exchange {
class TFamilyRegistry;
}

namespace pelmora::crm {

// The three result tables.
enum class TSalesResultTable {
    Order,      // dba.ResultProdInfo: orders (TypUI 100)
    Invoice,    // dba.ResultProdInfoFA: invoices (TypUI 101), adds "ID dokumentu"
    Correction, // dba.ResultProdInfoFK: corrections (TypUI 102), adds "ID dokumentu",
                // "Typ pozycji" and "Numer pozycji"
};

// The table's name ("dba.ResultProdInfoFA").
const char* SalesResultTableName(TSalesResultTable table);

// One row of a result table without its document (ZlecenieID), in the order
// of the encoded fields. IDDokumentu is a field of invoices and corrections
// only, TypPozycji and NumerPozycji of corrections only; a table's encoding
// leaves out (and its decoding leaves unassigned) the fields it lacks.
// NOTE: the order is that of the encoded layout in deploy/schema/crm/dba.sales.sql.
struct TSalesPositionRow {
    core::Variant RepID, KlientID, TowarID, Nazwa, Magazyn, StaraIlosc, Ilosc, Rabat,
        CenaJednostkowa, Jednostka, IDPromocji, CenaSprzedazy, Rabat1, StawkaVAT, IDDokumentu,
        TypVAT, TypPozycji, NumerPozycji;
};

// The encoded text of a table's positions: one line per position ending with
// a line feed; fields separated by ";", numbers written plainly with "." as
// the decimal point, texts (Nazwa, Jednostka) in double quotes with a quote
// inside doubled, an empty field for NULL. Raises db::DbError for a value
// that does not fit its field (a text in a number field).
std::string EncodeSalesPositions(TSalesResultTable table,
                                 const std::vector<TSalesPositionRow>& rows);
// The positions of an encoded text; raises db::DbError naming `documentId`
// when the text is damaged (or has the field count of another table).
std::vector<TSalesPositionRow> DecodeSalesPositions(TSalesResultTable table, std::string_view text,
                                                    int64_t documentId);

// Registers the six procedures on the connection (the embedded backend runs
// them by name).
void InstallSalesProcedures(db::Connection& crm);

// Adds the start-up hook that installs them on the program's CRM connection
// whenever that connection is an embedded database.
void RegisterSalesProcedures(exchange::TFamilyRegistry& registry);

} // namespace pelmora::crm
