#pragma once
// What the position steps of a document family reach outside themselves: the
// shared lookups, the log and the queries of the family's data module (each
// module keeps its own texts of them). With them, the steps both document
// families run the same way: the VAT rate of a key, the product and unit of a
// position by their ERP keys, the base-unit factor of a unit, and the
// discount and price texts of an inserted position.

#include "core/Variant.h"

#include <functional>
#include <optional>
#include <string>

namespace pelmora::core {
class TLog;
}
namespace pelmora::db {
class Query;
}

namespace pelmora::exchange {

class TSharedOperations;

// The CRM dictionary category of the VAT rates (dba.Slownik.SLO_ID_KATEG).
inline constexpr int VatDictionaryCategory = 14;
// The VAT key of exempt goods: a position with it gets TypVAT 1.
inline constexpr const char* VatExemptKey = "zwolnione";

// Logs a failure of a position: the message text and its one argument.
using TPositionError = std::function<void(const std::string& text, const core::Variant& arg)>;

// The queries of a family's data module that the position steps run.
struct TPositionQueries {
    db::Query& VatRate;      // SLO_NUM1 of a dictionary entry: SloKateg, SloId
    db::Query& BaseUnit;     // TO3_ID_JEDN_PODST of a product: TowarId
    db::Query& UnitFactor;   // TJD_DEC1 of a product's unit: TowarId, JednostkaId
    db::Query& Insert;       // the insert of a position into the result table
    db::Query& FindStored;   // the stored position that refused an insert as a duplicate
    db::Query& UpdateStored; // the quantity update of that stored position
};

// The texts of the two ways a VAT rate is not found (each with the key as
// its argument): no dictionary entry has the key, the entry has no SLO_NUM1.
struct TVatMessages {
    const char* NoEntry;
    const char* NoRate;
};

// The discount and unit price texts written for a position.
struct TPriceTexts {
    std::string Discount;
    std::string Price;
};

class TPositionServices {
public:
    TSharedOperations& Shared;
    core::TLog& Log;
    TPositionQueries Queries;

    // The rate (SLO_NUM1) of the entry of `category` whose key is `key`; one
    // not found is logged through `error` with the key: nullopt.
    std::optional<core::Variant> FindVatRate(int category, const std::string& key,
                                             const TVatMessages& messages,
                                             const TPositionError& error) const;
    // The CRM ids of a position's product and unit, found by their ERP keys
    // (the product's is stored before the unit is looked up); the first not
    // found is logged through `error` with its key: false.
    bool ResolveProductAndUnit(const core::Variant& productExid, core::Variant& productId,
                               const core::Variant& unitExid, core::Variant& unitId,
                               const TPositionError& error) const;
    // The factor that turns a quantity in `unitId` into the product's base
    // unit: 1 for the base unit itself; nullopt when the product has no base
    // unit or the unit no factor.
    std::optional<double> BaseUnitFactor(int productId, int unitId) const;
    // The texts written for `discount` and the unit price: `price()`. A
    // negative discount is a surcharge: written as 0, with `surchargedPrice()`
    // as the price. Only the price written is asked for.
    TPriceTexts PriceTexts(double discount, const std::function<double()>& price,
                           const std::function<double()>& surchargedPrice) const;
};

} // namespace pelmora::exchange
