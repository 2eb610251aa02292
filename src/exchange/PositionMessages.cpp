/*
 * Builds and logs the error messages of one document position. SetMessageContext fixes the prefix
 * and the kind once per position. Error, RequireFields and ErrorTo all log through NotAddedMessage
 * with them, so every message of the position names the same document and product.
 */
#include "exchange/PositionMessages.h"

#include "core/Log.h"
#include "core/Text.h"
#include "exchange/DocumentObject.h"

namespace pelmora::exchange {

namespace {

constexpr const char* MsgFieldEmpty = "Pole \"%s\" nie może być puste";

} // namespace

void TPositionMessages::SetMessageContext(const std::string& documentPrefix,
                                          const std::string& kindName,
                                          const core::Variant& productId,
                                          const core::Variant& productExid) {
    // The product ids are formatted into the prefix once here. Messages logged later reuse the
    // prefix and kind set by the latest call.
    MessagePrefix =
        documentPrefix + core::Format("Produkt CRMID=%s ERPID=%s \r\n", {productId, productExid});
    KindName = kindName;
}

void TPositionMessages::Error(core::TLog& log, std::string_view text,
                              std::initializer_list<core::Variant> args) const {
    log.AddError(NotAddedMessage(MessagePrefix, KindName, text, args));
}

bool TPositionMessages::RequireFields(core::TLog& log,
                                      std::initializer_list<TRequiredField> fields) const {
    for (const TRequiredField& field : fields) {
        // Text fails on an unset or empty-text value, and Set fails only on an unset one. Skip
        // never fails, because both conditions are false for it.
        const bool missing = field.Check == TFieldCheck::Text
                                 ? IsEmptyValue(field.Value)
                                 : field.Check == TFieldCheck::Set && IsUnset(field.Value);
        if (missing) {
            Error(log, core::Format(MsgFieldEmpty, {std::string(field.Name)}));
            // Stops at the first missing field, so at most one message is logged per call.
            return false;
        }
    }
    return true;
}

TPositionError TPositionMessages::ErrorTo(core::TLog& log) const {
    // The closure keeps this object and `log` by reference, so both must outlive it.
    return [this, &log](const std::string& text, const core::Variant& arg) {
        Error(log, text, {arg});
    };
}

} // namespace pelmora::exchange
