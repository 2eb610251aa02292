/*
 * Registers the unit object's published properties and implements its only database step, which
 * reads nothing. LoadFromDB checks four identifiers in a fixed order and upper-cases three of them
 * in place. The first failing check logs one error naming the queue item and returns false.
 */
#include "objects/products/ERPJednostkaObject.h"

#include "core/ClassBuilder.h"
#include "core/Log.h"
#include "core/Text.h"
#include "exchange/DocumentObject.h"

namespace pelmora::objects::products {

namespace {

// The first line of every message; placeholders: KolejkaId, Produkt, Jednostka.
constexpr const char* MsgHead = "Kolejka ID=%s, Produkt=%s, Jendostka=%s \r\n";
constexpr const char* MsgClosing = "\r\nJednostka nie została załadowany";
constexpr const char* MsgNoQueueId = "Pole \"KolejkaId\" nie może być puste";
constexpr const char* MsgNoUnit = "Pole \"FJednostka\" nie może być puste";
constexpr const char* MsgNoAltUnit = "Pole \"FJednostkaAlt\" nie może być puste";
constexpr const char* MsgNoProduct = "Pole \"FProdukt\" nie może być puste";

} // namespace

// Built once, on the first call, from the published property list; every later call returns the
// same class info.
const core::TClassInfo& TERPJednostkaObject::StaticClass() {
    static const core::TClassInfo info =
        core::TClassBuilder<TERPJednostkaObject>().Apply(TERPJednostkaObject::Properties);
    return info;
}

bool TERPJednostkaObject::LoadFromDB() {
    // Each failure logs the head, the check's text and the closing line as one error and returns
    // false, so later checks are not reached.
    const auto fail = [this](const char* text) {
        Log().AddError(core::Format(MsgHead, {KolejkaId, Produkt, Jednostka}) + text + MsgClosing);
        return false;
    };
    // Empty (the empty text, or unset) fails with `text`; otherwise upper case.
    const auto normalise = [](core::Variant& value) {
        if (exchange::IsEmptyValue(value))
            return false;
        // The property itself is rewritten, e.g. 'szt' becomes 'SZT', so SourceKey, which reads
        // these fields as they are, matches the queue's upper-cased ItemKey.
        value = core::Variant(core::UpperCase(value.ToString()));
        return true;
    };
    // KolejkaId only has to be set: unlike the other three, an empty text passes.
    if (KolejkaId.IsUnassigned())
        return fail(MsgNoQueueId);
    if (!normalise(Jednostka))
        return fail(MsgNoUnit);
    if (!normalise(JednostkaAlt))
        return fail(MsgNoAltUnit);
    if (!normalise(Produkt))
        return fail(MsgNoProduct);
    return true;
}

} // namespace pelmora::objects::products
