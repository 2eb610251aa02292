#pragma once
// A started program on a test installation with what ERP invoices and
// corrections need on their way into the CRM: the CRM master data of the
// warehouse tests (products 101.. with ERP ids 2001.., units szt/kg/opak,
// customers 501.. and payers 601.. with ERP ids 1001.., VAT 23, 8 and
// zwolnione, default supplier, price list), the payment forms and the
// sales-document range; ERP payment forms; and helpers that put ERP
// invoices pending in the exchange table and read back the CRM documents.

#include "../warehouse/WarehouseData.h"
#include "InvoicesData.h"
#include "SalesData.h"

#include "exchange/ExchangeContext.h"
#include "objects/sales/CRMZlecenieSPObject.h"
#include "objects/sales/M2CZlecenieSPListQueue.h"
#include "support/FamilyFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace pelmora::test {


class InvoicesFixture : public FamilyFixture {
protected:
    void SetUp() override {
        FamilyFixture::SetUp();
        if (HasFatalFailure())
            return;
        ExecAll(Crm(), warehouse::CrmMasterData());
        ExecAll(Crm(), invoices::CrmExtraData());
        ExecAll(Erp(), sales::ErpMasterData());
    }

    void Add(const invoices::ErpInvoice& d, int queueRow = 0) {
        ExecAll(Erp(), invoices::ErpInvoiceStatements(d, queueRow));
    }

    std::unique_ptr<objects::sales::TM2CZlecenieSPListQueue> NewM2C(exchange::t_zlecenie_sp kind) {
        return NewQueue<objects::sales::TM2CZlecenieSPListQueue>(
            kind == exchange::zsFaktura ? "ERP_Faktura" : "ERP_FakturaKorygujaca", kind);
    }
    struct Outcome {
        int Total = 0, Processed = 0, Failed = 0;
        bool operator==(const Outcome&) const = default;
    };
    Outcome Run(exchange::t_zlecenie_sp kind) {
        auto q = NewM2C(kind);
        q->Process();
        return {Dm().Progress().Total(), Dm().Progress().Processed(), Dm().Progress().Failed()};
    }

    // The CRM documents of a type: "ZSP_ID|ZSP_EXID|ZSP_RODZIC|ZSP_NUM4|ZSP_WART_BRUTTO".
    std::vector<std::string> CrmDocuments(int type) {
        return Rows(Crm(), "select ZSP_ID, ZSP_EXID, ZSP_RODZIC, ZSP_NUM4, ZSP_WART_BRUTTO from "
                           "dba.ZLECENIE_SP where ZSP_FLAGA2 = " +
                               std::to_string(type) + " order by ZSP_ID");
    }
    int CrmDocumentCount(int type) {
        return Count(Crm(), "dba.ZLECENIE_SP", "ZSP_FLAGA2 = " + std::to_string(type));
    }
    int IssueCount() { return Count(Crm(), "dba.DOKUMENT_MAG", "DMG_FLAGA2 = 203"); }
    int PendingRows() { return Count(Erp(), "dbo.Wymiana_Danych"); }
    std::string EncodedPositions(int documentId, int config) {
        return Scalar(Crm(), "select PIZ_DANE from dba.PRODINFO_ZS where PIZ_ID_ZLECENIE_SP = " +
                                 std::to_string(documentId) + " and PIZ_ID_UIN = " +
                                 std::to_string(config))
            .ToString();
    }
};

} // namespace pelmora::test
