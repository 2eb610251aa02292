#pragma once
// The messages of a document's position: each names the document (its
// prefix) and the position's product, and ends with the document's kind and
// "nie został dodany". The positions of both document families log through it.

#include "core/Variant.h"
#include "exchange/PositionServices.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace pelmora::core {
class TLog;
}

namespace pelmora::exchange {

// How a field of a position is required.
enum class TFieldCheck {
    Text, // neither unset nor the empty text
    Set,  // not unset (Empty or Null)
    Skip, // not required here
};

// A field a position requires: its name in the message, its value, the check.
struct TRequiredField {
    const char* Name;
    const core::Variant& Value;
    TFieldCheck Check;
};

class TPositionMessages {
public:
    // The document's prefix, then "Produkt CRMID=%s ERPID=%s \r\n" with the
    // product's ids as SetMessageContext found them.
    std::string MessagePrefix;
    // The document's kind word.
    std::string KindName;

    // The prefix and kind of the messages of the position of this product.
    void SetMessageContext(const std::string& documentPrefix, const std::string& kindName,
                           const core::Variant& productId, const core::Variant& productExid);

protected:
    // The first of `fields` that misses its value is logged as "Pole \"%s\"
    // nie może być puste" with its name: false.
    bool RequireFields(core::TLog& log, std::initializer_list<TRequiredField> fields) const;
    // Logs prefix, text, CR LF, "Dokument ", kind, "nie został dodany",
    // formatted once with `args`.
    void Error(core::TLog& log, std::string_view text,
               std::initializer_list<core::Variant> args = {}) const;
    // Error as the shared position steps take it.
    TPositionError ErrorTo(core::TLog& log) const;
};

} // namespace pelmora::exchange
