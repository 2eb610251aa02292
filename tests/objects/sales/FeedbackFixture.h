#pragma once
// A started program on a test installation with helpers for the sales
// identifier feedback: CRM sales documents (dba.ZLECENIE_SP) waiting for
// their ERP number, ERP documents and the feedback rows the ERP side leaves
// for them, the feedback objects and queue as the program makes them.

#include "exchange/ExchangeContext.h"
#include "objects/sales/CRMZlecenieEXIDObject.h"
#include "objects/sales/ERPZlecenieEXIDObject.h"
#include "objects/sales/M2CZlecenieSPEXIDListQueue.h"
#include "support/FamilyFixture.h"

#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace pelmora::test {

class FeedbackFixture : public FamilyFixture {
protected:
    // A CRM document of type `code` (104 invoice, 102 order) whose ZSP_EXID is
    // `exid` (NULL when none).
    void AddCrmDocument(int id, std::optional<std::string> exid, int code = 104) {
        Exec(Crm(), "insert into dba.ZLECENIE_SP (ZSP_ID, ZSP_EXID, ZSP_DOK_NAZWA, ZSP_FLAGA2) "
                    "values (" +
                        std::to_string(id) + ", " + Quoted(exid) + ", 'FA/" + std::to_string(id) +
                        "/2026/T1', " + std::to_string(code) + ")");
    }
    // An ERP document numbered `number` (NULL when none).
    void AddErpDocument(int trnId, std::optional<std::string> number, int type = 302) {
        Exec(Erp(),
             "insert into CDN.TraNag (TrN_TrNID, TrN_TypDokumentu, TrN_NumerPelny) values (" +
                 std::to_string(trnId) + ", " + std::to_string(type) + ", " + Quoted(number) + ")");
    }
    // A feedback row `rowId` of `type` for ERP document `trnId` and CRM id
    // `crmId` (NULL when none).
    void AddFeedbackRow(int rowId, int trnId, std::optional<int> crmId,
                        const std::string& type = "FakturaEXID") {
        Exec(Erp(), "insert into dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, Data_operacji, "
                    "Num1) values (" +
                        std::to_string(rowId) + ", " + std::to_string(trnId) + ", '" + type +
                        "', '2026-03-09 10:00:00', " + (crmId ? std::to_string(*crmId) : "NULL") +
                        ")");
    }
    // An ERP invoice with its feedback row: ERP id 9000 + n, row 35000 + n.
    void AddFeedback(int n, std::optional<int> crmId, const std::string& number) {
        AddErpDocument(9000 + n, number);
        AddFeedbackRow(35000 + n, 9000 + n, crmId);
    }

    // The ZSP_EXID of a CRM document ("" for NULL, "-" when there is none).
    std::string CrmExid(int id) {
        const core::Variant v =
            Scalar(Crm(), "select coalesce(ZSP_EXID, '') from dba.ZLECENIE_SP where ZSP_ID = " +
                              std::to_string(id));
        return v.IsNull() ? "-" : v.ToString();
    }
    int PendingRows() { return Count(Erp(), "dbo.Wymiana_Danych"); }

    // The objects as the queue makes them: their side's connection, the run's context.
    template <class T> std::unique_ptr<T> New(bool crmSide) {
        auto o = std::make_unique<T>();
        o->Connection = crmSide ? &Crm() : &Erp();
        o->Context = &Environment().ObjectContext();
        return o;
    }
    std::unique_ptr<objects::sales::TCRMZlecenieEXIDObject> NewCrm(const std::string& id,
                                                                   const std::string& exid) {
        auto o = New<objects::sales::TCRMZlecenieEXIDObject>(true);
        o->ZlecenieSP = exchange::zsFaktura;
        o->ID = id;
        o->EXID = exid;
        return o;
    }
    // The queue as the driver builds it (rules entry ERP_EXID_Faktura).
    std::unique_ptr<objects::sales::TM2CZlecenieSPEXIDListQueue>
    NewFeedbackQueue(exchange::t_zlecenie_sp kind = exchange::zsFaktura) {
        return NewQueue<objects::sales::TM2CZlecenieSPEXIDListQueue>("ERP_EXID_Faktura", kind);
    }

    // What one Process call did: items, processed, failed.
    struct Outcome {
        int Items = 0, Processed = 0, Failed = 0;
        bool operator==(const Outcome&) const = default;
        friend void PrintTo(const Outcome& o, std::ostream* os) {
            *os << "{items " << o.Items << ", processed " << o.Processed << ", failed " << o.Failed
                << "}";
        }
    };
    Outcome RunFeedback(exchange::t_zlecenie_sp kind = exchange::zsFaktura) {
        auto q = NewFeedbackQueue(kind);
        q->Process();
        return {Dm().Progress().Total(), Dm().Progress().Processed(), Dm().Progress().Failed()};
    }

private:
    static std::string Quoted(const std::optional<std::string>& text) {
        return text ? "'" + *text + "'" : "NULL";
    }
};

} // namespace pelmora::test
