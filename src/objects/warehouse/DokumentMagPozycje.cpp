/*
 * Writes the positions of a CRM warehouse document into the result table through the statements
 * that TPositionServices carries. SetContext must run first: it stores the owner's rep, document
 * and customer ids and the quantities that InsertPosition and MergePosition later write.
 * SavePosition then validates the fields. Unless IdsResolved is set, it resolves the product, unit
 * and VAT rate from their EXIDs, and then it inserts a row. When the insert fails on a duplicate
 * key, MergePosition adds the quantity to the row already stored for the same document and
 * product.
 */
#include "objects/warehouse/DokumentMagPozycje.h"

#include "core/ClassBuilder.h"
#include "core/Log.h"
#include "core/Text.h"
#include "db/QueryHelpers.h"
#include "exchange/DocumentObject.h"
#include "exchange/SharedOperations.h"
#include "objects/warehouse/DM_DokumentMag.h"
#include "objects/warehouse/WarehouseMessages.h"

#include <exception>
#include <optional>

namespace pelmora::objects::warehouse {

namespace {

constexpr const char* MsgContext = "Błąd podczas ustawiania pomocniczych paramterów obiektu "
                                   "\"TDokumentMagPozycjeCollectionItem\"";
constexpr const char* MsgNoVat = "Nie znaleziono stwaki VAT o EXID %s";
constexpr const char* MsgInsertFailed = "Błąd podczas dodawania nowego produktu";
constexpr const char* MsgMergeFailed = "Błąd podczas uaaktualniania ilości produktu";

} // namespace

const core::TClassInfo& TDokumentMagPozycjeCollectionItem::StaticClass() {
    using T = TDokumentMagPozycjeCollectionItem;
    // Built once, on the first call, from the published Properties list.
    static const core::TClassInfo info = core::TClassBuilder<T>().Apply(T::Properties);
    return info;
}

const core::TClassInfo& TDokumentMagPozycjeCollection::StaticClass() {
    // The collection registers no properties of its own.
    static const core::TClassInfo info = core::TClassBuilder<TDokumentMagPozycjeCollection>();
    return info;
}

bool TDokumentMagPozycjeCollectionItem::IsGoods() const {
    // An unassigned TypPozycji counts as goods, as does the text "0". Any other text, such as "1",
    // is not goods, and a correction issue skips it.
    return TypPozycji.IsUnassigned() || TypPozycji.ToString() == "0";
}

bool TDokumentMagPozycjeCollectionItem::SetContext(
    core::TLog& log, const std::string& documentPrefix, const std::string& kindName,
    const core::Variant& quantity, int oldQuantity, const core::Variant& customerId,
    const core::Variant& documentId, const core::Variant& repId, const core::Variant& invoiceType) {
    // Each ToInt can throw. The fields assigned before the failing one keep their new values, so a
    // false return may leave the item partly set.
    try {
        OwnerRepId = repId.ToInt();
        OwnerDocumentId = documentId.ToInt();
        OwnerCustomerId = customerId.ToInt();
        OldQuantity = oldQuantity;
        Quantity = quantity.ToInt();
        // The message context takes ProduktID and ProduktEXID as the item holds them now, before
        // SavePosition resolves them.
        SetMessageContext(documentPrefix, kindName, ProduktID, ProduktEXID);
        OwnerInvoiceType = invoiceType;
        return true;
    } catch (const std::exception&) {
        log.AddError(exchange::NotAddedMessage(documentPrefix, kindName, MsgContext));
        return false;
    }
}

bool TDokumentMagPozycjeCollectionItem::ValidatePosition(const TPositionServices& services) {
    using exchange::TFieldCheck;
    // Ids taken as given need no ERP keys.
    const TFieldCheck key = IdsResolved ? TFieldCheck::Skip : TFieldCheck::Text;
    // The product and unit EXIDs must hold text, while the VAT EXID need only be set. Ilosc is
    // checked here even though the quantity written is the Quantity that SetContext stored.
    const TFieldCheck vatKey = IdsResolved ? TFieldCheck::Skip : TFieldCheck::Set;
    return RequireFields(services.Log, {{"ProduktEXID", ProduktEXID, key},
                                        {"Ilosc", Ilosc, TFieldCheck::Set},
                                        {"Rabat", Rabat, TFieldCheck::Set},
                                        {"CenaJednostkowa", CenaJednostkowa, TFieldCheck::Set},
                                        {"JednostkaEXID", JednostkaEXID, key},
                                        {"StawkaVatEXID", StawkaVatEXID, vatKey}});
}

bool TDokumentMagPozycjeCollectionItem::FindVatRate(const TPositionServices& services,
                                                    const std::string& exid, double& rate) {
    // Both failures have the one message.
    const std::optional<core::Variant> value = services.FindVatRate(
        VatDictionaryCategory, exid, {MsgNoVat, MsgNoVat}, ErrorTo(services.Log));
    if (!value)
        return false;
    // On failure, rate is left as the caller set it; SavePosition starts it at 0.
    rate = value->ToDouble();
    return true;
}

bool TDokumentMagPozycjeCollectionItem::SavePosition(const TPositionServices& services) {
    if (!ValidatePosition(services))
        return false;
    if (!IdsResolved) {
        // Fills ProduktID and JednostkaID from their EXIDs; a failure is logged through ErrorTo.
        if (!services.ResolveProductAndUnit(ProduktEXID, ProduktID, JednostkaEXID, JednostkaID,
                                            ErrorTo(services.Log)))
            return false;
        const std::string vatExid = StawkaVatEXID.ToString();
        double rate = 0;
        if (!FindVatRate(services, vatExid, rate))
            return false;
        // This is an exact text match: only the EXID equal to VatExemptName gives TypVAT 1, and
        // any other EXID gives 0.
        TypVAT = vatExid == VatExemptName ? 1 : 0;
        StawkaVat = rate;
    }
    // A correction issue writes only its goods.
    if (OwnerInvoiceType.ToString() != CorrectionInvoiceType || IsGoods())
        return InsertPosition(services);
    // A correction's non-goods position ends here as success without writing a row, for example
    // TypFaktury "K" with TypPozycji "2".
    return true;
}

bool TDokumentMagPozycjeCollectionItem::InsertPosition(const TPositionServices& services) {
    try {
        exchange::TSharedOperations& shared = services.Shared;
        const double rabat = Rabat.ToDouble();
        // The second lambda gives the net price: cena 100 with rabat 10 gives 90, and rabat -5
        // gives 105.
        const double cena = CenaJednostkowa.ToDouble();
        // A surcharge (a negative discount) is folded into the price.
        const exchange::TPriceTexts texts = services.PriceTexts(
            rabat, [&] { return cena; }, [&] { return cena - cena * rabat / 100; });
        // Nazwa, Magazyn, CenaSprzedazy and Rabat1 are written as fixed values. The unit id goes
        // as its decimal text and the VAT rate as dot-decimal text.
        db::ExecuteWith(services.Queries.Insert,
                        {{"RepID", OwnerRepId},
                         {"DokMagID", OwnerDocumentId},
                         {"KlientID", OwnerCustomerId},
                         {"TowarID", ProduktID},
                         {"Nazwa", " "},
                         {"Magazyn", 0},
                         {"StaraIlosc", OldQuantity},
                         {"Ilosc", Quantity},
                         {"Rabat", texts.Discount},
                         {"CenaJednostkowa", texts.Price},
                         {"Jednostka", std::to_string(JednostkaID.ToInt64())},
                         {"IDpromocji", IDPromocji},
                         {"CenaSprzedazy", shared.DotText(0)},
                         {"Rabat1", shared.DotText(0)},
                         {"StawkaVAT", shared.DotText(StawkaVat.ToDouble())},
                         {"TypVAT", TypVAT}});
        return true;
    } catch (const std::exception& e) {
        // Only a duplicate-key refusal leads to the merge; every other failure logs the insert
        // message.
        if (db::IsDuplicateKey(e))
            return MergePosition(services);
        Error(services.Log, MsgInsertFailed);
        return false;
    }
}

bool TDokumentMagPozycjeCollectionItem::MergePosition(const TPositionServices& services) {
    try {
        // Reads the stored "Ilość" of the row with the same DokMagID and TowarID.
        const std::optional<core::Variant> existing =
            db::FirstFieldValue(services.Queries.FindStored,
                                {{"DokMagID", OwnerDocumentId}, {"TowarID", ProduktID}}, "Ilość");
        if (!existing)
            return false; // the row that refused this one is not there: no message
        // The quantities add up: 3 stored plus a Quantity of 2 writes 5. OldQuantity is not
        // written here.
        db::ExecuteWith(services.Queries.UpdateStored, {{"Ilosc", existing->ToInt() + Quantity},
                                                        {"RepID", OwnerRepId},
                                                        {"DokMagID", OwnerDocumentId},
                                                        {"KlientID", OwnerCustomerId},
                                                        {"TowarID", ProduktID}});
        return true;
    } catch (const std::exception&) {
        // Failures of both the read and the update end here with the merge message.
        Error(services.Log, MsgMergeFailed);
        return false;
    }
}

} // namespace pelmora::objects::warehouse
