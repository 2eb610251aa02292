/*
 * Reads the ERP's pending settlements through the receivable module's exchange-table query, makes
 * one work item per row, and copies the item's keys onto the ERP object, whose LoadFromDB reads
 * them.
 */
#include "objects/receivables/M2CNaleznoscListQueue.h"

#include "db/Query.h"
#include "exchange/DataModule.h"
#include "exchange/ExchangeContext.h"
#include "objects/receivables/DM_Naleznosc.h"

namespace pelmora::objects::receivables {

// The module is looked up in the context's modules on every call.
TDM_Naleznosc& TM2CNaleznoscListQueue::Module() const {
    return ObjectContext().Modules->Get<TDM_Naleznosc>();
}

db::Query* TM2CNaleznoscListQueue::SelectQuery() {
    return &Module().QueryOPTIMARozliczenia;
}

void TM2CNaleznoscListQueue::ReadRow(const db::Query& row, RObiektNaleznosc& item) {
    // Id is stored as text; KeyValue on the ERP side turns it back into a number for the delete.
    item.QueueId = row.FieldByName("Id").ToString();
    // Always "0", so the key's first half matches SourceKey's KlientId.
    item.CustomerKey = std::string(ConstantCustomerKey);
    item.ObjectId = row.FieldByName("Id_obiektu").ToString();
}

void TM2CNaleznoscListQueue::SetExportKeys(const RObiektNaleznosc& item,
                                           TERPNaleznoscObject& source) {
    source.KolejkaId = core::Variant(item.QueueId);
    source.KlientId = core::Variant(item.CustomerKey);
    // Numer starts as the Id_obiektu text. LoadFromDB looks the document up by it and then
    // replaces it with the full number.
    source.Numer = core::Variant(item.ObjectId);
}

} // namespace pelmora::objects::receivables
