#include "objects/warehouse/CRMDokumentMagEXIDObject.h"

#include "core/ClassBuilder.h"
#include "core/Log.h"
#include "core/SystemFormats.h"
#include "core/Text.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/QueryHelpers.h"
#include "objects/warehouse/WarehouseMessages.h"

#include <cstdint>
#include <exception>

namespace pelmora::objects::warehouse {

using namespace exchange; // the kinds

namespace {

// No prefix: the kind is what is missing.
constexpr const char* MsgKindNotSetUpdate =
    "Typ \"DokumentMag\" musi być określony\r\nDokument nie został uaktualniony";
// After the kind word: ID, EXID.
constexpr const char* PrefixTail = "aktualizacja EXID CRMID=%s, ERPID=%s\r\n";
// The update failed; the kind name (its blank kept) and then ID.
constexpr const char* MsgNoDocumentStart = "Nie ma w systemie CRM dokumentu ";
constexpr const char* MsgNoDocumentEnd = " o ID=%s";
// The database's own words after a failed update (an info entry).
constexpr const char* MsgCause = "Przyczyna: %s";

} // namespace

const core::TClassInfo& TCRMDokumentMagEXIDObject::StaticClass() {
    using T = TCRMDokumentMagEXIDObject;
    static const core::TClassInfo info =
        core::TClassBuilder<T>().Enum("DokumentMag", &T::DokumentMag).Apply(T::Header);
    return info;
}

bool TCRMDokumentMagEXIDObject::SaveToDB() {
    try {
        return db::InTransaction(*Connection, [this] { return UpdateDocuments(); });
    } catch (const std::exception& e) {
        // The transaction could not begin or commit: rolled back.
        DocumentError(core::Format(MsgUnexpected, {core::Trim(e.what())}), TMessageEnding::Updated);
        return false;
    } catch (...) {
        return false;
    }
}

bool TCRMDokumentMagEXIDObject::UpdateDocuments() {
    const TWarehouseKindInfo* kind = WarehouseKindInfo(DokumentMag);
    if (kind == nullptr) {
        Log().AddError(MsgKindNotSetUpdate);
        return false;
    }
    DocumentTypeCode = kind->DocumentTypeCode;
    MessagePrefix = kind->KindWord + core::Format(PrefixTail, {ID, EXID});
    KindName = KindNameOf(kind->KindWord);

    if (!RequireSet(FakturaID, "FakturaID", TMessageEnding::Updated) ||
        !RequireSet(EXID, "EXID", TMessageEnding::Updated))
        return false;
    // DMG_DZIECKO is a whole number: any other text would name no invoice
    // (or make the database refuse the statement).
    int64_t invoice = 0;
    if (!core::TryStrToInt64(core::Trim(FakturaID.ToString()), invoice)) {
        DocumentError(core::Format(MsgNotWholeNumber, {std::string("FakturaID"), FakturaID}),
                      TMessageEnding::Updated);
        return false;
    }
    try {
        db::Query update(*Connection, UpdateWZEXIDSql);
        db::ExecuteWith(update, {{"EXID", core::Variant(EXID.ToString())}, {"FakturaId", invoice}});
    } catch (const std::exception& e) {
        DocumentError(MsgNoDocumentStart + KindName + MsgNoDocumentEnd, TMessageEnding::Updated,
                      {ID});
        Log().AddInfo(core::Format(MsgCause, {core::Trim(e.what())}));
        return false;
    }
    return true;
}

} // namespace pelmora::objects::warehouse
