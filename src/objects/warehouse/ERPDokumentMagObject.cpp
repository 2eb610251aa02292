// The ERP warehouse document: its class information and the reading of an
// ERP move or issue into an exchange file.

#include "objects/warehouse/ERPDokumentMagObject.h"

#include "core/ClassBuilder.h"
#include "core/Log.h"
#include "core/Text.h"
#include "db/Connection.h"
#include "db/QueryHelpers.h"
#include "objects/warehouse/DM_DokumentMag.h"
#include "objects/warehouse/WarehouseMessages.h"

#include <cmath>
#include <exception>
#include <filesystem>

namespace pelmora::objects::warehouse {

using namespace exchange; // the kinds

namespace {

constexpr const char* MsgLoadRefused =
    "Obiekt \"TERPDokumentMagObject\" nie obsługuje odczytywanie z bazy danych dokumentów:\r\n"
    "Przyjęcie zewnętrzne, Reklamacja, Zatowarowanie";
constexpr const char* MsgNotMainWarehouse = "Dokument nie dotyczy magazynu głównego %s";
constexpr const char* MsgNoPositions = "Nie znaleziono pozycji dokumentu";
// Kind words of the reading: a move is named as one whichever way it goes.
constexpr const char* MoveKindWord = "Przesunięcie międzymagazynowe ";
constexpr const char* IssueKindWord = "Wydanie z magazynu ";
// The exchange-table rows of a move, followed by the move's id.
constexpr const char* DeleteMoveRows =
    "DELETE FROM Wymiana_Danych WHERE Typ_obiektu='MM' AND Id_obiektu=";

// A quantity rounded to a whole number, half to even as a variant converts it.
core::Variant WholeQuantity(double quantity) {
    const int64_t whole = core::Variant(quantity).ToInt64();
    // Values within the 32-bit range become an int variant, and larger ones stay 64-bit, so
    // 3000000000 keeps int64_t.
    if (whole >= INT32_MIN && whole <= INT32_MAX)
        return core::Variant(static_cast<int>(whole));
    return core::Variant(whole);
}

} // namespace

const core::TClassInfo& TERPDokumentMagObject::StaticClass() {
    using T = TERPDokumentMagObject;
    // Registers the kind enum, the Header variants and the Pozycje collection; built once, on the
    // first call.
    static const core::TClassInfo info = core::TClassBuilder<T>()
                                             .Enum("DokumentMag", &T::DokumentMag)
                                             .Apply(T::Header)
                                             .Object("Pozycje", &T::Pozycje);
    return info;
}

bool TERPDokumentMagObject::HasCustomer() const {
    // Every other kind gives false, moves and restocking included.
    return DokumentMag == dmWydanieZMagazynu || DokumentMag == dmReklamacja;
}

bool TERPDokumentMagObject::LoadFromXML() {
    if (StandardLoadFromXML())
        return true;
    // Only the file's name, not its directory, is logged, together with the reader's failure text.
    Log().AddError(core::Format(MsgUnreadableFile,
                     {std::filesystem::path(XmlFilePath).filename().string(), XmlFailure()}));
    return false;
}

bool TERPDokumentMagObject::SaveToXML() {
    try {
        // The rows are deleted only after the file is written; if the write fails, they stay for
        // the next run.
        if (!StandardSaveToXML())
            return false;
        // The id as a number: nothing but its digits reaches the statement.
        Connection->Execute(DeleteMoveRows + std::to_string(ID.ToInt64()));
        return true;
    } catch (const std::exception&) {
        // A failed delete returns false without a log entry.
        return false;
    }
}

bool TERPDokumentMagObject::SetUpLoadKind() {
    const char* word = nullptr;
    // Both move kinds share one word, since LoadMove re-decides the direction from the warehouses.
    if (DokumentMag == dmPrzyjecieMM || DokumentMag == dmWydanieMM)
        word = MoveKindWord;
    else if (DokumentMag == dmWydanieZMagazynu)
        word = IssueKindWord;
    if (word == nullptr) {
        Log().AddError(MsgKindNotSet);
        return false;
    }
    // For ID 42, the prefix reads the move word followed by "ERP ID=42 \r\n".
    MessagePrefix = word + core::Format("ERP ID=%s \r\n", {ID});
    KindName = KindNameOf(word);
    return true;
}

bool TERPDokumentMagObject::LoadFromDB() {
    // Receipts, complaints and restocking are refused before the kind check, so they log their own
    // message rather than MsgKindNotSet.
    if (DokumentMag == dmPrzyjecieZew || DokumentMag == dmReklamacja ||
        DokumentMag == dmZatowarowanie) {
        Log().AddError(MsgLoadRefused);
        return false;
    }
    if (!SetUpLoadKind())
        return false;
    if (!RequireSet(ID, "ID", TMessageEnding::Loaded))
        return false;
    try {
        // The move kinds reach LoadMove; only dmWydanieZMagazynu is read as an issue.
        return DokumentMag == dmWydanieZMagazynu ? LoadIssue() : LoadMove();
    } catch (const std::exception& e) {
        // Any query or conversion failure is logged with its trimmed text.
        DocumentError(MsgUnexpected, TMessageEnding::Loaded, {core::Trim(e.what())});
        return false;
    }
}

bool TERPDokumentMagObject::LoadMove() {
    TDM_DokumentMag& module = Module<TDM_DokumentMag>();
    db::Query& header = module.Q_OPTIMA_DokMag_MM;
    // Closed before binding, since the module's query may still be open from an earlier document.
    header.Close();
    db::BindParams(header, {{"UID", ID}});
    header.Open();
    Numer = header.FieldByName("TrN_NumerPelny");
    const std::string source = core::UpperCase(header.FieldByName("Mag_Zrod").ToString());
    const std::string target = core::UpperCase(header.FieldByName("Mag_Doc").ToString());
    // The direction follows the main warehouse. Source "a01" and target "B02" give dmPrzyjecieMM
    // with AgentId "B02". If both are A01, the first branch wins; if neither is, the move is
    // refused.
    if (source == MainWarehouse) {
        DokumentMag = dmPrzyjecieMM;
        AgentId = target;
    } else if (target == MainWarehouse) {
        DokumentMag = dmWydanieMM;
        AgentId = source;
    } else {
        // Closed before logging, so the query is not left open on the refusal.
        header.Close();
        DocumentError(MsgNotMainWarehouse, TMessageEnding::Loaded, {MainWarehouse});
        return false;
    }
    DataWystawienia = header.FieldByName("TrN_DataWys");
    DataRealizacji = header.FieldByName("TrN_DataOpe");
    Uwagi = header.FieldByName("TrN_Opis");
    header.Close();

    db::Query& elements = module.Q_OPTIMA_PozycjeMM;
    elements.Close();
    db::BindParams(elements, {{"UID", ID}});
    elements.Open();
    // A move without elements is refused after its header fields have already been set.
    if (elements.Eof()) {
        elements.Close();
        DocumentError(MsgNoPositions, TMessageEnding::Loaded);
        return false;
    }
    for (; !elements.Eof(); elements.Next()) {
        // Each element gets a new position; the unit text goes to both Jednostka and
        // JednostkaName.
        TERPDokumentMagPozycjeCollectionItem& p = *Pozycje.Add();
        p.ProduktID = elements.FieldByName("TrE_TwrId").ToString();
        p.Ilosc = WholeQuantity(elements.FieldByName("TrE_Ilosc").ToDouble());
        p.Jednostka = elements.FieldByName("TrE_Jm");
        p.JednostkaName = elements.FieldByName("TrE_Jm");
    }
    elements.Close();
    return true;
}

bool TERPDokumentMagObject::LoadIssue() {
    TDM_DokumentMag& module = Module<TDM_DokumentMag>();
    // Elements are read before the header, so an issue with no elements fails before its header is
    // opened.
    db::Query& elements = module.Q_OPTIMA_PozycjeWZ;
    elements.Close();
    db::BindParams(elements, {{"UID", ID}});
    elements.Open();
    if (elements.Eof()) {
        elements.Close();
        DocumentError(MsgNoPositions, TMessageEnding::Loaded);
        return false;
    }
    for (; !elements.Eof(); elements.Next()) {
        TERPDokumentMagPozycjeCollectionItem& p = *Pozycje.Add();
        p.ProduktID = elements.FieldByName("TrE_TwrId").ToString();
        // The sign is dropped before rounding, so -5 and 5 both give 5.
        p.Ilosc = WholeQuantity(std::fabs(elements.FieldByName("TrE_Ilosc").ToDouble()));
        p.Jednostka = elements.FieldByName("TrE_Jm");
    }
    elements.Close();

    db::Query& header = module.Q_OPTIMA_DokMag_WZ;
    header.Close();
    db::BindParams(header, {{"UID", ID}});
    header.Open();
    // An id that is no issue finds no header: its fields read as empty texts.
    auto text = [&](const char* name) {
        return header.Eof() ? std::string() : header.FieldByName(name).ToString();
    };
    Numer = text("TrN_NumerPelny");
    DataWystawienia = text("TrN_DataWys");
    // The realization date is taken from the issue date, TrN_DataWys.
    DataRealizacji = text("TrN_DataWys");
    // IDSprzedazy is the upper-cased invoice id, while IDFaktury keeps it as read. The customer id
    // fills both KlientId and PlatnikId.
    IDSprzedazy = core::UpperCase(text("TrN_FaId"));
    Magazyn = core::UpperCase(text("Mag_Zrod"));
    IDFaktury = text("TrN_FaId");
    KlientId = text("TrN_PodID");
    PlatnikId = text("TrN_PodID");
    // When there is a header, Uwagi keeps the field's variant instead of its text.
    Uwagi = header.Eof() ? core::Variant(std::string()) : header.FieldByName("TrN_Opis");
    header.Close();
    // A missing header still succeeds, with the text fields empty.
    return true;
}

} // namespace pelmora::objects::warehouse
