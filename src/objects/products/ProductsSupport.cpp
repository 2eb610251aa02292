/*
 * Helpers shared by the product flow's CRM objects: fixed values for a product-unit row,
 * comparison of a stored value with a file value, and logging of a failed statement's cause.
 */
#include "objects/products/ProductsSupport.h"

#include "core/Log.h"
#include "core/Text.h"
#include "db/QueryHelpers.h"

namespace pelmora::objects::products {

void BindProductUnitRow(db::Query& query, int productId, int unitId, const core::Variant& barcode,
                        const core::Variant& active) {
    // Only the product, unit, bar code and active flag come from the caller. Every other column
    // gets the same fixed value on both insert and update.
    db::BindParams(query, {{"TJD_ID_TOW3", productId},
                           {"TJD_ID_JEDN", unitId},
                           {"TJD_CENA1", 0},
                           {"TJD_CENA2", 0},
                           {"TJD_CENA3", 0},
                           {"TJD_WAGA1", 0},
                           {"TJD_WAGA2", 0},
                           {"TJD_SLO_WAG_JED", WeightUnitEntry},
                           {"TJD_POJEMNOSC", 0},
                           {"TJD_SLO_POJ_JED", CapacityUnitEntry},
                           {"TJD_DEC1", 1},
                           {"TJD_DEC2", 0},
                           {"TJD_BARCODE", barcode},
                           {"TJD_AKTYW", active}});
}

bool SameStoredValue(const core::Variant& stored, const core::Variant& given) {
    // Two unset values count as equal before == is tried.
    if (stored.IsUnassigned() && given.IsUnassigned())
        return true;
    // Any exception thrown by == is turned into a plain false.
    try {
        return stored == given;
    } catch (...) {
        return false; // values that cannot be compared differ
    }
}

void LogFailureCause(core::TLog& log, const std::exception& e) {
    // The message is trimmed first, so one that is empty or trims to empty adds no entry.
    const std::string cause = core::Trim(e.what());
    if (!cause.empty())
        log.AddInfo(cause);
}

} // namespace pelmora::objects::products
