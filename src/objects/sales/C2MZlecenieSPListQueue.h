#pragma once
// Sales documents from the CRM into the ERP: orders (tasks of type 1 or 4 in
// status 2), invoices (tasks of type 2 not yet passed on) and cash receipts
// (not yet passed on), one kind per queue. A document is marked as passed on
// (status 3) once its exchange file is written; from then on the file
// carries it until the ERP has it.

#include "exchange/ExchangeListQueue.h"
#include "objects/sales/CRMZlecenieSPObject.h"
#include "objects/sales/ERPZlecenieSPObject.h"
#include "objects/sales/RObiektZlecenieSP.h"

namespace pelmora::objects::sales {

class TDM_ZlecenieSP;

class TC2MZlecenieSPListQueue
    : public exchange::TExchangeListQueueOf<RObiektZlecenieSP, TCRMZlecenieSPObject,
                                            TERPZlecenieSPObject, exchange::CrmToErp> {
public:
    using TExchangeListQueueOf::TExchangeListQueueOf;

protected:
    db::Query* SelectQuery() override;
    void ReadRow(const db::Query& row, RObiektZlecenieSP& item) override;
    exchange::TItemKey ItemKey(const RObiektZlecenieSP& item) const override {
        return {item.ObjectId};
    }
    void SetExportKeys(const RObiektZlecenieSP& item, TCRMZlecenieSPObject& source) override;
    // NOTE: a target file's EXID is the CRM document's ID (the style sheets
    // CRMtoERP_*.xsl carry it so).
    exchange::TItemKey SourceKey(const TCRMZlecenieSPObject& source) const override {
        return {source.ID.ToString()};
    }
    exchange::TItemKey TargetKey(const TERPZlecenieSPObject& target) const override {
        return {target.EXID.ToString()};
    }

private:
    TDM_ZlecenieSP& Module() const;
};

} // namespace pelmora::objects::sales
