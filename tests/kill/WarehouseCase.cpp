// Warehouse documents both ways: ERP moves and issues into the CRM, CRM
// issues, complaints and restocking documents into the ERP's staging tables,
// among them a CRM issue whose number another one's staging record has
// (refused: its file waits in the work directory).
// After any kill each document is written whole in its target (a CRM
// document with all its encoded positions, a staging record with all its
// lines) or not at all, and then still pending in its source or carried by a
// file in the work directory; none is written twice. After the final run
// every one is written, nothing is pending and no file is left.

#include "KillTest.h"
#include "RecordComparison.h"
#include "support/ExecuteAll.h"

#include "core/XMLSerializer.h"
#include "db/Query.h"
#include "objects/warehouse/CRMDokumentMagObject.h"
#include "objects/warehouse/ERPDokumentMagObject.h"
#include "objects/warehouse/WarehouseData.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace pelmora::killtest {

namespace {

using test::warehouse::CrmDocument;
using test::warehouse::CrmLine;
using test::warehouse::ErpDocument;
using test::warehouse::ErpLine;

// Document ids of the case: ERP documents and their exchange rows from
// 100000, CRM documents from 200000 (the CRM's own range starts at 1000).
constexpr int FirstErpDocument = 100000;
constexpr int FirstCrmDocument = 200000;

// One entry of the cycle of documents the case makes: record i is of the
// entry i modulo the cycle's length.
struct RecordKind {
    bool FromErp;
    int Type;                 // ERP: TrN_TypDokumentu; CRM: DMG_FLAGA2
    std::string NumberPrefix; // the number: prefix and record number
    std::string StagedType;   // a CRM document's x7ln_type in the staging tables
    bool StagedCustomer;      // whether its staging header names the customer
    // The number of the record this many before it, in small letters, instead
    // of its own (0: its own): the staging tables compare numbers upper-cased,
    // so one of the two is refused, as its number is the other's.
    int SameNumberAs = 0;
};
const std::vector<RecordKind> Cycle = {
    {true, 312, "MM/K/", "", false},    // a move
    {true, 306, "WZ/K/", "", false},    // an ERP issue
    {false, 203, "D/K/", "WZM", true},  // a CRM issue
    {false, 205, "D/K/", "REK", true},  // a complaint
    {false, 206, "D/K/", "PMM", false}, // a restocking document
    {false, 203, "", "WZM", true, 3},   // a CRM issue under the number of the one 3 before
};

const RecordKind& KindOf(int record) {
    return Cycle[record % Cycle.size()];
}
std::string NumberOf(int record) {
    const RecordKind& k = KindOf(record);
    if (k.SameNumberAs == 0)
        return k.NumberPrefix + std::to_string(record);
    std::string number = NumberOf(record - k.SameNumberAs);
    std::transform(number.begin(), number.end(), number.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return number;
}
// The number, upper-cased as the staging tables compare it, that a record
// shares with another of the first `records` (the one it repeats, or one
// that repeats it); empty when none.
std::string SharedNumberOf(int record, int records) {
    bool shared = KindOf(record).SameNumberAs != 0;
    const int later = record + static_cast<int>(Cycle.size());
    for (int next = record + 1; !shared && next < records && next < later; ++next)
        shared = KindOf(next).SameNumberAs == next - record;
    std::string number = shared ? NumberOf(record) : std::string();
    std::transform(number.begin(), number.end(), number.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return number;
}
// Whether the first `records` records hold one the staging tables refuse.
bool Refuses(int records) {
    for (int i = 0; i < records && i < static_cast<int>(Cycle.size()); ++i)
        if (Cycle[i].SameNumberAs != 0)
            return true;
    return false;
}
bool FromErp(int record) {
    return KindOf(record).FromErp;
}
int DocumentId(int record) {
    return (FromErp(record) ? FirstErpDocument : FirstCrmDocument) + record;
}

void AddWork(Installation& inst, int first, int count) {
    std::vector<std::string> crm, erp;
    if (first == 0) {
        crm = test::warehouse::CrmMasterData();
        erp = test::warehouse::ErpMasterData();
    }
    for (int i = first; i < first + count; ++i) {
        const std::string n = std::to_string(i);
        const RecordKind& k = KindOf(i);
        if (k.FromErp) {
            ErpDocument d;
            d.Id = DocumentId(i);
            d.Type = k.Type;
            d.Number = NumberOf(i);
            // Moves go out to M07 or come back from M08.
            d.SourceWarehouse = i % 2 == 0 ? 1 : 3;
            d.TargetWarehouse = i % 2 == 0 ? 2 : 1;
            d.Customer = std::to_string(1001 + i % 3);
            d.Lines = {ErpLine{2001 + i % 5, double(1 + i % 7), "szt"},
                       ErpLine{2006 + i % 5, -double(2 + i % 3), "szt"}};
            for (std::string& s : test::warehouse::ErpDocumentStatements(d, d.Id))
                erp.push_back(std::move(s));
        } else {
            CrmDocument d;
            d.Id = DocumentId(i);
            d.Kind = k.Type;
            d.Number = NumberOf(i);
            d.Status = 3 + i % 2;
            d.Remarks = "Dokument próby przerwań " + n;
            d.Customer = std::to_string(501 + i % 3);
            d.Lines = {CrmLine{101 + i % 5, 1 + i % 4}, CrmLine{106 + i % 5, 3}};
            for (std::string& s : test::warehouse::CrmDocumentStatements(d))
                crm.push_back(std::move(s));
        }
    }
    test::ExecuteAll(inst.Crm(), crm);
    test::ExecuteAll(inst.Erp(), erp);
}

// The document ids the work directory's exchange files carry, by the key
// their queue compares (an ERP document's id, a CRM document's id).
std::set<int> IdsInFiles(Installation& inst, Findings& findings) {
    std::set<int> ids;
    for (const std::string& name : inst.WorkFiles()) {
        if (!name.ends_with(".xml"))
            continue; // a temporary file of an unfinished write
        auto serializer = core::CreateProgramSerializer(nullptr);
        if (!serializer->LoadFromFile((inst.WorkDir() / name).string())) {
            findings.push_back("unreadable exchange file " + name);
            continue;
        }
        const bool crmFile = name.find("_CRM__") != std::string::npos;
        const bool toErp = name.starts_with("C2M_");
        std::string key;
        if (crmFile) {
            objects::warehouse::TCRMDokumentMagObject o;
            serializer->LoadObject(&o, o.ClassName());
            key = (toErp ? o.ID : o.EXID).ToString();
        } else {
            objects::warehouse::TERPDokumentMagObject o;
            serializer->LoadObject(&o, o.ClassName());
            key = (toErp ? o.EXID : o.ID).ToString();
        }
        if (key.empty())
            findings.push_back("exchange file " + name + " carries no document");
        else
            ids.insert(std::stoi(key));
    }
    return ids;
}

// A line as both sides compare it (LineList joins them). The quantity
// without its sign: an issue keeps its goods' amounts, whichever way the
// ERP signs them.
std::string Line(const std::string& product, double quantity) {
    return product + " x " + Amount(std::fabs(quantity));
}

// The ERP ids of the CRM's customers and products.
struct CrmIds {
    std::unordered_map<std::string, std::string> Customers, Products;
};
CrmIds ReadCrmIds(Installation& inst) {
    CrmIds ids;
    ForEachRow(inst.Crm(), "select KLI_ID, KLI_EXID from dba.Klient", [&](const db::Query& q) {
        ids.Customers[q.Field(0).ToString()] = q.Field(1).ToString();
    });
    ForEachRow(inst.Crm(), "select TO3_ID, TO3_EXID from dba.Towar3", [&](const db::Query& q) {
        ids.Products[q.Field(0).ToString()] = q.Field(1).ToString();
    });
    return ids;
}

// The CRM's documents by DMG_ID with their decoded positions.
std::unordered_map<std::string, std::vector<std::string>>
CrmPositions(Installation& inst, const CrmIds& ids, Findings& findings) {
    std::unordered_map<std::string, std::vector<std::string>> out;
    ForEachRow(inst.Crm(), "select PIG_ID_DOK_MAG, PIG_DANE from dba.PRODINFO_MAG",
               [&](const db::Query& q) {
                   std::vector<std::string>& lines = out[q.Field(0).ToString()];
                   try {
                       for (const auto& row : crm::DecodeWarehousePositions(q.Field(1).ToString(),
                                                                            q.Field(0).ToInt())) {
                           const auto it = ids.Products.find(row.TowarID.ToString());
                           lines.push_back(Line(it == ids.Products.end() ? "?" : it->second,
                                                row.Ilosc.ToDouble()));
                       }
                   } catch (const std::exception& e) {
                       findings.push_back("damaged positions of CRM document " +
                                          q.Field(0).ToString() + ": " + e.what());
                   }
               });
    return out;
}

// ERP moves and issues against the CRM's documents that carry their id as DMG_EXID.
void CompareErpToCrm(Installation& inst, const std::set<int>& inFiles, const CrmIds& ids,
                     std::unordered_map<std::string, std::vector<std::string>>& positions,
                     bool final, Findings& findings) {
    RecordComparison comparison("ERP document");
    std::unordered_set<std::string> pending;
    ForEachRow(inst.Erp(), "select Id_obiektu from dbo.Wymiana_Danych",
               [&](const db::Query& q) { pending.insert(q.Field(0).ToString()); });
    std::unordered_map<std::string, std::vector<std::string>> lines;
    ForEachRow(inst.Erp(),
               "select TrE_TrNId, TrE_TwrId, TrE_Ilosc from CDN.TraElem where TrE_TrNId >= " +
                   std::to_string(FirstErpDocument) + " and TrE_TrNId < " +
                   std::to_string(FirstCrmDocument),
               [&](const db::Query& q) {
                   lines[q.Field(0).ToString()].push_back(
                       Line(q.Field(1).ToString(), q.Field(2).ToDouble()));
               });
    ForEachRow(inst.Erp(),
               "select TrN_TrNID, TrN_NumerPelny, TrN_TypDokumentu, TrN_PodID from CDN.TraNag "
               "where TrN_TrNID >= " +
                   std::to_string(FirstErpDocument) + " and TrN_TrNID < " +
                   std::to_string(FirstCrmDocument) + " order by TrN_TrNID",
               [&](const db::Query& q) {
                   const std::string id = q.Field(0).ToString();
                   RecordComparison::Source s;
                   s.Label = q.Field(1).ToString() + " (" + id + ")";
                   // A move names no customer in the CRM; an issue names the ERP's.
                   const bool issue = q.Field(2).ToInt() == 306;
                   s.Transferred = {{"number", q.Field(1).ToString()},
                                    {"customer", issue ? q.Field(3).ToString() : ""},
                                    {"positions", LineList(lines[id])}};
                   s.Carried = pending.contains(id) || inFiles.contains(std::stoi(id));
                   comparison.AddSource(id, std::move(s));
               });
    ForEachRow(inst.Crm(),
               "select DMG_ID, DMG_EXID, DMG_DOK_NAZWA, DMG_ID_KLIENT from dba.DOKUMENT_MAG "
               "where DMG_ID < " +
                   std::to_string(FirstCrmDocument),
               [&](const db::Query& q) {
                   const std::string id = q.Field(0).ToString();
                   const auto customer = ids.Customers.find(q.Field(3).ToString());
                   comparison.AddTarget(
                       q.Field(1).ToString(),
                       {{"number", q.Field(2).ToString()},
                        {"customer", customer == ids.Customers.end() ? "" : customer->second},
                        {"positions", LineList(positions[id])}});
               });
    comparison.Compare(final, findings);
}

// CRM issues, complaints and restocking documents against the staging
// records of their DMG_ID (x7ln_nbr): the header line names the customer,
// the comment line carries the remarks, a body line each position.
void CompareCrmToErp(Installation& inst, const std::set<int>& inFiles, const CrmIds& ids,
                     std::unordered_map<std::string, std::vector<std::string>>& positions,
                     int records, RecordComparison& comparison, bool final, Findings& findings) {
    std::unordered_map<std::string, int> sent;
    ForEachRow(inst.Crm(),
               "select DMG_ID, DMG_DOK_NAZWA, DMG_FLAGA2, DMG_ID_KLIENT, DMG_UWAGI, DMG_FLAGA3 "
               "from dba.DOKUMENT_MAG where DMG_ID >= " +
                   std::to_string(FirstCrmDocument) + " order by DMG_ID",
               [&](const db::Query& q) {
                   const std::string id = q.Field(0).ToString();
                   std::string type;
                   bool withCustomer = false;
                   for (const RecordKind& k : Cycle)
                       if (!k.FromErp && k.Type == q.Field(2).ToInt()) {
                           type = k.StagedType;
                           withCustomer = k.StagedCustomer;
                       }
                   const auto customer = ids.Customers.find(q.Field(3).ToString());
                   sent[id] = q.Field(5).ToInt();
                   RecordComparison::Source s;
                   s.Label = q.Field(1).ToString() + " (" + id + ")";
                   s.Transferred = {{"type", type},
                                    {"number", q.Field(1).ToString()},
                                    {"customer", customer == ids.Customers.end() || !withCustomer
                                                     ? ""
                                                     : customer->second},
                                    {"remarks", q.Field(4).ToString()},
                                    {"positions", LineList(positions[id])}};
                   // Pending until marked as sent; then carried by a file until staged.
                   s.Carried = sent[id] != 1 || inFiles.contains(std::stoi(id));
                   s.SharedNumber = SharedNumberOf(q.Field(0).ToInt() - FirstCrmDocument, records);
                   comparison.AddSource(id, std::move(s));
               });
    struct Staged {
        std::string Customer, Remarks;
        std::vector<std::string> Lines;
        int Other = 0; // lines of no known kind
    };
    std::unordered_map<std::string, Staged> staged;
    ForEachRow(inst.Erp(), "select x7lnd_nbr, x7lnd_line from qadx.x7lnd_det",
               [&](const db::Query& q) {
                   Staged& r = staged[q.Field(0).ToString()];
                   const std::string line = q.Field(1).ToString();
                   std::vector<std::string> f;
                   for (size_t from = 0;;) {
                       const size_t to = line.find(';', from);
                       f.push_back(line.substr(from, to - from));
                       if (to == std::string::npos)
                           break;
                       from = to + 1;
                   }
                   if (f[0] == "H")
                       r.Customer = f.size() >= 3 ? f[2] : "";
                   else if (f[0] == "C" && f.size() >= 2)
                       r.Remarks = line.substr(2);
                   else if (f[0] == "B" && f.size() >= 3)
                       r.Lines.push_back(Line(f[1], std::atof(f[2].c_str())));
                   else
                       ++r.Other;
               });
    ForEachRow(inst.Erp(), "select x7ln_nbr, x7ln_type, x7ln_key3 from qadx.x7ln_mstr",
               [&](const db::Query& q) {
                   const std::string id = q.Field(0).ToString();
                   const Staged& r = staged[id];
                   comparison.AddTarget(
                       id,
                       {{"type", q.Field(1).ToString()},
                        {"number", q.Field(2).ToString()},
                        {"customer", r.Customer},
                        {"remarks", r.Remarks},
                        {"positions", LineList(r.Lines) + (r.Other ? " and other lines" : "")}});
               });
    comparison.Compare(final, findings);
    for (const auto& [id, flag] : sent)
        if (comparison.Transferred(id) && flag != 1)
            findings.push_back("CRM document " + id + " staged but not marked as sent in the CRM");
}

// Each document whole or untouched and still carried, none twice, none in a
// target without its source; `final`: each written, nothing pending, no file left.
void Check(Installation& inst, int records, Findings& findings, bool final) {
    const std::set<int> inFiles = IdsInFiles(inst, findings);
    const CrmIds ids = ReadCrmIds(inst);
    auto positions = CrmPositions(inst, ids, findings);
    CompareErpToCrm(inst, inFiles, ids, positions, final, findings);
    RecordComparison crmToErp("CRM document");
    CompareCrmToErp(inst, inFiles, ids, positions, records, crmToErp, final, findings);
    const int documents =
        inst.Count(inst.Erp(), "select count(*) from CDN.TraNag where TrN_TrNID >= " +
                                   std::to_string(FirstErpDocument)) +
        inst.Count(inst.Crm(), "select count(*) from dba.DOKUMENT_MAG where DMG_ID >= " +
                                   std::to_string(FirstCrmDocument));
    // Only a refused document's file stays for the operator.
    const auto left = std::count_if(inFiles.begin(), inFiles.end(),
                                    [&](int id) { return !crmToErp.Refused(std::to_string(id)); });
    if (final && left != 0)
        findings.push_back(std::to_string(left) +
                           " documents left in exchange files of the work directory");
    if (documents != records)
        findings.push_back(std::to_string(documents) + " source documents for " +
                           std::to_string(records) + " records added");
    if (final) {
        const int pending = inst.Count(inst.Erp(), "select count(*) from dbo.Wymiana_Danych");
        if (pending != 0)
            findings.push_back(std::to_string(pending) + " ERP documents still pending");
    }
}

const RegisterCase warehouse({
    "magazyn",
    "CRM_WydanieZMagazynu,ERP_WydanieZMagazynu,CRM_Zatowarowanie,ERP_PrzesuniecieMM,"
    "CRM_Reklamacja",
    &AddWork,
    [](Installation& inst, int records, Findings& f) { Check(inst, records, f, false); },
    [](Installation& inst, int records, Findings& f) { Check(inst, records, f, true); },
    &Refuses,
});

} // namespace

} // namespace pelmora::killtest
