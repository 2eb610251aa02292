/*
 * Lists CRM sales documents of the queue's DocumentKind for export and passes each document's ID,
 * together with that kind, to the CRM source object.
 */
#include "objects/sales/C2MZlecenieSPListQueue.h"

#include "exchange/DataModule.h"
#include "exchange/ExchangeContext.h"
#include "objects/sales/DM_ZlecenieSP.h"

namespace pelmora::objects::sales {

using namespace exchange; // the kinds

TDM_ZlecenieSP& TC2MZlecenieSPListQueue::Module() const {
    return ObjectContext().Modules->Get<TDM_ZlecenieSP>();
}

// zsZamowienie, zsFaktura and zsKasaPrzyjela each have their own search query; every other kind
// gets nullptr.
db::Query* TC2MZlecenieSPListQueue::SelectQuery() {
    switch (DocumentKind) {
    case zsZamowienie:
        return &Module().Q_CRMFindZamowienia;
    case zsFaktura:
        return &Module().Q_CRMFindFaktury;
    case zsKasaPrzyjela:
        return &Module().Q_CRMFindKP;
    default:
        return nullptr;
    }
}

void TC2MZlecenieSPListQueue::ReadRow(const db::Query& row, RObiektZlecenieSP& item) {
    // Only the row's ID column is read, and it is kept as text.
    item.ObjectId = row.FieldByName("ID").ToString();
}

void TC2MZlecenieSPListQueue::SetExportKeys(const RObiektZlecenieSP& item,
                                            TCRMZlecenieSPObject& source) {
    // The kind comes from the queue, not from the row, so the same source class serves each kind a
    // queue is set to.
    source.ZlecenieSP = DocumentKind;
    source.ID = item.ObjectId;
}

} // namespace pelmora::objects::sales
