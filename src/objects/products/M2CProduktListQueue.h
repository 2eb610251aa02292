#pragma once
// The product queue: the ERP's products pending in the exchange table
// (type 'PRODUKT') go through TERPProductObject, the style sheet of the
// rules entry ERP_Produkt and TCRMProductObject into the CRM. The product
// object takes the product out of the exchange table once its file is
// written.

#include "exchange/ExchangeListQueue.h"
#include "objects/products/CRMProductObject.h"
#include "objects/products/ERPProductObject.h"

#include <string>

namespace pelmora::objects::products {

class TDM_Produkt;

// A pending product: QueueId is always "1" (the exchange table's entry is
// not carried), ObjectId the ERP product (Twr_TwrId).
struct RObiektProdukt : exchange::WorkItem {
    std::string QueueId;
    std::string ObjectId;
};

class TM2CProduktListQueue
    : public exchange::TExchangeListQueueOf<RObiektProdukt, TERPProductObject, TCRMProductObject,
                                            exchange::ErpToCrm> {
public:
    using TExchangeListQueueOf::TExchangeListQueueOf;

protected:
    // QueryOPTIMAProdukty of the product module.
    db::Query* SelectQuery() override;
    void ReadRow(const db::Query& row, RObiektProdukt& item) override;
    // A file's key is compared with ObjectId: the ERP object's ID (stage 1),
    // the CRM object's EXID (stage 2).
    exchange::TItemKey ItemKey(const RObiektProdukt& item) const override;
    void SetExportKeys(const RObiektProdukt& item, TERPProductObject& source) override;
    exchange::TItemKey SourceKey(const TERPProductObject& source) const override;
    exchange::TItemKey TargetKey(const TCRMProductObject& target) const override;

private:
    TDM_Produkt& Module() const;
};

// The constant queue entry of every item collected from the database.
inline constexpr const char* ConstantQueueId = "1";

} // namespace pelmora::objects::products
