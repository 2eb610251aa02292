#pragma once
// A started program on a test installation with the warehouse documents'
// master data in both databases, and helpers that add ERP and CRM documents,
// build the family's objects and queues as the program does, and read back
// what they wrote.

#include "WarehouseData.h"

#include "exchange/ExchangeContext.h"
#include "objects/warehouse/C2MDokMagListQueue.h"
#include "objects/warehouse/CRMDokumentMagObject.h"
#include "objects/warehouse/ERPDokumentMagObject.h"
#include "objects/warehouse/M2CDokMagListQueue.h"
#include "support/FamilyFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace pelmora::test {

class WarehouseFixture : public FamilyFixture {
protected:
    void SetUp() override {
        FamilyFixture::SetUp();
        if (HasFatalFailure())
            return;
        ExecAll(Crm(), warehouse::CrmMasterData());
        ExecAll(Erp(), warehouse::ErpMasterData());
    }

    void Add(const warehouse::ErpDocument& d, int queueRow) {
        ExecAll(Erp(), warehouse::ErpDocumentStatements(d, queueRow));
    }
    void Add(const warehouse::CrmDocument& d) { ExecAll(Crm(), warehouse::CrmDocumentStatements(d)); }

    // An exchange object as a queue makes it: its side's connection and the run's context.
    template <class T> std::unique_ptr<T> New(bool crmSide) {
        auto o = std::make_unique<T>();
        o->Connection = crmSide ? &Crm() : &Erp();
        o->Context = &Environment().ObjectContext();
        return o;
    }
    std::unique_ptr<objects::warehouse::TCRMDokumentMagObject> NewCrm() {
        return New<objects::warehouse::TCRMDokumentMagObject>(true);
    }
    std::unique_ptr<objects::warehouse::TERPDokumentMagObject> NewErp() {
        return New<objects::warehouse::TERPDokumentMagObject>(false);
    }

    // The queues as the driver builds them for a rules entry.
    std::unique_ptr<objects::warehouse::TM2CDokMagListQueue> NewM2C(const std::string& entry,
                                                                     exchange::t_dokument_mag kind) {
        return NewQueue<objects::warehouse::TM2CDokMagListQueue>(entry, exchange::zsUnDef, kind);
    }
    std::unique_ptr<objects::warehouse::TC2MDokMagListQueue> NewC2M(const std::string& entry,
                                                                     exchange::t_dokument_mag kind) {
        return NewQueue<objects::warehouse::TC2MDokMagListQueue>(entry, exchange::zsUnDef, kind);
    }

    // The CRM document positions of `documentId` as the CRM's procedures
    // decode them: "TowarID|Ilość|Rabat|Cena jednostkowa|Jednostka|Stawka VAT|Typ VAT".
    std::vector<std::string> DecodedPositions(int documentId) {
        auto& procs = Dm().ProdInfo();
        procs.RunTemplate(exchange::WarehouseDecodeTemplateProcedure, 100);
        procs.RunDecodeById(exchange::WarehouseDecodeByIdProcedure, 100, documentId);
        return Rows(Crm(), "select TowarID, \"Ilość\", Rabat, \"Cena jednostkowa\", Jednostka, "
                           "\"Stawka VAT\", \"Typ VAT\" from dba.ResultProdInfoDM where DokMagID "
                           "= " + std::to_string(documentId) + " order by TowarID");
    }
    // The lines of staging record `number`, in order.
    std::vector<std::string> StagedLines(int number) {
        return Rows(Erp(), "select x7lnd_linenbr, x7lnd_line from qadx.x7lnd_det where x7lnd_nbr = " +
                               std::to_string(number) + " order by x7lnd_linenbr");
    }
    int StagedRecords() { return Count(Erp(), "qadx.x7ln_mstr"); }
    int StagedLineRows() { return Count(Erp(), "qadx.x7lnd_det"); }
    int CrmDocuments(const std::string& where = {}) { return Count(Crm(), "dba.DOKUMENT_MAG", where); }
};

} // namespace pelmora::test
