// Document state in the CRM and the ERP's exchange table dbo.Wymiana_Danych.

#include "exchange/SharedOperations.h"

#include "core/Log.h"
#include "db/QueryHelpers.h"
#include "exchange/SharedQueries.h"
#include "core/Text.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

namespace pelmora::exchange {

namespace {

// The entry of a failed state update, with the document's identifier.
constexpr const char* StateError =
    "Błąd podczas zapisywania stanu wymiany danych z systemem dla dokumentu o ID=%d";

} // namespace

// A value cast from an integer outside the enum matches no case and falls through to the empty
// string, which AddExidToQueue treats as an error.
std::string ExidEntryTypeText(TExidEntryType type) {
    switch (type) {
    case TExidEntryType::ZlecenieEXID:
        return "ZlecenieEXID";
    case TExidEntryType::FakturaEXID:
        return "FakturaEXID";
    case TExidEntryType::WplataGotowkiEXID:
        return "WplataGotowkiEXID";
    case TExidEntryType::WydanieZMagazynuEXID:
        return "WydanieZMagazynuEXID";
    }
    return {};
}

bool TSharedOperations::MarkSalesDocumentExported(const std::string& documentGuid, t_zlecenie_sp kind) {
    try {
        switch (kind) {
        // Orders and invoices share one query on dbo.ORDER_HEADER keyed by the document GUID; cash
        // receipts go to dbo.PAYMENT instead.
        case zsZamowienie:
        case zsFaktura:
            db::ExecuteWith(queries_->Q_Upd_ZlecenieSP, {{"ID", documentGuid}});
            break;
        case zsKasaPrzyjela:
            db::ExecuteWith(queries_->Q_UpdateKP, {{"ID", documentGuid}});
            break;
        default:
            break; // no state to keep for the other kinds
        }
        return true;
    } catch (const std::exception& e) {
        // The GUID text stands where the message has its number.
        sharedLog_.AddError(core::Format(core::ReplaceAll(StateError, "%d", "%s"), {documentGuid}));
        // The formatted error entry comes first, then the database's own text as an info entry.
        LogFailureCause(e);
        return false;
    }
}

// DMG_FLAGA2 is part of the WHERE clause, so the state is written only where both the document id
// and the kind code match.
bool TSharedOperations::SetWarehouseDocumentState(int state, int documentId, int kindCode) {
    try {
        db::ExecuteWith(queries_->Q_Upd_DokumentMag,
                    {{"DMG_FLAGA3", state}, {"DMG_ID", documentId}, {"DMG_FLAGA2", kindCode}});
        return true;
    } catch (const std::exception& e) {
        sharedLog_.AddError(core::Format(StateError, {documentId}));
        LogFailureCause(e);
        return false;
    }
}

bool TSharedOperations::DeleteQueueEntry(int entryId) {
    try {
        db::ExecuteWith(queries_->Q_DelKolejka, {{"KolejkaId", entryId}});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TSharedOperations::AddExidToQueue(int objectId, int crmId, const std::string& extra,
                              TExidEntryType type) {
    // Computed before the try so that the error message can still name the type text when the
    // insert fails.
    const std::string typeText = ExidEntryTypeText(type);
    try {
        // Raised inside the try so an unknown type takes the same logged, false-returning path as
        // a database failure.
        if (typeText.empty())
            throw std::invalid_argument("Unknown entry type " +
                                        std::to_string(static_cast<int>(type)));
        // The maximum and the insert go together.
        db::TOwnTransaction transaction(erp_);
        const std::optional<core::Variant> max =
            db::FirstFieldValue(queries_->Q_MaxKolejkaId, {}, "max");
        // An empty table has no maximum: the first key is 1.
        const int64_t key = (max && !max->IsNull() ? max->ToInt64() : 0) + 1;
        // Example: if the highest id is 41, the new row gets key 42. Num2 is bound as null when
        // extra is empty.
        db::ExecuteWith(queries_->Q_Ins_Kolejka,
                    {{"KolejkaId", key},
                     {"ID", objectId},
                     {"Typ", typeText},
                     {"CRMId", crmId},
                     {"Num2", extra.empty() ? core::Variant::Null() : core::Variant(extra)}});
        // Commit is the last step; an exception from either query skips it and goes to the
        // handler.
        transaction.Commit();
        return true;
    } catch (const std::exception& e) {
        sharedLog_.AddError(core::Format("Blad dodawania EXID do kolejki wymiany danych. Identyfikator "
                                    "obiektu %d Typ Obiektu %s ",
                                    {objectId, typeText}));
        LogFailureCause(e);
        return false;
    }
}

} // namespace pelmora::exchange
