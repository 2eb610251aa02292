#pragma once
// Warehouse documents from the ERP into the CRM: inter-warehouse moves (kind
// dmPrzyjecieMM or dmWydanieMM) and warehouse issues (dmWydanieZMagazynu)
// that the ERP lists in its exchange table Wymiana_Danych (rows of type 'MM'
// or 'WZ'). A document leaves that list when its exchange file is written:
// its rows are deleted. Issues are collected only while the CRM's registry
// holds the date of the issue exchange ("interfejs_wymiana_dokument_wz").

#include "exchange/ExchangeListQueue.h"
#include "objects/warehouse/CRMDokumentMagObject.h"
#include "objects/warehouse/ERPDokumentMagObject.h"
#include "objects/warehouse/RObiektDokMag.h"

namespace pelmora::objects::warehouse {

class TDM_DokumentMag;

// Registry entry whose date must be there before issues are collected.
inline constexpr const char* IssueExchangeDateEntry = "interfejs_wymiana_dokument_wz";

class TM2CDokMagListQueue
    : public exchange::TExchangeListQueueOf<RObiektDokMag, TERPDokumentMagObject,
                                            TCRMDokumentMagObject, exchange::ErpToCrm> {
public:
    using TExchangeListQueueOf::TExchangeListQueueOf;

    // Issues: the registry entry is read as a date first; a missing entry or
    // one that is no date is logged and collects nothing.
    bool CollectFromDatabase(db::Query& query) override;

    // The exchange-table type of the queue's kind: "MM" or "WZ" (empty for
    // a kind it does not serve).
    std::string QueueEntryType() const;

protected:
    db::Query* SelectQuery() override;
    void ReadRow(const db::Query& row, RObiektDokMag& item) override;
    exchange::TItemKey ItemKey(const RObiektDokMag& item) const override { return {item.ObjectId}; }
    void SetExportKeys(const RObiektDokMag& item, TERPDokumentMagObject& source) override;
    exchange::TItemKey SourceKey(const TERPDokumentMagObject& source) const override {
        return {source.ID.ToString()};
    }
    exchange::TItemKey TargetKey(const TCRMDokumentMagObject& target) const override {
        return {target.EXID.ToString()};
    }
    // The document's rows of the queue's type leave the exchange table.
    bool AfterExport(RObiektDokMag& item) override;

private:
    TDM_DokumentMag& Module() const;
};

} // namespace pelmora::objects::warehouse
