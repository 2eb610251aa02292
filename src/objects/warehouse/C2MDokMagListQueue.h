#pragma once
// Warehouse documents from the CRM into the ERP's staging interface: issues
// (dmWydanieZMagazynu), complaints (dmReklamacja) and restocking documents
// (dmZatowarowanie) of the parent organisation, accepted or printed (status
// 3 or 4) and not yet sent (DMG_FLAGA3 = 0). A document is marked as sent
// once its exchange file is written; from then on the file carries it.

#include "exchange/ExchangeListQueue.h"
#include "objects/warehouse/CRMDokumentMagObject.h"
#include "objects/warehouse/ERPDokumentMagObject.h"
#include "objects/warehouse/RObiektDokMag.h"

namespace pelmora::objects::warehouse {

class TDM_DokumentMag;

// The statuses of the documents sent: 3 "zaakceptowany", 4 "wydrukowany".
inline constexpr int StatusAccepted = 3;
inline constexpr int StatusPrinted = 4;
// DMG_FLAGA3 of a document not yet sent.
inline constexpr int DocumentStateNotSent = 0;

class TC2MDokMagListQueue
    : public exchange::TExchangeListQueueOf<RObiektDokMag, TCRMDokumentMagObject,
                                            TERPDokumentMagObject, exchange::CrmToErp> {
public:
    using TExchangeListQueueOf::TExchangeListQueueOf;

protected:
    db::Query* SelectQuery() override;
    void ReadRow(const db::Query& row, RObiektDokMag& item) override;
    exchange::TItemKey ItemKey(const RObiektDokMag& item) const override { return {item.ObjectId}; }
    void SetExportKeys(const RObiektDokMag& item, TCRMDokumentMagObject& source) override;
    exchange::TItemKey SourceKey(const TCRMDokumentMagObject& source) const override {
        return {source.ID.ToString()};
    }
    exchange::TItemKey TargetKey(const TERPDokumentMagObject& target) const override {
        return {target.EXID.ToString()};
    }

private:
    TDM_DokumentMag& Module() const;
};

} // namespace pelmora::objects::warehouse
