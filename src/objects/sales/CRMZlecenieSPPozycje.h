#pragma once
// The positions (lines) of a CRM sales document: a product by its ERP key, its
// quantity, unit, unit price and discount. An order or invoice read from the
// CRM fills them from its order details; an invoice or correction that comes
// from the ERP carries them into the CRM, where the product, unit and VAT
// rate are resolved to CRM identifiers.

#include "core/Published.h"
#include "core/Variant.h"
#include "exchange/ObjectCollection.h"

namespace pelmora::objects::sales {

class TCRMZlecenieSPPozycjeCollectionItem : public exchange::TObjectCollectionItem {
    PELMORA_CLASS(TCRMZlecenieSPPozycjeCollectionItem, exchange::TObjectCollectionItem)
public:
    using TObjectCollectionItem::TObjectCollectionItem;

    // NOTE: the names and their order are the exchange file's format; the
    // style sheets CRMtoERP_*.xsl address them.
    PELMORA_PUBLISHED_VARIANTS(Properties, ProduktID, ProduktEXID, Ilosc, StaraIlosc, Rabat,
                               CenaJednostkowa, CenaJednostkowaPoRabacie, JednostkaID,
                               JednostkaEXID, IDPromocji, StawkaVat, StawkaVatEXID, IDDokumentu,
                               TypVAT, FakturaID, NrFaktury, KwotaFaktury, TypPozycji, NrPozycji)
};

class TCRMZlecenieSPPozycjeCollection
    : public exchange::TObjectCollectionOf<TCRMZlecenieSPPozycjeCollectionItem> {
    PELMORA_CLASS(TCRMZlecenieSPPozycjeCollection, exchange::TObjectCollection)
};

} // namespace pelmora::objects::sales
