#pragma once
// The positions (lines) of a CRM sales document: a product by its ERP key, its
// quantity, unit, unit price and discount. An order or invoice read from the
// CRM fills them from its order details; an invoice or correction that comes
// from the ERP carries them into the CRM, where the product, unit and VAT
// rate are resolved to CRM identifiers.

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

namespace pelmora::objects::sales {

class TDM_ZlecenieSP;

// The CRM dictionary category of the VAT rates (dba.Slownik.SLO_ID_KATEG).
inline constexpr int SalesVatCategory = exchange::VatDictionaryCategory;
// The VAT key of exempt goods: a position with it gets TypVAT 1.
inline constexpr const char* SalesVatExempt = exchange::VatExemptKey;
// NOTE: the result table names are those of SalesKindInfo (exchange/DocumentKinds).
inline constexpr const char* OrderResultTable = "dba.ResultProdInfo";
inline constexpr const char* InvoiceResultTable = "dba.ResultProdInfoFA";
inline constexpr const char* CorrectionResultTable = "dba.ResultProdInfoFK";

// The position services over the sales module's queries; the stored line a
// duplicate is merged into is looked up in the correction's or the
// invoice's result table, as `resultTable` says.
exchange::TPositionServices SalesPositionServices(exchange::TSharedOperations& shared,
                                                  core::TLog& log, TDM_ZlecenieSP& module,
                                                  const std::string& resultTable);

class TCRMZlecenieSPPozycjeCollectionItem : public exchange::TObjectCollectionItem,
                                            public exchange::TPositionMessages {
    PELMORA_CLASS(TCRMZlecenieSPPozycjeCollectionItem, exchange::TObjectCollectionItem)
public:
    using TObjectCollectionItem::TObjectCollectionItem;

    // NOTE: the names and their order are the exchange file's format; the
    // style sheets CRMtoERP_*.xsl address them.
    PELMORA_PUBLISHED_VARIANTS(Properties, ProduktID, ProduktEXID, Ilosc, StaraIlosc, Rabat,
                               CenaJednostkowa, CenaJednostkowaPoRabacie, JednostkaID,
                               JednostkaEXID, IDPromocji, StawkaVat, StawkaVatEXID, IDDokumentu,
                               TypVAT, FakturaID, NrFaktury, KwotaFaktury, TypPozycji, NrPozycji)

    // ---- The context of a save (SetContext).
    int OwnerRepId = 0;
    int OwnerDocumentId = 0;
    int OwnerCustomerId = 0;
    std::string ResultTable;

    // Gives the position the context of its document. A value that is no
    // whole number logs the context message with the document's prefix: false.
    bool SetContext(core::TLog& log, const std::string& resultTable,
                    const std::string& documentPrefix, const core::Variant& customerId,
                    const core::Variant& documentId, const core::Variant& repId,
                    const std::string& kindName);
    // Checks, resolves and writes the position into the result table; false
    // after the cause is logged.
    bool SavePosition(const exchange::TPositionServices& services);

    // ---- The steps of SavePosition.
    bool ValidatePosition(core::TLog& log);
    // The percentage (SLO_NUM1) of the VAT entry whose key is `name`.
    bool FindVatRate(const exchange::TPositionServices& services, int category,
                     const std::string& name, int& rate) const;
    bool InsertPosition(const exchange::TPositionServices& services);
    bool MergeInvoicePosition(const exchange::TPositionServices& services);
    bool MergeCorrectionPosition(const exchange::TPositionServices& services);
    // The statement InsertPosition runs for `resultTable`.
    static std::string InsertStatement(const std::string& resultTable);
    // "Typ pozycji" of a correction line: 0 unassigned, 1 assigned.
    int LineType() const;
};

class TCRMZlecenieSPPozycjeCollection
    : public exchange::TObjectCollectionOf<TCRMZlecenieSPPozycjeCollectionItem> {
    PELMORA_CLASS(TCRMZlecenieSPPozycjeCollection, exchange::TObjectCollection)
};

} // namespace pelmora::objects::sales
