#pragma once
// What both warehouse document objects (CRM and ERP) share: message texts
// and the whole-number text of their key checks.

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

// `value` as a whole number in decimal; false when it is none (a text that
// is no integer, a fraction).
bool WholeNumberText(const core::Variant& value, std::string& text);

} // namespace pelmora::objects::warehouse
