#pragma once
// The sales identifier feedback from the ERP into the CRM: the feedback rows
// the ERP side leaves in its exchange table when it has booked a document
// that came from the CRM go through TERPZlecenieEXIDObject, the style sheet
// of the rules entry ERP_EXID_Faktura and TCRMZlecenieEXIDObject, which
// stores the ERP document's number as the CRM document's EXID. The driver
// builds the queue for invoices ('FakturaEXID'); it also serves orders
// ('ZlecenieEXID') and cash receipts ('WplataGotowkiEXID'). A row leaves the
// exchange table once its exchange file is written.

#include "db/Query.h"
#include "exchange/ExchangeListQueue.h"
#include "objects/sales/CRMZlecenieEXIDObject.h"
#include "objects/sales/ERPZlecenieEXIDObject.h"

#include <memory>
#include <string>

namespace pelmora::objects::sales {

// A feedback row: the exchange table's Id, the CRM document's id (Num1) and
// the ERP document's full number.
struct RObiektZlecenieEXID : exchange::WorkItem {
    std::string QueueId;
    std::string CrmId;
    std::string ErpNumber;
};

// The statements of the feedback rows by kind (ERP connection).
extern const char* const Q_Find_EXIDZamowien;
extern const char* const Q_Find_EXIDFaktura;
extern const char* const Q_Find_EXIDKP;

class TM2CZlecenieSPEXIDListQueue
    : public exchange::TExchangeListQueueOf<RObiektZlecenieEXID, TERPZlecenieEXIDObject,
                                            TCRMZlecenieEXIDObject, exchange::ErpToCrm> {
public:
    using TExchangeListQueueOf::TExchangeListQueueOf;
    ~TM2CZlecenieSPEXIDListQueue() override;

    // The number column of the kind's statement: TrN_NumerPelny, or
    // BZp_NumerPelny for cash receipts; empty for a kind not served.
    std::string NumberColumn() const;

protected:
    // The kind's statement; null for a kind other than orders, invoices and
    // cash receipts.
    db::Query* SelectQuery() override;
    // Orders: "Rozpoczęcie zbierania obiektów EXID do zamówień z bazy danych".
    std::string CollectionStartText() const override;
    void ReadRow(const db::Query& row, RObiektZlecenieEXID& item) override;
    // A key is (CRM id, ERP number): the ERP object's (EXID, ID) in a stage 1
    // file, the CRM object's (ID, EXID) in a stage 2 file.
    exchange::TItemKey ItemKey(const RObiektZlecenieEXID& item) const override {
        return {item.CrmId, item.ErpNumber};
    }
    void SetExportKeys(const RObiektZlecenieEXID& item, TERPZlecenieEXIDObject& source) override;
    exchange::TItemKey SourceKey(const TERPZlecenieEXIDObject& source) const override {
        return {source.EXID.ToString(), source.ID.ToString()};
    }
    exchange::TItemKey TargetKey(const TCRMZlecenieEXIDObject& target) const override {
        return {target.ID.ToString(), target.EXID.ToString()};
    }

private:
    // The kind's statement on the ERP connection, made on first use.
    std::unique_ptr<db::Query> query_;
};

} // namespace pelmora::objects::sales
