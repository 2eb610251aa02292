#pragma once
// The CRM's stored procedures of warehouse document positions, as the CRM
// database runs them, for an embedded CRM database (a CRM on SQL Server has
// its own):
//
//   dba.DecodeProdInfo_DefTemp_DM (TypUI)          empties dba.ResultProdInfoDM
//   dba.DecodeProdInfo_PIG_ByID (TypUI, DokumentID) fills dba.ResultProdInfoDM
//                                                   with the positions of the
//                                                   document, decoded from
//                                                   dba.PRODINFO_MAG
//   dba.CodeProdInfo_PIG (TypUI, DokumentID)        stores the result table's
//                                                   rows of the document, encoded,
//                                                   into dba.PRODINFO_MAG
//
// The result table is a working table of the connection: the template
// empties it, so it holds the positions of the document being worked on.
// The encoded store keeps one row per document and configuration (TypUI,
// PIG_ID_UIN); its layout is written down in deploy/schema/crm/dba.warehouse.sql
// and in EncodeWarehousePositions below. The procedures run inside the
// caller's transaction (or as single statements when there is none) and never
// begin, commit or roll back one of their own; a failure is raised as
// db::DbError.

#include "core/Variant.h"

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

// One row of dba.ResultProdInfoDM without its document (DokMagID), in the
// order of the encoded fields.
// NOTE: the order is that of the encoded layout in deploy/schema/crm/dba.warehouse.sql.
struct TWarehousePositionRow {
    core::Variant RepID, KlientID, TowarID, Nazwa, Magazyn, StaraIlosc, Ilosc, Rabat,
        CenaJednostkowa, Jednostka, IDPromocji, CenaSprzedazy, Rabat1, StawkaVAT, TypVAT;
};

// The encoded text of positions: one line per position ending with a line
// feed; fields separated by ";", numbers written plainly with "." as the
// decimal point, texts (Nazwa, Jednostka) in double quotes with a quote
// inside doubled, an empty field for NULL. Raises db::DbError for a value
// that does not fit its field (a text in a number field).
std::string EncodeWarehousePositions(const std::vector<TWarehousePositionRow>& rows);
// The positions of an encoded text; raises db::DbError naming `documentId`
// when the text is damaged.
std::vector<TWarehousePositionRow> DecodeWarehousePositions(std::string_view text,
                                                            int64_t documentId);

// Registers the three procedures on the connection (the embedded backend
// runs them by name).
void InstallWarehouseProcedures(db::Connection& crm);

// Adds the start-up hook that installs them on the program's CRM connection
// whenever that connection is an embedded database.
void RegisterWarehouseProcedures(exchange::TFamilyRegistry& registry);

} // namespace pelmora::crm
