/*
 * Wires the product queue to the product module. Its query is QueryOPTIMAProdukty, and each row
 * gives one item keyed by the ERP product id Twr_TwrId. That one id links the item, the ERP
 * object's ID and the CRM object's EXID across the stages.
 */
#include "objects/products/M2CProduktListQueue.h"

#include "db/Query.h"
#include "exchange/ExchangeContext.h"
#include "objects/products/DM_Produkt.h"

namespace pelmora::objects::products {

TDM_Produkt& TM2CProduktListQueue::Module() const {
    return ObjectContext().Modules->Get<TDM_Produkt>();
}

db::Query* TM2CProduktListQueue::SelectQuery() {
    return &Module().QueryOPTIMAProdukty;
}

void TM2CProduktListQueue::ReadRow(const db::Query& row, RObiektProdukt& item) {
    item.QueueId = std::string(ConstantQueueId);
    item.ObjectId = row.FieldByName("Twr_TwrId").ToString();
}

// The key is the id text as read, with no case folding, unlike the unit queue.
exchange::TItemKey TM2CProduktListQueue::ItemKey(const RObiektProdukt& item) const {
    return {item.ObjectId};
}

void TM2CProduktListQueue::SetExportKeys(const RObiektProdukt& item, TERPProductObject& source) {
    source.KolejkaId = item.QueueId;
    source.ID = item.ObjectId;
}

exchange::TItemKey TM2CProduktListQueue::SourceKey(const TERPProductObject& source) const {
    return {source.ID.ToString()};
}

exchange::TItemKey TM2CProduktListQueue::TargetKey(const TCRMProductObject& target) const {
    return {target.EXID.ToString()};
}

} // namespace pelmora::objects::products
