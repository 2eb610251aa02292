#pragma once
// The positions of an ERP warehouse document: read from the ERP's document
// elements (CDN.TraElem), written as body lines of a staging record.

#include "core/Published.h"
#include "core/Variant.h"
#include "exchange/ObjectCollection.h"

#include <string>

namespace pelmora::objects::warehouse {

class TERPDokumentMagPozycjeCollectionItem : public exchange::TObjectCollectionItem {
    PELMORA_CLASS(TERPDokumentMagPozycjeCollectionItem, exchange::TObjectCollectionItem)
public:
    using TObjectCollectionItem::TObjectCollectionItem;

    // NOTE: the names and their order are the exchange file's format.
    PELMORA_PUBLISHED_VARIANTS(Properties, ProduktID, Ilosc, Jednostka, JednostkaName, TypPozycji)

    // The staging record number of the document (its KolejkaId).
    int QueueNumber = 0;
    // The document's prefix, then "Produkt ERPID=%s, jednostka=%s \r\n".
    std::string MessagePrefix;
    // The document's kind word in lower case.
    std::string KindName;

    // Gives the position its document's context; raises when the record
    // number is no whole number.
    void SetContext(const std::string& documentPrefix, const std::string& kindName,
                    const core::Variant& queueNumber);
    // The body line: "B;" product ";" quantity as a whole number ";" unit.
    std::string BodyLine() const;
};

class TERPDokumentMagPozycjeCollection
    : public exchange::TObjectCollectionOf<TERPDokumentMagPozycjeCollectionItem> {
    PELMORA_CLASS(TERPDokumentMagPozycjeCollection, exchange::TObjectCollection)
};

} // namespace pelmora::objects::warehouse
