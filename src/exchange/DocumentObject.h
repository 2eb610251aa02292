#pragma once
// The base of the exchange objects that stand for one document (a sales or a
// warehouse document, a receivable): the texts that name the document in its
// messages and the checks its operations repeat. Every message about one
// document has one shape:
//
//   MessagePrefix + text + CR LF + "Dokument " + KindName + ending
//
// e.g. "Faktura CRMID=12 ERPID=FA/1/2008 \r\nPole "Numer" nie może być
// puste\r\nDokument faktura nie został dodany", and the whole is formatted
// once more with the message's own arguments.

#include "core/Variant.h"
#include "exchange/InterfaceObject.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace pelmora::exchange {

// How a document message ends.
enum class TMessageEnding {
    None,    // nothing after the text (no "Dokument ..." line)
    Added,   // "nie został dodany"   (saving)
    Loaded,  // "nie został załadowany" (loading)
    Updated, // "nie został uaktualniony" (updating)
};

// The ending's words ("" for None).
const char* MessageEndingText(TMessageEnding ending);

// A document message before formatting: prefix + text, then, unless the
// ending is None, CR LF + "Dokument " + kind name + the ending's words.
std::string DocumentMessageText(const std::string& prefix, const std::string& kindName,
                                std::string_view text, TMessageEnding ending);
// A message about a document or position that is not added, formatted once
// with `args`.
std::string NotAddedMessage(const std::string& prefix, const std::string& kindName,
                            std::string_view text, std::initializer_list<core::Variant> args = {});

// Whether a value is unset: Empty or Null.
bool IsUnset(const core::Variant& value);
// Whether a value is empty: the empty text, an unset value counting as empty.
bool IsEmptyValue(const core::Variant& value);

class TDocumentObject : public TInterfaceObject {
    PELMORA_CLASS(TDocumentObject, TInterfaceObject)
public:
    // The kind word, then "CRMID=%s ERPID=%s \r\n" with the document's ID and
    // EXID ("Faktura CRMID=12 ERPID=FA/1/2008 \r\n").
    std::string MessagePrefix;
    // The kind word in lower case, its trailing blank kept ("faktura ").
    std::string KindName;

protected:
    // Builds MessagePrefix and KindName from the kind word and the document's
    // current ID and EXID (texts; an unset value gives the empty text).
    void BuildMessageTexts(const std::string& kindWord, const core::Variant& id,
                           const core::Variant& exid);

    // The whole message: MessagePrefix + text, then, unless the ending is None,
    // CR LF + "Dokument " + KindName + the ending's words; formatted once with
    // `args`.
    std::string DocumentMessage(std::string_view text, TMessageEnding ending,
                                std::initializer_list<core::Variant> args = {}) const;
    // The same, logged as an error entry.
    void DocumentError(std::string_view text, TMessageEnding ending,
                       std::initializer_list<core::Variant> args = {}) const;

    // The two checks: a value that must be set (not Empty or Null) and a value
    // that must not be empty (not the empty text, and set). Each logs
    // "Pole "<property>" nie może być puste" with the ending and answers false
    // when the value fails it.
    bool RequireSet(const core::Variant& value, std::string_view property,
                    TMessageEnding ending) const;
    bool RequireNotEmpty(const core::Variant& value, std::string_view property,
                         TMessageEnding ending) const;
};

} // namespace pelmora::exchange
