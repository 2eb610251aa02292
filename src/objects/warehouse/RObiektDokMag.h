#pragma once
// The work item of both warehouse document queues.

#include "exchange/ObjectListQueue.h"

#include <string>

namespace pelmora::objects::warehouse {

struct RObiektDokMag : exchange::WorkItem {
    // The document's id in its source system: TrN_TrNID of an ERP document,
    // DMG_ID of a CRM document.
    std::string ObjectId;
};

} // namespace pelmora::objects::warehouse
