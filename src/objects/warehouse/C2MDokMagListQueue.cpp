/*
 * Supplies the hooks of the CRM-to-ERP warehouse queue. The statement lists the documents of the
 * queue's kind that wait to be sent, each row yields the document id, and the kind and id are set
 * on the CRM object before it is loaded and written out.
 */
#include "objects/warehouse/C2MDokMagListQueue.h"

#include "db/QueryHelpers.h"
#include "exchange/DataModule.h"
#include "exchange/ExchangeContext.h"
#include "objects/warehouse/DM_DokumentMag.h"

namespace pelmora::objects::warehouse {

using namespace exchange; // the kinds

TDM_DokumentMag& TC2MDokMagListQueue::Module() const {
    return ObjectContext().Modules->Get<TDM_DokumentMag>();
}

db::Query* TC2MDokMagListQueue::SelectQuery() {
    // Any kind other than issues, complaints and restocking returns null before the module is
    // touched.
    if (WarehouseKind != dmWydanieZMagazynu && WarehouseKind != dmReklamacja &&
        WarehouseKind != dmZatowarowanie)
        return nullptr;
    db::Query& query = Module().Q_CRMFindAllDokumentMag;
    // The module's query is shared, so it is closed before its parameters are bound again for this
    // kind's type code.
    query.Close();
    db::BindParams(query, {{"StatusA", StatusAccepted},
                           {"StatusW", StatusPrinted},
                           {"RodzDok", WarehouseKindInfo(WarehouseKind)->DocumentTypeCode},
                           {"StanNieWyslany", DocumentStateNotSent}});
    return &query;
}

void TC2MDokMagListQueue::ReadRow(const db::Query& row, RObiektDokMag& item) {
    item.ObjectId = row.FieldByName("DMG_ID").ToString();
}

void TC2MDokMagListQueue::SetExportKeys(const RObiektDokMag& item, TCRMDokumentMagObject& source) {
    source.DokumentMag = WarehouseKind;
    source.ID = item.ObjectId;
}

} // namespace pelmora::objects::warehouse
