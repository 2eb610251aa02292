#pragma once
// What both warehouse document objects (CRM and ERP) share: message texts
// and the date text of their date checks.

#include "core/Variant.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace pelmora::objects::warehouse {

// The kind of a document is not set (no prefix, no ending of its own).
inline constexpr const char* MsgKindNotSet =
    "Typ \"DokumentMag\" musi być określony\r\nDokument nie został dodany/załadowany";
// A CRM stored procedure failed; the procedure's name in the quotes.
inline constexpr const char* MsgProcedure = "Problem z wywołaniem procedury skłdowanej \"%s\"";
// The date checks: a date that gives no text, and one that cannot be formatted.
inline constexpr const char* MsgDateEmpty = "Pole \"%s\" nie może być puste";
inline constexpr const char* MsgDateFormat = "Nie można sformatować pola \"%s\"";
// A date field whose value is no date: the field and the value.
inline constexpr const char* MsgNotADate = "Pole \"%s\" nie zawiera daty: \"%s\"";
// An exchange file that cannot be read (not well-formed, or a value that
// does not fit its property): the file's name and the cause.
inline constexpr const char* MsgUnreadableFile =
    "Nie można odczytać pliku wymiany %s: plik nie jest poprawnym dokumentem XML albo jego "
    "wartości nie pasują do pól dokumentu:\r\n   %s";
// A database or conversion failure no step reports itself: the cause.
inline constexpr const char* MsgUnexpected = "Błąd podczas przetwarzania dokumentu: %s";

// A value that must be a whole number is not: the field and the value.
inline constexpr const char* MsgNotWholeNumber =
    "Wartość pola \"%s\" nie jest liczbą całkowitą: \"%s\"";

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

// `value` as a whole number in decimal; false when it is none (a text that
// is no integer, a fraction).
bool WholeNumberText(const core::Variant& value, std::string& text);

} // namespace pelmora::objects::warehouse
