#pragma once
// A started program on a test installation, with helpers that add settled
// ERP documents and their 'ROZLICZONA' rows, CRM invoices and corrections,
// and build the receivable objects and queue as the program does.

#include "exchange/ExchangeContext.h"
#include "objects/receivables/CRMNaleznoscObject.h"
#include "objects/receivables/ERPNaleznoscObject.h"
#include "objects/receivables/M2CNaleznoscListQueue.h"
#include "support/FamilyFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pelmora::test {

class ReceivablesFixture : public FamilyFixture {
protected:
    // An ERP invoice (correction: TrN_Korekta 1) with its full number.
    void AddErpDocument(int id, const std::string& number, bool correction = false) {
        Exec(Erp(), "insert into CDN.TraNag (TrN_TrNID, TrN_TypDokumentu, TrN_NumerPelny, "
                    "TrN_Korekta) values (" +
                        std::to_string(id) + ", 302, '" + number + "', " +
                        (correction ? "1" : "0") + ")");
    }
    // The ERP side's row for a settled document.
    void AddSettlement(int rowId, int documentId) {
        Exec(Erp(), "insert into dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, Data_operacji) "
                    "values (" +
                        std::to_string(rowId) + ", " + std::to_string(documentId) +
                        ", 'ROZLICZONA', '2026-03-20 09:00:00')");
    }
    // A CRM document of type 104 (invoice) or 106 (correction), unpaid.
    void AddCrmDocument(int id, const std::string& exid, int type = 104) {
        Exec(Crm(),
             "insert into dba.ZLECENIE_SP (ZSP_ID, ZSP_EXID, ZSP_FLAGA2, ZSP_FLAGA7) values (" +
                 std::to_string(id) + ", '" + exid + "', " + std::to_string(type) + ", 0)");
    }
    // ZSP_FLAGA7 of a CRM document ("" when NULL).
    std::string PaidFlag(int id) {
        return Scalar(Crm(),
                      "select ZSP_FLAGA7 from dba.ZLECENIE_SP where ZSP_ID = " + std::to_string(id))
            .ToString();
    }
    int Settlements() { return Count(Erp(), "dbo.Wymiana_Danych", "Typ_obiektu = 'ROZLICZONA'"); }

    // An exchange object as the queue makes it: its side's connection and the run's context.
    template <class T> std::unique_ptr<T> New(bool crmSide) {
        auto o = std::make_unique<T>();
        o->Connection = crmSide ? &Crm() : &Erp();
        o->Context = &Environment().ObjectContext();
        return o;
    }
    std::unique_ptr<objects::receivables::TERPNaleznoscObject> NewErp() {
        return New<objects::receivables::TERPNaleznoscObject>(false);
    }
    std::unique_ptr<objects::receivables::TCRMNaleznoscObject> NewCrm() {
        return New<objects::receivables::TCRMNaleznoscObject>(true);
    }
    // A CRM receivable as the style sheet makes it from a settled document.
    std::unique_ptr<objects::receivables::TCRMNaleznoscObject>
    CrmReceivable(const std::string& number, exchange::t_zlecenie_sp kind = exchange::zsFaktura) {
        auto o = NewCrm();
        o->ZlecenieSP = kind;
        o->Numer = number;
        o->FakturaEXID = number;
        o->KlientEXID = "0";
        return o;
    }
    std::unique_ptr<objects::receivables::TM2CNaleznoscListQueue> Queue() {
        return NewQueue<objects::receivables::TM2CNaleznoscListQueue>("ERP_Naleznosc");
    }
};

} // namespace pelmora::test
