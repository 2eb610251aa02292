#include "objects/warehouse/WarehouseMessages.h"

#include "core/SystemFormats.h"
#include "core/Text.h"
#include "exchange/DocumentObject.h"

#include <cmath>
#include <exception>

namespace pelmora::objects::warehouse {

namespace {

// The form of every date the warehouse documents write.
constexpr const char* DateFormat = "yyyy-mm-dd";

} // namespace

TDateTextResult DateText(const core::Variant& value, std::string& text) {
    core::TDateTime date = 0;
    if (!value.IsUnassigned()) {
        try {
            date = value.ToDate();
        } catch (const std::exception&) {
            return TDateTextResult::NotADate;
        }
    }
    try {
        text = core::FormatDateTime(DateFormat, date);
    } catch (const std::exception&) {
        return TDateTextResult::FormatFailed;
    }
    return text.empty() ? TDateTextResult::Empty : TDateTextResult::Ok;
}

const char* DateTextMessage(TDateTextResult result) {
    switch (result) {
    case TDateTextResult::NotADate:
        return MsgNotADate;
    case TDateTextResult::FormatFailed:
        return MsgDateFormat;
    case TDateTextResult::Empty:
        return MsgDateEmpty;
    case TDateTextResult::Ok:
        break;
    }
    return "";
}

bool WholeNumberText(const core::Variant& value, std::string& text) {
    if (value.IsInteger()) {
        text = std::to_string(value.ToInt64());
        return true;
    }
    if (value.IsFloat()) {
        const double d = value.ToDouble();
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
