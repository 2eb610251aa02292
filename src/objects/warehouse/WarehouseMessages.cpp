/*
 * Turns a Variant into the decimal text of a whole number for key checks, or returns false when it
 * holds none.
 */
#include "objects/warehouse/WarehouseMessages.h"

#include "core/SystemFormats.h"

#include <cmath>

namespace pelmora::objects::warehouse {

bool WholeNumberText(const core::Variant& value, std::string& text) {
    if (value.IsInteger()) {
        text = std::to_string(value.ToInt64());
        return true;
    }
    if (value.IsFloat()) {
        const double d = value.ToDouble();
        // 9e15 stays below 2^53, so the double holds an exact integer and the cast cannot
        // overflow; 12.0 gives "12", and 12.5 gives false.
        if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9e15)
            return false;
        text = std::to_string(static_cast<int64_t>(d));
        return true;
    }
    if (value.IsText()) {
        int64_t v = 0;
        if (!core::TryStrToInt64(value.ToString(), v))
            return false;
        text = std::to_string(v);
        return true;
    }
    return false;
}

} // namespace pelmora::objects::warehouse
