#include "objects/warehouse/M2CDokMagEXIDListQueue.h"

#include "core/Log.h"
#include "core/Text.h"
#include "db/Query.h"

namespace pelmora::objects::warehouse {

using namespace exchange; // the kinds

namespace {

// NOTE: the first and last lines of every database collection (ObjectListQueue.cpp).
constexpr const char* MsgDatabaseStart = "Rozpoczęcie zbierania obiektów z bazy danych";
constexpr const char* MsgDatabaseEnd = "Zakończenie zbierania obiektów z bazy danych";
// Complaints and restocking documents: the kind word (lower case, its blank kept).
constexpr const char* MsgNoFeedbackSource =
    "Brak źródła identyfikatorów dokumentów typu %sw systemie ERP: z bazy danych nie są zbierane "
    "żadne obiekty, przetwarzane są tylko pliki z katalogu roboczego";

// A column's text; a value that is empty stays unset in the object.
core::Variant ValueOf(const std::string& text) {
    return text.empty() ? core::Variant() : core::Variant(text);
}

} // namespace

TM2CDokMagEXIDListQueue::~TM2CDokMagEXIDListQueue() = default;

db::Query& TM2CDokMagEXIDListQueue::Q_Find_EXID_WZ() {
    if (!findExidWz_)
        findExidWz_ = std::make_unique<db::Query>(*ErpConnection, FindExidWzSql);
    return *findExidWz_;
}

db::Query* TM2CDokMagEXIDListQueue::SelectQuery() {
    switch (WarehouseKind) {
    case dmWydanieZMagazynu:
    case dmReklamacja:
    case dmZatowarowanie:
        return ErpConnection == nullptr ? nullptr : &Q_Find_EXID_WZ();
    default:
        return nullptr;
    }
}

bool TM2CDokMagEXIDListQueue::CollectFromDatabase(db::Query& query) {
    if (WarehouseKind == dmWydanieZMagazynu)
        return TExchangeListQueueOf::CollectFromDatabase(query);
    Log().AddInfo(MsgDatabaseStart);
    Log().AddInfo(core::Format(MsgNoFeedbackSource,
                               {KindNameOf(WarehouseKindInfo(WarehouseKind)->KindWord)}));
    DatabaseItemCount = 0;
    Log().AddInfo(core::Format(ItemCountText, {0}));
    Log().AddInfo(MsgDatabaseEnd);
    return true;
}

void TM2CDokMagEXIDListQueue::ReadRow(const db::Query& row, RObiektDokMagEXID& item) {
    item.QueueId = row.FieldByName("Id").ToString();
    item.DocumentNumber = row.FieldByName("TrN_NumerPelny").ToString();
    item.InvoiceId = row.FieldByName("Num1").ToString();
}

void TM2CDokMagEXIDListQueue::SetExportKeys(const RObiektDokMagEXID& item,
                                            TERPDokumentMagEXIDObject& source) {
    source.DokumentMag = WarehouseKind;
    source.KolejkaId = ValueOf(item.QueueId);
    source.ID = ValueOf(item.DocumentNumber);
    // A row without its invoice (Num1 NULL) fails the object's check and
    // stays in the exchange table.
    source.FakturaID = ValueOf(item.InvoiceId);
}

} // namespace pelmora::objects::warehouse
