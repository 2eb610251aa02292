#pragma once
// The unit queue: the alternative units of measure of the ERP's products
// pending in the exchange table go through TERPJednostkaObject, the style
// sheet of the rules entry ERP_Jednostka and TCRMJednostkaObject into the
// CRM's product-unit rows.
//
// Its query (QueryOPTIMAJM) gives the pending products with their base unit
// only; the alternative units and their conversion factors come from the
// ERP's table of a product's units (CDN.TwrJM, Q_ERP_Optima_ProduktJM): each
// alternative unit is one work item, and a product without alternative units
// gives none. The product queue runs first and takes every product whose file
// it wrote out of the exchange table, so this queue mostly finds the products
// whose export did not get that far, and the unit files an earlier run left.

#include "core/Variant.h"
#include "exchange/ExchangeListQueue.h"
#include "objects/products/CRMJednostkaObject.h"
#include "objects/products/ERPJednostkaObject.h"

#include <string>

namespace pelmora::objects::products {

class TDM_Produkt;

// One alternative unit of a pending product: QueueId "1", Unit the base unit
// (Twr_JM), AltUnit the alternative unit (TwJ_JM), ProductId the ERP product
// (Twr_TwrId); Przelicznik (TwJ_Przelicznik) is carried but is no key.
struct RObiektJednostka : exchange::WorkItem {
    std::string QueueId;
    std::string Unit;
    std::string AltUnit;
    std::string ProductId;
    core::Variant Przelicznik;
};

class TM2CJednostkaListQueue
    : public exchange::TExchangeListQueueOf<RObiektJednostka, TERPJednostkaObject,
                                            TCRMJednostkaObject, exchange::ErpToCrm> {
public:
    using TExchangeListQueueOf::TExchangeListQueueOf;

    // One item per alternative unit of every pending product, with the
    // collection's log lines; the count line counts the items.
    bool CollectFromDatabase(db::Query& query) override;

protected:
    // QueryOPTIMAJM of the product module.
    db::Query* SelectQuery() override;
    // The product's part of an item (AltUnit stays empty).
    void ReadRow(const db::Query& row, RObiektJednostka& item) override;
    // Unit, AltUnit and ProductId in upper case: the form the unit object
    // gives them in its file, so that a file's key equals its record's.
    exchange::TItemKey ItemKey(const RObiektJednostka& item) const override;
    void SetExportKeys(const RObiektJednostka& item, TERPJednostkaObject& source) override;
    // Jednostka, JednostkaAlt, Produkt of the ERP object (stage 1) and
    // JednostkaSymbol, JednostkaAlt, ProduktEXID of the CRM object (stage 2).
    exchange::TItemKey SourceKey(const TERPJednostkaObject& source) const override;
    exchange::TItemKey TargetKey(const TCRMJednostkaObject& target) const override;

private:
    TDM_Produkt& Module() const;
    // Appends the items of the product in the current row of `products`.
    void AppendUnitsOf(const db::Query& products);
};

} // namespace pelmora::objects::products
