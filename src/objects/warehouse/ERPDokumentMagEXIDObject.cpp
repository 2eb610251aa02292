#include "objects/warehouse/ERPDokumentMagEXIDObject.h"

#include "core/ClassBuilder.h"
#include "core/Log.h"
#include "core/SystemFormats.h"
#include "core/Text.h"
#include "exchange/SharedOperations.h"
#include "objects/warehouse/WarehouseMessages.h"

#include <cstdint>

namespace pelmora::objects::warehouse {

using namespace exchange; // the kinds

namespace {

// After the kind word: KolejkaId, ID, EXID.
constexpr const char* PrefixTail = "aktualizacja EXID kolejka ID=%s, ERPID=%s, CRMID=%s\r\n";
// The feedback row could not be deleted after the file was written: KolejkaId.
constexpr const char* MsgDeleteFailed =
    "Błąd podczas usuwania wpisu kolejka ID=%s z tabeli wymiany danych";

} // namespace

const core::TClassInfo& TERPDokumentMagEXIDObject::StaticClass() {
    using T = TERPDokumentMagEXIDObject;
    static const core::TClassInfo info =
        core::TClassBuilder<T>().Enum("DokumentMag", &T::DokumentMag).Apply(T::Header);
    return info;
}

bool TERPDokumentMagEXIDObject::BuildTexts() {
    const TWarehouseKindInfo* kind = WarehouseKindInfo(DokumentMag);
    if (kind == nullptr)
        return false;
    MessagePrefix = kind->KindWord + core::Format(PrefixTail, {KolejkaId, ID, EXID});
    KindName = KindNameOf(kind->KindWord);
    return true;
}

bool TERPDokumentMagEXIDObject::LoadFromDB() {
    if (!BuildTexts()) {
        Log().AddError(MsgKindNotSet);
        return false;
    }
    return RequireSet(KolejkaId, "KolejkaId", TMessageEnding::Loaded) &&
           RequireSet(FakturaID, "FakturaID", TMessageEnding::Loaded) &&
           RequireSet(ID, "ID", TMessageEnding::Loaded);
}

bool TERPDokumentMagEXIDObject::SaveToXML() {
    try {
        // Only a file that is on disk lets the row leave the exchange table.
        if (!StandardSaveToXML())
            return false;
        int64_t entry = 0;
        if (!core::TryStrToInt64(core::Trim(KolejkaId.ToString()), entry) ||
            !Shared().DeleteQueueEntry(static_cast<int>(entry))) {
            Log().AddError(core::Format(MsgDeleteFailed, {KolejkaId}));
            return false;
        }
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace pelmora::objects::warehouse
