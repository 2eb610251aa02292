#pragma once
// The positions of a CRM warehouse document: a product, its quantity, unit,
// price, discount and VAT rate. They are read from and written into the
// CRM's result table dba.ResultProdInfoDM, which the CRM's procedures fill
// from and store into the encoded positions (TCRMDokumentMagObject runs them).
// Writing a position resolves its product, unit and VAT rate from their ERP
// identifiers; a second position of a product already in the document is
// merged into it (the result table refuses it as a duplicate key).

#include "core/Published.h"
#include "core/Variant.h"
#include "exchange/ObjectCollection.h"
#include "exchange/PositionMessages.h"
#include "exchange/PositionServices.h"

#include <string>

namespace pelmora::core {
class TLog;
}
namespace pelmora::exchange {
class TSharedOperations;
}

namespace pelmora::objects::warehouse {

class TDM_DokumentMag;

using exchange::TPositionServices;
using exchange::VatDictionaryCategory;
// The VAT entry of exempt goods: its name, and the EXID that marks a
// position as exempt (TypVAT 1).
inline constexpr const char* VatExemptName = exchange::VatExemptKey;
// TypFaktury of the issue of an invoice correction.
inline constexpr const char* CorrectionInvoiceType = "K";

class TDokumentMagPozycjeCollectionItem : public exchange::TObjectCollectionItem,
                                          public exchange::TPositionMessages {
    PELMORA_CLASS(TDokumentMagPozycjeCollectionItem, exchange::TObjectCollectionItem)
public:
    using TObjectCollectionItem::TObjectCollectionItem;

    // NOTE: the names and their order are the exchange file's format.
    PELMORA_PUBLISHED_VARIANTS(Properties, ProduktID, ProduktEXID, Ilosc, Rabat, CenaJednostkowa,
                               JednostkaID, JednostkaEXID, IDPromocji, StawkaVat, StawkaVatEXID,
                               TypVAT, TypPozycji)

    // Set for the issue of an invoice correction: ProduktID, JednostkaID,
    // StawkaVat and TypVAT are taken as given, nothing is looked up by EXID.
    bool IdsResolved = false;
    // The values written to RepID, DokMagID and KlientID.
    int OwnerRepId = 0;
    int OwnerDocumentId = 0;
    int OwnerCustomerId = 0;
    // The document's TypFaktury ("K": the issue of an invoice correction).
    core::Variant OwnerInvoiceType;
    // Written to "Stara ilość" (always 0 here) and "Ilość".
    int OldQuantity = 0;
    int Quantity = 0;

    // Gives the position the context of its document. An exception (a value
    // that is no whole number) logs "Błąd podczas ustawiania pomocniczych
    // paramterów obiektu ..." with the document's prefix: false.
    bool SetContext(core::TLog& log, const std::string& documentPrefix,
                    const std::string& kindName, const core::Variant& quantity, int oldQuantity,
                    const core::Variant& customerId, const core::Variant& documentId,
                    const core::Variant& repId, const core::Variant& invoiceType);
    // Checks, resolves and writes the position into the result table (a
    // correction issue skips the positions that are not goods); false after
    // the cause is logged.
    bool SavePosition(const TPositionServices& services);

    // The steps of SavePosition.
    bool ValidatePosition(const TPositionServices& services);
    // The rate (SLO_NUM1) of the VAT entry whose EXID is `exid`.
    bool FindVatRate(const TPositionServices& services, const std::string& exid, double& rate);
    bool InsertPosition(const TPositionServices& services);
    bool MergePosition(const TPositionServices& services);

    // A position counts as goods when its TypPozycji is 0 or unassigned.
    bool IsGoods() const;
};

class TDokumentMagPozycjeCollection
    : public exchange::TObjectCollectionOf<TDokumentMagPozycjeCollectionItem> {
    PELMORA_CLASS(TDokumentMagPozycjeCollection, exchange::TObjectCollection)
};

} // namespace pelmora::objects::warehouse
