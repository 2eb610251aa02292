/*
 * Turns a date value into the "yyyy-mm-dd" text that document objects write, and maps each failed
 * outcome to its message. A caller checks the result and, unless it is Ok, formats
 * DateTextMessage's text with the field name (and, for NotADate, the value).
 */
#include "exchange/DateText.h"

#include "core/SystemFormats.h"

#include <exception>

namespace pelmora::exchange {

namespace {

// The form of every date the document objects write.
constexpr const char* DateFormat = "yyyy-mm-dd";

} // namespace

TDateTextResult DateText(const core::Variant& value, std::string& text) {
    // An unassigned value skips the conversion and keeps day 0, so it is formatted rather than
    // reported as NotADate.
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
    // Formatting can succeed and still give no text; that counts as Empty, not Ok.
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

} // namespace pelmora::exchange
