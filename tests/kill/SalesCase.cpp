// Sales documents from the CRM into the ERP: orders, invoices and cash
// receipts (each paying the invoice before it) posted through the ERP's
// automation. After any kill each CRM document is in the ERP at most once,
// and one that is not there is still pending in the CRM or carried by a file
// in the work directory. After the final run every one is in the ERP once,
// whole (its lines, its written-back number, an invoice's issue, a cash
// receipt's one settlement), marked as passed on, and no file is left.

#include "KillTest.h"
#include "support/ExecuteAll.h"

#include "core/XMLSerializer.h"
#include "db/Query.h"
#include "objects/sales/CRMZlecenieSPObject.h"
#include "objects/sales/ERPZlecenieSPObject.h"
#include "objects/sales/SalesData.h"

#include <map>
#include <set>
#include <string>

namespace pelmora::killtest {

namespace {

namespace sales = test::sales;

// The case's documents: GUIDs from this number on.
constexpr int FirstDocument = 400000;
// The three kinds, by record number modulo 3.
enum Kind { Order, Invoice, CashReceipt };
constexpr int Lines = 2;

Kind KindOf(int record) {
    return static_cast<Kind>(record % 3);
}
std::string GuidOf(int record) {
    return sales::Guid(FirstDocument + record);
}
std::string NumberOf(int record) {
    const char* prefix[] = {"ZK/", "FK/", "KK/"};
    return prefix[KindOf(record)] + std::to_string(record + 1) + "/2026";
}

void AddWork(Installation& inst, int first, int count) {
    std::vector<std::string> crm, erp;
    if (first == 0) {
        crm = sales::CrmMasterData();
        // The login of deploy/Pelmora.ini, which `pelmora-cli setup` installs.
        erp = sales::ErpMasterData("DEMO", "");
    }
    for (int i = first; i < first + count; ++i) {
        std::vector<std::string> statements;
        if (KindOf(i) == CashReceipt) {
            sales::CrmPayment p{GuidOf(i), NumberOf(i)};
            p.Date = "2026-03-20 10:00:00";
            p.Amount = 1;
            p.DueName = NumberOf(i - 1); // the invoice of the record before
            statements = sales::CrmPaymentStatements(p);
        } else {
            sales::CrmOrder o{GuidOf(i), NumberOf(i)};
            o.TaskType = KindOf(i) == Invoice ? 2 : 1 + 3 * (i % 2);
            o.Status = KindOf(i) == Invoice ? 1 : 2;
            o.Lines = {sales::CrmLine{501 + i % 4, double(1 + i % 5), 2.5, 0},
                       sales::CrmLine{506, 2, 1.75, double(i % 3)}};
            statements = sales::CrmOrderStatements(o);
        }
        for (std::string& s : statements)
            crm.push_back(std::move(s));
    }
    test::ExecuteAll(inst.Crm(), crm);
    if (!erp.empty())
        test::ExecuteAll(inst.Erp(), erp);
}

// The CRM documents the work directory's exchange files carry, by the key
// the queue compares (the CRM document's GUID).
std::set<std::string> KeysInFiles(Installation& inst, Findings& findings) {
    std::set<std::string> keys;
    for (const std::string& name : inst.WorkFiles()) {
        if (!name.ends_with(".xml") || !name.starts_with("C2M_"))
            continue; // a temporary file of an unfinished write, or another case's
        auto serializer = core::CreateProgramSerializer(nullptr);
        if (!serializer->LoadFromFile((inst.WorkDir() / name).string())) {
            findings.push_back("unreadable exchange file " + name);
            continue;
        }
        std::string key;
        if (name.find("_CRM__") != std::string::npos) {
            objects::sales::TCRMZlecenieSPObject o;
            serializer->LoadObject(&o, o.ClassName());
            key = o.ID.ToString();
        } else {
            objects::sales::TERPZlecenieSPObject o;
            serializer->LoadObject(&o, o.ClassName());
            key = o.EXID.ToString();
        }
        if (key.empty())
            findings.push_back("exchange file " + name + " carries no document");
        else
            keys.insert(key);
    }
    return keys;
}

// What the ERP holds of one CRM document.
struct Posted {
    int Count = 0;
    std::string Number; // full number
    int Lines = 0;      // elements of an order or invoice
    int Issues = 0;     // issues the ERP made for an invoice
    int Settlements = 0;
};

void Check(Installation& inst, int records, Findings& findings, bool final) {
    const std::set<std::string> inFiles = KeysInFiles(inst, findings);
    if (final && !inFiles.empty())
        findings.push_back(std::to_string(inFiles.size()) +
                           " documents left in exchange files of the work directory");

    // The ERP's documents by the CRM document they came from: the CRM number
    // they carry as their foreign number from the ERP's save on.
    std::map<std::string, Posted> posted; // by GUID
    std::map<std::string, std::string> guidOfNumber;
    for (int i = 0; i < records; ++i)
        guidOfNumber[NumberOf(i)] = GuidOf(i);
    auto guidOf = [&](const core::Variant& foreign) {
        const std::string f = foreign.IsNull() ? std::string() : foreign.ToString();
        return guidOfNumber.contains(f) ? guidOfNumber[f] : std::string();
    };
    {
        db::Query q(inst.Erp(),
                    "select TrN_NumerObcy, TrN_NumerPelny, (select count(*) from "
                    "CDN.TraElem e where e.TrE_TrNId = n.TrN_TrNID), (select count(*) from "
                    "CDN.TraNag w where w.TrN_FaId = n.TrN_TrNID) from CDN.TraNag n where "
                    "TrN_TypDokumentu in (302, 308)");
        q.Open();
        for (; !q.Eof(); q.Next()) {
            Posted& p = posted[guidOf(q.Field(0))];
            ++p.Count;
            p.Number = q.Field(1).ToString();
            p.Lines = q.Field(2).ToInt();
            p.Issues = q.Field(3).ToInt();
        }
    }
    {
        db::Query q(inst.Erp(), "select BZp_NumerObcy, BZp_NumerPelny, (select count(*) from "
                                "CDN.BnkRozliczenia r where r.BRo_BZpID = z.BZp_BZpID) from "
                                "CDN.BnkZapisy z");
        q.Open();
        for (; !q.Eof(); q.Next()) {
            Posted& p = posted[guidOf(q.Field(0))];
            ++p.Count;
            p.Number = q.Field(1).ToString();
            p.Settlements = q.Field(2).ToInt();
        }
    }
    std::map<std::string, int> status;
    {
        db::Query q(inst.Crm(), "select ORD_GUID, ORD_ID_STATUS from dbo.ORDER_HEADER union all "
                                "select PAY_GUID, PAY_STATUS from dbo.PAYMENT");
        q.Open();
        for (; !q.Eof(); q.Next())
            status[q.Field(0).ToString()] = q.Field(1).ToInt();
    }

    for (int i = 0; i < records; ++i) {
        const std::string guid = GuidOf(i);
        const std::string what = NumberOf(i);
        const Posted p = posted.contains(guid) ? posted[guid] : Posted{};
        const bool passedOn = status[guid] == 3;
        if (p.Count > 1)
            findings.push_back(what + " posted " + std::to_string(p.Count) + " times");
        if (p.Count == 1 && !passedOn)
            findings.push_back(what + " in the ERP but not marked as passed on in the CRM");
        if (p.Count == 1 && KindOf(i) != CashReceipt && p.Lines != Lines)
            findings.push_back(what + " in the ERP with " + std::to_string(p.Lines) + " lines");
        if (p.Count == 1 && KindOf(i) == Invoice && p.Issues != 1)
            findings.push_back(what + " with " + std::to_string(p.Issues) + " issues");
        if (p.Count == 1 && p.Settlements > 1)
            findings.push_back(what + " settled " + std::to_string(p.Settlements) + " times");
        if (p.Count == 0 && (final || (passedOn && !inFiles.contains(guid))))
            findings.push_back(what + (final ? " not in the ERP" : " lost"));
        if (!final || p.Count != 1)
            continue;
        if (!passedOn)
            findings.push_back(what + " still pending in the CRM");
        if (KindOf(i) != Order && p.Number != what)
            findings.push_back(what + " has the number " + p.Number + " in the ERP");
        if (KindOf(i) == CashReceipt && p.Settlements != 1)
            findings.push_back(what + " settled " + std::to_string(p.Settlements) + " times");
    }
    if (posted.contains(""))
        findings.push_back(std::to_string(posted[""].Count) +
                           " documents in the ERP that no CRM document of the case made");
}

const RegisterCase salesDocuments({
    "sprzedaz",
    "CRM_Zamowienie,CRM_Faktura,CRM_KasaPrzyjela",
    &AddWork,
    [](Installation& inst, int records, Findings& f) { Check(inst, records, f, false); },
    [](Installation& inst, int records, Findings& f) { Check(inst, records, f, true); },
});

} // namespace

} // namespace pelmora::killtest
