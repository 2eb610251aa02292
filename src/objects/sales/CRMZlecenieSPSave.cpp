// The writing of an ERP invoice or invoice correction into the CRM's document
// tables: the header (dba.ZLECENIE_SP), the positions through the kind's
// result table and its encode procedure (dba.PRODINFO_ZS), and for a
// correction the CRM warehouse issue of its goods; all in one transaction of
// the CRM connection.
//
// Exactly once: a document already in the CRM by its ERP number is reported
// and left alone, and a correction's warehouse issue is written in the same
// transaction as the correction. So a correction is in the CRM either with
// its issue or not at all, and one that arrives again (a repeated exchange
// row, a file taken up again after a stop) never makes a second issue.

#include "objects/sales/CRMZlecenieSPObject.h"

#include "core/Log.h"
#include "core/Text.h"
#include "db/Connection.h"
#include "db/QueryHelpers.h"
#include "exchange/DateText.h"
#include "exchange/ProdInfoProcedures.h"
#include "exchange/SharedOperations.h"
#include "objects/sales/DM_ZlecenieSP.h"
#include "objects/warehouse/CorrectionIssue.h"

#include <exception>
#include <map>
#include <optional>

namespace pelmora::objects::sales {

using namespace exchange; // the kinds

namespace {

// Logged by SaveHeader for orders and both cash kinds, which this object only reads and never
// writes.
constexpr const char* MsgSaveRefused =
    "Obiekt \"TCRMZlecenieSPObject\" nie obsługuje zapisywania do bazy danych dokumentów:\r\n"
    "Zamówienia, Kasa przyjęła, Kasa wydała";
// Logged for an invoice whose number contains neither "PH" nor "FP"; SaveToDB then reports success
// without writing anything.
constexpr const char* MsgSkipped = "Faktura %s została pominieta w przetwazaniu - jej zawartośc "
                                   "nie dotyczy systemu mobilnego";
// Logged when IdentyfikatorCennika is unset and the registry entry for the basic price list cannot
// be read.
constexpr const char* MsgNoPriceList = "Nie można określić ID cennika podstawowego";
// These lookup messages take the ERP id as the caller gave it, so the log shows the value that
// failed to resolve.
constexpr const char* MsgNoCustomer = "Nie znaleziono klienta o EXID %s";
constexpr const char* MsgNoPayer = "Nie znaleziono płatnika o EXID %s";
constexpr const char* MsgNoSupplier = "Nie znaleziono dostawcy o EXID %s";
constexpr const char* MsgBadPayment = "Rodzaj płatności \"%s\" jest niepoprawny";
constexpr const char* MsgBadStatus = "Status \"%s\" jest niepoprawny";
constexpr const char* MsgNoInvoice = "Brak faktury o EXID %s dla której wystawiana jest korekta";
// After "Dokument " and the kind word; an information entry.
constexpr const char* MsgDuplicate = "o EXID %s już istnieje w systemie CRM";
// Another CRM document holds this number: this ERP id, the other's CRM id and ERP id.
constexpr const char* MsgNumberTaken =
    "Numer %s ma już inny dokument w systemie CRM (ZSP_ID=%s, ID w systemie ERP %s); dokument o "
    "ID w systemie ERP %s nie może go otrzymać";
// The ERP id is what tells a document the CRM has already from a new one.
constexpr const char* MsgBadErpId = "Pole \"EXID\" musi być liczbą całkowitą (ID w systemie ERP): %s";
// Logged when InsertHeader cannot read the id range it draws the new ZSP_ID from; the next message
// covers the write-back of that range.
constexpr const char* MsgRangeRead = "Błąd podczas pobierania zakresu dla tabeli ZLECENIE_SP";
constexpr const char* MsgRangeWrite = "Błąd podczas zmiany zakresu dla tabeli ZLECENIE_SP";
// Logged by InsertHeader when the ZLECENIE_SP insert throws; the next message comes from the
// ID-update branch of SaveHeader.
constexpr const char* MsgInsertFailed = "Błąd podczas dodwania nowego dokumentu";
constexpr const char* MsgUpdateFailed = "Błąd podczas uaktualniania dokumentu";
// Logged only when BaseUnitQuantity throws. A failed product or unit lookup returns false without
// this message.
constexpr const char* MsgBaseQuantity =
    "Błąd podczas obliczania sumarycznej ilości produktów w jednostce podstawowej";
// Logged when SavePositions cannot clear this document's PRODINFO_ZS rows before running the
// encode procedure.
constexpr const char* MsgClearFailed = "Problem z usuwaniem wpisów w tabeli \"PRODINFO_ZS\"";
constexpr const char* MsgProcedure = "Problem z wywołaniem procedury skłdowanej \"%s\"";
// A database or conversion failure no step reports itself: the cause.
constexpr const char* MsgUnexpected = "Błąd podczas przetwarzania dokumentu: %s";

// Registry entry of the basic price list.
constexpr const char* PriceListEntry = "cennik_podstawowy_id";
// The dictionary category of the payment forms.
constexpr int PaymentCategory = 9;
// dba.Zakres table number of ZLECENIE_SP.
constexpr int SalesDocumentRangeTable = 7;
// ZSP_NUM1 of every document the exchange inserts.
constexpr int InsertedNum1 = 3;
// Type codes of the documents a correction may name as corrected.
constexpr int InvoiceTypeCode = 104;
// When the document a correction names is itself a correction, SaveHeader takes that correction's
// ZSP_RODZIC instead, so every correction hangs on the original invoice.
constexpr int CorrectionTypeCode = 106;

// Plain substring test; an empty part would always match.
bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// Turns a percent discount into a price multiplier: 15 gives 0.85, 0 gives 1.0 and -10 gives 1.1.
// Anything above 100, such as 150, gives 1.0 so the price is never driven below zero.
double DiscountFactor(const core::Variant& rabat) {
    const double r = rabat.ToDouble();
    return r > 100 ? 1.0 : 1.0 - r / 100.0;
}

} // namespace

// Runs SaveHeader, then SavePositions, then, for a correction this save wrote,
// CreateCorrectionIssue, all inside one transaction on the CRM connection. It returns true only
// after a commit, or for a skipped invoice. On any failure it rolls back and clears
// CorrectionIssueId, so a caller never sees an issue id from a rolled-back save.
bool TCRMZlecenieSPObject::SaveToDB() {
    // Resets the per-save state so a second call on the same object starts clean. insertedId_ in
    // particular must be zero until this save really inserts, or DeleteInserted could remove a row
    // that was already there.
    insertedId_ = 0;
    CorrectionIssueId = 0;
    WritePositions = false;
    // The number test runs before the transaction opens, so a skipped invoice costs no database
    // work. For example, an invoice numbered "FV/12" is skipped, while "FP/12" goes on.
    if (ZlecenieSP == zsFaktura) {
        const std::string numer = IsUnset(Numer) ? std::string() : Numer.ToString();
        if (!Contains(numer, "PH") && !Contains(numer, "FP")) {
            Log().AddError(core::Format(MsgSkipped, {numer}));
            return true;
        }
    }
    db::Connection& connection = *Connection;
    try {
        // A failure to begin leaves nothing to roll back, so the cause is logged and the save ends
        // here.
        connection.BeginTransaction();
    } catch (const std::exception& e) {
        Log().AddError(DocumentMessage(MsgUnexpected, TMessageEnding::Added, {core::Trim(e.what())}));
        return false;
    }
    try {
        // The && stops at the first failing step, so positions are never written for a header that
        // failed.
        bool ok = SaveHeader() && SavePositions();
        // The issue goes with the correction it belongs to, and only with
        // one this save wrote: one found already in the CRM has its issue.
        if (ok && ZlecenieSP == zsKorektaFaktury && WritePositions)
            ok = CreateCorrectionIssue();
        if (ok) {
            connection.Commit();
            return true;
        }
    } catch (const std::exception& e) {
        // A rollback error is swallowed so that the log keeps the original cause rather than the
        // rollback's.
        try {
            connection.Rollback();
        } catch (const std::exception&) {
        }
        Log().AddError(DocumentMessage(MsgUnexpected, TMessageEnding::Added, {core::Trim(e.what())}));
        CorrectionIssueId = 0;
        return false;
    }
    // Reached when a step returned false without throwing. The rollback comes first, and
    // DeleteInserted then removes the inserted header only if it survived that rollback.
    connection.Rollback();
    CorrectionIssueId = 0;
    DeleteInserted();
    return false;
}

// Deletes only when the row found under this document's number and kind has exactly the id this
// save inserted. A failure in the lookup or the delete is ignored, because the save has already
// failed.
void TCRMZlecenieSPObject::DeleteInserted() {
    // Only the document this save inserted: one found under the same number
    // was there before and is not this save's to delete. After the rollback
    // there is normally none left; this catches a rollback that did not take.
    if (insertedId_ == 0)
        return;
    try {
        TDM_ZlecenieSP& dm = Module<TDM_ZlecenieSP>();
        const std::optional<core::Variant> found = db::FirstFieldValue(
            dm.Q_FindZlecenie, {{"ZlecenieEXID", Numer}, {"RodzDok", DocumentTypeCode}}, "ZSP_ID");
        if (found && !found->IsNull() && found->ToInt() == insertedId_)
            db::ExecuteWith(dm.Q_Del_ZlecenieSP, {{"ID", insertedId_}, {"RodzDok", DocumentTypeCode}});
    } catch (const std::exception&) {
        // errors of the clean-up are ignored
    }
}

// Validates the document, resolves each ERP id to its CRM id and computes the header values, then
// decides among three outcomes. A document already held under its ERP id is logged and passed with
// WritePositions false. A document whose ID is set gets its number updated. Any other document
// gets a new header row. Every refusal logs through DocumentError and returns false.
bool TCRMZlecenieSPObject::SaveHeader() {
    if (ZlecenieSP == zsZamowienie || ZlecenieSP == zsKasaPrzyjela || ZlecenieSP == zsKasaWydala) {
        Log().AddError(MsgSaveRefused);
        return false;
    }
    // A failing kind set-up stops the save before any field is checked.
    if (!SetUpKind())
        return false;
    const bool correction = ZlecenieSP == zsKorektaFaktury;
    // The corrected-invoice id is required only for a correction; the other required fields apply
    // to every kind.
    if (!RequireNotEmpty(EXID, "EXID", TMessageEnding::Added) ||
        !RequireNotEmpty(Numer, "Numer", TMessageEnding::Added) ||
        (correction && !RequireNotEmpty(FakturyKorygowanejEXID, "FakturyKorygowanejEXID",
                                        TMessageEnding::Added)) ||
        !RequireNotEmpty(KlientEXID, "KlientEXID", TMessageEnding::Added) ||
        !RequireSet(Status, "Status", TMessageEnding::Added) ||
        !RequireSet(SposobPlatnosci, "SposobPlatnosci", TMessageEnding::Added))
        return false;
    TSharedOperations& shared = Shared();
    // An explicit price list on the document wins; the registry default is read only when none was
    // given.
    if (IsUnset(IdentyfikatorCennika)) {
        int priceList = 0;
        if (!shared.ReadRegistryInt(PriceListEntry, priceList)) {
            DocumentError(MsgNoPriceList, TMessageEnding::Added);
            return false;
        }
        IdentyfikatorCennika = priceList;
    }

    // An unknown or unset representative is not an error: the document falls back to the range
    // owner.
    int repId = 0;
    if (!shared.RepIdByExid(IsUnset(RepEXID) ? std::string() : RepEXID.ToString(), repId))
        repId = shared.RangeOwner;
    RepId = repId;

    int customerId = 0;
    if (!shared.CustomerIdByExid(KlientEXID.ToString(), customerId)) {
        DocumentError(MsgNoCustomer, TMessageEnding::Added, {KlientEXID});
        return false;
    }
    KlientId = customerId;

    // The payer is optional, and an empty id stores 0. A payer id that is given but not found,
    // however, refuses the document.
    if (IsEmptyValue(PlatnikEXID)) {
        PlatnikId = 0;
    } else {
        int payerId = 0;
        if (!shared.PayerIdByExid(PlatnikEXID.ToString(), payerId)) {
            DocumentError(MsgNoPayer, TMessageEnding::Added, {PlatnikEXID});
            return false;
        }
        PlatnikId = payerId;
    }

    // An unset supplier id is passed as an empty string, and the lookup must still succeed, or the
    // document is refused.
    int supplierId = 0;
    if (!shared.SupplierIdByExid(IsUnset(DostawcaEXID) ? std::string() : DostawcaEXID.ToString(),
                                 supplierId)) {
        DocumentError(MsgNoSupplier, TMessageEnding::Added, {DostawcaEXID});
        return false;
    }
    DostawcaId = supplierId;

    // The three dates are checked in order, and the first bad one is named in the message together
    // with its raw value. The converted text is kept for the insert.
    std::string dates[3];
    const std::pair<const core::Variant*, const char*> dateFields[3] = {
        {&DataWystawienia, "FDataWystawienia"},
        {&DataRealizacji, "FDataRealizacji"},
        {&DataPlatnosci, "FDataPlatnosci"}};
    for (int i = 0; i < 3; ++i) {
        const TDateTextResult result = DateText(*dateFields[i].first, dates[i]);
        if (result != TDateTextResult::Ok) {
            DocumentError(DateTextMessage(result), TMessageEnding::Added,
                          {std::string(dateFields[i].second), *dateFields[i].first});
            return false;
        }
    }

    // Payment forms are matched by name within dictionary category 9; statuses are matched by
    // their own name lookup.
    int paymentId = 0;
    if (!shared.DictionaryIdByName(PaymentCategory, SposobPlatnosci.ToString(), paymentId)) {
        DocumentError(MsgBadPayment, TMessageEnding::Added, {SposobPlatnosci});
        return false;
    }
    int statusId = 0;
    if (!shared.StatusIdByName(Status.ToString(), statusId)) {
        DocumentError(MsgBadStatus, TMessageEnding::Added, {Status});
        return false;
    }

    TDM_ZlecenieSP& dm = Module<TDM_ZlecenieSP>();
    double value = 0;
    // Both values are reset so that an invoice inserts 0 for them and a correction computes them
    // afresh.
    ParentInvoiceId = 0;
    CorrectionNumber = 0;
    // The corrected document is looked up by number, first as an invoice (104), in which case its
    // own ZSP_ID is the parent. Failing that, it is looked up as a correction (106), in which case
    // that correction's ZSP_RODZIC is the parent, or 0 when that is null. Not finding either
    // refuses the document.
    if (correction) {
        db::Query& q = dm.Q_FindZlecenie;
        if (auto id = db::FirstFieldValue(
                q, {{"ZlecenieEXID", FakturyKorygowanejEXID}, {"RodzDok", InvoiceTypeCode}},
                "ZSP_ID")) {
            ParentInvoiceId = id->ToInt();
        } else if (auto parent = db::FirstFieldValue(q,
                                                     {{"ZlecenieEXID", FakturyKorygowanejEXID},
                                                      {"RodzDok", CorrectionTypeCode}},
                                                     "ZSP_RODZIC")) {
            ParentInvoiceId = parent->IsNull() ? 0 : parent->ToInt();
        } else {
            DocumentError(MsgNoInvoice, TMessageEnding::Added, {FakturyKorygowanejEXID});
            return false;
        }
        // A failed total is not fatal; the header is written with a gross value of 0.
        if (!CorrectionTotal(value))
            value = 0;
    } else if (!InvoiceTotal(value)) {
        value = 0;
    }
    // A failed base-unit sum likewise stores 0 rather than refusing the document.
    double baseQuantity = 0;
    if (!BaseUnitQuantity(baseQuantity))
        baseQuantity = 0;

    // Already here: a document of this kind that carries this ERP id. The
    // number only decides a collision, never that a document is the same.
    int64_t erpId = 0;
    // EXID is trimmed and must parse as a 64-bit integer: " 1234 " gives 1234, while "12a" is
    // refused. The parsed value is what the duplicate check and ZSP_NUM2 use.
    if (!core::TryStrToInt64(core::Trim(EXID.ToString()), erpId)) {
        DocumentError(MsgBadErpId, TMessageEnding::Added, {EXID});
        return false;
    }
    // A document of this kind with this ERP id is already present. This is logged as information
    // and counts as success, with WritePositions false, so SavePositions and the correction issue
    // are skipped and the commit writes nothing new.
    if (db::HasRow(dm.Q_FindZlecenieERP, {{"ErpID", erpId}, {"RodzDok", DocumentTypeCode}})) {
        Log().AddInfo(DocumentMessage("Dokument " + KindName + MsgDuplicate, TMessageEnding::None,
                                      {Numer}));
        WritePositions = false;
        return true;
    }
    {
        // The same number under another ERP id is a collision, not a duplicate. The other
        // document's CRM and ERP ids are read before the query is closed, so the message can name
        // them.
        db::Query& q = dm.Q_FindZlecenieNumer;
        q.Close();
        db::BindParams(q, {{"ZlecenieEXID", Numer}, {"RodzDok", DocumentTypeCode}});
        q.Open();
        if (!q.Eof()) {
            const core::Variant otherId = q.FieldByName("ZSP_ID");
            const core::Variant otherErpId = q.FieldByName("ZSP_NUM2");
            q.Close();
            DocumentError(MsgNumberTaken, TMessageEnding::Added,
                          {Numer, otherId, otherErpId, EXID});
            return false;
        }
        q.Close();
    }
    // Set only after both checks pass; InsertHeader writes it to ZSP_NUM2, which later saves
    // search for.
    ErpId = erpId;
    WritePositions = true;
    // With ID already set, only ZSP_EXID of that row is updated and nothing is inserted, so
    // insertedId_ stays 0. Positions are still written under that ID.
    if (!IsEmptyValue(ID)) {
        try {
            db::ExecuteWith(dm.Q_Upd_ZlecenieEXID,
                            {{"ZSP_EXID", Numer}, {"ZSP_ID", ID}, {"Rodzdok", DocumentTypeCode}});
            return true;
        } catch (const std::exception&) {
            DocumentError(MsgUpdateFailed, TMessageEnding::Updated);
            return false;
        }
    }
    // The dates as checked above ("yyyy-mm-dd"), the CRM's own form of a date.
    dates_ = {dates[0], dates[1], dates[2]};
    return InsertHeader(value, baseQuantity, paymentId, statusId);
}

// Draws a new ZSP_ID from the owner's id range for table 7, passes that same id to SetIdRangeMin,
// and then inserts the header. ID is set as soon as it is drawn, so SavePositions and
// CreateCorrectionIssue use it.
bool TCRMZlecenieSPObject::InsertHeader(double value, double baseQuantity, int paymentId,
                                        int statusId) {
    TSharedOperations& shared = Shared();
    int id = 0;
    if (!shared.GetIdRange(SalesDocumentRangeTable, shared.RangeOwner, id)) {
        DocumentError(MsgRangeRead, TMessageEnding::Added);
        return false;
    }
    ID = id;
    if (!shared.SetIdRangeMin(SalesDocumentRangeTable, shared.RangeOwner, id)) {
        DocumentError(MsgRangeWrite, TMessageEnding::Added);
        return false;
    }
    const bool correction = ZlecenieSP == zsKorektaFaktury;
    try {
        // The decimal values go in as text produced by DotText, not as doubles.
        const std::string valueText = shared.DotText(value);
        const std::string quantityText = shared.DotText(baseQuantity);
        // ZSP_FLAGA2 carries the kind code and ZSP_NUM2 the ERP id, the pair that
        // Q_FindZlecenieERP checks. ZSP_EXID holds the number that the collision check and
        // DeleteInserted search by. For an invoice, ZSP_RODZIC is an empty string and ZSP_FLAGA10
        // is 0.
        db::ExecuteWith(Module<TDM_ZlecenieSP>().Q_Ins_Zlecenie,
                        {{"ZSP_ID", id},
                         {"ZSP_EXID", Numer},
                         {"ZSP_DOK_NAZWA", Numer},
                         {"ZSP_ID_REP", shared.RangeOwner},
                         {"ZSP_ID_KLIENT", KlientId},
                         {"ZSP_ID_KLIENT1", DostawcaId},
                         {"ZSP_ID_KLIENT2", PlatnikId},
                         {"ZSP_DATA_WYSTAW", dates_[0]},
                         {"ZSP_DATA_REAL", dates_[1]},
                         {"ZSP_DATA_PLAT", dates_[2]},
                         {"ZSP_UPUST", 0},
                         {"ZSP_UPUST_LOG", 0},
                         {"ZSP_WART_BRUTTO", valueText},
                         {"ZSP_SLO_PLATNOSC", paymentId},
                         {"ZSP_SLO_DOK_TYP", 0},
                         {"ZSP_UWAGI", Uwagi},
                         {"ZSP_FLAGA1", statusId},
                         {"ZSP_FLAGA2", DocumentTypeCode},
                         {"ZSP_FLAGA3", 1},
                         {"ZSP_FLAGA5", 0},
                         {"ZSP_FLAGA6", 0},
                         {"ZSP_FLAGA7", StatusPlatnosci},
                         {"ZSP_FLAGA8", 0},
                         {"ZSP_FLAGA9", 0},
                         {"ZSP_FLAGA10", correction ? TypKorekty : core::Variant(0)},
                         {"ZSP_RODZIC", correction ? core::Variant(ParentInvoiceId)
                                                   : core::Variant(std::string())},
                         {"ZSP_DOK_INFO", 0},
                         {"ZSP_NUM1", InsertedNum1},
                         {"ZSP_NUM2", ErpId},
                         {"ZSP_NUM3", IdentyfikatorCennika},
                         {"ZSP_NUM4", CorrectionNumber},
                         {"ZSP_DEC1", 0},
                         {"ZSP_DEC2", 0},
                         {"ZSP_DEC3", quantityText},
                         {"ZSP_DEC4", 0}});
    } catch (const std::exception&) {
        DocumentError(MsgInsertFailed, TMessageEnding::Added);
        return false;
    }
    // Recorded only after the insert succeeds, so DeleteInserted never targets an id whose insert
    // failed.
    insertedId_ = id;
    return true;
}

bool TCRMZlecenieSPObject::InvoiceTotal(double& value) {
    try {
        TSharedOperations& shared = Shared();
        const TPositionServices services =
            SalesPositionServices(shared, Log(), Module<TDM_ZlecenieSP>(), ResultTable);
        double net = 0;
        std::map<std::string, double> netByRate;
        for (int i = 0; i < Pozycje.Count(); ++i) {
            TCRMZlecenieSPPozycjeCollectionItem& p = *Pozycje.Items(i);
            double price = p.CenaJednostkowa.ToDouble() * DiscountFactor(p.Rabat);
            if (!shared.RoundMoney(price))
                return false;
            const double lineNet = p.Ilosc.ToDouble() * price;
            net += lineNet;
            // A missing rate is resolved from its ERP id and stored on the position, so later
            // steps reuse it.
            if (IsUnset(p.StawkaVat)) {
                int rate = 0;
                if (!p.FindVatRate(services, SalesVatCategory, p.StawkaVatEXID.ToString(), rate))
                    return false;
                p.StawkaVat = rate;
            }
            // Rates are keyed by their integer text and parsed back with stod; the key order does
            // not affect the sum.
            netByRate[std::to_string(p.StawkaVat.ToInt())] += lineNet;
        }
        double vat = 0;
        for (const auto& [rate, sum] : netByRate) {
            double amount = std::stod(rate) * sum / 100.0;
            if (!shared.RoundMoney(amount))
                return false;
            vat += amount;
        }
        value = net + vat;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// When TypKorekty is anything but 1, the value is the given WartoscBrutto, or 0 when that is
// unset. For type 1, VAT is rounded per line and only positions whose TypPozycji is assigned are
// counted. Either way, the correction number then becomes one more than the highest existing under
// the same parent: existing 1 and 2 give 3, and none gives 1.
bool TCRMZlecenieSPObject::CorrectionTotal(double& value) {
    try {
        TSharedOperations& shared = Shared();
        if (IsUnset(TypKorekty) || TypKorekty.ToInt() != 1) {
            value = IsUnset(WartoscBrutto) ? 0 : WartoscBrutto.ToDouble();
        } else {
            const TPositionServices services =
                SalesPositionServices(shared, Log(), Module<TDM_ZlecenieSP>(), ResultTable);
            double sum = 0;
            for (int i = 0; i < Pozycje.Count(); ++i) {
                TCRMZlecenieSPPozycjeCollectionItem& p = *Pozycje.Items(i);
                double price = p.CenaJednostkowa.ToDouble() * DiscountFactor(p.Rabat);
                if (!shared.RoundMoney(price))
                    return false;
                const double lineNet = p.Ilosc.ToDouble() * price;
                if (IsUnset(p.StawkaVat)) {
                    int rate = 0;
                    if (!p.FindVatRate(services, SalesVatCategory, p.StawkaVatEXID.ToString(),
                                       rate))
                        return false;
                    p.StawkaVat = rate;
                }
                double lineVat = lineNet * p.StawkaVat.ToDouble() / 100.0;
                if (!shared.RoundMoney(lineVat))
                    return false;
                // Positions with no TypPozycji still resolve their VAT rate above, but they add
                // nothing to the value.
                if (!p.TypPozycji.IsUnassigned())
                    sum += lineNet + lineVat;
            }
            value = sum;
        }
        const std::optional<core::Variant> last = db::FirstFieldValue(
            Module<TDM_ZlecenieSP>().Q_CRM_ZlecenieNumerKorekty,
            {{"ZlecenieID", ParentInvoiceId}, {"RodzDok", CorrectionTypeCode}}, "ZSP_NUM4");
        // A null highest number counts as none, so numbering restarts at 1.
        CorrectionNumber = (last && !last->IsNull()) ? last->ToInt() + 1 : 1;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Sums each position's quantity times its unit's factor to the base unit: 3 units with a factor of
// 12 add 36. A correction skips positions whose TypPozycji is "0". The product and unit CRM ids
// are stored on each counted position, where CreateCorrectionIssue later reads them.
bool TCRMZlecenieSPObject::BaseUnitQuantity(double& total) {
    try {
        TSharedOperations& shared = Shared();
        const TPositionServices services =
            SalesPositionServices(shared, Log(), Module<TDM_ZlecenieSP>(), ResultTable);
        const bool correction = ZlecenieSP == zsKorektaFaktury;
        double sum = 0;
        for (int i = 0; i < Pozycje.Count(); ++i) {
            TCRMZlecenieSPPozycjeCollectionItem& p = *Pozycje.Items(i);
            if (correction && !p.TypPozycji.IsUnassigned() && p.TypPozycji.ToString() == "0")
                continue;
            int productId = 0, unitId = 0;
            if (!shared.ProductIdByExid(p.ProduktEXID.ToString(), productId) ||
                !shared.UnitIdByExid(p.JednostkaEXID.ToString(), unitId))
                return false;
            p.ProduktID = productId;
            p.JednostkaID = unitId;
            const std::optional<double> factor = services.BaseUnitFactor(productId, unitId);
            if (!factor)
                return false;
            sum += p.Ilosc.ToDouble() * *factor;
        }
        total = sum;
        return true;
    } catch (const std::exception&) {
        DocumentError(MsgBaseQuantity, TMessageEnding::Added);
        return false;
    }
}

// Does nothing unless SaveHeader chose to write; it returns true so the transaction still commits.
// The template procedure runs before any position is saved. After the positions, this document's
// PRODINFO_ZS rows for the config are deleted before the encode procedure runs for ID, so old rows
// are not left beside the new ones.
bool TCRMZlecenieSPObject::SavePositions() {
    if (!WritePositions)
        return true;
    TSharedOperations& shared = Shared();
    try {
        shared.ProdInfo().RunTemplate(DecodeTemplateProcedure, ProdInfoConfigCode);
    } catch (const std::exception&) {
        DocumentError(MsgProcedure, TMessageEnding::Loaded, {DecodeTemplateProcedure});
        return false;
    }
    const TPositionServices services =
        SalesPositionServices(shared, Log(), Module<TDM_ZlecenieSP>(), ResultTable);
    for (int i = 0; i < Pozycje.Count(); ++i) {
        TCRMZlecenieSPPozycjeCollectionItem& p = *Pozycje.Items(i);
        // The first position that fails to take its context or to save stops the loop and fails
        // the whole save.
        if (!p.SetContext(Log(), ResultTable, MessagePrefix, KlientId, ID, RepId, KindName) ||
            !p.SavePosition(services))
            return false;
    }
    try {
        TDM_ZlecenieSP& dm = Module<TDM_ZlecenieSP>();
        if (db::HasRow(dm.Q_FindProdInfo, {{"ZlecenieID", ID}, {"UI_Konfig", ProdInfoConfigCode}}))
            db::ExecuteWith(dm.Q_Del_ProdInfo,
                            {{"ZlecenieID", ID}, {"UI_Konfig", ProdInfoConfigCode}});
    } catch (const std::exception&) {
        DocumentError(MsgClearFailed, TMessageEnding::Added);
        return false;
    }
    try {
        shared.ProdInfo().RunEncode(EncodeProcedure, ProdInfoConfigCode, ID);
    } catch (const std::exception&) {
        DocumentError(MsgProcedure, TMessageEnding::Added, {EncodeProcedure});
        return false;
    }
    return true;
}

// Builds the warehouse issue for this correction from its header fields and from the positions
// whose TypPozycji is "1". The representative of the corrected invoice is filled in only when the
// parent row has one. The issue id is kept only if WriteCorrectionIssue returns one; otherwise the
// save fails and rolls back together with the correction.
bool TCRMZlecenieSPObject::CreateCorrectionIssue() {
    warehouse::TCorrectionIssueInput issue;
    issue.Connection = Connection;
    issue.Context = Context;
    issue.CorrectionId = ID;
    issue.CustomerId = KlientId;
    issue.IssueDate = DataWystawienia;
    issue.RealisationDate = DataRealizacji;
    issue.PaymentDate = DataPlatnosci;
    issue.GrossValue = WartoscBrutto;
    issue.Remarks = Uwagi;
    if (auto rep = db::FirstFieldValue(Module<TDM_ZlecenieSP>().Q_CRM_FindRepDlaKoretky,
                                       {{"FakturaID", ParentInvoiceId}}, "zsp_id_rep");
        rep && !rep->IsNull())
        issue.CorrectedInvoiceRepId = rep->ToInt();
    // The goods of the correction; a position with a negative discount
    // carries its price after the discount.
    for (int i = 0; i < Pozycje.Count(); ++i) {
        const TCRMZlecenieSPPozycjeCollectionItem& p = *Pozycje.Items(i);
        if (p.TypPozycji.IsUnassigned() || p.TypPozycji.ToString() != "1")
            continue;
        // A discount of zero or more keeps the discount and the list price. For a negative
        // discount, such as -5, the line gets discount 0 and the price after discount.
        const bool discounted = p.Rabat.ToDouble() >= 0;
        issue.Lines.push_back({p.ProduktID, p.JednostkaID, p.Ilosc,
                               discounted ? p.Rabat : core::Variant(0),
                               discounted ? p.CenaJednostkowa : p.CenaJednostkowaPoRabacie,
                               p.IDPromocji, p.StawkaVat, p.TypVAT});
    }
    const std::optional<int> issueId = warehouse::WriteCorrectionIssue(issue);
    if (!issueId)
        return false;
    CorrectionIssueId = *issueId;
    return true;
}

} // namespace pelmora::objects::sales
