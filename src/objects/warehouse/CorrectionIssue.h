#pragma once
// What the warehouse family offers the sales family, on purpose: the CRM
// warehouse issue of an invoice correction's goods, written in the
// correction's own transaction. The warehouse document object and its steps
// stay inside this folder; the sales side passes what it knows as plain
// values. Listed in Exports.txt of this folder.

#include "core/Variant.h"

#include <optional>
#include <vector>

namespace pelmora::db {
class Connection;
}
namespace pelmora::exchange {
struct TExchangeContext;
}

namespace pelmora::objects::warehouse {

// One corrected position of goods, with its CRM ids already resolved.
struct TCorrectionIssueLine {
    core::Variant ProductId;  // TO3_ID
    core::Variant UnitId;     // the unit of Quantity
    core::Variant Quantity;
    core::Variant Discount;   // percent
    core::Variant UnitPrice;  // the price Discount applies to
    core::Variant PromotionId;
    core::Variant VatRate;
    core::Variant VatType;
};

// What the issue is made from: the correction's CRM values.
struct TCorrectionIssueInput {
    // The CRM connection holding the correction's open transaction; not owned.
    db::Connection* Connection = nullptr;
    // The correction's context (shared operations, log, data modules); not owned.
    const exchange::TExchangeContext* Context = nullptr;
    core::Variant CorrectionId; // ZSP_ID of the correction (the issue's EXIDKorektyFaktury)
    core::Variant CustomerId;   // KLI_ID of the correction's customer
    // The rep of the corrected invoice (DMG_NUM2); 0 when it has none.
    int CorrectedInvoiceRepId = 0;
    core::Variant IssueDate, RealisationDate, PaymentDate; // the correction's dates
    core::Variant GrossValue;
    core::Variant Remarks;
    std::vector<TCorrectionIssueLine> Lines;
};

// Writes the issue ("WZ/nnnnnn/mm/yyyy/<rep code>") on input.Connection
// without a transaction of its own. The DMG_ID it inserted (0 when it
// inserted none), or nothing after a failure, whose cause is logged.
std::optional<int> WriteCorrectionIssue(const TCorrectionIssueInput& input);

} // namespace pelmora::objects::warehouse
