#pragma once
// The ERP side of the product flow. TERPProductObject reads one product of
// the ERP (CDN.Towary) that waits in the exchange table with the type
// 'PRODUKT', writes it as an exchange file for the style sheet that makes a
// CRM product of it, and then removes the product's rows from the exchange
// table. It writes nothing else into a database: SaveToDB is not supported.
//
// Besides the product's own properties the file carries the product's
// alternative units of measure (JednostkiAlt, from CDN.TwrJM), so that the
// CRM product brings every unit it is sold in into the CRM, not only its
// base unit.

#include "core/Published.h"
#include "exchange/InterfaceObject.h"
#include "exchange/ObjectCollection.h"

#include <string>

namespace pelmora::objects::products {

// One alternative unit of measure of an ERP product.
class TERPJednostkaAltItem : public exchange::TObjectCollectionItem {
    PELMORA_CLASS(TERPJednostkaAltItem, exchange::TObjectCollectionItem)
public:
    using TObjectCollectionItem::TObjectCollectionItem;
    // The unit as the ERP writes it (TwJ_JM), the same in upper case, and how
    // many base units one of it holds (TwJ_Przelicznik).
    PELMORA_PUBLISHED_VARIANTS(Properties, Jednostka, JednostkaName, Przelicznik)
};

class TERPJednostkiAltCollection : public exchange::TObjectCollectionOf<TERPJednostkaAltItem> {
    PELMORA_CLASS(TERPJednostkiAltCollection, exchange::TObjectCollection)
};

class TERPProductObject : public exchange::TInterfaceObject {
    PELMORA_CLASS(TERPProductObject, exchange::TInterfaceObject)
public:
    // NOTE: the names and their order are the exchange-file format that
    // ERPtoCRM_Produkt.xsl reads. Every value that is set is a text; Grupa
    // and Typ are never set.
    PELMORA_PUBLISHED_VARIANTS(Properties, KolejkaId, ID, Nazwa, Jednostka, JednostkaName,
                               StawkaVAT, StawkaVATName, Aktywny, PWKiU, Grupa, Typ, TypName)
    // The product's alternative units, in the order the ERP added them.
    TERPJednostkiAltCollection JednostkiAlt;

    bool LoadFromXML() override { return StandardLoadFromXML(); }
    // Writes the file; once it is on disk, deletes every 'PRODUKT' row of the
    // product from the exchange table. A file that could not be written
    // keeps the rows (the product is offered again by the next run).
    bool SaveToXML() override;
    // Checks KolejkaId and ID, then reads the product, its brand and its
    // alternative units from the ERP. The failures of the checks, a product
    // that is not there and a database failure (with its cause) are logged.
    bool LoadFromDB() override;
    bool SaveToDB() override { NotImplemented("SaveToDB"); }

    // The statement that removes the product's rows from the exchange table;
    // empty when ID is not a whole number (no statement is built from it).
    std::string DeleteQueueRowsSql() const;

private:
    // The checks and the reads of LoadFromDB; database failures are raised.
    bool ReadProduct();
};

} // namespace pelmora::objects::products
