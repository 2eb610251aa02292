#pragma once
// The date text of a document's date fields: what the document objects of
// every family write into the CRM ("yyyy-mm-dd"), and the message of a date
// that gives none.

#include "core/Variant.h"

#include <string>

namespace pelmora::exchange {

// The date checks: a date that gives no text, and one that cannot be formatted.
inline constexpr const char* MsgDateEmpty = "Pole \"%s\" nie może być puste";
inline constexpr const char* MsgDateFormat = "Nie można sformatować pola \"%s\"";
// A date field whose value is no date: the field and the value.
inline constexpr const char* MsgNotADate = "Pole \"%s\" nie zawiera daty: \"%s\"";

// The outcome of DateText.
enum class TDateTextResult {
    Ok,
    NotADate,     // the value is no date (MsgNotADate)
    FormatFailed, // the date cannot be formatted (MsgDateFormat)
    Empty,        // the formatting gave no text (MsgDateEmpty)
};

// A date value as "yyyy-mm-dd": converted as a variant converts it, an
// unassigned value being day 0 (1899-12-30).
TDateTextResult DateText(const core::Variant& value, std::string& text);
// The message of a result other than Ok (its one argument is the field name,
// then for NotADate the value).
const char* DateTextMessage(TDateTextResult result);

} // namespace pelmora::exchange
