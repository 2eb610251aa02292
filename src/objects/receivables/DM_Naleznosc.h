#pragma once
// Data module of the receivables: the settlements the ERP lists in its
// exchange table, the settled ERP documents and the CRM documents they mark
// as paid. Each query is closed and bound afresh on every use.

#include "db/Query.h"
#include "exchange/DataModule.h"

namespace pelmora::db {
class Connection;
}

namespace pelmora::objects::receivables {

class TDM_Naleznosc : public exchange::TDataModule {
public:
    TDM_Naleznosc(db::Connection& crm, db::Connection& erp);
    // Closes the module's queries.
    ~TDM_Naleznosc() override;
    TDM_Naleznosc(const TDM_Naleznosc&) = delete;
    TDM_Naleznosc& operator=(const TDM_Naleznosc&) = delete;

    void CloseQueries() override;

    // ---- ERP: the settlements waiting in the exchange table (no parameters).
    // NOTE: the main data module held this query once; only this family reads it.
    db::Query QueryOPTIMARozliczenia;
    // The settled document by its identifier (UId; UFakturaId).
    db::Query Q_OPTIMA_DokSprzedazy;
    db::Query Q_OPTIMA_Naleznosc;
    // The settlement's exchange-table row, once its file is written (KolejkaId).
    db::Query Q_DeleteRozliczonaFromKolejka;

    // ---- CRM: the document by its ERP number and kind (ZlecenieEXID,
    // RodzDok); its payment flag (Status, ZSP_ID, RodzDok).
    db::Query Q_FindZlecenie;
    db::Query Q_Upd_Zlecenie;
};

} // namespace pelmora::objects::receivables
