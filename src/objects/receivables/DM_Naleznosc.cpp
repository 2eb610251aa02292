/*
 * Builds the receivable module's six queries, four on the ERP connection and two on the CRM
 * connection, and closes all of them together.
 */
#include "objects/receivables/DM_Naleznosc.h"

#include "db/Connection.h"

namespace pelmora::objects::receivables {

using db::SqlLines;

// Each later SqlLines piece opens with a space, so words stay apart even when the pieces are
// joined with nothing between them. Both CRM queries also filter on ZSP_FLAGA2, so an invoice and
// a correction that share an ERP number are kept apart by their kind.
TDM_Naleznosc::TDM_Naleznosc(db::Connection& crm, db::Connection& erp)
    : QueryOPTIMARozliczenia(erp, SqlLines({"SELECT * FROM dbo.Wymiana_Danych wd",
                                            " WHERE Typ_obiektu='ROZLICZONA'"})),
      Q_OPTIMA_DokSprzedazy(erp, "SELECT * FROM CDN.TraNag WHERE Trn_TrnId=:UId"),
      Q_OPTIMA_Naleznosc(erp, "SELECT * FROM CDN.TraNag WHERE Trn_TrnId = :UFakturaId"),
      Q_DeleteRozliczonaFromKolejka(erp, "Delete from dbo.wymiana_danych where Id =:KolejkaId"),
      Q_FindZlecenie(
          crm, SqlLines({"Select zsp.ZSP_ID, zsp.ZSP_WART_BRUTTO, zsp.ZSP_FLAGA7, "
                         "zsp.ZSP_RODZIC",
                         " from dba.ZLECENIE_SP zsp", " where zsp.ZSP_EXID = :ZlecenieEXID and",
                         "       zsp.ZSP_FLAGA2 = :RodzDok"})),
      Q_Upd_Zlecenie(crm,
                     SqlLines({"Update dba.ZLECENIE_SP", " set", " ZSP_FLAGA7 = :Status",
                               " where ZSP_ID = :ZSP_ID and", "       ZSP_FLAGA2 = :RodzDok"})) {}

// Closing in the destructor leaves no query open once the module is gone.
TDM_Naleznosc::~TDM_Naleznosc() {
    CloseQueries();
}

void TDM_Naleznosc::CloseQueries() {
    // This list must name every query of the module, because a query missing from it is never
    // closed.
    for (db::Query* q : {&QueryOPTIMARozliczenia, &Q_OPTIMA_DokSprzedazy, &Q_OPTIMA_Naleznosc,
                         &Q_DeleteRozliczonaFromKolejka, &Q_FindZlecenie, &Q_Upd_Zlecenie})
        q->Close();
}

} // namespace pelmora::objects::receivables
