#pragma once
// The work item of the sales document queues.

#include "exchange/ObjectListQueue.h"

#include <string>

namespace pelmora::objects::sales {

struct RObiektZlecenieSP : exchange::WorkItem {
    // The exchange-table row of an ERP document; empty for CRM documents.
    std::string QueueId;
    // The document's id in its source system: the GUID (with braces) of a CRM
    // order, invoice or cash receipt; TrN_TrNID of an ERP document.
    std::string ObjectId;
};

} // namespace pelmora::objects::sales
