// ERP invoices and corrections into the CRM, corrections of corrections
// among them, and documents the CRM must refuse (a correction without a
// number, an invoice whose number another invoice has) or pass over (an
// invoice without a number: not one of the mobile system's "PH" or "FP"). The CRM keeps each
// document's ERP id (ZSP_NUM2). After any kill each document is in the CRM
// whole (its header with its encoded positions and, for a correction, the
// invoice at the root of its chain) or not at all, and then still pending in
// the ERP's exchange table or carried by a file in the work directory; none
// is written twice, and there are exactly as many warehouse issues as
// corrections in the CRM (a correction and its issue go together). After the
// final run every document the CRM accepts is in it, every refused one is
// not and its file waits in the work directory, nothing is pending and no
// other file is left.

#include "KillTest.h"
#include "RecordComparison.h"
#include "support/ExecuteAll.h"

#include "core/XMLSerializer.h"
#include "crm/SalesProcedures.h"
#include "db/Query.h"
#include "objects/sales/CRMZlecenieSPObject.h"
#include "objects/sales/ERPZlecenieSPObject.h"
#include "objects/sales/InvoicesData.h"
#include "objects/sales/SalesData.h"
#include "objects/warehouse/WarehouseData.h"

#include <algorithm>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace pelmora::killtest {

namespace {

using test::invoices::ErpInvoice;
using test::invoices::ErpLine;

// ERP document ids and their exchange rows from 300000.
constexpr int FirstDocument = 300000;
enum Kind { Invoice, Correction };
// ZSP_FLAGA2 of an invoice and of a correction in the CRM.
constexpr int CrmInvoiceFlag = 104;
constexpr int CrmCorrectionFlag = 106;
// DMG_FLAGA2 of a CRM warehouse issue.
constexpr int CrmIssueFlag = 203;

// One entry of the cycle of documents the case makes: record i is of the
// entry i modulo the cycle's length.
struct RecordKind {
    Kind Type;
    // Its number, "#" standing for the record number; empty for none.
    std::string Number;
    // A correction: corrects the document this many records before it.
    int CorrectsBack = 0;
    // The number of the record this many before it instead of its own (0:
    // its own): one of the two is refused, as its number is the other's.
    int SameNumberAs = 0;
};
const std::vector<RecordKind> Cycle = {
    {Invoice, "FP/K/#/2026"},
    {Invoice, "PH/K/#/2026"},
    {Correction, "FPK/K/#/2026", 1}, // corrects the invoice before
    {Correction, "FPK/K/#/2026", 1}, // a correction of that correction
    {Correction, "FPK/K/#/2026", 1}, // and a correction of that one
    {Invoice, "", 0, 5},             // the number of the invoice 5 before
    {Invoice, ""},                   // no number: passed over, as not "PH" nor "FP"
    {Correction, "", 7},             // no number: refused
};
// Why the CRM refuses a record of the entry whatever comes before it.
std::string RefusalOf(const RecordKind& k) {
    return k.Type == Correction && k.Number.empty() ? "it has no number" : std::string();
}
// Why the CRM passes a record of the entry over (it counts as done).
std::string PassingOverOf(const RecordKind& k) {
    return k.Type == Invoice && k.Number.empty() && k.SameNumberAs == 0
               ? "its number holds neither \"PH\" nor \"FP\""
               : std::string();
}
// Whether the first `records` records hold one the CRM refuses.
bool Refuses(int records) {
    for (int i = 0; i < records && i < static_cast<int>(Cycle.size()); ++i)
        if (!RefusalOf(Cycle[i]).empty() || Cycle[i].SameNumberAs != 0)
            return true;
    return false;
}

const RecordKind& KindOf(int record) {
    return Cycle[record % Cycle.size()];
}
int DocumentId(int record) {
    return FirstDocument + record;
}
std::string NumberOf(int record) {
    const RecordKind& k = KindOf(record);
    if (k.SameNumberAs != 0)
        return NumberOf(record - k.SameNumberAs);
    std::string number = k.Number;
    if (const size_t at = number.find('#'); at != std::string::npos)
        number.replace(at, 1, std::to_string(record));
    return number;
}
// The number a record shares with another of the first `records` (the one
// it repeats, or one that repeats it); empty when none.
std::string SharedNumberOf(int record, int records) {
    if (KindOf(record).SameNumberAs != 0)
        return NumberOf(record);
    const int later = record + static_cast<int>(Cycle.size());
    for (int next = record + 1; next < records && next < later; ++next)
        if (KindOf(next).SameNumberAs == next - record)
            return NumberOf(record);
    return {};
}
// The invoice at the root of a record's chain of corrections, and how deep
// in it the record is (0: an invoice).
int RootOf(int record, int& depth) {
    depth = 0;
    while (KindOf(record).Type == Correction) {
        record -= KindOf(record).CorrectsBack;
        ++depth;
    }
    return record;
}

void AddWork(Installation& inst, int first, int count) {
    std::vector<std::string> crm, erp;
    if (first == 0) {
        crm = test::warehouse::CrmMasterData();
        for (std::string& s : test::invoices::CrmExtraData())
            crm.push_back(std::move(s));
        // The login of deploy/Pelmora.ini, which `pelmora-cli setup` installs.
        erp = test::sales::ErpMasterData("DEMO", "");
    }
    for (int i = first; i < first + count; ++i) {
        const RecordKind& k = KindOf(i);
        ErpInvoice d{DocumentId(i), NumberOf(i)};
        d.Customer = std::to_string(1001 + i % 3);
        if (k.Type == Correction) {
            // Each correction of a chain takes one more off the invoice's
            // first line: from 4 before the first to 1 after the third.
            int depth = 0;
            const int invoice = RootOf(i, depth);
            d.Korekta = 1;
            d.CorrectedId = DocumentId(i - k.CorrectsBack);
            d.Lines = {ErpLine{2001 + invoice % 4, -1, 5 - depth, 10, 5}};
        } else {
            d.Lines = {ErpLine{2001 + i % 4, 4, 0, 10, 5},
                       ErpLine{2008, 1, 0, 4.5, 0, -1, "szt", 8}};
        }
        for (std::string& s : test::invoices::ErpInvoiceStatements(d, d.Id))
            erp.push_back(std::move(s));
    }
    test::ExecuteAll(inst.Crm(), crm);
    test::ExecuteAll(inst.Erp(), erp);
}

// The ERP document ids the work directory's exchange files carry (the ERP
// object's ID, the CRM object's EXID).
std::set<int> IdsInFiles(Installation& inst, Findings& findings) {
    std::set<int> ids;
    for (const std::string& name : inst.WorkFiles()) {
        if (!name.ends_with(".xml") || !name.starts_with("M2C_Faktura"))
            continue; // a temporary file, or another case's
        auto serializer = core::CreateProgramSerializer(nullptr);
        if (!serializer->LoadFromFile((inst.WorkDir() / name).string())) {
            findings.push_back("unreadable exchange file " + name);
            continue;
        }
        std::string key;
        if (name.find("_CRM__") != std::string::npos) {
            objects::sales::TCRMZlecenieSPObject o;
            serializer->LoadObject(&o, o.ClassName());
            key = o.EXID.ToString();
        } else {
            objects::sales::TERPZlecenieSPObject o;
            serializer->LoadObject(&o, o.ClassName());
            key = o.ID.ToString();
        }
        if (key.empty())
            findings.push_back("exchange file " + name + " carries no document");
        else
            ids.insert(std::stoi(key));
    }
    return ids;
}

// A line as both sides compare it (LineList joins them).
std::string Line(const std::string& product, const core::Variant& quantity) {
    return product + " x " + Amount(quantity);
}

// The ERP's documents of the case, each as the CRM must hold it once
// transferred, into `comparison`; gives how many there are.
int AddSources(Installation& inst, const std::set<int>& inFiles, int records,
               RecordComparison& comparison) {
    db::Connection& erp = inst.Erp();
    std::unordered_set<std::string> pending;
    ForEachRow(erp,
               "select Id_obiektu from dbo.Wymiana_Danych where Typ_obiektu in ('FAKTURA', "
               "'KOREKTA')",
               [&](const db::Query& q) { pending.insert(q.Field(0).ToString()); });
    // The corrections among them.
    std::unordered_set<std::string> corrections;
    ForEachRow(erp, "select TrN_TrNID from CDN.TraNag where TrN_Korekta = 1",
               [&](const db::Query& q) { corrections.insert(q.Field(0).ToString()); });
    // The document each one corrects (none for an invoice).
    std::unordered_map<std::string, std::string> corrected;
    ForEachRow(
        erp, "select TrN_TrNID, TrN_ZwrId from CDN.TraNag where TrN_Korekta = 1",
        [&](const db::Query& q) { corrected[q.Field(0).ToString()] = q.Field(1).ToString(); });
    // Lines by document and line number: product and quantity.
    std::unordered_map<std::string, std::pair<std::string, core::Variant>> byNumber;
    ForEachRow(erp,
               "select TrE_TrNId, TrE_Lp, TrE_TwrId, TrE_Ilosc from CDN.TraElem where "
               "TrE_TrNId >= " +
                   std::to_string(FirstDocument),
               [&](const db::Query& q) {
                   byNumber[q.Field(0).ToString() + "/" + q.Field(1).ToString()] = {
                       q.Field(2).ToString(), q.Field(3)};
               });
    // A correction's lines as the CRM keeps them: its change with the
    // quantity before it, and the line of the same number of the document
    // it corrects as that document holds it (of a corrected correction: its
    // change).
    std::unordered_map<std::string, std::vector<std::string>> lines;
    ForEachRow(
        erp,
        "select TrE_TrNId, TrE_TwrId, TrE_Ilosc, TrE_IloscKW, TrE_Lp from "
        "CDN.TraElem where TrE_TrNId >= " +
            std::to_string(FirstDocument),
        [&](const db::Query& q) {
            const std::string id = q.Field(0).ToString();
            std::vector<std::string>& out = lines[id];
            const std::string product = q.Field(1).ToString();
            if (!corrections.contains(id)) {
                out.push_back(Line(product, q.Field(2)));
                return;
            }
            out.push_back("change: " + Line(product, q.Field(2)) + " of " + Amount(q.Field(3)));
            const auto it = corrected.find(id);
            const auto before = it == corrected.end()
                                    ? byNumber.end()
                                    : byNumber.find(it->second + "/" + q.Field(4).ToString());
            if (before != byNumber.end())
                out.push_back("before: " + Line(before->second.first, before->second.second));
        });
    // A correction of a correction stands in the CRM against the invoice at
    // the chain's root.
    auto rootOf = [&](std::string id) {
        // Bounded, so that a cycle of corrections cannot hang the check.
        for (size_t step = 0; step <= corrected.size() && corrected.contains(id); ++step)
            id = corrected.at(id);
        return id;
    };
    int documents = 0;
    ForEachRow(erp,
               "select TrN_TrNID, TrN_NumerPelny, TrN_PodID, TrN_Korekta from CDN.TraNag "
               "where TrN_TypDokumentu = 302 and TrN_TrNID >= " +
                   std::to_string(FirstDocument) + " order by TrN_TrNID",
               [&](const db::Query& q) {
                   ++documents;
                   const std::string id = q.Field(0).ToString(), number = q.Field(1).ToString();
                   const bool correction = q.Field(3).ToInt() == 1;
                   RecordComparison::Source s;
                   s.Label =
                       (number.empty() ? std::string("<no number>") : number) + " (" + id + ")";
                   s.Transferred = {{"kind", correction ? "correction" : "invoice"},
                                    {"contractor", q.Field(2).ToString()},
                                    {"positions", LineList(lines[id])},
                                    {"corrects invoice", correction ? rootOf(id) : ""}};
                   s.Carried = pending.contains(id) || inFiles.contains(std::stoi(id));
                   // What the CRM must do with it follows from the record's kind.
                   const int record = q.Field(0).ToInt() - FirstDocument;
                   s.Refused = RefusalOf(KindOf(record));
                   s.PassedOver = PassingOverOf(KindOf(record));
                   s.SharedNumber = SharedNumberOf(record, records);
                   comparison.AddSource(id, std::move(s));
               });
    return documents;
}

// The CRM's invoices and corrections under the ERP id of the document they
// came from, which they keep as ZSP_NUM2.
void AddTargets(Installation& inst, RecordComparison& comparison, Findings& findings) {
    db::Connection& crm = inst.Crm();
    // The ERP ids of the CRM's customers and products.
    std::unordered_map<std::string, std::string> customers, products;
    ForEachRow(crm, "select KLI_ID, KLI_EXID from dba.Klient", [&](const db::Query& q) {
        customers[q.Field(0).ToString()] = q.Field(1).ToString();
    });
    ForEachRow(crm, "select TO3_ID, TO3_EXID from dba.Towar3", [&](const db::Query& q) {
        products[q.Field(0).ToString()] = q.Field(1).ToString();
    });
    // Positions per document, decoded: a correction's rows of type 0 as
    // they were, those of type 1 as their change.
    std::unordered_map<std::string, std::vector<std::string>> positions;
    ForEachRow(crm,
               "select p.PIZ_ID_ZLECENIE_SP, p.PIZ_DANE, z.ZSP_FLAGA2 from dba.PRODINFO_ZS p "
               "join dba.ZLECENIE_SP z on z.ZSP_ID = p.PIZ_ID_ZLECENIE_SP",
               [&](const db::Query& q) {
                   const auto table = q.Field(2).ToInt() == CrmCorrectionFlag
                                          ? crm::TSalesResultTable::Correction
                                          : crm::TSalesResultTable::Invoice;
                   std::vector<std::string>& out = positions[q.Field(0).ToString()];
                   try {
                       for (const auto& row : crm::DecodeSalesPositions(
                                table, q.Field(1).ToString(), q.Field(0).ToInt())) {
                           const std::string product = products[row.TowarID.ToString()];
                           if (table == crm::TSalesResultTable::Invoice)
                               out.push_back(Line(product, row.Ilosc));
                           else if (row.TypPozycji.ToString() == "0")
                               out.push_back("before: " + Line(product, row.Ilosc));
                           else
                               out.push_back("change: " + Line(product, row.Ilosc) + " of " +
                                             Amount(row.StaraIlosc));
                       }
                   } catch (const std::exception& e) {
                       findings.push_back("damaged positions of CRM document " +
                                          q.Field(0).ToString() + ": " + e.what());
                   }
               });
    // A correction's invoice (ZSP_RODZIC) by the ERP id the invoice keeps.
    ForEachRow(crm,
               "select z.ZSP_ID, z.ZSP_NUM2, z.ZSP_FLAGA2, z.ZSP_ID_KLIENT, p.ZSP_NUM2 from "
               "dba.ZLECENIE_SP z left join dba.ZLECENIE_SP p on p.ZSP_ID = z.ZSP_RODZIC "
               "where z.ZSP_FLAGA2 in (" +
                   std::to_string(CrmInvoiceFlag) + ", " + std::to_string(CrmCorrectionFlag) + ")",
               [&](const db::Query& q) {
                   const std::string id = q.Field(0).ToString();
                   const bool correction = q.Field(2).ToInt() == CrmCorrectionFlag;
                   comparison.AddTarget(
                       q.Field(1).IsNull() ? std::string() : q.Field(1).ToString(),
                       {{"kind", correction ? "correction" : "invoice"},
                        {"contractor", customers[q.Field(3).ToString()]},
                        {"positions", LineList(positions[id])},
                        {"corrects invoice", correction ? q.Field(4).ToString() : ""}});
               });
}

// Each ERP document in the CRM once and whole (with its positions), or
// untouched and still carried; no CRM document without its ERP document;
// as many warehouse issues as corrections.
void Check(Installation& inst, int records, Findings& findings, bool final) {
    const std::set<int> inFiles = IdsInFiles(inst, findings);
    RecordComparison comparison("document");
    const int documents = AddSources(inst, inFiles, records, comparison);
    AddTargets(inst, comparison, findings);
    comparison.Compare(final, findings);
    // Only a refused document's file stays for the operator.
    const auto left = std::count_if(inFiles.begin(), inFiles.end(), [&](int id) {
        return !comparison.Refused(std::to_string(id));
    });
    if (final && left != 0)
        findings.push_back(std::to_string(left) +
                           " documents left in exchange files of the work directory");
    if (documents != records)
        findings.push_back(std::to_string(documents) + " ERP documents for " +
                           std::to_string(records) + " records added");
    // A correction's warehouse issue is written with it; the CRM keeps no
    // link from the issue to its correction, so they are counted.
    const int issues = inst.Count(inst.Crm(), "select count(*) from dba.DOKUMENT_MAG where "
                                              "DMG_FLAGA2 = " +
                                                  std::to_string(CrmIssueFlag));
    const int corrections = inst.Count(inst.Crm(), "select count(*) from dba.ZLECENIE_SP where "
                                                   "ZSP_FLAGA2 = " +
                                                       std::to_string(CrmCorrectionFlag));
    if (issues != corrections)
        findings.push_back(std::to_string(issues) + " warehouse issues for " +
                           std::to_string(corrections) + " corrections in the CRM");
    if (final) {
        const int pending = inst.Count(inst.Erp(), "select count(*) from dbo.Wymiana_Danych where "
                                                   "Typ_obiektu in ('FAKTURA', 'KOREKTA')");
        if (pending != 0)
            findings.push_back(std::to_string(pending) + " documents still pending in the ERP");
    }
}

const RegisterCase invoices({
    "faktury-erp",
    "ERP_Faktura,ERP_FakturaKorygujaca",
    &AddWork,
    [](Installation& inst, int records, Findings& f) { Check(inst, records, f, false); },
    [](Installation& inst, int records, Findings& f) { Check(inst, records, f, true); },
    &Refuses,
});

} // namespace

} // namespace pelmora::killtest
