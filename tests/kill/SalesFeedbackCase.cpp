// The sales identifier feedback: CRM invoices waiting for their ERP number,
// and the ERP's feedback rows ('FakturaEXID') that carry it back (every
// seventh row left twice, as an ERP side may). After any kill each CRM
// invoice either has its own ERP number or none, a feedback that left the
// exchange table is in the CRM or still in a file of the work directory, and
// no invoice's number was written twice. After the final run every invoice
// has its number, nothing is pending and no file is left.

#include "KillTest.h"
#include "RecordComparison.h"
#include "support/ExecuteAll.h"

#include "core/XMLSerializer.h"
#include "db/Query.h"
#include "objects/sales/CRMZlecenieEXIDObject.h"
#include "objects/sales/ERPZlecenieEXIDObject.h"

#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace pelmora::killtest {

namespace {

// CRM invoice ids (ZSP_ID), ERP invoice ids (TrN_TrNID) and exchange rows of
// the case; a doubled row of record i is FirstRow + Doubled + i.
constexpr int FirstCrmInvoice = 300000;
constexpr int FirstErpInvoice = 300000;
constexpr int FirstRow = 3000000;
constexpr int Doubled = 1000000;
// Every this many records the ERP side leaves the row twice.
constexpr int DoubleEvery = 7;

std::string Text(int n) {
    return std::to_string(n);
}
std::string ErpNumber(int record) {
    return "FA/K/" + Text(record) + "/2026";
}

void AddWork(Installation& inst, int first, int count) {
    std::vector<std::string> crm, erp;
    if (first == 0) {
        // The ERP's warehouse issues run in the same object kind: with the
        // date of their last exchange they find nothing to do, without it
        // they would fail the run.
        crm.push_back("insert into dba.SYS_REGISTRY (RES_ENTRY_NAME, RES_ENTRY_VALUE) values "
                      "('interfejs_wymiana_dokument_wz', '2026-03-01')");
        // Every write of an invoice's number, with what it replaced.
        crm.push_back("create table dba.EXID_ZAPISY (ZSP_ID int, STARY varchar(50), NOWY "
                      "varchar(50))");
        crm.push_back("create trigger EXID_ZAPIS after update of ZSP_EXID on "
                      "dba.ZLECENIE_SP begin insert into dba.EXID_ZAPISY values (new.ZSP_ID, "
                      "old.ZSP_EXID, new.ZSP_EXID); end");
    }
    for (int i = first; i < first + count; ++i) {
        crm.push_back("insert into dba.ZLECENIE_SP (ZSP_ID, ZSP_EXID, ZSP_DOK_NAZWA, ZSP_FLAGA2) "
                      "values (" +
                      Text(FirstCrmInvoice + i) + ", NULL, 'FA/" + Text(i) + "/2026/K1', 104)");
        erp.push_back("insert into CDN.TraNag (TrN_TrNID, TrN_TypDokumentu, TrN_NumerPelny) "
                      "values (" +
                      Text(FirstErpInvoice + i) + ", 302, '" + ErpNumber(i) + "')");
        const std::string row =
            "'FakturaEXID', '2026-03-09 10:00:00', " + Text(FirstCrmInvoice + i) + ")";
        erp.push_back("insert into dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, "
                      "Data_operacji, Num1) values (" +
                      Text(FirstRow + i) + ", " + Text(FirstErpInvoice + i) + ", " + row);
        if (i % DoubleEvery == 0)
            erp.push_back("insert into dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, "
                          "Data_operacji, Num1) values (" +
                          Text(FirstRow + Doubled + i) + ", " + Text(FirstErpInvoice + i) + ", " +
                          row);
    }
    test::ExecuteAll(inst.Crm(), crm);
    test::ExecuteAll(inst.Erp(), erp);
}

// The records the work directory's files carry, by the CRM id of their key.
std::set<int> RecordsInFiles(Installation& inst, Findings& findings) {
    std::set<int> records;
    for (const std::string& name : inst.WorkFiles()) {
        if (!name.ends_with(".xml"))
            continue; // a temporary file of an unfinished write
        auto serializer = core::CreateProgramSerializer(nullptr);
        if (!serializer->LoadFromFile((inst.WorkDir() / name).string())) {
            findings.push_back("unreadable exchange file " + name);
            continue;
        }
        std::string crmId, number;
        if (name.find("_CRM__") != std::string::npos) {
            objects::sales::TCRMZlecenieEXIDObject o;
            serializer->LoadObject(&o, o.ClassName());
            crmId = o.ID.ToString();
            number = o.EXID.ToString();
        } else {
            objects::sales::TERPZlecenieEXIDObject o;
            serializer->LoadObject(&o, o.ClassName());
            crmId = o.EXID.ToString();
            number = o.ID.ToString();
        }
        if (crmId.empty()) {
            findings.push_back("exchange file " + name + " carries no feedback");
            continue;
        }
        const int record = std::stoi(crmId) - FirstCrmInvoice;
        if (number != ErpNumber(record))
            findings.push_back("exchange file " + name + " carries " + number + " for invoice " +
                               crmId);
        records.insert(record);
    }
    return records;
}

// Each feedback (the ERP invoice's number for the CRM invoice its row
// names, keyed on that CRM invoice's id) against the CRM invoice: its number
// written once, or none and the feedback still carried; no case invoice of
// the CRM got a number without its feedback.
void Check(Installation& inst, int records, Findings& findings, bool final) {
    const std::set<int> inFiles = RecordsInFiles(inst, findings);
    if (final && !inFiles.empty())
        findings.push_back(Text(int(inFiles.size())) +
                           " feedbacks left in exchange files of the work directory");
    std::unordered_set<int> pending;
    ForEachRow(inst.Erp(), "select Num1 from dbo.Wymiana_Danych where Typ_obiektu = 'FakturaEXID'",
               [&](const db::Query& q) { pending.insert(q.Field(0).ToInt() - FirstCrmInvoice); });
    RecordComparison comparison("invoice");
    // The feedback of ERP invoice FirstErpInvoice + i goes to CRM invoice
    // FirstCrmInvoice + i (the row's Num1).
    int sources = 0;
    ForEachRow(inst.Erp(),
               "select TrN_TrNID, TrN_NumerPelny from CDN.TraNag where TrN_TypDokumentu = 302 and "
               "TrN_TrNID >= " +
                   Text(FirstErpInvoice),
               [&](const db::Query& q) {
                   const int record = q.Field(0).ToInt() - FirstErpInvoice;
                   RecordComparison::Source s;
                   s.Label = Text(FirstCrmInvoice + record) + " (" + q.Field(1).ToString() + ")";
                   s.Transferred = {{"number", q.Field(1).ToString()}, {"number writes", "1"}};
                   s.Untouched = Values{{"number", ""}, {"number writes", "0"}};
                   s.Carried = pending.contains(record) || inFiles.contains(record);
                   comparison.AddSource(Text(FirstCrmInvoice + record), std::move(s));
                   ++sources;
               });
    std::unordered_map<std::string, int> writes;
    ForEachRow(inst.Crm(), "select ZSP_ID, count(*) from dba.EXID_ZAPISY group by ZSP_ID",
               [&](const db::Query& q) { writes[q.Field(0).ToString()] = q.Field(1).ToInt(); });
    ForEachRow(inst.Crm(),
               "select ZSP_ID, coalesce(ZSP_EXID, '') from dba.ZLECENIE_SP where ZSP_ID >= " +
                   Text(FirstCrmInvoice),
               [&](const db::Query& q) {
                   const std::string id = q.Field(0).ToString();
                   comparison.AddTarget(id, {{"number", q.Field(1).ToString()},
                                             {"number writes", Text(writes[id])}});
               });
    comparison.Compare(final, findings);
    if (sources != records)
        findings.push_back(Text(sources) + " ERP invoices for " + Text(records) +
                           " records added");
    if (final) {
        if (!pending.empty())
            findings.push_back(Text(int(pending.size())) + " feedbacks still pending in the ERP");
    }
}

const RegisterCase salesFeedback({
    "numery-faktur",
    // NOTE: the driver builds the invoices' feedback queue with the ERP's
    // warehouse issues (object kind ERP_WydanieZMagazynu).
    "ERP_WydanieZMagazynu",
    &AddWork,
    [](Installation& inst, int records, Findings& f) { Check(inst, records, f, false); },
    [](Installation& inst, int records, Findings& f) { Check(inst, records, f, true); },
    {}, // refuses none of its records
});

} // namespace

} // namespace pelmora::killtest
