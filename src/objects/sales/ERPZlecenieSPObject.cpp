// The ERP sales document: its class information and the reading of an ERP
// invoice or correction with its lines into an exchange file.

#include "objects/sales/ERPZlecenieSPObject.h"

#include "core/ClassBuilder.h"
#include "core/Log.h"
#include "core/Text.h"
#include "db/QueryHelpers.h"
#include "exchange/SharedOperations.h"
#include "objects/sales/DM_ZlecenieSP.h"
#include "objects/sales/SalesMessages.h"

#include <exception>
#include <filesystem>

namespace pelmora::objects::sales {

using namespace exchange; // the kinds

namespace {

// Reads an ERP invoice or correction in two steps. LoadFromDB refuses orders and cash documents
// and sets the message prefix from the kind. LoadInvoiceHeader then fills the header from
// Q_ERP_Faktura, and LoadInvoicePositions fills Pozycje from Q_ERP_FakturaPozycje. A header with
// TrN_Korekta above zero yields the corrected invoice's id, which makes the position step pair
// each line with a line of that invoice. SaveToXML writes the file and only then removes the
// exchange-table row KolejkaId.
constexpr const char* MsgLoadRefused =
    "Obiekt \"TERPZlecenieSPObject\" nie obsługuje odczytywanie z bazy danych dokumentów:\r\n"
    "Kasa przyjęła, Zamówienia, Kasa wydała";
// The header of an ERP document cannot be read: no such document (its id), or
// one whose payment form the ERP does not know (its number and id).
constexpr const char* MsgNoErpDocument =
    "W systemie Optima brak dokumentu o ID=%s\r\nDokument nie został załadowany";
constexpr const char* MsgNoPaymentForm =
    "Dokument %s (ID=%s) w systemie Optima nie ma formy płatności znanej systemowi Optima "
    "(CDN.FormyPlatnosci)\r\nDokument nie został załadowany";
// The kind word opens MessagePrefix and gives KindName; only these two kinds can be loaded.
constexpr const char* WordInvoice = "Faktura ";
constexpr const char* WordCorrection = "Faktura korygująca ";

// Integer value of a column read as a whole number (Null stays Null).
core::Variant IntOrNull(const core::Variant& v) {
    return v.IsUnassigned() ? core::Variant::Null() : core::Variant(v.ToInt());
}
// Same rule as IntOrNull, giving text: an unassigned column becomes Null, any other value its
// text.
core::Variant TextOrNull(const core::Variant& v) {
    return v.IsUnassigned() ? core::Variant::Null() : core::Variant(v.ToString());
}

} // namespace

// Compares the whole text exactly: "10" gives 6, while " 10" or any text not in the table gives 0.
int SourceWarehouseOf(const std::string& magazyn) {
    // Magazyn -> MagazynZrodlowyID; exact texts.
    static const std::pair<const char*, int> table[] = {
        {"3", 2},  {"4", 3},  {"5", 4},   {"6", 5},   {"10", 6},
        {"12", 7}, {"13", 8}, {"16", 19}, {"18", 20},
    };
    for (const auto& [text, id] : table)
        if (magazyn == text)
            return id;
    return 0;
}

const core::TClassInfo& TERPZlecenieSPObject::StaticClass() {
    using T = TERPZlecenieSPObject;
    static const core::TClassInfo info = core::TClassBuilder<T>()
                                             .Enum("ZlecenieSP", &T::ZlecenieSP)
                                             .Apply(T::Header)
                                             .Object("Pozycje", &T::Pozycje);
    return info;
}

bool TERPZlecenieSPObject::LoadFromXML() {
    if (StandardLoadFromXML())
        return true;
    // On a failed read the log names only the file's name, not its folder, together with the
    // reader's failure text.
    Log().AddError(
        core::Format(MsgUnreadableFile,
                     {std::filesystem::path(XmlFilePath).filename().string(), XmlFailure()}));
    return false;
}

bool TERPZlecenieSPObject::SaveToXML() {
    try {
        if (!StandardSaveToXML())
            return false;
        // With no row number the file stays written but the export reports failure; the same holds
        // when the row cannot be deleted or anything throws, and none of these cases logs a
        // message.
        if (IsUnset(KolejkaId))
            return false;
        return Shared().DeleteQueueEntry(KolejkaId.ToInt());
    } catch (const std::exception&) {
        return false;
    }
}

bool TERPZlecenieSPObject::SetUpLoadKind() {
    const char* word = nullptr;
    if (ZlecenieSP == zsFaktura)
        word = WordInvoice;
    else if (ZlecenieSP == zsKorektaFaktury)
        word = WordCorrection;
    // Any kind other than invoice or correction, the undefined one included, is logged and stops
    // the load.
    if (word == nullptr) {
        Log().AddError(MsgKindNotSet);
        return false;
    }
    // Numer here is the value held before the header is read; LoadInvoiceHeader replaces it only
    // later.
    MessagePrefix = word + core::Format("numer=%s \r\n", {Numer});
    KindName = KindNameOf(word);
    return true;
}

bool TERPZlecenieSPObject::LoadFromDB() {
    // Orders and cash documents, in or out, are refused before any query runs, all with one shared
    // message.
    if (ZlecenieSP == zsZamowienie || ZlecenieSP == zsKasaPrzyjela || ZlecenieSP == zsKasaWydala) {
        Log().AddError(MsgLoadRefused);
        return false;
    }
    if (!SetUpLoadKind())
        return false;
    // Stays unassigned unless the header is a correction; LoadInvoicePositions chooses its mode
    // from this.
    core::Variant correctedId;
    try {
        if (!LoadInvoiceHeader(correctedId))
            return false;
    } catch (const std::exception&) {
        return false; // no message of its own
    }
    return LoadInvoicePositions(correctedId); // a database failure reaches the queue
}

bool TERPZlecenieSPObject::LoadInvoiceHeader(core::Variant& correctedId) {
    TDM_ZlecenieSP& dm = Module<TDM_ZlecenieSP>();
    db::Query& q = dm.Q_ERP_Faktura;
    q.Close();
    db::BindParams(q, {{"FakturaId", ID}});
    q.Open();
    // An empty result goes to ReportMissingHeader, which tells a missing document from one without
    // a known payment form.
    if (q.Eof()) {
        q.Close();
        ReportMissingHeader();
        return false;
    }
    auto field = [&](const char* name) { return q.FieldByName(name); };
    // ID becomes the ERP's own id as text, so the positions query binds the value the ERP
    // returned.
    ID = field("TrN_TrNID").ToString();
    Numer = field("TrN_NumerPelny");
    const core::Variant korekta = field("TrN_Korekta");
    // A correction has TrN_Korekta above zero. TrN_ZwrId then names the corrected invoice, whose
    // full number fills NumerKorekty only if that invoice is found, and TypKorekty keeps the
    // TrN_Korekta value.
    if (!korekta.IsUnassigned() && korekta.ToInt() > 0) {
        correctedId = field("TrN_ZwrId");
        if (auto n = db::FirstFieldValue(dm.Q_FindFaktureKorygowana, {{"FakturaId", correctedId}},
                                         "trn_numerpelny"))
            NumerKorekty = *n;
        TypKorekty = korekta;
    }
    KlientId = TextOrNull(field("TrN_PodID"));
    // The buyer is both customer and payer: the payer is cleared again.
    PlatnikId = KlientId;
    if (PlatnikId == KlientId)
        PlatnikId = std::string();
    Uwagi = field("TrN_Opis");
    DataRealizacji = field("TrN_DataWys");
    DataPlatnosci = field("TrN_Termin");
    SposobPlatnosci = field("FPL_NAZWA");
    const core::Variant gross = field("TrN_RazemBrutto");
    // The gross total is stored as a floating value; an unassigned total stays Null.
    Kwota = gross.IsUnassigned() ? core::Variant::Null() : core::Variant(gross.ToDouble());
    q.Close();
    return true;
}

void TERPZlecenieSPObject::ReportMissingHeader() {
    // The header query joins the payment forms: a document without a known
    // one reads as no document at all, on every run.
    const auto document = db::FirstFieldValue(Module<TDM_ZlecenieSP>().Q_ERP_FakturaNaglowek,
                                              {{"FakturaId", ID}}, "TrN_NumerPelny");
    // With no row even from the header query that skips payment forms, the document itself is
    // missing.
    if (!document) {
        Log().AddError(core::Format(MsgNoErpDocument, {ID}));
        return;
    }
    Log().AddError(core::Format(MsgNoPaymentForm, {*document, ID}));
}

bool TERPZlecenieSPObject::LoadInvoicePositions(const core::Variant& correctedId) {
    TDM_ZlecenieSP& dm = Module<TDM_ZlecenieSP>();
    db::Query& q = dm.Q_ERP_FakturaPozycje;
    q.Close();
    db::BindParams(q, {{"FakturaId", ID}});
    q.Open();
    // A document with no lines fails the load after the header has already been filled.
    if (q.Eof()) {
        q.Close();
        DocumentError(MsgNoPositions, TMessageEnding::Loaded);
        return false;
    }
    const bool correction = !correctedId.IsUnassigned();
    db::Query& corrected = dm.Q_ERP_PozycjeKorygowane;
    // The corrected invoice's lines are closed in every case and opened only for a correction.
    corrected.Close();
    if (correction) {
        db::BindParams(corrected, {{"FakturaId", correctedId}});
        corrected.Open();
    }
    auto fill = [](TERPZlecenieSPPozycjeCollectionItem& p, const db::Query& row, bool oldQuantity) {
        p.ProduktID = TextOrNull(row.FieldByName("TrE_TwrId"));
        p.Ilosc = IntOrNull(row.FieldByName("TrE_Ilosc"));
        if (oldQuantity)
            p.StaraIlosc = IntOrNull(row.FieldByName("TrE_IloscKW"));
        p.Rabat = row.FieldByName("TrE_Rabat");
        p.CenaJednostkowa = row.FieldByName("TrE_Cena0");
        p.CenaJednostkowaPoRabacie = row.FieldByName("TrE_CenaW");
        p.JednostkaName = row.FieldByName("TrE_Jm");
        p.StawkaVatName = TextOrNull(row.FieldByName("TrE_Stawka"));
        p.NrPozycji = row.FieldByName("TrE_Lp");
    };
    // Example: correction lines Lp 1, 2, 3 against corrected lines Lp 1, 3. Lp 1 is found at row
    // 0, so cursor is 0. Lp 2 is not found, so the cursor returns to row 0 and corrected line Lp 1
    // is paired again. Lp 3 is found at row 1, so cursor is 1.
    int cursor = 0; // row of the corrected invoice's lines the cursor stands on
    for (; !q.Eof(); q.Next()) {
        if (correction) {
            // The corrected invoice's line of the same number; where there is
            // none the cursor stays where it was.
            const core::Variant lp = q.FieldByName("TrE_Lp");
            int row = 0;
            // The scan restarts at the first row for every correction line.
            for (corrected.First(); !corrected.Eof(); corrected.Next(), ++row)
                if (corrected.FieldByName("TrE_Lp") == lp)
                    break;
            if (corrected.Eof()) {
                corrected.First();
                for (int i = 0; i < cursor && !corrected.Eof(); ++i)
                    corrected.Next();
            } else {
                cursor = row;
            }
        }
        TERPZlecenieSPPozycjeCollectionItem& p = *Pozycje.Add();
        fill(p, q, true);
        // In a correction each new line gets TypPozycji 1 and is followed by its paired old line,
        // filled without StaraIlosc or TypPozycji. If the corrected invoice has no lines, no old
        // line is added.
        if (correction) {
            p.TypPozycji = 1;
            if (!corrected.Eof())
                fill(*Pozycje.Add(), corrected, false);
        }
    }
    q.Close();
    corrected.Close();
    return true;
}

} // namespace pelmora::objects::sales
