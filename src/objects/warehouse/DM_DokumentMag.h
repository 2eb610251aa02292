#pragma once
// Data module of the warehouse documents: the statements of the CRM document
// and its positions on the CRM connection, and those of the ERP's documents,
// the exchange table and the staging interface on the ERP connection. Each
// query is closed and bound afresh on every use.

#include "db/Query.h"
#include "exchange/DataModule.h"

namespace pelmora::db {
class Connection;
}

namespace pelmora::objects::warehouse {

class TDM_DokumentMag : public exchange::TDataModule {
public:
    TDM_DokumentMag(db::Connection& crm, db::Connection& erp);
    // Closes the module's queries.
    ~TDM_DokumentMag() override;
    TDM_DokumentMag(const TDM_DokumentMag&) = delete;
    TDM_DokumentMag& operator=(const TDM_DokumentMag&) = delete;

    void CloseQueries() override;

    // ---- CRM: the document (DokMagID, RodzDok; one parameter per column for
    // the insert; DMG_EXID, DMG_ID, RodzDok; DokumentEXID, RodzDok; ID, RodzDok).
    db::Query Q_CRMDokumentMag;
    db::Query Q_Ins_Dokument;
    db::Query Q_Upd_Dokument;
    db::Query Q_FindDokument;
    db::Query Q_Del_Dokument;
    // The CRM's own issues of a sales invoice (ZlecenieEXID, RodzDokFA, RodzDokWZ).
    db::Query Q_FindZlecenie;
    // The encoded positions of a document (DokMagID, UI_Konfig).
    db::Query Q_FindProdInfo;
    db::Query Q_Del_ProdInfo;
    // A rep and the first of its data texts (RepID); read for the number of
    // an invoice correction's issue.
    db::Query Q_RepKodDok;
    // The CRM documents of a kind waiting for the ERP (StatusA, StatusW,
    // RodzDok, StanNieWyslany).
    // NOTE: the main data module held this query once; only this family reads it.
    db::Query Q_CRMFindAllDokumentMag;

    // ---- CRM: the positions in dba.ResultProdInfoDM and what they look up.
    db::Query Q_CRMPozycje;
    db::Query Q_Ins_ProdInfo;
    db::Query Q_FindCRMPozycje;
    db::Query Q_Upd_ProdInfo;
    db::Query Q_FindWartoscVAT;
    db::Query Q_Tow3JednPodst;
    db::Query Q_Tow3JednPrzelicz;

    // ---- ERP: moves (312) and issues (306) waiting in the exchange table,
    // one document with its warehouses (UID), its elements (UID).
    db::Query Q_OPTIMA_ListPrzesuniecieMM;
    db::Query Q_OPTIMA_ListWZ;
    db::Query Q_OPTIMA_DokMag_MM;
    db::Query Q_OPTIMA_PozycjeMM;
    db::Query Q_OPTIMA_DokMag_WZ;
    db::Query Q_OPTIMA_PozycjeWZ;
    // The exchange-table rows of one document and type (IdObiektu, Typ),
    // deleted once the document's file is written.
    db::Query Q_DelKolejkaDokMag;

    // ---- ERP: the staging interface. A record of a type and number
    // (Rodzaj1, Kierunek, Typ, Rodzaj2, NazwaDokumentu); the header row and a
    // line row (one parameter per column).
    db::Query Q_FindDokumentMag_ERP;
    // The record a document's own key names (Rodzaj1, Kierunek, Nbr): what
    // tells a record already staged for this document, whatever its number.
    db::Query Q_FindX7lnMstr_Nbr;
    db::Query Q_Ins_X7lnMstr;
    db::Query Q_Ins_X7lndDet;
    // The lines of a staged record in their order (Rodzaj1, Kierunek, Nbr).
    db::Query Q_X7lndDet_Linie;
};

} // namespace pelmora::objects::warehouse
