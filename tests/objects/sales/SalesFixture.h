#pragma once
// A started program on a test installation with the sales documents' CRM
// master data, and helpers that add CRM documents and build the family's
// objects and queue as the program does.

#include "SalesData.h"

#include "erp/RecordingAutomation.h"
#include "exchange/ExchangeContext.h"
#include "objects/sales/C2MZlecenieSPListQueue.h"
#include "objects/sales/CRMZlecenieSPObject.h"
#include "objects/sales/ERPZlecenieSPObject.h"
#include "support/FamilyFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace pelmora::test {

class SalesFixture : public FamilyFixture {
protected:
    void SetUp() override {
        FamilyFixture::SetUp();
        if (HasFatalFailure())
            return;
        ExecAll(Crm(), sales::CrmMasterData());
    }

    void Add(const sales::CrmOrder& o) { ExecAll(Crm(), sales::CrmOrderStatements(o)); }
    void Add(const sales::CrmPayment& p) { ExecAll(Crm(), sales::CrmPaymentStatements(p)); }

    // An exchange object as a queue makes it: its side's connection and the run's context.
    template <class T> std::unique_ptr<T> New(bool crmSide) {
        auto o = std::make_unique<T>();
        o->Connection = crmSide ? &Crm() : &Erp();
        o->Context = &Environment().ObjectContext();
        return o;
    }
    std::unique_ptr<objects::sales::TCRMZlecenieSPObject> NewCrm(exchange::t_zlecenie_sp kind,
                                                                 const std::string& id) {
        auto o = New<objects::sales::TCRMZlecenieSPObject>(true);
        o->ZlecenieSP = kind;
        o->ID = id;
        return o;
    }
    std::unique_ptr<objects::sales::TERPZlecenieSPObject> NewErp() {
        return New<objects::sales::TERPZlecenieSPObject>(false);
    }
    // The queue as the driver builds it for a rules entry and kind.
    std::unique_ptr<objects::sales::TC2MZlecenieSPListQueue> NewC2M(exchange::t_zlecenie_sp kind) {
        const char* entry = kind == exchange::zsZamowienie ? "CRM_Zamowienie"
                            : kind == exchange::zsFaktura  ? "CRM_Faktura"
                                                           : "CRM_KasaPrzyjela";
        return NewQueue<objects::sales::TC2MZlecenieSPListQueue>(entry, kind);
    }

    std::string OrderStatus(const std::string& guid) {
        return Scalar(Crm(),
                      "select ORD_ID_STATUS from dbo.ORDER_HEADER where ORD_GUID = '" + guid + "'")
            .ToString();
    }
    std::string PaymentStatus(const std::string& guid) {
        return Scalar(Crm(), "select PAY_STATUS from dbo.PAYMENT where PAY_GUID = '" + guid + "'")
            .ToString();
    }
};

// The same with the ERP side the postings need, and the program's automation
// (the stand-in on the embedded ERP database) behind a recording one, so a
// test sees the calls a posting made.
class SalesPostingFixture : public SalesFixture {
protected:
    void SetUp() override {
        SalesFixture::SetUp();
        if (HasFatalFailure())
            return;
        ExecAll(Erp(), sales::ErpMasterData());
        ASSERT_NE(Dm().ErpAutomation, nullptr);
        standIn_ = Dm().ErpAutomation;
        recorder_ = std::make_unique<erp::TRecordingAutomation>(*standIn_);
        Dm().ErpAutomation = recorder_.get();
    }
    void TearDown() override {
        if (recorder_)
            Dm().ErpAutomation = standIn_;
        SalesFixture::TearDown();
    }

    erp::TCallLog& Calls() { return recorder_->Log(); }

    // One Process of the queue of `kind`; its counts.
    struct Outcome {
        int Total = 0, Processed = 0, Failed = 0;
        bool operator==(const Outcome&) const = default;
    };
    Outcome Run(exchange::t_zlecenie_sp kind) {
        auto q = NewC2M(kind);
        q->Process();
        return {Dm().Progress().Total(), Dm().Progress().Processed(), Dm().Progress().Failed()};
    }

    // What the ERP holds: documents of a type, cash entries, settlements.
    int ErpDocuments(int type) {
        return Count(Erp(), "CDN.TraNag", "TrN_TypDokumentu = " + std::to_string(type));
    }
    int CashEntries() { return Count(Erp(), "CDN.BnkZapisy"); }
    int Settlements() { return Count(Erp(), "CDN.BnkRozliczenia"); }
    // The exchange files the queue left for the ERP.
    int TargetFiles() {
        int n = 0;
        for (const std::string& f : WorkFiles())
            if (f.find("_ERP__") != std::string::npos)
                ++n;
        return n;
    }

    exchange::TErpAutomation* standIn_ = nullptr; // the program's own
    std::unique_ptr<erp::TRecordingAutomation> recorder_;
};

} // namespace pelmora::test
