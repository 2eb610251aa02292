// The CRM warehouse document: its class information, its kind, and the
// reading of a CRM document with its positions into an exchange file.

#include "objects/warehouse/CRMDokumentMagObject.h"

#include "core/ClassBuilder.h"
#include "core/Log.h"
#include "core/SystemFormats.h"
#include "core/Text.h"
#include "db/QueryHelpers.h"
#include "exchange/SharedOperations.h"
#include "objects/warehouse/DM_DokumentMag.h"
#include "objects/warehouse/WarehouseMessages.h"

#include <exception>
#include <filesystem>
#include <optional>

namespace pelmora::objects::warehouse {

using namespace exchange; // the kinds

namespace {

// Logged by LoadFromDB for the three kinds it refuses: inter-warehouse receipts, inter-warehouse
// issues and external receipts.
constexpr const char* MsgLoadRefused =
    "Obiekt \"TCRMDokumentMagObject\" nie obsługuje odczytywania z bazy danych dokumentów:\r\n"
    "Przyjęcie międzymagazynowego, Wydania międzymagazynowego, Przyjęcia zewnętrznego";
constexpr const char* MsgNoDocument = "Nie znaleziono dokumentu o ID %s";
constexpr const char* MsgNoPositions = "Nie znaleziono pozycji dokumentu";
// Registry entry holding the identifier of the default supplier.
constexpr const char* DefaultSupplierEntry = "dostawca_domyslny";

// An EXID text, empty when the lookup finds nothing.
template <class F> std::string ExidOr(F lookup) {
    // Whatever the lookup wrote is discarded when it returns false, so a failed lookup always
    // yields an empty string.
    std::string exid;
    return lookup(exid) ? exid : std::string();
}

} // namespace

const core::TClassInfo& TCRMDokumentMagObject::StaticClass() {
    using T = TCRMDokumentMagObject;
    // Built once, on the first call: the kind, the published header fields in their file order,
    // and the position collection under "Pozycje".
    static const core::TClassInfo info = core::TClassBuilder<T>()
                                             .Enum("DokumentMag", &T::DokumentMag)
                                             .Apply(T::Header)
                                             .Object("Pozycje", &T::Pozycje);
    return info;
}

bool TCRMDokumentMagObject::IsInterWarehouse() const {
    return DokumentMag == dmPrzyjecieMM || DokumentMag == dmWydanieMM;
}

TPositionServices TCRMDokumentMagObject::Services() const {
    TDM_DokumentMag& module = Module<TDM_DokumentMag>();
    // The shared operations, the log and the six position statements of the module, bundled for
    // the position helpers.
    return {Shared(),
            Log(),
            {module.Q_FindWartoscVAT, module.Q_Tow3JednPodst, module.Q_Tow3JednPrzelicz,
             module.Q_Ins_ProdInfo, module.Q_FindCRMPozycje, module.Q_Upd_ProdInfo}};
}

bool TCRMDokumentMagObject::SetUpKind() {
    const TWarehouseKindInfo* kind = WarehouseKindInfo(DokumentMag);
    // An unknown kind returns null here and stops before any working field is changed.
    if (kind == nullptr) {
        Log().AddError(MsgKindNotSet);
        return false;
    }
    DocumentTypeCode = kind->DocumentTypeCode;
    ProdInfoConfigCode = WarehouseProdInfoConfigCode;
    DecodeTemplateProcedure = WarehouseDecodeTemplateProcedure;
    EncodeProcedure = WarehouseEncodeProcedure;
    DecodeByIdProcedure = WarehouseDecodeByIdProcedure;
    BuildMessageTexts(kind->KindWord, ID, EXID);
    return true;
}

bool TCRMDokumentMagObject::LoadFromXML() {
    if (StandardLoadFromXML())
        return true;
    // Only the file's name, not its folder, goes into the message, followed by the reader's own
    // cause from XmlFailure.
    Log().AddError(core::Format(MsgUnreadableFile,
                     {std::filesystem::path(XmlFilePath).filename().string(), XmlFailure()}));
    return false;
}

bool TCRMDokumentMagObject::SaveToXML() {
    try {
        if (!StandardSaveToXML())
            return false;
        // The sent state is set only after the file is written. A kind without info passes type
        // code 0. An exception from either step becomes false with nothing logged here.
        const TWarehouseKindInfo* kind = WarehouseKindInfo(DokumentMag);
        return Shared().SetWarehouseDocumentState(DocumentStateSent, ID.ToInt(),
                                                  kind ? kind->DocumentTypeCode : 0);
    } catch (const std::exception&) {
        return false;
    }
}

bool TCRMDokumentMagObject::LoadFromDB() {
    // Checked before SetUpKind, so these three kinds are refused even though they may have kind
    // info.
    if (DokumentMag == dmPrzyjecieMM || DokumentMag == dmWydanieMM ||
        DokumentMag == dmPrzyjecieZew) {
        Log().AddError(MsgLoadRefused);
        return false;
    }
    if (!SetUpKind())
        return false;
    // LoadHeader binds ID, so an unset ID is reported before the database is touched.
    if (!RequireSet(ID, "ID", TMessageEnding::Loaded))
        return false;
    try {
        if (!LoadHeader())
            return false;
        // The procedures write only into the result table, the connection's
        // scratch table: their writes are rolled back once the positions are
        // read, so reading a document commits nothing (and flushes nothing).
        db::TOwnTransaction scratch(*Connection);
        // Points at the procedure about to run, so the message names the one that failed. For
        // example, if DecodeDocument throws, it names DecodeByIdProcedure.
        const std::string* running = &DecodeTemplateProcedure;
        try {
            DecodeTemplate();
            running = &DecodeByIdProcedure;
            DecodeDocument();
        } catch (const std::exception&) {
            DocumentError(MsgProcedure, TMessageEnding::Loaded, {*running});
            return false;
        }
        // The positions are read while the scratch transaction is still open, so they still see
        // the procedures' writes.
        return LoadPositions();
    } catch (const std::exception& e) {
        DocumentError(MsgUnexpected, TMessageEnding::Loaded, {core::Trim(e.what())});
        return false;
    }
}

bool TCRMDokumentMagObject::LoadHeader() {
    db::Query& q = Module<TDM_DokumentMag>().Q_CRMDokumentMag;
    // The module's query is shared, so it is closed before this document's ID and type code are
    // bound.
    q.Close();
    db::BindParams(q, {{"DokMagID", ID}, {"RodzDok", DocumentTypeCode}});
    q.Open();
    // No row for this ID and type code is reported as a missing document, and the query is left
    // closed.
    if (q.Eof()) {
        q.Close();
        DocumentError(MsgNoDocument, TMessageEnding::Loaded, {ID});
        return false;
    }
    TSharedOperations& shared = Shared();
    auto field = [&](const char* name) { return q.FieldByName(name); };

    EXID = field("DMG_EXID");
    Numer = field("DMG_DOK_NAZWA");
    RepId = field("DMG_ID_REP");
    // The EXID is looked up only for a set DMG_ID_REP; otherwise it is empty while RepId keeps the
    // null.
    RepEXID = RepId.IsNull()
                  ? std::string()
                  : ExidOr([&](std::string& x) { return shared.RepExidById(RepId.ToInt(), x); });
    // Unlike RepId, RepId1 and KlientId keep their previous values when their columns are null,
    // and their EXIDs are not looked up.
    if (!field("DMG_ID_REP1").IsNull()) {
        RepId1 = field("DMG_ID_REP1");
        RepEXID1 = ExidOr([&](std::string& x) { return shared.RepExidById(RepId1.ToInt(), x); });
    }
    if (!field("DMG_ID_KLIENT").IsNull()) {
        KlientId = field("DMG_ID_KLIENT");
        KlientEXID =
            ExidOr([&](std::string& x) { return shared.CustomerExidById(KlientId.ToInt(), x); });
    }
    // A null payer becomes id 0, and id 0 means no EXID lookup.
    const core::Variant payer = field("DMG_ID_KLIENT2");
    PlatnikId = payer.IsNull() ? 0 : payer.ToInt();
    PlatnikEXID = PlatnikId.ToInt() == 0 ? std::string() : ExidOr([&](std::string& x) {
        return shared.PayerExidById(PlatnikId.ToInt(), x);
    });
    // A document without a supplier of its own (null or 0) takes the registry's default. Without
    // that entry, the id stays 0 and is still looked up, so DostawcaId is 0 and DostawcaEXID is
    // whatever id 0 gives.
    const core::Variant supplier = field("DMG_ID_KLIENT1");
    int supplierId = supplier.IsNull() ? 0 : supplier.ToInt();
    // Set back to 0 on failure, in case the failed read changed it.
    if (supplierId == 0 && !shared.ReadRegistryInt(DefaultSupplierEntry, supplierId))
        supplierId = 0;
    DostawcaId = supplierId;
    DostawcaEXID = ExidOr([&](std::string& x) { return shared.SupplierExidById(supplierId, x); });
    DataWystawienia = field("DMG_DATA_WYSTAW");
    DataRealizacji = field("DMG_DATA_REAL");
    DataPlatnosci = field("DMG_DATA_PLAT");
    WartoscBrutto = field("DMG_WART_BRUTTO");
    Uwagi = field("DMG_UWAGI");
    const core::Variant status = field("DMG_FLAGA1");
    std::string statusName;
    // A null status or an id without a name leaves Status empty; otherwise Status holds the name,
    // not the id.
    Status = !status.IsNull() && shared.StatusNameById(status.ToInt(), statusName) ? statusName
                                                                                   : std::string();
    StatusInwentaryzacji = field("DMG_FLAGA4");
    AkceptCentralna = field("DMG_FLAGA6");
    IdentyfikatorCennika = field("DMG_NUM3");
    q.Close();
    return true;
}

void TCRMDokumentMagObject::DecodeTemplate() {
    Shared().ProdInfo().RunTemplate(DecodeTemplateProcedure, ProdInfoConfigCode);
}

void TCRMDokumentMagObject::DecodeDocument() {
    Shared().ProdInfo().RunDecodeById(DecodeByIdProcedure, ProdInfoConfigCode, ID);
}

bool TCRMDokumentMagObject::LoadPositions() {
    db::Query& q = Module<TDM_DokumentMag>().Q_CRMPozycje;
    q.Close();
    db::BindParams(q, {{"DokMagID", ID}});
    q.Open();
    // The decode procedure must yield at least one line for the document; an empty result ends the
    // load with an error.
    if (q.Eof()) {
        q.Close();
        DocumentError(MsgNoPositions, TMessageEnding::Loaded);
        return false;
    }
    TSharedOperations& shared = Shared();
    for (; !q.Eof(); q.Next()) {
        TDokumentMagPozycjeCollectionItem& p = *Pozycje.Add();
        const int productId = q.FieldByName("TowarID").ToInt();
        p.ProduktID = productId;
        p.ProduktEXID =
            ExidOr([&](std::string& x) { return shared.ProductExidById(productId, x); });
        p.Ilosc = q.FieldByName("Ilość");
        p.Rabat = q.FieldByName("Rabat");
        p.CenaJednostkowa = q.FieldByName("Cena jednostkowa");
        const core::Variant unit = q.FieldByName("Jednostka");
        // Only an unassigned unit skips the lookup; JednostkaID then keeps its previous value and
        // JednostkaEXID is empty.
        if (!unit.IsUnassigned()) {
            const int unitId = unit.ToInt(); // a text column holding the unit's id
            p.JednostkaID = unitId;
            p.JednostkaEXID = ExidOr([&](std::string& x) { return shared.UnitExidById(unitId, x); });
        } else {
            p.JednostkaEXID = std::string();
        }
        p.IDPromocji = q.FieldByName("ID promocji");
        p.StawkaVat = q.FieldByName("Stawka VAT");
        const core::Variant vatType = q.FieldByName("Typ VAT");
        // Any non-zero VAT type marks the line as exempt; a null type counts as taxed by rate.
        const bool exempt = !vatType.IsNull() && vatType.ToInt() != 0;
        // The VAT entry is named after the rate ("23%"), or "zwolnione".
        const std::string vatName =
            exempt ? std::string(VatExemptName) : core::FloatToStr(p.StawkaVat.ToDouble()) + "%";
        // A name not found in the VAT dictionary gives entry -1, reset in case the failed lookup
        // changed it, and the EXID lookup then runs with -1.
        int entry = -1;
        if (!shared.DictionaryIdByName(VatDictionaryCategory, vatName, entry))
            entry = -1;
        p.StawkaVatEXID =
            ExidOr([&](std::string& x) { return shared.DictionaryExidById(entry, x); });
        // The raw column is stored, null included, so the file carries the same value the
        // exemption test read.
        p.TypVAT = vatType;
    }
    q.Close();
    return true;
}

} // namespace pelmora::objects::warehouse
