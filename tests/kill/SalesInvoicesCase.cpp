// ERP invoices and corrections into the CRM. After any kill each document is
// in the CRM whole (its header with its encoded positions) or not at all, and
// then still pending in the ERP's exchange table or carried by a file in the
// work directory; none is written twice, and there are exactly as many
// warehouse issues as corrections in the CRM (a correction and its issue go
// together). After the final run every document is in the CRM, nothing is
// pending and no file is left.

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
    // Its number: prefix, record number, "/2026".
    std::string NumberPrefix;
    // A correction: corrects the document this many records before it.
    int CorrectsBack = 0;
};
const std::vector<RecordKind> Cycle = {
    {Invoice, "FP/K/"},
    {Invoice, "PH/K/"},
    {Correction, "FPK/K/", 1},
};

const RecordKind& KindOf(int record) {
    return Cycle[record % Cycle.size()];
}
int DocumentId(int record) {
    return FirstDocument + record;
}
std::string NumberOf(int record) {
    return KindOf(record).NumberPrefix + std::to_string(record) + "/2026";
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
            const int corrected = i - k.CorrectsBack;
            d.Korekta = 1;
            d.CorrectedId = DocumentId(corrected);
            d.Lines = {ErpLine{2001 + corrected % 4, -1, 2, 10, 5}};
        } else {
            d.Lines = {ErpLine{2001 + i % 4, 2, 0, 10, 5},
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

// Lines as both sides compare them: "ERP product x quantity", sorted, joined.
std::string LineList(std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const std::string& l : lines)
        out += (out.empty() ? "" : "; ") + l;
    return out;
}
std::string Line(const std::string& product, const core::Variant& quantity) {
    return product + " x " + Amount(quantity);
}

// The ERP's documents of the case, each as the CRM must hold it once
// transferred, into `comparison`; gives the ERP id of each number.
std::unordered_map<std::string, std::string> AddSources(Installation& inst,
                                                        const std::set<int>& inFiles,
                                                        RecordComparison& comparison) {
    db::Connection& erp = inst.Erp();
    std::unordered_set<std::string> pending;
    ForEachRow(erp, "select Id_obiektu from dbo.Wymiana_Danych where Typ_obiektu in ('FAKTURA', "
                    "'KOREKTA')",
               [&](const db::Query& q) { pending.insert(q.Field(0).ToString()); });
    // A correction's lines as the CRM keeps them: each as it was, and its
    // change with the quantity before it.
    std::unordered_set<std::string> corrections;
    ForEachRow(erp, "select TrN_TrNID from CDN.TraNag where TrN_Korekta = 1",
               [&](const db::Query& q) { corrections.insert(q.Field(0).ToString()); });
    std::unordered_map<std::string, std::vector<std::string>> lines;
    ForEachRow(erp, "select TrE_TrNId, TrE_TwrId, TrE_Ilosc, TrE_IloscKW from CDN.TraElem where "
                    "TrE_TrNId >= " +
                        std::to_string(FirstDocument),
               [&](const db::Query& q) {
                   std::vector<std::string>& out = lines[q.Field(0).ToString()];
                   const std::string product = q.Field(1).ToString();
                   if (!corrections.contains(q.Field(0).ToString())) {
                       out.push_back(Line(product, q.Field(2)));
                       return;
                   }
                   out.push_back("before: " + Line(product, q.Field(3)));
                   out.push_back("change: " + Line(product, q.Field(2)) + " of " +
                                 Amount(q.Field(3)));
               });
    std::unordered_map<std::string, std::string> idOfNumber;
    ForEachRow(erp, "select TrN_TrNID, TrN_NumerPelny, TrN_PodID, TrN_Korekta from CDN.TraNag "
                    "where TrN_TypDokumentu = 302 and TrN_TrNID >= " +
                        std::to_string(FirstDocument) + " order by TrN_TrNID",
               [&](const db::Query& q) {
                   const std::string id = q.Field(0).ToString(), number = q.Field(1).ToString();
                   const bool correction = q.Field(3).ToInt() == 1;
                   const auto [it, added] = idOfNumber.emplace(number, id);
                   if (!added)
                       it->second.clear(); // a number that tells no single document
                   RecordComparison::Source s;
                   s.Label = number + " (" + id + ")";
                   s.Transferred = {{"kind", correction ? "correction" : "invoice"},
                                    {"contractor", q.Field(2).ToString()},
                                    {"positions", LineList(lines[id])}};
                   s.Carried = pending.contains(id) || inFiles.contains(std::stoi(id));
                   comparison.AddSource(id, std::move(s));
               });
    return idOfNumber;
}

// The CRM's invoices and corrections under the ERP id of the document they
// came from: the id of the ERP document whose number they carry as ZSP_EXID.
void AddTargets(Installation& inst, const std::unordered_map<std::string, std::string>& idOfNumber,
                RecordComparison& comparison, Findings& findings) {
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
    ForEachRow(crm, "select p.PIZ_ID_ZLECENIE_SP, p.PIZ_DANE, z.ZSP_FLAGA2 from dba.PRODINFO_ZS p "
                    "join dba.ZLECENIE_SP z on z.ZSP_ID = p.PIZ_ID_ZLECENIE_SP",
               [&](const db::Query& q) {
                   const auto table = q.Field(2).ToInt() == CrmCorrectionFlag
                                          ? crm::TSalesResultTable::Correction
                                          : crm::TSalesResultTable::Invoice;
                   std::vector<std::string>& out = positions[q.Field(0).ToString()];
                   try {
                       for (const auto& row : crm::DecodeSalesPositions(
                                table, q.Field(1).ToString(), q.Field(0).ToInt()))
                       {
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
    ForEachRow(crm, "select ZSP_ID, ZSP_EXID, ZSP_FLAGA2, ZSP_ID_KLIENT from dba.ZLECENIE_SP "
                    "where ZSP_FLAGA2 in (" +
                        std::to_string(CrmInvoiceFlag) + ", " + std::to_string(CrmCorrectionFlag) +
                        ")",
               [&](const db::Query& q) {
                   const std::string id = q.Field(0).ToString();
                   const auto it = idOfNumber.find(q.Field(1).ToString());
                   comparison.AddTarget(
                       it == idOfNumber.end() ? std::string() : it->second,
                       {{"kind",
                         q.Field(2).ToInt() == CrmCorrectionFlag ? "correction" : "invoice"},
                        {"contractor", customers[q.Field(3).ToString()]},
                        {"positions", LineList(positions[id])}});
               });
}

// Each ERP document in the CRM once and whole (with its positions), or
// untouched and still carried; no CRM document without its ERP document;
// as many warehouse issues as corrections.
void Check(Installation& inst, int records, Findings& findings, bool final) {
    const std::set<int> inFiles = IdsInFiles(inst, findings);
    if (final && !inFiles.empty())
        findings.push_back(std::to_string(inFiles.size()) +
                           " documents left in exchange files of the work directory");
    RecordComparison comparison("document");
    const auto idOfNumber = AddSources(inst, inFiles, comparison);
    AddTargets(inst, idOfNumber, comparison, findings);
    comparison.Compare(final, findings);
    if (static_cast<int>(idOfNumber.size()) != records)
        findings.push_back(std::to_string(idOfNumber.size()) + " ERP documents for " +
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
});

} // namespace

} // namespace pelmora::killtest
