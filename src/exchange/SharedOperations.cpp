/*
 * Builds the shared operations on both connections, creating the query set and the
 * stored-procedure components. It also hands out serializers, logs a failure's cause and closes
 * all queries.
 */
#include "exchange/SharedOperations.h"

#include "core/Log.h"
#include "core/Text.h"
#include "exchange/SharedQueries.h"

namespace pelmora::exchange {

TSharedOperations::TSharedOperations(db::Connection& crm, db::Connection& erp, core::TLog& log)
    : crm_(crm), erp_(erp), sharedLog_(log), queries_(std::make_unique<TSharedQueries>(crm, erp)),
      prodInfo_(std::make_unique<TProdInfoProcedures>(crm)) {}

TSharedOperations::~TSharedOperations() = default;

std::unique_ptr<core::TXMLSerializer> TSharedOperations::CreateSerializer() {
    return core::CreateProgramSerializer(nullptr);
}

void TSharedOperations::LogFailureCause(const std::exception& e) {
    // A blank or whitespace-only message adds nothing to the log.
    const std::string cause = core::Trim(e.what());
    if (!cause.empty())
        sharedLog_.AddInfo(cause);
}

void TSharedOperations::CloseSharedQueries() {
    queries_->CloseAll();
}

} // namespace pelmora::exchange
