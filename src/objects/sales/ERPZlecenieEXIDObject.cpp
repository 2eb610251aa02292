#include "objects/sales/ERPZlecenieEXIDObject.h"

#include "core/ClassBuilder.h"
#include "core/Log.h"
#include "core/SystemFormats.h"
#include "core/Text.h"
#include "exchange/SharedOperations.h"
#include "objects/sales/ZlecenieEXIDMessages.h"

#include <cstdint>
#include <exception>
#include <utility>

namespace pelmora::objects::sales {

using namespace exchange; // the kinds

namespace {

// The second part of the message prefix: the row, the ERP number, the CRM id.
constexpr const char* PrefixPattern = "aktualizacja EXID kolejka ID=%s, ERPID=%s, CRMID=%s\r\n";
// The kind is not set (no prefix).
constexpr const char* MsgKindNotSet =
    "Typ \"ZlecenieSP\" musi być określony\r\nDokument nie został załadowany";
// The exchange-table row could not be deleted once the file was written: the
// row and the database's words.
constexpr const char* MsgRowNotDeleted =
    "Błąd podczas usuwania wpisu ID=%s z tabeli wymiany danych";

} // namespace

const core::TClassInfo& TERPZlecenieEXIDObject::StaticClass() {
    using T = TERPZlecenieEXIDObject;
    static const core::TClassInfo info =
        core::TClassBuilder<T>().Enum("ZlecenieSP", &T::ZlecenieSP).Apply(T::Properties);
    return info;
}

bool TERPZlecenieEXIDObject::SetUpKind() {
    const TSalesKindInfo* kind = SalesKindInfo(ZlecenieSP);
    if (kind == nullptr) {
        Log().AddError(MsgKindNotSet);
        return false;
    }
    MessagePrefix = kind->KindWord + core::Format(PrefixPattern, {KolejkaId, ID, EXID});
    KindName = KindNameOf(kind->KindWord);
    return true;
}

bool TERPZlecenieEXIDObject::LoadFromDB() {
    if (!SetUpKind())
        return false;
    // An empty text counts as missing: a row without its CRM id, or a
    // document without its number, would otherwise leave the exchange table
    // and store nothing in the CRM.
    for (const auto& [value, name] :
         {std::pair{&KolejkaId, "KolejkaId"}, std::pair{&ID, "ID"}, std::pair{&EXID, "EXID"}}) {
        if (IsEmptyValue(*value)) {
            Log().AddError(FeedbackMessage(*this, core::Format(MsgFieldEmpty, {name}),
                                           TMessageEnding::Loaded));
            return false;
        }
    }
    return true;
}

bool TERPZlecenieEXIDObject::SaveToXML() {
    if (!StandardSaveToXML())
        return false;
    // The row leaves the exchange table only now that the file is on disk.
    int64_t row = 0;
    if (!core::TryStrToInt64(core::Trim(KolejkaId.ToString()), row) ||
        !Shared().DeleteQueueEntry(static_cast<int>(row))) {
        SetUpKind();
        Log().AddError(FeedbackMessage(*this, core::Format(MsgRowNotDeleted, {KolejkaId}),
                                       TMessageEnding::Loaded));
        return false;
    }
    return true;
}

} // namespace pelmora::objects::sales
