#pragma once
// The receivable queue: the settlements the ERP lists in its exchange table
// (rows of type 'ROZLICZONA') go through TERPNaleznoscObject, the style sheet
// of the rules entry ERP_Naleznosc and TCRMNaleznoscObject into the CRM,
// where they mark the settled invoices and corrections as paid. The ERP
// object deletes a settlement's row once its file is written, so from then
// on the work directory's files are the settlement's only record.

#include "exchange/ExchangeListQueue.h"
#include "objects/receivables/CRMNaleznoscObject.h"
#include "objects/receivables/ERPNaleznoscObject.h"

#include <string>

namespace pelmora::objects::receivables {

class TDM_Naleznosc;

// A pending settlement: QueueId the exchange-table row (Id), CustomerKey
// always "0", ObjectId the settled ERP document (Id_obiektu).
struct RObiektNaleznosc : exchange::WorkItem {
    std::string QueueId;
    std::string CustomerKey;
    std::string ObjectId;
};

// The customer key of every settlement collected from the database.
inline constexpr const char* ConstantCustomerKey = "0";

class TM2CNaleznoscListQueue
    : public exchange::TExchangeListQueueOf<RObiektNaleznosc, TERPNaleznoscObject,
                                            TCRMNaleznoscObject, exchange::ErpToCrm> {
public:
    using TExchangeListQueueOf::TExchangeListQueueOf;

protected:
    // QueryOPTIMARozliczenia of the receivable module.
    db::Query* SelectQuery() override;
    void ReadRow(const db::Query& row, RObiektNaleznosc& item) override;
    // A file's key is compared with (CustomerKey, ObjectId): the ERP object's
    // (KlientId, Numer) for stage 1, the CRM object's (KlientEXID,
    // FakturaEXID) for stage 2.
    exchange::TItemKey ItemKey(const RObiektNaleznosc& item) const override {
        return {item.CustomerKey, item.ObjectId};
    }
    void SetExportKeys(const RObiektNaleznosc& item, TERPNaleznoscObject& source) override;
    exchange::TItemKey SourceKey(const TERPNaleznoscObject& source) const override {
        return {source.KlientId.ToString(), source.Numer.ToString()};
    }
    exchange::TItemKey TargetKey(const TCRMNaleznoscObject& target) const override {
        return {target.KlientEXID.ToString(), target.FakturaEXID.ToString()};
    }

private:
    TDM_Naleznosc& Module() const;
};

} // namespace pelmora::objects::receivables
