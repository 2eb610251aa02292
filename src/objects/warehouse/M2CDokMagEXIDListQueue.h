#pragma once
// The warehouse identifier feedback queue: the feedback rows the posting of
// CRM invoices leaves in the ERP's exchange table (type
// 'WydanieZMagazynuEXID', joined with the ERP issue they name) go through
// TERPDokumentMagEXIDObject, the style sheet of ERP_EXID_WydanieZMagazynu
// and TCRMDokumentMagEXIDObject into the CRM, where the number
// becomes the DMG_EXID of the invoice's warehouse documents. The ERP object
// deletes a row once its file is written.
//
// Complaints and restocking documents have no source of feedback rows: for
// those kinds the database collection adds nothing, says so in an
// information entry, and the queue goes on to the files of the work
// directory.

#include "db/Query.h"
#include "exchange/ExchangeListQueue.h"
#include "objects/warehouse/CRMDokumentMagEXIDObject.h"
#include "objects/warehouse/ERPDokumentMagEXIDObject.h"

#include <memory>
#include <string>

namespace pelmora::objects::warehouse {

// NOTE: the statement of Q_Find_EXID_WZ (the main data module's, ERP connection).
inline constexpr const char* FindExidWzSql =
    "SELECT * FROM dbo.Wymiana_danych wd\n"
    " inner join CDN.TraNag tn on wd.id_obiektu = tn.trn_trnid\n"
    " WHERE wd.typ_obiektu = 'WydanieZMagazynuEXID'";

// A pending feedback: QueueId the row's Id, ObjectId always empty,
// DocumentNumber the ERP issue's full number, InvoiceId the CRM invoice
// (Num1); texts, empty for a NULL column.
struct RObiektDokMagEXID : exchange::WorkItem {
    std::string QueueId;
    std::string ObjectId;
    std::string DocumentNumber;
    std::string InvoiceId;
};

class TM2CDokMagEXIDListQueue
    : public exchange::TExchangeListQueueOf<RObiektDokMagEXID, TERPDokumentMagEXIDObject,
                                            TCRMDokumentMagEXIDObject, exchange::ErpToCrm> {
public:
    using TExchangeListQueueOf::TExchangeListQueueOf;
    ~TM2CDokMagEXIDListQueue() override;

    // Issues: the rows of Q_Find_EXID_WZ. Complaints and restocking
    // documents: no items, an information entry, true.
    bool CollectFromDatabase(db::Query& query) override;

    // The query of the feedback rows, made on the ERP connection at first use.
    db::Query& Q_Find_EXID_WZ();

protected:
    // The feedback query for the three kinds of the feedback; null for any other.
    db::Query* SelectQuery() override;
    void ReadRow(const db::Query& row, RObiektDokMagEXID& item) override;
    // A file's key is compared with (ObjectId, DocumentNumber): the ERP
    // object's (EXID, ID) for stage 1, the CRM object's (ID, EXID) for stage 2.
    exchange::TItemKey ItemKey(const RObiektDokMagEXID& item) const override {
        return {item.ObjectId, item.DocumentNumber};
    }
    void SetExportKeys(const RObiektDokMagEXID& item, TERPDokumentMagEXIDObject& source) override;
    exchange::TItemKey SourceKey(const TERPDokumentMagEXIDObject& source) const override {
        return {source.EXID.ToString(), source.ID.ToString()};
    }
    exchange::TItemKey TargetKey(const TCRMDokumentMagEXIDObject& target) const override {
        return {target.ID.ToString(), target.EXID.ToString()};
    }

private:
    std::unique_ptr<db::Query> findExidWz_; // on ErpConnection
};

} // namespace pelmora::objects::warehouse
