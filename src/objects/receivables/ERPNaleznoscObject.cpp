#include "objects/receivables/ERPNaleznoscObject.h"

#include "core/ClassBuilder.h"
#include "core/Log.h"
#include "core/SystemFormats.h"
#include "core/Text.h"
#include "db/Query.h"
#include "db/QueryHelpers.h"
#include "objects/receivables/DM_Naleznosc.h"

#include <cstdint>
#include <exception>

namespace pelmora::objects::receivables {

using namespace exchange; // the kinds

namespace {

// The settled document is not in CDN.TraNag (no prefix yet: the kind is not
// known). Placeholders: KolejkaId, Numer.
constexpr const char* MsgDocumentNotFound =
    "Rozliczenie kolejka ID=%s, Nr dokumentu ERPID=%s \r\nNie znaleziono zaksięgowanego "
    "dokumentu sprzedaży dla przetwarzanego rozliczenia\r\nRozliczenie nie zostało załadowane";
// After the kind word: KolejkaId, Numer.
constexpr const char* PrefixTail = "kolejka ID=%s, Nr dokumentu ERPID=%s \r\n";
constexpr const char* MsgNoQueueId = "Pole \"KolejkaId\" nie może być puste";
constexpr const char* MsgNoNumber = "Pole \"Numer\" nie może być puste";
constexpr const char* MsgSettlementNotFound = "Nie znaleziono poszukiwanego rozliczenia";
constexpr const char* MsgNotLoaded = "\r\nRozliczenie nie zostało załadowane";
// The exchange-table row could not be deleted after the file was written:
// KolejkaId and the database's words.
constexpr const char* MsgDeleteFailed =
    "Błąd podczas usuwania rozliczenia kolejka ID=%s z tabeli wymiany danych:\r\n   %s";

// A key text as the whole number it names, or the text itself when it names
// none (which then matches no integer key).
core::Variant KeyValue(const core::Variant& value) {
    int64_t number = 0;
    if (!value.IsUnassigned() && core::TryStrToInt64(core::Trim(value.ToString()), number))
        return core::Variant(number);
    return value;
}

} // namespace

const core::TClassInfo& TERPNaleznoscPozycjeCollectionItem::StaticClass() {
    using T = TERPNaleznoscPozycjeCollectionItem;
    static const core::TClassInfo info = core::TClassBuilder<T>().Apply(T::Properties);
    return info;
}

const core::TClassInfo& TERPNaleznoscPozycjeCollection::StaticClass() {
    static const core::TClassInfo info = core::TClassBuilder<TERPNaleznoscPozycjeCollection>();
    return info;
}

const core::TClassInfo& TERPNaleznoscObject::StaticClass() {
    using T = TERPNaleznoscObject;
    static const core::TClassInfo info = core::TClassBuilder<T>()
                                             .Enum("ZlecenieSP", &T::ZlecenieSP)
                                             .Apply(T::Header)
                                             .Object("Pozycje", &T::Pozycje);
    return info;
}

bool TERPNaleznoscObject::OpenDocument(db::Query& query, const char* param) const {
    query.Close();
    query.SetParam(param, KeyValue(Numer));
    query.Open();
    return !query.Eof();
}

void TERPNaleznoscObject::ReadKind(const db::Query& row) {
    const core::Variant& korekta = row.FieldByName("TrN_Korekta");
    ZlecenieSP = !korekta.IsUnassigned() && korekta.ToInt64() != 0 ? zsKorektaFaktury : zsFaktura;
}

bool TERPNaleznoscObject::Fail(const char* text) const {
    // The composed message is formatted once more, without arguments.
    Log().AddError(core::Format(MessagePrefix + text + MsgNotLoaded, {}));
    return false;
}

bool TERPNaleznoscObject::LoadFromDB() {
    TDM_Naleznosc& dm = Module<TDM_Naleznosc>();
    db::Query& document = dm.Q_OPTIMA_DokSprzedazy;
    if (!OpenDocument(document, "UId")) {
        document.Close();
        Log().AddError(core::Format(MsgDocumentNotFound, {KolejkaId, Numer}));
        return false;
    }
    ReadKind(document);
    document.Close();
    MessagePrefix =
        SalesKindInfo(ZlecenieSP)->KindWord + core::Format(PrefixTail, {KolejkaId, Numer});
    KindName = KindNameOf(SalesKindInfo(ZlecenieSP)->KindWord);

    if (IsUnset(KolejkaId))
        return Fail(MsgNoQueueId);
    if (IsUnset(Numer))
        return Fail(MsgNoNumber);

    db::Query& settled = dm.Q_OPTIMA_Naleznosc;
    if (!OpenDocument(settled, "UFakturaId")) {
        settled.Close();
        return Fail(MsgSettlementNotFound);
    }
    Numer = core::Variant(settled.FieldByName("TrN_NumerPelny").ToString());
    FakturaId = core::Variant(settled.FieldByName("TrN_TrNID").ToString());
    ReadKind(settled);
    settled.Close();
    return true;
}

bool TERPNaleznoscObject::SaveToXML() {
    try {
        // Only a file that is on disk lets the settlement leave the exchange table.
        if (!StandardSaveToXML())
            return false;
    } catch (...) {
        return false;
    }
    try {
        db::ExecuteWith(Module<TDM_Naleznosc>().Q_DeleteRozliczonaFromKolejka,
                        {{"KolejkaId", KeyValue(KolejkaId)}});
        return true;
    } catch (const std::exception& e) {
        Log().AddError(core::Format(MsgDeleteFailed, {KolejkaId, core::Trim(e.what())}));
        return false;
    } catch (...) {
        return false;
    }
}

} // namespace pelmora::objects::receivables
