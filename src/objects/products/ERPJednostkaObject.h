#pragma once
// The ERP side of the unit flow: one alternative unit of measure of a
// product, as the unit queue hands it over (the product's base unit, the
// alternative unit, the product and the conversion factor), written as an
// exchange file for the CRM unit object. It reads and writes no database:
// LoadFromDB only checks and normalises the identifiers, SaveToDB is not
// supported.

#include "core/Published.h"
#include "exchange/InterfaceObject.h"

namespace pelmora::objects::products {

class TERPJednostkaObject : public exchange::TInterfaceObject {
    PELMORA_CLASS(TERPJednostkaObject, exchange::TInterfaceObject)
public:
    // NOTE: the names and their order are the exchange-file format that
    // ERPtoCRM_Jednostka.xsl reads. JednostkaName is never set; Przelicznik
    // is set by the queue from the ERP's table of alternative units.
    PELMORA_PUBLISHED_VARIANTS(Properties, KolejkaId, Jednostka, JednostkaAlt, Produkt,
                               JednostkaName, Przelicznik)

    bool LoadFromXML() override { return StandardLoadFromXML(); }
    bool SaveToXML() override { return StandardSaveToXML(); }
    // Checks that KolejkaId is set and that Jednostka, JednostkaAlt and
    // Produkt are not empty (each failure logged), upper-casing the three.
    bool LoadFromDB() override;
    bool SaveToDB() override { NotImplemented("SaveToDB"); }
};

} // namespace pelmora::objects::products
