#pragma once
// The named queries of the shared operations (TSharedOperations), each with
// its fixed SQL text; parameters are bound by name and every use closes the
// query first. Queries on the CRM connection come first, then those on the
// ERP connection.

#include "db/Connection.h"
#include "db/Query.h"

namespace pelmora::exchange {

struct TSharedQueries {
    TSharedQueries(db::Connection& crm, db::Connection& erp);
    TSharedQueries(const TSharedQueries&) = delete;
    TSharedQueries& operator=(const TSharedQueries&) = delete;

    // Closes every query.
    void CloseAll();

    // ---- CRM: identifier ranges.
    db::Query Q_CRMGetZakres;
    db::Query Q_CRMSetZakres;
    // Its text is replaced by the INSERT built for the table on every use.
    db::Query Q_InsZakres;

    // ---- CRM: system registry.
    db::Query Q_SysRegistryValue_byName;
    db::Query Q_Upd_SysRegistry;

    // ---- CRM: identifier translations.
    db::Query Q_CRMFindRep_byID;
    db::Query Q_CRMFindRep_byEXID;
    db::Query Q_CRMFindTowar3_byID;
    db::Query Q_CRMFindTowar3_byEXID;
    db::Query Q_CRMFindJednostka_byID;
    db::Query Q_CRMFindJednostka_byEXID;
    db::Query Q_CRMFindKlient_byID;
    db::Query Q_CRMFindKlient_byEXID;
    db::Query Q_CRMFindPlatnik_byID;
    db::Query Q_CRMFindPlatnik_byEXID;
    db::Query Q_CRMFindDostawca_byID;
    db::Query Q_CRMFindDostawca_byEXID;
    db::Query Q_CRMFindSlownik_byName;
    db::Query Q_CRMFindSlownikEXT_byID;
    db::Query Q_CRMFindSlownikEXT_byEXID;

    // ---- CRM: document state.
    db::Query Q_Upd_ZlecenieSP;
    db::Query Q_UpdateKP;
    db::Query Q_Upd_DokumentMag;

    // ---- ERP: exchange table.
    db::Query Q_DelKolejka;
    db::Query Q_MaxKolejkaId;
    db::Query Q_Ins_Kolejka;

    // ---- ERP: existence checks in schema qad.
    db::Query Q_ERPFindProdukt;
    db::Query Q_ERPFindKlient;
    db::Query Q_ERPFindAgent;
};

} // namespace pelmora::exchange
