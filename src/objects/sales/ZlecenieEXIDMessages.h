#pragma once
// What both objects of the sales identifier feedback share: the shape of
// their messages. A message about one feedback is the object's MessagePrefix,
// the text, CR LF, "Dokument ", the kind name and the ending. The text is
// formatted before it is put into place, so that a number from the ERP in the
// prefix is never read as a placeholder.

#include "exchange/DocumentObject.h"

#include <string>

namespace pelmora::objects::sales {

// A required field is empty; the field's name in the quotes.
inline constexpr const char* MsgFieldEmpty = "Pole \"%s\" nie może być puste";

// An exchange file that cannot be read (not well-formed, or a value that
// does not fit its property): the file's name and the cause.
inline constexpr const char* MsgUnreadableFile =
    "Nie można odczytać pliku wymiany %s: plik nie jest poprawnym dokumentem XML albo jego "
    "wartości nie pasują do pól dokumentu:\r\n   %s";

// MessagePrefix + text, then (unless the ending is None) CR LF + "Dokument "
// + KindName + the ending's words.
std::string FeedbackMessage(const exchange::TDocumentObject& object, const std::string& text,
                            exchange::TMessageEnding ending);

} // namespace pelmora::objects::sales
