#pragma once
// The positions of an ERP sales document: read from the ERP's document
// elements (CDN.TraElem) of an invoice or correction, and posted as the
// elements of an order or invoice created in the ERP.

#include "core/Published.h"
#include "core/Variant.h"
#include "exchange/ObjectCollection.h"

namespace pelmora::objects::sales {

class TERPZlecenieSPPozycjeCollectionItem : public exchange::TObjectCollectionItem {
    PELMORA_CLASS(TERPZlecenieSPPozycjeCollectionItem, exchange::TObjectCollectionItem)
public:
    using TObjectCollectionItem::TObjectCollectionItem;

    // NOTE: the names and their order are the exchange file's format; the
    // style sheets CRMtoERP_*.xsl write them.
    PELMORA_PUBLISHED_VARIANTS(Properties, ProduktID, Ilosc, StaraIlosc, Rabat, CenaJednostkowa,
                               CenaJednostkowaPoRabacie, Jednostka, JednostkaName, StawkaVat,
                               StawkaVatName, NrFaktury, KwotaFaktury, TypPozycji, NrPozycji)
};

class TERPZlecenieSPPozycjeCollection
    : public exchange::TObjectCollectionOf<TERPZlecenieSPPozycjeCollectionItem> {
    PELMORA_CLASS(TERPZlecenieSPPozycjeCollection, exchange::TObjectCollection)
};

} // namespace pelmora::objects::sales
