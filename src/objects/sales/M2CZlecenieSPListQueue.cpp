/*
 * Supplies the hooks of the ERP-to-CRM invoice and correction queue. DocumentKind picks the
 * statement from the sales data module, each exchange-table row becomes a work item with its row
 * Id and TrN_TrNID, and those keys go onto the ERP object before export. For corrections, the ERP
 * document id parsed from a key gives the processing order.
 */
#include "objects/sales/M2CZlecenieSPListQueue.h"

#include "core/SystemFormats.h"
#include "core/Text.h"
#include "exchange/DataModule.h"
#include "exchange/ExchangeContext.h"
#include "objects/sales/DM_ZlecenieSP.h"

namespace pelmora::objects::sales {

using namespace exchange; // the kinds

TDM_ZlecenieSP& TM2CZlecenieSPListQueue::Module() const {
    return ObjectContext().Modules->Get<TDM_ZlecenieSP>();
}

db::Query* TM2CZlecenieSPListQueue::SelectQuery() {
    // Any kind other than invoices and corrections gets no statement (null).
    switch (DocumentKind) {
    case zsFaktura:
        return &Module().QueryOPTIMAFaktury;
    case zsKorektaFaktury:
        return &Module().QueryOPTIMAFakturyKorygujace;
    default:
        return nullptr;
    }
}

void TM2CZlecenieSPListQueue::ReadRow(const db::Query& row, RObiektZlecenieSP& item) {
    item.QueueId = row.FieldByName("Id").ToString();
    item.ObjectId = row.FieldByName("TrN_TrNID").ToString();
}

void TM2CZlecenieSPListQueue::SetExportKeys(const RObiektZlecenieSP& item,
                                            TERPZlecenieSPObject& source) {
    source.ZlecenieSP = DocumentKind;
    source.ID = item.ObjectId;
    source.KolejkaId = item.QueueId;
}

} // namespace pelmora::objects::sales

namespace pelmora::objects::sales {

// The key's first element, trimmed, read as a 64-bit id. For example, key {" 4711 "} of a
// correction orders as 4711. Invoices, an empty key and a non-numeric id give no order key.
std::optional<std::int64_t> TM2CZlecenieSPListQueue::OrderKey(const exchange::TItemKey& key) const {
    std::int64_t id = 0;
    if (DocumentKind != exchange::zsKorektaFaktury || key.empty() ||
        !core::TryStrToInt64(core::Trim(key.front()), id))
        return std::nullopt;
    return id;
}

} // namespace pelmora::objects::sales
