// Sales documents from the CRM into the ERP: orders (some without a
// number), invoices and cash receipts (each paying the invoice before it)
// posted through the ERP's automation, and documents the ERP must refuse:
// an order or invoice whose number another one has, an invoice whose number
// is not symbol/number/year. The ERP tells its documents' CRM documents by
// their attribute ID_CRM. After any kill each CRM document is in the ERP at
// most once, and one that is not there is still pending in the CRM or
// carried by a file in the work directory. After the final run every one
// the ERP accepts is in the ERP once, whole (its lines, its written-back
// number, an invoice's issue, a cash receipt's one settlement), marked as
// passed on; every refused one is not in the ERP and its file waits in the
// work directory, and no other file is left.

#include "KillTest.h"
#include "RecordComparison.h"
#include "support/ExecuteAll.h"

#include "core/XMLSerializer.h"
#include "db/Query.h"
#include "objects/sales/CRMZlecenieSPObject.h"
#include "objects/sales/ERPZlecenieSPObject.h"
#include "objects/sales/SalesData.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace pelmora::killtest {

namespace {

namespace sales = test::sales;

// The case's documents: GUIDs from this number on.
constexpr int FirstDocument = 400000;
enum Kind { Order, Invoice, CashReceipt };
// What a CRM document stands in the ERP as, when passed on.
constexpr int PassedOn = 3;

// One entry of the cycle of documents the case makes: record i is of the
// entry i modulo the cycle's length.
struct RecordKind {
    Kind Type;
    // Its number, "#" standing for the record number + 1; empty for none.
    std::string Number;
    // The number of the record this many before it instead of its own (0: its
    // own): one of the two is refused, as its number is the other's.
    int SameNumberAs = 0;
    // A cash receipt: pays the invoice this many records before it.
    int PaysBack = 0;
};
const std::vector<RecordKind> Cycle = {
    {Order, "ZK/#/2026"},
    {Invoice, "FK/#/2026"},
    {CashReceipt, "KK/#/2026", 0, 1},
    {Order, ""},            // no number: posted all the same, once, by its key
    {Order, "", 4},         // the number of the order 4 before
    {Invoice, "", 4},       // the number of the invoice 4 before
    {Invoice, "FK #/2026"}, // a number not of the form symbol/number/year: refused
};
// Why the ERP refuses a record of the entry whatever comes before it.
std::string RefusalOf(const RecordKind& k) {
    if (k.Type != Order && k.SameNumberAs == 0 &&
        std::count(k.Number.begin(), k.Number.end(), '/') < 2)
        return "its number has not the form symbol/number/year";
    return {};
}

// Whether the first `records` records hold one the ERP refuses.
bool Refuses(int records) {
    for (int i = 0; i < records && i < static_cast<int>(Cycle.size()); ++i)
        if (!RefusalOf(Cycle[i]).empty() || Cycle[i].SameNumberAs != 0)
            return true;
    return false;
}

const RecordKind& KindOf(int record) {
    return Cycle[record % Cycle.size()];
}
std::string GuidOf(int record) {
    return sales::Guid(FirstDocument + record);
}
// The record a GUID of the case stands for (see sales::Guid); -1 for another.
int RecordOf(const std::string& guid) {
    const std::string prefix = GuidOf(0).substr(0, 25);
    if (!guid.starts_with(prefix) || guid.size() != 38)
        return -1;
    return std::stoi(guid.substr(25, 12)) - FirstDocument;
}
std::string NumberOf(int record) {
    const RecordKind& k = KindOf(record);
    if (k.SameNumberAs != 0)
        return NumberOf(record - k.SameNumberAs);
    std::string number = k.Number;
    if (const size_t at = number.find('#'); at != std::string::npos)
        number.replace(at, 1, std::to_string(record + 1));
    return number;
}
// The number a record shares with another of the first `records` (the one
// it repeats, or one that repeats it); empty when none.
std::string SharedNumberOf(int record, int records) {
    const int later = record + static_cast<int>(Cycle.size());
    if (KindOf(record).SameNumberAs != 0)
        return NumberOf(record);
    for (int next = record + 1; next < records && next < later; ++next)
        if (KindOf(next).SameNumberAs == next - record)
            return NumberOf(record);
    return {};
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
        const RecordKind& k = KindOf(i);
        if (k.Type == CashReceipt) {
            sales::CrmPayment p{GuidOf(i), NumberOf(i)};
            p.Date = "2026-03-20 10:00:00";
            p.Amount = 1;
            p.DueName = NumberOf(i - k.PaysBack);
            statements = sales::CrmPaymentStatements(p);
        } else {
            sales::CrmOrder o{GuidOf(i), NumberOf(i)};
            o.TaskType = k.Type == Invoice ? 2 : 1 + 3 * (i % 2);
            o.Status = k.Type == Invoice ? 1 : 2;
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

// A line as both sides compare it (LineList joins them).
// An amount rounded to cents as the ERP rounds it: halves up.
double Cents(double value) {
    return std::round(value * 100 + (value >= 0 ? 1e-7 : -1e-7)) / 100;
}
std::string Line(const core::Variant& product, const core::Variant& quantity) {
    return product.ToString() + " x " + Amount(quantity);
}

// The CRM's documents of the case by their own key (the GUID): status and type.
struct CrmDocuments {
    std::unordered_map<std::string, int> Status;
    std::unordered_map<std::string, Kind> Types;
};

// The SQL that gives each ERP document of `table` (its id column `id`, the
// attribute's column `attributeId`) with the CRM key of its attribute
// ID_CRM, the key of the CRM document it came from (Null: none); `columns`
// and `where` of the document itself.
std::string WithCrmKey(const std::string& table, const std::string& id,
                       const std::string& attributeId, const std::string& columns,
                       const std::string& where) {
    return "select a.DAt_WartoscTxt, " + columns + " from " + table +
           " left join CDN.DokAtrybuty "
           "a on a.DAt_" +
           attributeId + " = " + id +
           " and a.DAt_DeAID in (select DeA_DeAID from "
           "CDN.DefAtrybuty where DeA_Kod = 'ID_CRM')" +
           where;
}

// The CRM side, each document as the ERP must hold it once posted, into
// `comparison`: one query for the orders and invoices, one for their lines,
// one for the cash receipts.
CrmDocuments AddSources(Installation& inst, const std::set<std::string>& inFiles, int records,
                        RecordComparison& comparison) {
    CrmDocuments crm;
    std::unordered_map<std::string, std::vector<std::string>> lines;
    std::unordered_map<std::string, double> nets;
    ForEachRow(inst.Crm(),
               "select d.ORP_GUID_ORD, p.POR_EXID_PRO, d.ORP_QUANTITY, d.ORP_LIST_PRICE_NET, "
               "d.ORP_DISCOUNT from dbo.ORDER_DETAIL d left join dbo.PRODUCT_ORGANIZATION p on "
               "p.POR_ID_PRO = d.ORP_ID_PRO and p.POR_ID_ORG = 1",
               [&](const db::Query& q) {
                   const std::string guid = q.Field(0).ToString();
                   lines[guid].push_back(Line(q.Field(1), q.Field(2)));
                   // As the ERP reckons it: the unit price after the discount
                   // in cents, then the line's value in cents.
                   const double price =
                       Cents(q.Field(3).ToDouble() * (100 - q.Field(4).ToDouble()) / 100);
                   nets[guid] += Cents(price * q.Field(2).ToDouble());
               });
    auto add = [&](const db::Query& q, Kind type, Values transferred) {
        const std::string guid = q.Field(0).ToString(), number = q.Field(1).ToString();
        const int status = q.Field(2).ToInt();
        crm.Status[guid] = status;
        crm.Types[guid] = type;
        RecordComparison::Source s;
        // What the ERP must do with it follows from the record's kind.
        if (const int record = RecordOf(guid); record >= 0) {
            s.Refused = RefusalOf(KindOf(record));
            s.SharedNumber = SharedNumberOf(record, records);
        }
        s.Label = (number.empty() ? std::string("<no number>") : number) + " (" + guid + ")";
        s.Transferred = std::move(transferred);
        // Posted, but its number not yet written back: the next run finds
        // it by its key and writes the number.
        s.InProgress = s.Transferred;
        for (auto& [name, value] : *s.InProgress)
            if (name == "number")
                value = AnyValue;
        // Untouched, it is pending in the CRM until marked as passed on, and
        // then carried by a file until posted.
        s.Carried = status != PassedOn || inFiles.contains(guid);
        comparison.AddSource(guid, std::move(s));
    };
    ForEachRow(inst.Crm(),
               "select o.ORD_GUID, coalesce(o.ORD_NUMBER, ''), o.ORD_ID_STATUS, t.TAS_ID_TAD, "
               "c.CUO_EXID_CUS from dbo.ORDER_HEADER o left join dbo.TASK t on t.TAS_GUID = "
               "o.ORD_GUID_TASK left join dbo.VISIT v on v.VIS_GUID = t.TAS_GUID_VIS left join "
               "dbo.CUSTOMER_ORGANIZATION c on c.CUO_GUID_CUS = v.VIS_GUID_CUS and c.CUO_ID_ORG = "
               "1",
               [&](const db::Query& q) {
                   const std::string guid = q.Field(0).ToString();
                   const bool invoice = q.Field(3).ToInt() == 2;
                   // An invoice keeps the CRM's number; an order gets one of the ERP's.
                   add(q, invoice ? Invoice : Order,
                       {{"kind", invoice ? "invoice" : "order"},
                        {"number", invoice ? q.Field(1).ToString() : "<the ERP's own>"},
                        {"contractor", q.Field(4).ToString()},
                        {"lines", LineList(lines[guid])},
                        {"net total", Amount(nets[guid])},
                        {"warehouse issues", invoice ? "1" : "0"}});
               });
    ForEachRow(inst.Crm(),
               "select p.PAY_GUID, coalesce(p.PAY_NAME, ''), p.PAY_STATUS, p.PAY_AMOUNT, "
               "c.CUO_EXID_CUS from dbo.PAYMENT p left join dbo.CUSTOMER_ORGANIZATION c on "
               "c.CUO_GUID_CUS = p.PAY_GUID_CUS_PAY and c.CUO_ID_ORG = 1",
               [&](const db::Query& q) {
                   add(q, CashReceipt,
                       {{"kind", "cash receipt"},
                        {"number", q.Field(1).ToString()},
                        {"contractor", q.Field(4).ToString()},
                        {"amount", Amount(q.Field(3))}});
               });
    return crm;
}

// The ERP side, each document under the GUID of the CRM document it came
// from; a cash receipt's settlements into `settlements` by that GUID.
void AddTargets(Installation& inst, RecordComparison& comparison,
                std::unordered_map<std::string, int>& settlements) {
    db::Connection& erp = inst.Erp();
    std::unordered_map<std::string, std::vector<std::string>> lines;
    ForEachRow(erp, "select TrE_TrNId, TrE_TwrId, TrE_Ilosc from CDN.TraElem",
               [&](const db::Query& q) {
                   lines[q.Field(0).ToString()].push_back(Line(q.Field(1), q.Field(2)));
               });
    std::unordered_map<std::string, int> issues;
    ForEachRow(erp,
               "select TrN_FaId, count(*) from CDN.TraNag where TrN_TypDokumentu = 306 and "
               "TrN_FaId is not null group by TrN_FaId",
               [&](const db::Query& q) { issues[q.Field(0).ToString()] = q.Field(1).ToInt(); });
    ForEachRow(erp,
               WithCrmKey("CDN.TraNag", "TrN_TrNID", "TrNID",
                          "TrN_TrNID, TrN_NumerPelny, TrN_PodID, TrN_RazemNetto, TrN_TypDokumentu",
                          " where TrN_TypDokumentu in (302, 308)"),
               [&](const db::Query& q) {
                   const std::string id = q.Field(1).ToString();
                   const bool invoice = q.Field(5).ToInt() == 302;
                   comparison.AddTarget(
                       q.Field(0).ToString(),
                       {{"kind", invoice ? "invoice" : "order"},
                        {"number", invoice ? q.Field(2).ToString() : "<the ERP's own>"},
                        {"contractor", q.Field(3).ToString()},
                        {"lines", LineList(lines[id])},
                        {"net total", Amount(q.Field(4))},
                        {"warehouse issues", std::to_string(issues[id])}});
               });
    std::unordered_map<std::string, int> settled;
    ForEachRow(erp, "select BRo_BZpID, count(*) from CDN.BnkRozliczenia group by BRo_BZpID",
               [&](const db::Query& q) { settled[q.Field(0).ToString()] = q.Field(1).ToInt(); });
    ForEachRow(erp,
               WithCrmKey("CDN.BnkZapisy", "BZp_BZpID", "BZpID",
                          "BZp_BZpID, BZp_NumerPelny, BZp_PodmiotID, BZp_Kwota", ""),
               [&](const db::Query& q) {
                   const std::string key = q.Field(0).ToString();
                   settlements[key] += settled[q.Field(1).ToString()];
                   comparison.AddTarget(key, {{"kind", "cash receipt"},
                                              {"number", q.Field(2).ToString()},
                                              {"contractor", q.Field(3).ToString()},
                                              {"amount", Amount(q.Field(4))}});
               });
}

void Check(Installation& inst, int records, Findings& findings, bool final) {
    const std::set<std::string> inFiles = KeysInFiles(inst, findings);
    RecordComparison comparison("document");
    const CrmDocuments crm = AddSources(inst, inFiles, records, comparison);
    std::unordered_map<std::string, int> settlements;
    AddTargets(inst, comparison, settlements);
    comparison.Compare(final, findings);
    // Only a refused document's file stays for the operator.
    const auto left = std::count_if(inFiles.begin(), inFiles.end(), [&](const std::string& key) {
        return !comparison.Refused(key);
    });
    if (final && left != 0)
        findings.push_back(std::to_string(left) +
                           " documents left in exchange files of the work directory");
    if (static_cast<int>(crm.Status.size()) != records)
        findings.push_back(std::to_string(crm.Status.size()) + " CRM documents for " +
                           std::to_string(records) + " records added");
    // What a posting brings about beside the ERP's document: the CRM marks
    // it as passed on in the same step; a cash receipt settles its invoice
    // once (in a later step: not yet after a kill).
    for (const auto& [guid, status] : crm.Status) {
        const bool posted = comparison.Transferred(guid);
        if (posted && status != PassedOn)
            findings.push_back(guid + " in the ERP but not marked as passed on in the CRM");
        if (final && status != PassedOn)
            findings.push_back(guid + " still pending in the CRM");
        if (crm.Types.at(guid) != CashReceipt)
            continue;
        const auto it = settlements.find(guid);
        const int n = it == settlements.end() ? 0 : it->second;
        const int once = comparison.Refused(guid) ? 0 : 1;
        if (n > once || (final && n != once))
            findings.push_back("cash receipt " + guid + " settled " + std::to_string(n) + " times");
    }
}

const RegisterCase salesDocuments({
    "sprzedaz",
    "CRM_Zamowienie,CRM_Faktura,CRM_KasaPrzyjela",
    &AddWork,
    [](Installation& inst, int records, Findings& f) { Check(inst, records, f, false); },
    [](Installation& inst, int records, Findings& f) { Check(inst, records, f, true); },
    &Refuses,
});

} // namespace

} // namespace pelmora::killtest
