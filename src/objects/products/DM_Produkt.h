#pragma once
// Data module of the product transfer: the named statements of the products
// and units of measure on the ERP side (reading a product, its brand and its
// alternative units; the pending products the two queues collect) and on the
// CRM side (the product hierarchy, units, product-unit rows, VAT rows, sort
// lists, group 1, messages and stock rows). Every query is closed and bound
// afresh on each use.

#include "db/Query.h"
#include "exchange/DataModule.h"

namespace pelmora::db {
class Connection;
}

namespace pelmora::objects::products {

class TDM_Produkt : public exchange::TDataModule {
public:
    TDM_Produkt(db::Connection& crm, db::Connection& erp);
    // Closes the module's queries.
    ~TDM_Produkt() override;
    TDM_Produkt(const TDM_Produkt&) = delete;
    TDM_Produkt& operator=(const TDM_Produkt&) = delete;

    void CloseQueries() override;

    // ---- ERP connection.
    // One product by ProduktId (integer); columns read: Twr_Nazwa, Twr_JM,
    // Twr_Stawka, Twr_NieAktywny, Twr_SWW.
    db::Query Q_ERP_Optima_Produkt;
    // The product's brand: the text attribute coded 'MARKA' (TwA_WartoscTxt).
    db::Query Q_ERP_Optima_ProduktMarka;
    // The product's alternative units of measure (TwJ_JM, TwJ_Przelicznik),
    // in the order the ERP added them.
    db::Query Q_ERP_Optima_ProduktJM;
    // The products pending in the exchange table, for the product queue and
    // for the unit queue (the same text).
    db::Query QueryOPTIMAProdukty;
    db::Query QueryOPTIMAJM;

    // ---- CRM connection: units and product-unit rows.
    db::Query Q_FindJednostka_byEXID;
    db::Query Q_Ins_Jednostka;
    db::Query Q_Upd_Jednostka;
    db::Query Q_FindProduktJednostka;
    db::Query Q_Ins_ProduktJednostka;
    db::Query Q_Upd_ProduktJednostka;

    // ---- CRM connection: producers, brands, products and their links.
    db::Query Q_FindTowar1;
    db::Query Q_InsertTowar1;
    db::Query Q_FindTowar2;
    db::Query Q_InsertTowar2;
    db::Query Q_FindTowar3;
    db::Query Q_Ins_Produkt;
    db::Query Q_Upd_Produkt;
    db::Query Q_Sort;
    db::Query Q_FindTowar3Vat;
    db::Query Q_Ins_Towar3Vat;
    db::Query Q_Upd_Towar3Vat;
    db::Query Q_SORT_TOW;
    db::Query Q_Max_SRT_T3;
    db::Query Q_Ins_SRT_T3;
    db::Query Q_Max_GT3_T3;
    db::Query Q_Ins_GT3_T3;
    db::Query Q_Ins_SMS;
    db::Query Q_REP;
    db::Query Q_Ins_SMS_REP;
    db::Query Q_Ins_StanRep;
};

} // namespace pelmora::objects::products
