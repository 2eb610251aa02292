#include "objects/receivables/CRMNaleznoscObject.h"

#include "core/ClassBuilder.h"
#include "core/Log.h"
#include "core/Text.h"
#include "db/Connection.h"
#include "db/QueryHelpers.h"
#include "objects/receivables/DM_Naleznosc.h"

#include <exception>

namespace pelmora::objects::receivables {

using namespace exchange; // the kinds

namespace {

// The skip rule's entry (an error entry, though the item counts as done): Numer.
constexpr const char* MsgSkipped = "Naleznosc do faktury %s została pominieta w przytwazaniu - jej "
                                   "zawartośc nie dotyczy systemu mobilnego";
// Marks of the mobile sales system's document numbers.
constexpr const char* MobileMarkPH = "PH";
constexpr const char* MobileMarkFP = "FP";
// No prefix: the kind is what is missing.
constexpr const char* MsgKindNotSet =
    "Typ \"ZlecenieSP\" musi być określony\r\nRozliczenie nie zostało dodane";
// After the kind word: FakturaId, FakturaEXID.
constexpr const char* PrefixTail = "CRMID=%s ERPID=%s \r\n";
constexpr const char* MsgNoExid = "Pole \"FakturaEXID\" nie może być puste";
constexpr const char* MsgNoNumber = "Pole \"Numer\" nie może być puste";
constexpr const char* MsgNotFound = "Nie znaleziono faktury o EXID %s";
constexpr const char* MsgUpdateFailed = "Błąd podczas uaktualniania rozliczenia faktury";
// A database failure no step reports itself (the look-up, the transaction):
// the database's words.
constexpr const char* MsgDatabaseFailed = "Błąd bazy danych: %s";
constexpr const char* ClosingNotAdded = "Rozliczenie nie zostało dodane";
constexpr const char* ClosingNotUpdated = "Rozliczenie nie zostało zaktualizowane";
// The database's own words after a failed update (an info entry).
constexpr const char* MsgCause = "Przyczyna: %s";

} // namespace

const core::TClassInfo& TCRMNaleznoscPozycjeCollectionItem::StaticClass() {
    using T = TCRMNaleznoscPozycjeCollectionItem;
    static const core::TClassInfo info = core::TClassBuilder<T>().Apply(T::Properties);
    return info;
}

const core::TClassInfo& TCRMNaleznoscPozycjeCollection::StaticClass() {
    static const core::TClassInfo info = core::TClassBuilder<TCRMNaleznoscPozycjeCollection>();
    return info;
}

const core::TClassInfo& TCRMNaleznoscObject::StaticClass() {
    using T = TCRMNaleznoscObject;
    static const core::TClassInfo info = core::TClassBuilder<T>()
                                             .Enum("ZlecenieSP", &T::ZlecenieSP)
                                             .Apply(T::Header)
                                             .Object("Pozycje", &T::Pozycje);
    return info;
}

bool TCRMNaleznoscObject::IsSkipped() const {
    // A file without a number is no document of another system but a file
    // that lost its key: it goes to the checks, which keep it, rather than
    // being skipped and deleted.
    if (IsEmptyValue(Numer))
        return false;
    const std::string number = Numer.ToString();
    return number.find(MobileMarkPH) == std::string::npos &&
           number.find(MobileMarkFP) == std::string::npos;
}

bool TCRMNaleznoscObject::Fail(const std::string& text, const char* closing) const {
    Log().AddError(MessagePrefix + text + "\r\n" + closing);
    return false;
}

bool TCRMNaleznoscObject::SaveToDB() {
    if (IsSkipped()) {
        Log().AddError(core::Format(MsgSkipped, {Numer}));
        return true;
    }
    try {
        return db::InTransaction(*Connection, [this] { return MarkPaid(); });
    } catch (const std::exception& e) {
        // Rolled back; without this entry a locked database would fail the
        // item without a word.
        return Fail(core::Format(MsgDatabaseFailed, {core::Trim(e.what())}), ClosingNotAdded);
    } catch (...) {
        return false;
    }
}

bool TCRMNaleznoscObject::MarkPaid() {
    if (ZlecenieSP != zsFaktura && ZlecenieSP != zsKorektaFaktury) {
        Log().AddError(MsgKindNotSet);
        return false;
    }
    const TSalesKindInfo& kind = *SalesKindInfo(ZlecenieSP);
    DocumentTypeCode = kind.DocumentTypeCode;
    MessagePrefix = kind.KindWord + core::Format(PrefixTail, {FakturaId, FakturaEXID});
    KindName = KindNameOf(kind.KindWord);

    if (IsUnset(FakturaEXID))
        return Fail(MsgNoExid, ClosingNotAdded);
    if (IsEmptyValue(Numer))
        return Fail(MsgNoNumber, ClosingNotAdded);

    TDM_Naleznosc& dm = Module<TDM_Naleznosc>();
    const std::optional<core::Variant> id = db::FirstFieldValue(
        dm.Q_FindZlecenie,
        {{"ZlecenieEXID", core::Variant(Numer.ToString())}, {"RodzDok", DocumentTypeCode}},
        "ZSP_ID");
    if (!id)
        return Fail(core::Format(MsgNotFound, {Numer}), ClosingNotAdded);
    FakturaId = *id;

    StatusPlatnosci = core::Variant(PaymentStatusPaid);
    try {
        db::ExecuteWith(
            dm.Q_Upd_Zlecenie,
            {{"Status", PaymentStatusPaid}, {"ZSP_ID", FakturaId}, {"RodzDok", DocumentTypeCode}});
    } catch (const std::exception& e) {
        Fail(MsgUpdateFailed, ClosingNotUpdated);
        Log().AddInfo(core::Format(MsgCause, {core::Trim(e.what())}));
        return false;
    }
    return true;
}

} // namespace pelmora::objects::receivables
