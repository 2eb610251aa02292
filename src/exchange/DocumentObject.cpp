/*
 * Builds the texts that name a document in its messages, and the checks that log them.
 * BuildMessageTexts must run before DocumentMessage, DocumentError or the Require checks, since
 * all of them read MessagePrefix and KindName. Every message is joined from its parts first and
 * only then formatted with its own arguments.
 */
#include "exchange/DocumentObject.h"

#include "core/ClassBuilder.h"
#include "core/Log.h"
#include "core/Text.h"
#include "exchange/DocumentKinds.h"

namespace pelmora::exchange {

namespace {

// The check's text; the property name stands in the quotes.
constexpr const char* MsgFieldEmpty = "Pole \"%s\" nie może być puste";

} // namespace

const char* MessageEndingText(TMessageEnding ending) {
    switch (ending) {
    case TMessageEnding::Added:
        return "nie został dodany";
    case TMessageEnding::Loaded:
        return "nie został załadowany";
    case TMessageEnding::Updated:
        return "nie został uaktualniony";
    case TMessageEnding::None:
        break;
    }
    return "";
}

bool IsUnset(const core::Variant& value) {
    return value.IsUnassigned();
}

// An unassigned value counts as empty before ToString is called, so it is never converted.
bool IsEmptyValue(const core::Variant& value) {
    return value.IsUnassigned() || value.ToString().empty();
}

// Built on the first call and shared by every later call.
const core::TClassInfo& TDocumentObject::StaticClass() {
    static const core::TClassInfo info = core::TClassBuilder<TDocumentObject>();
    return info;
}

void TDocumentObject::BuildMessageTexts(const std::string& kindWord, const core::Variant& id,
                                        const core::Variant& exid) {
    MessagePrefix = kindWord + core::Format("CRMID=%s ERPID=%s \r\n", {id, exid});
    KindName = KindNameOf(kindWord);
}

std::string DocumentMessageText(const std::string& prefix, const std::string& kindName,
                                std::string_view text, TMessageEnding ending) {
    std::string whole = prefix + std::string(text);
    // With None the text ends the message, and no CR LF is added.
    if (ending != TMessageEnding::None)
        whole += "\r\nDokument " + kindName + MessageEndingText(ending);
    return whole;
}

std::string NotAddedMessage(const std::string& prefix, const std::string& kindName,
                            std::string_view text, std::initializer_list<core::Variant> args) {
    // The same shape as DocumentMessage, with the ending fixed to Added and the prefix and kind
    // name passed in, so no document object is needed.
    return core::Format(DocumentMessageText(prefix, kindName, text, TMessageEnding::Added), args);
}

std::string TDocumentObject::DocumentMessage(std::string_view text, TMessageEnding ending,
                                             std::initializer_list<core::Variant> args) const {
    // The text is joined to the prefix before formatting, so its markers take args in order.
    return core::Format(DocumentMessageText(MessagePrefix, KindName, text, ending), args);
}

void TDocumentObject::DocumentError(std::string_view text, TMessageEnding ending,
                                    std::initializer_list<core::Variant> args) const {
    Log().AddError(DocumentMessage(text, ending, args));
}

bool TDocumentObject::RequireSet(const core::Variant& value, std::string_view property,
                                 TMessageEnding ending) const {
    if (!IsUnset(value))
        return true;
    // The property name is put in here; DocumentMessage then formats the whole a second time with
    // no arguments.
    DocumentError(core::Format(MsgFieldEmpty, {std::string(property)}), ending);
    return false;
}

bool TDocumentObject::RequireNotEmpty(const core::Variant& value, std::string_view property,
                                      TMessageEnding ending) const {
    if (!IsEmptyValue(value))
        return true;
    DocumentError(core::Format(MsgFieldEmpty, {std::string(property)}), ending);
    return false;
}

} // namespace pelmora::exchange
