#pragma once
// The units of measure of a CRM product (its property Jednostki), stored in
// two passes that the product drives inside its transaction: before the
// product, each unit is made to exist in dba.Jednostka (SaveUnit); after it,
// each product-unit row of dba.Tow3_Jednostka is inserted or refreshed
// (SaveProductUnit). Units are matched across the systems by EXID (JED_EXID).

#include "exchange/ObjectCollection.h"

#include "core/Variant.h"

namespace pelmora::core {
class TLog;
}
namespace pelmora::exchange {
class TSharedOperations;
}

namespace pelmora::objects::products {

class TDM_Produkt;

// What the two passes reach outside the item: the shared look-ups and
// ranges, the log and the product module, all on the CRM connection.
struct TUnitStore {
    exchange::TSharedOperations& Shared;
    core::TLog& Log;
    TDM_Produkt& Module;
};

class TJednostkiCollectionItem : public exchange::TObjectCollectionItem {
    PELMORA_CLASS(TJednostkiCollectionItem, exchange::TObjectCollectionItem)
public:
    using TObjectCollectionItem::TObjectCollectionItem;

    // NOTE: the names and their order are the exchange-file format that
    // ERPtoCRM_Produkt.xsl writes.
    core::Variant Id = 0;      // JED_ID: 0 until found or allocated
    core::Variant EXID;        // JED_EXID, the look-up key
    core::Variant Nazwa;       // JED_NAZWA
    core::Variant Opis;        // JED_OPIS
    core::Variant Aktywna;     // JED_AKTYW
    core::Variant Przelicznik; // conversion factor; not stored
    core::Variant KodKreskowy; // TJD_BARCODE

    // The CRM product the second pass links the unit to; set by the product.
    int ProductId = 0;
    // The stored unit differs from the item (SaveUnit found it so).
    bool UnitChanged = false;
    // The stored product-unit row differs from the item (SaveProductUnit).
    bool ProductUnitChanged = false;

    // First pass: the unit by EXID, inserted with a new identifier of range
    // table 21 when it is new, updated when its EXID, name, description or
    // active flag differ. Statement and range failures are logged: false;
    // a failed look-up is raised.
    bool SaveUnit(const TUnitStore& store);
    // Second pass: the row of (ProductId, the unit) inserted, or rewritten
    // when its bar code differs; a unit not found writes nothing. Statement
    // failures are logged: false; a failed look-up is raised.
    bool SaveProductUnit(const TUnitStore& store);

private:
    // Logs "Produkt CRMID=<Id> ERPID=<EXID> " + text; false.
    bool Fail(const TUnitStore& store, const char* text) const;
};

class TJednostkiCollection : public exchange::TObjectCollectionOf<TJednostkiCollectionItem> {
    PELMORA_CLASS(TJednostkiCollection, exchange::TObjectCollection)
};

// Range table of the CRM's units of measure.
inline constexpr int UnitRangeTable = 21;

} // namespace pelmora::objects::products
