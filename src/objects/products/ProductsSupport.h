#pragma once
// What the product flow's CRM objects share: the values of a product-unit
// row (dba.TOW3_JEDNOSTKA) as the unit object and the product's units write
// it, the comparison of stored values with the file's, and the database's
// words for a failed statement.

#include "core/Variant.h"

#include <exception>

namespace pelmora::core {
class TLog;
}
namespace pelmora::db {
class Query;
}

namespace pelmora::objects::products {

// Dictionary entry of the weight unit of a new or refreshed row.
inline constexpr int WeightUnitEntry = 291;
// Dictionary entry of the capacity unit.
inline constexpr int CapacityUnitEntry = 301;

// Binds the row's values (prices, weights and capacity 0, the weight-unit
// entry 291, the capacity-unit entry 301, TJD_DEC1 1, TJD_DEC2 0, the bar
// code and the active flag given) to Q_Ins_ProduktJednostka or Q_Upd_ProduktJednostka.
void BindProductUnitRow(db::Query& query, int productId, int unitId, const core::Variant& barcode,
                        const core::Variant& active);

// Whether a stored value and a value of the file are the same, as the unit
// steps compare them (a text "1" equals the number 1); a value that is unset
// on both sides (NULL in the database, none in the file) is the same too.
bool SameStoredValue(const core::Variant& stored, const core::Variant& given);

// After the error entry of a failed statement: the database's own words for
// it, as an info entry (nothing when it gave none).
void LogFailureCause(core::TLog& log, const std::exception& e);

} // namespace pelmora::objects::products
