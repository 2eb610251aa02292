/*
 * Fills the ERP-to-CRM warehouse queue. SelectQuery picks the module's listing query by kind, and
 * CollectFromDatabase gates issues on the registry entry before the base collection runs. ReadRow
 * and SetExportKeys carry the document's TrN_TrNID from a row to the ERP object, and AfterExport
 * deletes the document's exchange-table rows of the queue's type. Module looks up the
 * TDM_DokumentMag data module in the object context on each call.
 */
#include "objects/warehouse/M2CDokMagListQueue.h"

#include "core/Log.h"
#include "core/Text.h"
#include "db/QueryHelpers.h"
#include "exchange/DataModule.h"
#include "exchange/ExchangeContext.h"
#include "exchange/SharedOperations.h"
#include "objects/warehouse/DM_DokumentMag.h"

#include <exception>

namespace pelmora::objects::warehouse {

using namespace exchange; // the kinds

namespace {

constexpr const char* MsgNoExchangeDate =
    "Brak wpisu \"%s\" w rejestrze systemu CRM: wydania z magazynu nie są zbierane z systemu ERP";
constexpr const char* MsgBadExchangeDate =
    "Wpis \"%s\" w rejestrze systemu CRM nie zawiera daty (%s): wydania z magazynu nie są "
    "zbierane z systemu ERP";
constexpr const char* MsgDeleteFailed =
    "Błąd podczas usuwania wpisów typu %s dokumentu o ID=%s z tabeli wymiany danych:\r\n   %s";

// Types of the exchange-table rows of moves and issues.
constexpr const char* MoveEntryType = "MM";
constexpr const char* IssueEntryType = "WZ";

} // namespace

TDM_DokumentMag& TM2CDokMagListQueue::Module() const {
    return ObjectContext().Modules->Get<TDM_DokumentMag>();
}

// Both move kinds share the type "MM"; any kind other than moves and issues gets an empty type.
std::string TM2CDokMagListQueue::QueueEntryType() const {
    switch (WarehouseKind) {
    case dmPrzyjecieMM:
    case dmWydanieMM:
        return MoveEntryType;
    case dmWydanieZMagazynu:
        return IssueEntryType;
    default:
        return {};
    }
}

db::Query* TM2CDokMagListQueue::SelectQuery() {
    switch (WarehouseKind) {
    case dmPrzyjecieMM:
    case dmWydanieMM:
        return &Module().Q_OPTIMA_ListPrzesuniecieMM;
    case dmWydanieZMagazynu:
        return &Module().Q_OPTIMA_ListWZ;
    default:
        return nullptr;
    }
}

bool TM2CDokMagListQueue::CollectFromDatabase(db::Query& query) {
    if (WarehouseKind == dmWydanieZMagazynu) {
        // The date itself is not used: its presence lets issues be collected.
        core::TDateTime date = 0;
        try {
            if (!ObjectContext().Shared->ReadRegistryDate(IssueExchangeDateEntry, date)) {
                Log().AddError(core::Format(MsgNoExchangeDate, {IssueExchangeDateEntry}));
                return false;
            }
        } catch (const std::exception& e) {
            Log().AddError(
                core::Format(MsgBadExchangeDate, {IssueExchangeDateEntry, core::Trim(e.what())}));
            return false;
        }
    }
    // Other kinds, and issues whose entry was read, go straight to the base collection.
    return TExchangeListQueueOf::CollectFromDatabase(query);
}

void TM2CDokMagListQueue::ReadRow(const db::Query& row, RObiektDokMag& item) {
    item.ObjectId = row.FieldByName("TrN_TrNID").ToString();
}

void TM2CDokMagListQueue::SetExportKeys(const RObiektDokMag& item, TERPDokumentMagObject& source) {
    source.DokumentMag = WarehouseKind;
    // The document's TrN_TrNID becomes the ERP object's ID, which SourceKey uses as its key.
    source.ID = item.ObjectId;
}

bool TM2CDokMagListQueue::AfterExport(RObiektDokMag& item) {
    const std::string type = QueueEntryType();
    try {
        // The id text goes through Variant to a 64-bit number, so "1234" becomes 1234. A failure
        // is logged with the type, the id and the reason, and returns false.
        db::ExecuteWith(Module().Q_DelKolejkaDokMag,
                        {{"IdObiektu", core::Variant(item.ObjectId).ToInt64()}, {"Typ", type}});
        return true;
    } catch (const std::exception& e) {
        Log().AddError(core::Format(MsgDeleteFailed, {type, item.ObjectId, core::Trim(e.what())}));
        return false;
    }
}

} // namespace pelmora::objects::warehouse
