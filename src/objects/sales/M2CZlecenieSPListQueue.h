#pragma once
// Sales invoices and invoice corrections from the ERP into the CRM, one kind
// per queue: the documents the ERP side lists in its exchange table
// Wymiana_Danych (rows of type 'FAKTURA' or 'KOREKTA'; corrections in the
// order of the rows' Id, so that a correction of a correction follows the one
// it corrects). A row is deleted once the document's exchange file is
// written; from then on the file carries the document until the CRM has it.
// So a correction left in a file by an interrupted run has no row any more:
// the corrections, from rows and from files alike, run in the order of their
// ERP document id, the one order both carry (a correction is made after the
// document it corrects, so its id is the greater, as its row's Id is).

#include "exchange/ExchangeListQueue.h"
#include "objects/sales/CRMZlecenieSPObject.h"
#include "objects/sales/ERPZlecenieSPObject.h"
#include "objects/sales/RObiektZlecenieSP.h"

namespace pelmora::objects::sales {

class TDM_ZlecenieSP;

class TM2CZlecenieSPListQueue
    : public exchange::TExchangeListQueueOf<RObiektZlecenieSP, TERPZlecenieSPObject,
                                            TCRMZlecenieSPObject, exchange::ErpToCrm> {
public:
    using TExchangeListQueueOf::TExchangeListQueueOf;

protected:
    db::Query* SelectQuery() override;
    void ReadRow(const db::Query& row, RObiektZlecenieSP& item) override;
    exchange::TItemKey ItemKey(const RObiektZlecenieSP& item) const override {
        return {item.ObjectId};
    }
    void SetExportKeys(const RObiektZlecenieSP& item, TERPZlecenieSPObject& source) override;
    exchange::TItemKey SourceKey(const TERPZlecenieSPObject& source) const override {
        return {source.ID.ToString()};
    }
    // NOTE: a target file's EXID is the ERP document's id (TrN_TrNID); the
    // style sheets ERPtoCRM_Faktura*.xsl carry it so.
    exchange::TItemKey TargetKey(const TCRMZlecenieSPObject& target) const override {
        return {target.EXID.ToString()};
    }
    // Corrections: the ERP document id of the key (rows and files alike);
    // invoices keep the collection order.
    std::optional<std::int64_t> OrderKey(const exchange::TItemKey& key) const override;

private:
    TDM_ZlecenieSP& Module() const;
};

} // namespace pelmora::objects::sales
