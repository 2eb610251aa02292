/*
 * Applies the ERP's number feedback to a CRM sales document. The class information publishes the
 * kind with the ID and EXID fields, and LoadFromXML reads them from the exchange file. SaveToDB
 * then sets up the kind, refuses an empty EXID and runs UpdateDocument inside one transaction on
 * the object's connection. SetUpKind must succeed before UpdateDocument, because the type code it
 * fills is a parameter of both statements and KindName appears in its messages. UpdateDocument
 * writes only into an empty ZSP_EXID; an equal stored number counts as already applied.
 */
#include "objects/sales/CRMZlecenieEXIDObject.h"

#include "core/ClassBuilder.h"
#include "core/Log.h"
#include "core/Text.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/QueryHelpers.h"
#include "objects/sales/ZlecenieEXIDMessages.h"

#include <exception>
#include <filesystem>
#include <optional>

namespace pelmora::objects::sales {

using namespace exchange; // the kinds

// Selects by both ZSP_ID and the kind's type code, so the ID of a document of another kind finds
// no row.
const char* const Q_FindZlecenie_byID = "Select zsp.ZSP_EXID from dba.ZLECENIE_SP zsp where "
                                        "zsp.ZSP_ID = :ZlecenieID and zsp.ZSP_FLAGA2 = :RodzDok";
// Its where clause uses the same ID and type code as the find statement, so it writes the row
// UpdateDocument just inspected.
const char* const Q_Upd_Zlecenie = "Update dba.ZLECENIE_SP\n"
                                   " set\n"
                                   " ZSP_EXID = :ZSP_EXID\n"
                                   " where ZSP_ID = :ZSP_ID and\n"
                                   "       ZSP_FLAGA2 = :Rodzdok";

namespace {

// The second part of the message prefix: the CRM id, the ERP number.
constexpr const char* PrefixPattern = "aktualizacja EXID CRMID=%s, ERPID=%s\r\n";
// The kind is not set (no prefix).
constexpr const char* MsgKindNotSet =
    "Typ \"ZlecenieSP\" musi być określony\r\nDokument nie został uaktualniony";
// No document of the kind with the id; the kind name and the id follow.
constexpr const char* MsgNoDocumentStart = "Nie ma w systemie CRM dokumentu ";
constexpr const char* MsgNoDocumentEnd = " o ID=%s";
// The document carries another number; the kind name, the id and the number.
constexpr const char* MsgOtherExidStart = "W systemie CRM dokumentu ";
// Formatted with the ID first and the stored number second, the order UpdateDocument passes them
// in.
constexpr const char* MsgOtherExidEnd = " o ID=%s ma już EXID=%s";
constexpr const char* MsgUpdateFailed = "Błąd podczas uaktualniania dokumentu";
// The database's own words for the failure just reported.
constexpr const char* MsgCause = "Przyczyna: %s";

} // namespace

const core::TClassInfo& TCRMZlecenieEXIDObject::StaticClass() {
    using T = TCRMZlecenieEXIDObject;
    // Built once, on the first call; the Enum entry registers ZlecenieSP beside the published ID
    // and EXID.
    static const core::TClassInfo info =
        core::TClassBuilder<T>().Enum("ZlecenieSP", &T::ZlecenieSP).Apply(T::Properties);
    return info;
}

bool TCRMZlecenieEXIDObject::SetUpKind() {
    const TSalesKindInfo* kind = SalesKindInfo(ZlecenieSP);
    // A kind that SalesKindInfo has no entry for yields null, and nothing after this can run
    // without its type code.
    if (kind == nullptr) {
        Log().AddError(MsgKindNotSet);
        return false;
    }
    DocumentTypeCode = kind->DocumentTypeCode;
    // The prefix uses ID and EXID as they are at this call, so it carries the file's values only
    // when the file was read first.
    MessagePrefix = kind->KindWord + core::Format(PrefixPattern, {ID, EXID});
    KindName = KindNameOf(kind->KindWord);
    return true;
}

bool TCRMZlecenieEXIDObject::LoadFromXML() {
    if (StandardLoadFromXML())
        return true;
    Log().AddError(
        core::Format(MsgUnreadableFile,
                     {std::filesystem::path(XmlFilePath).filename().string(), XmlFailure()}));
    return false;
}

bool TCRMZlecenieEXIDObject::SaveToDB() {
    if (!SetUpKind())
        return false;
    // Checked before any transaction starts, so a file without a number opens no transaction.
    if (IsEmptyValue(EXID)) {
        Log().AddError(
            FeedbackMessage(*this, core::Format(MsgFieldEmpty, {"EXID"}), TMessageEnding::Updated));
        return false;
    }
    db::Connection& connection = *Connection;
    // An exception from begin, update or commit rolls back; a failing rollback is swallowed so
    // that the original cause is the one logged.
    try {
        connection.BeginTransaction();
        if (UpdateDocument()) {
            connection.Commit();
            return true;
        }
        connection.Rollback();
        return false;
    } catch (const std::exception& e) {
        try {
            connection.Rollback();
        } catch (const std::exception&) {
        }
        Log().AddError(FeedbackMessage(*this, MsgUpdateFailed, TMessageEnding::Updated));
        Log().AddInfo(core::Format(MsgCause, {core::Trim(e.what())}));
        return false;
    }
}

bool TCRMZlecenieEXIDObject::UpdateDocument() {
    db::Query find(*Connection, Q_FindZlecenie_byID);
    const std::optional<core::Variant> stored =
        db::FirstFieldValue(find, {{"ZlecenieID", ID}, {"RodzDok", DocumentTypeCode}}, "ZSP_EXID");
    if (!stored) {
        Log().AddError(FeedbackMessage(
            *this, MsgNoDocumentStart + KindName + core::Format(MsgNoDocumentEnd, {ID}),
            TMessageEnding::Updated));
        return false;
    }
    // A Null ZSP_EXID becomes an empty string, so Null and empty both count as free for writing.
    StoredExid = stored->IsUnassigned() ? std::string() : stored->ToString();
    if (!StoredExid.empty()) {
        // The same number: this feedback was applied before.
        if (StoredExid == EXID.ToString())
            return true;
        Log().AddError(FeedbackMessage(
            *this, MsgOtherExidStart + KindName + core::Format(MsgOtherExidEnd, {ID, StoredExid}),
            TMessageEnding::Updated));
        return false;
    }
    db::Query update(*Connection, Q_Upd_Zlecenie);
    // The affected row count is not checked; the row was found a moment earlier under the same
    // keys.
    db::ExecuteWith(update, {{"ZSP_EXID", EXID}, {"ZSP_ID", ID}, {"Rodzdok", DocumentTypeCode}});
    return true;
}

} // namespace pelmora::objects::sales
