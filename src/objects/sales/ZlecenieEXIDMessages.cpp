#include "objects/sales/ZlecenieEXIDMessages.h"

namespace pelmora::objects::sales {

std::string FeedbackMessage(const exchange::TDocumentObject& object, const std::string& text,
                            exchange::TMessageEnding ending) {
    std::string whole = object.MessagePrefix + text;
    if (ending != exchange::TMessageEnding::None)
        whole += "\r\nDokument " + object.KindName + exchange::MessageEndingText(ending);
    return whole;
}

} // namespace pelmora::objects::sales
