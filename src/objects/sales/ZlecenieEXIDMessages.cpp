/*
 * Builds one feedback message from the object's own prefix and kind name; DocumentMessageText lays
 * it out.
 */
#include "objects/sales/ZlecenieEXIDMessages.h"

namespace pelmora::objects::sales {

std::string FeedbackMessage(const exchange::TDocumentObject& object, const std::string& text,
                            exchange::TMessageEnding ending) {
    return exchange::DocumentMessageText(object.MessagePrefix, object.KindName, text, ending);
}

} // namespace pelmora::objects::sales
