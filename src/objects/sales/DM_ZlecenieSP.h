#pragma once
// Data module of the sales documents: the statements that read CRM orders,
// invoices and cash receipts (and select those waiting for the ERP) on the
// CRM connection, and those that read ERP invoices and complete a posting
// into the ERP (payment forms, cash reports, number write-back, settlement)
// on the ERP connection. Each query is closed and bound afresh on every use.

#include "db/Query.h"
#include "exchange/DataModule.h"

namespace pelmora::db {
class Connection;
}

namespace pelmora::objects::sales {

class TDM_ZlecenieSP : public exchange::TDataModule {
public:
    TDM_ZlecenieSP(db::Connection& crm, db::Connection& erp);
    // Closes the module's queries.
    ~TDM_ZlecenieSP() override;
    TDM_ZlecenieSP(const TDM_ZlecenieSP&) = delete;
    TDM_ZlecenieSP& operator=(const TDM_ZlecenieSP&) = delete;

    void CloseQueries() override;

    // ---- CRM: one order or invoice (ID), its lines (OrderID), one cash receipt (ID).
    db::Query Q_CRMZlecenie;
    db::Query Q_CRMPozycje;
    db::Query Q_CRM_KP;
    // The documents waiting for the ERP, by kind (no parameters).
    // NOTE: the main data module held these three once; only this family reads them.
    db::Query Q_CRMFindZamowienia;
    db::Query Q_CRMFindFaktury;
    db::Query Q_CRMFindKP;

    // ---- CRM: saving an ERP invoice or correction (CRMZlecenieSPSave.cpp).
    db::Query Q_FindZlecenie;             // ZlecenieEXID, RodzDok
    // A document from the ERP by the ERP id it carries (ErpID, RodzDok); one
    // holding a number, with its ERP id (ZlecenieEXID, RodzDok).
    db::Query Q_FindZlecenieERP;
    db::Query Q_FindZlecenieNumer;
    db::Query Q_CRM_ZlecenieNumerKorekty; // ZlecenieID, RodzDok
    db::Query Q_Ins_Zlecenie;             // one parameter per column
    db::Query Q_Del_ZlecenieSP;           // ID, RodzDok
    db::Query Q_Upd_ZlecenieEXID;         // ZSP_EXID, ZSP_ID, Rodzdok
    db::Query Q_FindProdInfo;             // ZlecenieID, UI_Konfig
    db::Query Q_Del_ProdInfo;             // ZlecenieID, UI_Konfig
    db::Query Q_Tow3JednPodst;            // TowarId
    db::Query Q_Tow3JednPrzelicz;         // TowarId, JednostkaId
    db::Query Q_CRM_FindRepDlaKoretky;    // FakturaID
    // ---- CRM: saving positions (CRMZlecenieSPPozycjeSave.cpp). The insert's
    // text is rebuilt for every position, its columns depending on the table.
    db::Query Q_Ins_ProdInfo;
    db::Query Q_FindWartoscVAT;   // SloKateg, SloId
    db::Query Q_FindCRMPozycjeFA; // ZlecenieID, TowarID
    db::Query Q_Upd_ProdInfoFA;   // Ilosc, RepID, ZlecenieID, KlientID, TowarID
    db::Query Q_FindCRMPozycjeFK; // ZlecenieID, TowarID, TypPozycji
    db::Query Q_Upd_ProdInfoFK;   // Ilosc, StaraIlosc, RepID, ZlecenieID, KlientID, TowarID, TypPozycji

    // ---- ERP: the invoices and corrections waiting for the CRM (no parameters).
    // NOTE: the main data module held these two once; only this family reads them.
    db::Query QueryOPTIMAFaktury;
    db::Query QueryOPTIMAFakturyKorygujace;

    // ---- ERP: an invoice or correction with its lines (FakturaId).
    db::Query Q_ERP_Faktura;
    // The header without the payment forms, to name what Q_ERP_Faktura missed.
    db::Query Q_ERP_FakturaNaglowek;
    db::Query Q_ERP_FakturaPozycje;
    db::Query Q_FindFaktureKorygowana;
    db::Query Q_ERP_PozycjeKorygowane;

    // ---- ERP: what a posting looks up and completes.
    db::Query Q_ERP_FindKP;                           // NumerPelny
    db::Query Q_FormaPlatnosci;                       // FormaPlatnosc
    db::Query Q_ERPFindRachunek;                      // RejestrId
    db::Query Q_ERP_FindWZ;                           // FakturaID
    db::Query Q_UpdateERPNumerStringZamowienie;       // NumerString, Opis, DokumentID
    db::Query Q_UpdateERPNumerStringFaktura;          // NumerString, Numer, DokumentID
    db::Query Q_UpdateERPNumer_KP;                    // NumerString, Numer, DokumentID
    db::Query Q_Upd_ERPBankZdarzenia;                 // Numer, DokumentId
    db::Query Q_ERPFindFakturaIDZwiazaneZKp;          // NumerFakturyEXID
    db::Query Q_ERPFindFakutraZdarzenieDoRozliczenia; // FakturaId

    // ---- ERP: what makes a posting happen once. A document already posted
    // for a CRM document is found by the CRM document's key, which the
    // posting saves with the document as its attribute ID_CRM: an order or
    // invoice (IdCRM, Typ), a cash receipt (IdCRM). A number decides only a
    // collision: another order with this foreign number (NumerObcy), another
    // invoice with this number (NumerPelny, or NumerString and Numer, as the
    // number is written back, or NumerObcy: an invoice whose posting was cut
    // short before the write-back), another cash receipt with this foreign
    // number (NumerObcy); each gives Id and NumerPelny. Also: whether a cash receipt is settled
    // (DokumentID); a feedback row already queued for an issue (IdObiektu, Typ).
    // NOTE: the attribute's code is the posting's (ERPZlecenieSPPosting.cpp)
    // and the ERP's definition (deploy/schema/erp/CDN.sales.sql).
    db::Query Q_ERPFindDokumentCRM;
    db::Query Q_ERPFindKPCRM;
    db::Query Q_ERPFindZamowienieNumer;
    db::Query Q_ERPFindFakturaNumer;
    db::Query Q_ERPFindKPNumer;
    db::Query Q_ERPFindRozliczenieKP;
    db::Query Q_ERPFindKolejkaEXID;
};

} // namespace pelmora::objects::sales
