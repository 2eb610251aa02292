// The writing of a warehouse document into the CRM: header and positions in
// one transaction of the CRM connection.

#include "objects/warehouse/CRMDokumentMagObject.h"

#include "core/Log.h"
#include "core/Text.h"
#include "db/Connection.h"
#include "db/QueryHelpers.h"
#include "exchange/DateText.h"
#include "exchange/SharedOperations.h"
#include "objects/warehouse/DM_DokumentMag.h"
#include "objects/warehouse/WarehouseMessages.h"

#include <exception>
#include <optional>
#include <vector>

namespace pelmora::objects::warehouse {

using namespace exchange; // the kinds

namespace {

constexpr const char* MsgSaveRefused =
    "Obiekt \"TCRMDokumentMagObject\" nie obsługuje odczytywania z bazy danych dokumentów:\r\n"
    "Przyjęcie zewnętrzne, Reklamacja, Zatowarowanie";
// After "Dokument " and the kind word.
constexpr const char* MsgIssuesExist = "o EXID %s istnieje w systemie CRM\r\nnumery WZ: %s";
constexpr const char* MsgDuplicate = "o EXID %s już istnieje w systemie CRM";
constexpr const char* MsgNoSupplier = "Nie znaleziono dostawcy o EXID %s";
constexpr const char* MsgNoSecondRep = "Nie znaleziono przedstawiciela o EXID %s";
constexpr const char* MsgNoCustomer = "Nie znaleziono klienta o EXID %s";
constexpr const char* MsgNoPayer = "Nie znaleziono płatnika o EXID %s";
constexpr const char* MsgBadStatus = "Status \"%s\" jest niepoprawny";
constexpr const char* MsgRangeRead = "Błąd podczas pobierania zakresu dla tabeli DOKUMENT_MAG";
constexpr const char* MsgRangeWrite = "Błąd podczas zmiany zakresu dla tabeli DOKUMENT_MAG";
constexpr const char* MsgInsertFailed = "Błąd podczas dodwania nowego dokumentu";
constexpr const char* MsgUpdateFailed = "Błąd podczas uaktualniania dokumentu";
constexpr const char* MsgClearFailed = "Problem z usuwaniem wpisów w tabeli \"PRODINFO_MAG\"";

// Registry entry of the basic price list.
constexpr const char* PriceListEntry = "cennik_podstawowy_id";
// Status of every inter-warehouse document written by the exchange.
constexpr const char* OpenStatus = "otwarty";
// ZSP_NUM1 values of an invoice whose issues the CRM made itself.
constexpr int OwnIssuesFirst = 1, OwnIssuesSecond = 2;
// DMG_NUM1 of every document the exchange inserts.
constexpr int InsertedNum1 = 3;

} // namespace

// Opens a transaction on the CRM connection, runs SaveHeader and then SavePositions inside it, and
// commits only when both return true. Any other outcome ends in a rollback and false. Because of
// &&, SavePositions runs only after SaveHeader has succeeded.
bool TCRMDokumentMagObject::SaveToDB() {
    // Reset first, so that DeleteByExid can only act on a header inserted during this call, never
    // on one left from an earlier save on the same object.
    insertedId_ = 0;
    db::Connection& connection = *Connection;
    try {
        // If the transaction cannot be opened, nothing has been written yet, so the error is
        // logged and false returned without a rollback.
        connection.BeginTransaction();
    } catch (const std::exception& e) {
        DocumentError(MsgUnexpected, TMessageEnding::Added, {core::Trim(e.what())});
        return false;
    }
    try {
        // With IdsResolved, SetUpKind runs here and again inside SaveHeader, which does check its
        // result.
        if (IdsResolved)
            SetUpKind(); // its result is not looked at
        if (SaveHeader() && SavePositions()) {
            connection.Commit();
            return true;
        }
    } catch (const std::exception& e) {
        // The rollback's own exception is swallowed so that the log keeps the original cause from
        // e; DeleteByExid is not called on this path.
        try {
            connection.Rollback();
        } catch (const std::exception&) {
        }
        DocumentError(MsgUnexpected, TMessageEnding::Added, {core::Trim(e.what())});
        return false;
    }
    // A step that returned false has already logged its reason; after the rollback, DeleteByExid
    // removes the header this call inserted if it is still present.
    connection.Rollback();
    DeleteByExid();
    return false;
}

// Checks run in order and the first failure returns false, each logged through the Require
// helpers. EXID and KlientEXID are not required when IdsResolved, since SaveHeader then skips the
// customer lookup by EXID and uses the KlientId already set.
bool TCRMDokumentMagObject::ValidateHeader() {
    if (!IdsResolved && !RequireNotEmpty(EXID, "EXID", TMessageEnding::Added))
        return false;
    if (!RequireNotEmpty(Numer, "Numer", TMessageEnding::Added))
        return false;
    if (IsInterWarehouse()) {
        if (!RequireNotEmpty(RepEXID1, "RepEXID1", TMessageEnding::Added))
            return false;
        // An inter-warehouse move with no price list gets 0, not the registry default.
        if (IsUnset(IdentyfikatorCennika))
            IdentyfikatorCennika = 0;
    } else {
        if (!IdsResolved && !RequireNotEmpty(KlientEXID, "KlientEXID", TMessageEnding::Added))
            return false;
        // Example: the price list is unset and the registry entry cennik_podstawowy_id reads as 7,
        // so IdentyfikatorCennika becomes 7. If the registry read fails, RequireSet on the
        // still-unset field decides the result and logs it.
        if (IsUnset(IdentyfikatorCennika)) {
            int priceList = 0;
            if (!Shared().ReadRegistryInt(PriceListEntry, priceList))
                return RequireSet(IdentyfikatorCennika, "IdentyfikatorCennika",
                                  TMessageEnding::Added);
            IdentyfikatorCennika = priceList;
        }
    }
    // The three flags are checked last, left to right, so only the first missing one is reported.
    return RequireSet(Status, "Status", TMessageEnding::Added) &&
           RequireSet(StatusInwentaryzacji, "StatusInwentaryzacji", TMessageEnding::Added) &&
           RequireSet(AkceptCentralna, "AkceptCentralna", TMessageEnding::Added);
}

// Resolves the document's EXIDs to CRM ids, formats its dates and then inserts a new header or
// updates the EXID of the existing one. It also returns true, without writing, when the document
// or the invoice's CRM-made issues already exist, so SaveToDB commits in those cases too.
bool TCRMDokumentMagObject::SaveHeader() {
    // External receipts, complaints and stocking documents are refused before SetUpKind runs, with
    // a plain log error that has no document prefix.
    if (DokumentMag == dmPrzyjecieZew || DokumentMag == dmReklamacja ||
        DokumentMag == dmZatowarowanie) {
        Log().AddError(MsgSaveRefused);
        return false;
    }
    if (!SetUpKind() || !ValidateHeader())
        return false;
    TSharedOperations& shared = Shared();

    // For a warehouse issue whose invoice already has issues made by the CRM, those issues are
    // reported instead of writing a new document. WritePositions is not set on this path.
    if (DokumentMag == dmWydanieZMagazynu) {
        std::string numbers;
        if (LinkIssuesToInvoice(numbers)) {
            Log().AddInfo(DocumentMessage("Dokument " + KindName + MsgIssuesExist,
                                          TMessageEnding::None, {EXID, numbers}));
            return true;
        }
    }

    int repId = 0;
    // An unknown RepEXID is not an error: the rep falls back to shared.RangeOwner. RepId feeds the
    // position context in SavePositions, while InsertHeader stores RangeOwner in DMG_ID_REP.
    if (!shared.RepIdByExid(RepEXID.ToString(), repId))
        repId = shared.RangeOwner;
    RepId = repId;

    int supplierId = 0;
    // A supplier is required for every kind that reaches this point.
    if (!shared.SupplierIdByExid(DostawcaEXID.ToString(), supplierId)) {
        DocumentError(MsgNoSupplier, TMessageEnding::Added, {DostawcaEXID});
        return false;
    }
    DostawcaId = supplierId;

    if (IsInterWarehouse()) {
        // Status is forced to otwarty before StatusIdByName below, so any incoming status of an
        // inter-warehouse move is replaced.
        Status = OpenStatus;
        int secondRep = 0;
        if (!shared.RepIdByExid(RepEXID1.ToString(), secondRep)) {
            // The move stays in its file until the rep exists in the CRM:
            // counted as done, it would be lost (its exchange rows are gone).
            DocumentError(MsgNoSecondRep, TMessageEnding::Added, {RepEXID1});
            return false;
        }
        RepId1 = secondRep;
    } else {
        if (!IdsResolved) {
            int customerId = 0;
            if (!shared.CustomerIdByExid(KlientEXID.ToString(), customerId)) {
                DocumentError(MsgNoCustomer, TMessageEnding::Added, {KlientEXID});
                return false;
            }
            KlientId = customerId;
        }
        if (IsUnset(WartoscBrutto))
            WartoscBrutto = 0;
        // The payer is optional: an empty PlatnikEXID stores 0 in DMG_ID_KLIENT2, while a
        // non-empty one that cannot be found is an error.
        if (!IsEmptyValue(PlatnikEXID)) {
            int payerId = 0;
            if (!shared.PayerIdByExid(PlatnikEXID.ToString(), payerId)) {
                DocumentError(MsgNoPayer, TMessageEnding::Added, {PlatnikEXID});
                return false;
            }
            PlatnikId = payerId;
        } else {
            PlatnikId = 0;
        }
    }

    std::string dataWystawienia, dataRealizacji, dataPlatnosci;
    // || short-circuits, so only the first bad date is reported, together with its field name.
    if (!FormatDate(DataWystawienia, "FDataWystawienia", dataWystawienia) ||
        !FormatDate(DataRealizacji, "FDataRealizacji", dataRealizacji) ||
        !FormatDate(DataPlatnosci, "FDataPlatnosci", dataPlatnosci))
        return false;

    int statusId = 0;
    if (!shared.StatusIdByName(Status.ToString(), statusId)) {
        DocumentError(MsgBadStatus, TMessageEnding::Added, {Status});
        return false;
    }

    // A failure here is not an error; the header then stores 0 in DMG_DEC3. BaseUnitQuantity still
    // sets ProduktID and JednostkaID on the positions it reached, and it runs before the duplicate
    // check.
    double total = 0;
    if (!BaseUnitQuantity(total))
        total = 0;

    // A document with the same EXID and type code already in the CRM is only reported; nothing is
    // written and the step succeeds.
    if (db::HasRow(Module<TDM_DokumentMag>().Q_FindDokument,
                   {{"DokumentEXID", EXID}, {"RodzDok", DocumentTypeCode}})) {
        Log().AddInfo(DocumentMessage("Dokument " + KindName + MsgDuplicate,
                                      TMessageEnding::None, {EXID}));
        return true;
    }

    // WritePositions is set only here, so SavePositions writes positions only on the insert or
    // EXID-update path.
    WritePositions = true;
    // An unset ID takes a new id from the range and inserts; a set ID only gets this document's
    // EXID written onto that row.
    if (IsUnset(ID))
        return InsertHeader(dataWystawienia, dataRealizacji, dataPlatnosci, total, statusId);
    return UpdateExid(ID);
}

// Returns true when the sales invoice EXIDFaktury has at least one issue document linked through
// DMG_DZIECKO and its ZSP_NUM1 is 1 or 2. Every such issue without an EXID gets this document's
// EXID, and numbers lists their names.
bool TCRMDokumentMagObject::LinkIssuesToInvoice(std::string& numbers) {
    db::Query& q = Module<TDM_DokumentMag>().Q_FindZlecenie;
    q.Close();
    db::BindParams(q, {{"ZlecenieEXID", EXIDFaktury},
                       {"RodzDokFA", SalesInvoiceTypeCode},
                       {"RodzDokWZ", WarehouseKindInfo(dmWydanieZMagazynu)->DocumentTypeCode}});
    q.Open();
    if (q.Eof()) {
        q.Close();
        return false;
    }
    // ZSP_NUM1 is read from the first row only; all rows come from the query for one invoice EXID
    // and type.
    const core::Variant own = q.FieldByName("ZSP_NUM1");
    if (own.IsNull() || (own.ToInt() != OwnIssuesFirst && own.ToInt() != OwnIssuesSecond)) {
        q.Close();
        return false;
    }
    // The rows first: UpdateExid runs other statements.
    struct Issue {
        core::Variant Id, Exid;
        std::string Number;
    };
    std::vector<Issue> issues;
    for (; !q.Eof(); q.Next())
        issues.push_back({q.FieldByName("DMG_ID"), q.FieldByName("DMG_EXID"),
                          q.FieldByName("DMG_DOK_NAZWA").ToString()});
    q.Close();
    numbers.clear();
    for (const Issue& issue : issues) {
        // Example: issues named WZ/1 and WZ/2 give " WZ/1 ; WZ/2"; the leading space follows
        // "numery WZ:" in the message.
        numbers += (numbers.empty() ? " " : " ; ") + issue.Number;
        if (IsEmptyValue(issue.Exid))
            UpdateExid(issue.Id); // its result is not looked at
    }
    return true;
}

// Takes an id from WarehouseDocumentRangeTable for RangeOwner and passes it back through
// SetIdRangeMin; either failure stops the save before any insert. ID is assigned before the insert
// and stays set if the insert fails, while insertedId_ is set only after success.
bool TCRMDokumentMagObject::InsertHeader(const std::string& dataWystawienia,
                                         const std::string& dataRealizacji,
                                         const std::string& dataPlatnosci, double total,
                                         int statusId) {
    TSharedOperations& shared = Shared();
    int id = 0;
    if (!shared.GetIdRange(WarehouseDocumentRangeTable, shared.RangeOwner, id)) {
        DocumentError(MsgRangeRead, TMessageEnding::Added);
        return false;
    }
    ID = id;
    if (!shared.SetIdRangeMin(WarehouseDocumentRangeTable, shared.RangeOwner, id)) {
        DocumentError(MsgRangeWrite, TMessageEnding::Added);
        return false;
    }
    // A correction stores 1 in DMG_FLAGA7 and CorrectedInvoiceRepId in DMG_NUM2; every other
    // document stores 0 in both.
    const bool correction = TypFaktury.ToString() == CorrectionInvoiceType;
    try {
        // Both amounts are bound as text produced by DotText, not as doubles.
        const std::string gross = shared.DotText(WartoscBrutto.ToDouble());
        const std::string totalText = shared.DotText(total);
        db::ExecuteWith(Module<TDM_DokumentMag>().Q_Ins_Dokument,
                        {{"DMG_ID", id},
                         {"DMG_EXID", EXID},
                         {"DMG_DOK_NAZWA", Numer},
                         {"DMG_ID_REP", shared.RangeOwner},
                         {"DMG_ID_REP1", RepId1},
                         {"DMG_ID_KLIENT", KlientId},
                         {"DMG_ID_KLIENT1", DostawcaId},
                         {"DMG_ID_KLIENT2", PlatnikId},
                         {"DMG_DATA_WYSTAW", dataWystawienia},
                         {"DMG_DATA_REAL", dataRealizacji},
                         {"DMG_DATA_PLAT", dataPlatnosci},
                         {"DMG_WART_BRUTTO", gross},
                         {"DMG_SLO_PLATNOSC", 0},
                         {"DMG_SLO_DOK_TYP", 0},
                         {"DMG_UWAGI", Uwagi},
                         {"DMG_FLAGA1", statusId},
                         {"DMG_FLAGA2", DocumentTypeCode},
                         {"DMG_FLAGA3", DocumentStateSent},
                         {"DMG_FLAGA4", StatusInwentaryzacji},
                         {"DMG_FLAGA5", 0},
                         {"DMG_FLAGA6", AkceptCentralna},
                         {"DMG_FLAGA7", correction ? 1 : 0},
                         {"DMG_FLAGA8", 0},
                         {"DMG_DOK_INFO", 0},
                         {"DMG_NUM1", InsertedNum1},
                         {"DMG_NUM2", correction ? CorrectedInvoiceRepId : 0},
                         {"DMG_NUM3", IdentyfikatorCennika},
                         {"DMG_NUM4", 0},
                         {"DMG_DEC1", 0},
                         {"DMG_DEC2", 0},
                         {"DMG_DEC3", totalText},
                         {"DMG_DEC4", 0},
                         {"DMG_ID_ORG", 0}});
    } catch (const std::exception&) {
        DocumentError(MsgInsertFailed, TMessageEnding::Added);
        return false;
    }
    insertedId_ = id;
    return true;
}

// Writes this object's EXID into DMG_EXID of the row with documentId, only when that row carries
// this object's DocumentTypeCode. Used for the header's own ID and for the CRM-made issues in
// LinkIssuesToInvoice.
bool TCRMDokumentMagObject::UpdateExid(const core::Variant& documentId) {
    try {
        db::ExecuteWith(Module<TDM_DokumentMag>().Q_Upd_Dokument,
                        {{"DMG_EXID", EXID}, {"DMG_ID", documentId}, {"RodzDok", DocumentTypeCode}});
        return true;
    } catch (const std::exception&) {
        DocumentError(MsgUpdateFailed, TMessageEnding::Updated);
        return false;
    }
}

// DateText fills text; any result other than Ok becomes a message from DateTextMessage, with the
// field name and the raw value filled in.
bool TCRMDokumentMagObject::FormatDate(const core::Variant& value, const std::string& fieldName,
                                       std::string& text) {
    const TDateTextResult result = DateText(value, text);
    if (result == TDateTextResult::Ok)
        return true;
    DocumentError(DateTextMessage(result), TMessageEnding::Added, {fieldName, value});
    return false;
}

// Decodes the template, saves each position in its context, then replaces this document's encoded
// PRODINFO_MAG rows. Returns true without doing anything unless SaveHeader set WritePositions.
bool TCRMDokumentMagObject::SavePositions() {
    if (!WritePositions)
        return true;
    try {
        DecodeTemplate();
    } catch (const std::exception&) {
        DocumentError(MsgProcedure, TMessageEnding::Loaded, {DecodeTemplateProcedure});
        return false;
    }
    const TPositionServices services = Services();
    // Positions of an inter-warehouse move take the supplier id as their customer; all other kinds
    // take the customer id.
    const core::Variant& customer = IsInterWarehouse() ? DostawcaId : KlientId;
    for (int i = 0; i < Pozycje.Count(); ++i) {
        TDokumentMagPozycjeCollectionItem& p = *Pozycje.Items(i);
        // The first position that fails stops the loop. Positions already saved stay inside the
        // open transaction, which the caller rolls back.
        if (!p.SetContext(Log(), MessagePrefix, KindName, p.Ilosc, 0, customer, ID, RepId,
                          TypFaktury.ToString()) ||
            !p.SavePosition(services))
            return false;
    }
    // Existing rows for this ID and config code are removed before RunEncode is called.
    return ClearEncoded() && EncodePositions();
}

bool TCRMDokumentMagObject::ClearEncoded() {
    try {
        TDM_DokumentMag& module = Module<TDM_DokumentMag>();
        // The delete runs only when at least one matching row exists.
        if (db::HasRow(module.Q_FindProdInfo, {{"DokMagID", ID}, {"UI_Konfig", ProdInfoConfigCode}}))
            db::ExecuteWith(module.Q_Del_ProdInfo,
                            {{"DokMagID", ID}, {"UI_Konfig", ProdInfoConfigCode}});
        return true;
    } catch (const std::exception&) {
        DocumentError(MsgClearFailed, TMessageEnding::Added);
        return false;
    }
}

bool TCRMDokumentMagObject::EncodePositions() {
    try {
        Shared().ProdInfo().RunEncode(EncodeProcedure, ProdInfoConfigCode, ID);
        return true;
    } catch (const std::exception&) {
        DocumentError(MsgProcedure, TMessageEnding::Added, {EncodeProcedure});
        return false;
    }
}

void TCRMDokumentMagObject::DeleteByExid() {
    // Only a document this save inserted is removed: one that was there
    // before under the same EXID (imported earlier, or still to be updated)
    // is not this save's to delete. After the rollback there is normally
    // none left; this catches a rollback that did not take.
    if (insertedId_ == 0)
        return;
    try {
        TDM_DokumentMag& module = Module<TDM_DokumentMag>();
        const std::optional<core::Variant> found = db::FirstFieldValue(
            module.Q_FindDokument, {{"DokumentEXID", EXID}, {"RodzDok", DocumentTypeCode}},
            "DMG_ID");
        // The delete happens only when the row now found under this EXID and type is the one this
        // save inserted. No row, a null id or another id leaves the table untouched.
        if (found && !found->IsNull() && found->ToInt() == insertedId_)
            db::ExecuteWith(module.Q_Del_Dokument,
                            {{"ID", insertedId_}, {"RodzDok", DocumentTypeCode}});
    } catch (const std::exception&) {
        // errors of the clean-up are ignored
    }
}

// Sums every position's quantity converted to the base unit, resolving each position's product and
// unit ids along the way. Example: in a correction, a goods position with Ilosc 5 and factor 12
// adds −60, and another position with Ilosc 2 and factor 1 adds 2, giving a total of −58.
bool TCRMDokumentMagObject::BaseUnitQuantity(double& total) {
    try {
        TSharedOperations& shared = Shared();
        const TPositionServices services = Services();
        const bool correction = TypFaktury.ToString() == CorrectionInvoiceType;
        double sum = 0;
        for (int i = 0; i < Pozycje.Count(); ++i) {
            TDokumentMagPozycjeCollectionItem& p = *Pozycje.Items(i);
            int productId = 0, unitId = 0;
            // The first unresolved product, unit or factor returns false and leaves total
            // unchanged.
            if (!shared.ProductIdByExid(p.ProduktEXID.ToString(), productId))
                return false;
            p.ProduktID = productId;
            if (!shared.UnitIdByExid(p.JednostkaEXID.ToString(), unitId))
                return false;
            p.JednostkaID = unitId;
            const std::optional<double> factor = services.BaseUnitFactor(productId, unitId);
            if (!factor)
                return false;
            const double sign = correction && p.IsGoods() ? -1 : 1;
            sum += sign * p.Ilosc.ToDouble() * *factor;
        }
        total = sum;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace pelmora::objects::warehouse
