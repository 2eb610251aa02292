// Products: ERP products with a brand and two alternative units, pending in
// the exchange table (every tenth twice), carried into the CRM with their
// producer, brand, units, VAT row, sort-list and group positions, message,
// message links and stock rows. After any kill each product is in the CRM
// whole or not at all, nothing of it is there twice, no identifier was
// handed out twice, and a product that left the exchange table is in the
// CRM or still in a file of the work directory.

#include "KillTest.h"
#include "RecordComparison.h"
#include "support/ExecuteAll.h"

#include "core/XMLSerializer.h"
#include "db/Query.h"
#include "objects/products/CRMProductObject.h"
#include "objects/products/ERPProductObject.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace pelmora::killtest {

namespace {

// ERP product numbers of the case, and its exchange-table rows.
constexpr int FirstProduct = 700000;
constexpr int FirstQueueRow = 7000000;
// What every product brings: its units, and the links of a new product.
constexpr int UnitsPerProduct = 3;
constexpr int SortLists = 2;
constexpr int ActiveReps = 3;
// Brands the products cycle through.
constexpr int Brands = 5;
// Range tables of the CRM and whose identifiers they number (table, column).
const std::vector<std::pair<int, std::string>> RangeTables = {
    {18, "select max(TO1_ID) from dba.Towar1"},
    {19, "select max(TO2_ID) from dba.Towar2"},
    {20, "select max(TO3_ID) from dba.Towar3"},
    {21, "select max(JED_ID) from dba.Jednostka"},
    {47, "select max(SMS_ID) from dba.SMS"}};

std::string Text(int n) {
    return std::to_string(n);
}

// Ranges, VAT dictionary, sort lists, group 1 and the representatives.
void SetUpCrm(Installation& inst) {
    std::vector<std::string> crm;
    for (const auto& [table, _] : RangeTables)
        crm.push_back(
            "insert into dba.Zakres (ZAK_ID_Rep, ZAK_Tabela, ZAK_Min, ZAK_Max) values (0, " +
            Text(table) + ", 1, 100000000)");
    crm.push_back("insert into dba.Slownik (SLO_ID, SLO_ID_KATEG, SLO_NAZWA, SLO_AKTYW) values "
                  "(1401, 14, '23%', 1), (1402, 14, '8%', 1)");
    crm.push_back(
        "insert into dba.SLOWNIK_EXT (SOE_ID_SLO, SOE_EXID) values (1401, '23'), (1402, '8')");
    crm.push_back("insert into dba.SORT_TOW (SRT_ID, SRT_NAZWA) values (1, 'Alfabetycznie'), "
                  "(2, 'Nowości')");
    crm.push_back("insert into dba.GRUPA_T3 (GRT_ID, GRT_NAZWA) values (1, 'Wszystkie produkty')");
    crm.push_back("insert into dba.Rep (REP_ID, REP_IMIE, REP_NAZWISKO, REP_AKTYW) values "
                  "(1, 'Anna', 'Żak', 1), (2, 'Piotr', 'Łoś', 1), (3, 'Ewa', 'Cieśla', 1), "
                  "(4, 'Jan', 'Gęś', 0)");
    test::ExecuteAll(inst.Crm(), crm);
}

void AddWork(Installation& inst, int first, int count) {
    if (first == 0) {
        SetUpCrm(inst);
        test::ExecuteAll(inst.Erp(), {"insert into CDN.DefAtrybuty (DeA_DeAId, DeA_Kod, DeA_Nazwa, "
                                     "DeA_Typ) values (1, 'MARKA', 'Marka', 1)"});
    }
    std::vector<std::string> erp;
    for (int i = first; i < first + count; ++i) {
        const std::string id = Text(FirstProduct + i);
        erp.push_back("insert into CDN.Towary (Twr_TwrId, Twr_Kod, Twr_Nazwa, Twr_JM, Twr_Stawka, "
                      "Twr_NieAktywny, Twr_SWW) values (" +
                      id + ", 'K" + id + "', 'Produkt zażółć " + Text(i) + "', 'szt.', " +
                      (i % 2 ? "8" : "23") + ", 0, '10.83.13')");
        erp.push_back(
            "insert into CDN.TwrJM (TwJ_TwJId, TwJ_TwrId, TwJ_JM, TwJ_Przelicznik) values (" +
            Text(2 * (FirstProduct + i)) + ", " + id + ", 'karton', 12), (" +
            Text(2 * (FirstProduct + i) + 1) + ", " + id + ", 'paleta', 480)");
        erp.push_back(
            "insert into CDN.TwrAtrybuty (TwA_TwAId, TwA_TwrId, TwA_DeAId, TwA_WartoscTxt) "
            "values (" +
            id + ", " + id + ", 1, 'Marka " + Text(i % Brands) + "')");
        for (int row = 0; row < (i % 10 == 0 ? 2 : 1); ++row)
            erp.push_back("insert into dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, "
                          "Data_operacji) values (" +
                          Text(FirstQueueRow + 2 * i + row) + ", " + id +
                          ", 'PRODUKT', '2024-03-01 10:00:00')");
    }
    test::ExecuteAll(inst.Erp(), erp);
}

// Rows of `sql` (one column) that are there more than once, as findings.
void NoneTwice(Installation& inst, const std::string& what, const std::string& sql,
               Findings& findings) {
    db::Query q(inst.Crm(), sql);
    q.Open();
    for (; !q.Eof(); q.Next())
        findings.push_back(what + " twice: " + q.Field(0).ToString());
}

// Unit names of one product, sorted and joined, so both sides compare as one value.
std::string UnitList(std::vector<std::string> units) {
    std::sort(units.begin(), units.end());
    std::string out;
    for (const std::string& u : units)
        out += (out.empty() ? "" : ",") + u;
    return out;
}

// The ERP products of the work directory's product files, by their ERP id
// (the ERP object's ID, the CRM object's EXID).
std::unordered_set<std::string> ProductsInFiles(Installation& inst, Findings& findings,
                                                int& files) {
    std::unordered_set<std::string> ids;
    files = 0;
    for (const std::string& name : inst.WorkFiles()) {
        // A kill inside a durable write leaves its temporary file
        // (".~{GUID}.tmp"), which is no exchange file and never read.
        if (!name.ends_with(".xml"))
            continue;
        ++files;
        if (!name.starts_with("M2C_Produkt_"))
            continue; // a unit's file
        auto serializer = core::CreateProgramSerializer(nullptr);
        if (!serializer->LoadFromFile((inst.WorkDir() / name).string())) {
            findings.push_back("unreadable exchange file " + name);
            continue;
        }
        std::string id;
        if (name.find("_CRM__") != std::string::npos) {
            objects::products::TCRMProductObject o;
            serializer->LoadObject(&o, o.ClassName());
            id = o.EXID.ToString();
        } else {
            objects::products::TERPProductObject o;
            serializer->LoadObject(&o, o.ClassName());
            id = o.ID.ToString();
        }
        if (id.empty())
            findings.push_back("exchange file " + name + " carries no product");
        ids.insert(id);
    }
    return ids;
}

// The ERP's products of the case, each as the CRM must hold it once
// transferred: its name, brand and units, and the rows a new product brings.
void AddSources(Installation& inst, const std::unordered_set<std::string>& inFiles,
                RecordComparison& comparison) {
    db::Connection& erp = inst.Erp();
    std::unordered_set<std::string> pending;
    ForEachRow(erp, "select distinct Id_obiektu from dbo.Wymiana_Danych where Typ_obiektu = "
                 "'PRODUKT'",
            [&](const db::Query& q) { pending.insert(q.Field(0).ToString()); });
    std::unordered_map<std::string, std::vector<std::string>> units;
    ForEachRow(
        erp, "select TwJ_TwrId, TwJ_JM from CDN.TwrJM where TwJ_TwrId >= " + Text(FirstProduct),
        [&](const db::Query& q) { units[q.Field(0).ToString()].push_back(q.Field(1).ToString()); });
    std::unordered_map<std::string, std::string> brands;
    ForEachRow(erp, "select TwA_TwrId, TwA_WartoscTxt from CDN.TwrAtrybuty where TwA_DeAId = 1",
            [&](const db::Query& q) { brands[q.Field(0).ToString()] = q.Field(1).ToString(); });
    ForEachRow(erp, "select Twr_TwrId, Twr_Nazwa, Twr_JM from CDN.Towary where Twr_TwrId >= " +
                     Text(FirstProduct) + " order by Twr_TwrId",
            [&](const db::Query& q) {
                const std::string id = q.Field(0).ToString();
                std::vector<std::string> all = units[id];
                all.push_back(q.Field(2).ToString());
                RecordComparison::Source s;
                s.Label = id + " (" + q.Field(1).ToString() + ")";
                s.Transferred = {{"name", q.Field(1).ToString()},
                                 {"brand", brands[id]},
                                 {"units", UnitList(all)},
                                 {"VAT rows", Text(1)},
                                 {"sort-list positions", Text(SortLists)},
                                 {"group positions", Text(1)},
                                 {"stock rows", Text(ActiveReps * UnitsPerProduct)},
                                 {"messages", Text(1)},
                                 {"message recipients", Text(ActiveReps)}};
                s.Carried = pending.contains(id) || inFiles.contains(id);
                comparison.AddSource(id, std::move(s));
            });
}

// The CRM's products by their EXID (the ERP id), each with what it holds:
// one query per table, joined here by the CRM id.
void AddTargets(Installation& inst, RecordComparison& comparison) {
    db::Connection& crm = inst.Crm();
    // Rows of a table that link to a product, counted per product.
    auto counted = [&](const std::string& table, const std::string& column) {
        std::unordered_map<std::string, int> counts;
        ForEachRow(crm, "select " + column + ", count(*) from " + table + " group by " + column,
                [&](const db::Query& q) { counts[q.Field(0).ToString()] = q.Field(1).ToInt(); });
        return counts;
    };
    auto vat = counted("dba.VAT_TOWAR3", "VAT3_ID_T3");
    auto sorts = counted("dba.SRT_T3", "ST3_ID_T3");
    auto groups = counted("dba.GT3_T3", "GTT_ID_T3");
    auto stock = counted("dba.TOWAR3_STAN", "TST_ID_TOW3");
    auto recipients = counted("dba.SMS_REP", "SMSR_ID_SMS");
    std::unordered_map<std::string, std::vector<std::string>> units;
    ForEachRow(
        crm,
        "select j.TJD_ID_TOW3, u.JED_NAZWA from dba.TOW3_JEDNOSTKA j left join "
        "dba.Jednostka u on u.JED_ID = j.TJD_ID_JEDN",
        [&](const db::Query& q) { units[q.Field(0).ToString()].push_back(q.Field(1).ToString()); });
    // A new product's message ends with "ERP ID : " and the product's ERP id.
    std::unordered_map<std::string, int> messages, messageRecipients;
    ForEachRow(crm, "select SMS_ID, substr(SMS_TRESC, instr(SMS_TRESC, 'ERP ID : ') + 9) from "
                 "dba.SMS",
            [&](const db::Query& q) {
                const std::string exid = q.Field(1).ToString();
                ++messages[exid];
                messageRecipients[exid] += recipients[q.Field(0).ToString()];
            });
    auto get = [](std::unordered_map<std::string, int>& m, const std::string& key) {
        const auto it = m.find(key);
        return Text(it == m.end() ? 0 : it->second);
    };
    ForEachRow(crm, "select t.TO3_ID, t.TO3_EXID, t.TO3_NAZWA, b.TO2_NAZWA from dba.Towar3 t left "
                 "join dba.Towar2 b on b.TO2_ID = t.TO3_ID_TO2",
            [&](const db::Query& q) {
                const std::string id = q.Field(0).ToString(), exid = q.Field(1).ToString();
                comparison.AddTarget(exid, {{"name", q.Field(2).ToString()},
                                            {"brand", q.Field(3).ToString()},
                                            {"units", UnitList(units[id])},
                                            {"VAT rows", get(vat, id)},
                                            {"sort-list positions", get(sorts, id)},
                                            {"group positions", get(groups, id)},
                                            {"stock rows", get(stock, id)},
                                            {"messages", get(messages, exid)},
                                            {"message recipients", get(messageRecipients, exid)}});
            });
    if (messages.size() > 0) {
        // A message whose product is not in the CRM: a product half-written.
        std::unordered_set<std::string> exids;
        ForEachRow(crm, "select TO3_EXID from dba.Towar3",
                [&](const db::Query& q) { exids.insert(q.Field(0).ToString()); });
        for (const auto& [exid, n] : messages)
            if (!exids.contains(exid))
                comparison.AddTarget(exid, {{"name", "<none: only its message>"}});
    }
}

void Check(Installation& inst, int records, Findings& findings, bool final) {
    db::Connection& crm = inst.Crm();
    NoneTwice(inst, "producer",
              "select TO1_NAZWA from dba.Towar1 group by TO1_NAZWA having count(*) > 1", findings);
    NoneTwice(inst, "brand",
              "select TO2_NAZWA from dba.Towar2 group by TO2_ID_TO1, TO2_NAZWA having count(*) > 1",
              findings);
    NoneTwice(inst, "unit",
              "select JED_EXID from dba.Jednostka group by JED_EXID having count(*) > 1", findings);
    // No identifier handed out twice: every one below its range's next free one.
    for (const auto& [table, maxSql] : RangeTables) {
        const core::Variant max = inst.Scalar(crm, maxSql);
        const int next = inst.Count(crm, "select ZAK_Min from dba.Zakres where ZAK_ID_Rep = 0 and "
                                         "ZAK_Tabela = " +
                                             Text(table));
        if (!max.IsNull() && max.ToInt() >= next)
            findings.push_back("range " + Text(table) + " at " + Text(next) +
                               " below the identifier " + max.ToString());
    }

    // Each ERP product in the CRM once and whole, or untouched and still
    // pending or in a work file; no CRM product without its ERP product.
    int files = 0;
    const std::unordered_set<std::string> inFiles = ProductsInFiles(inst, findings, files);
    RecordComparison comparison("product");
    AddSources(inst, inFiles, comparison);
    AddTargets(inst, comparison);
    comparison.Compare(final, findings);
    const int products = inst.Count(inst.Erp(), "select count(*) from CDN.Towary where "
                                                "Twr_TwrId >= " + Text(FirstProduct));
    if (products != records)
        findings.push_back(Text(products) + " products in the ERP for " + Text(records) +
                           " records added");
    if (final) {
        const int pending = inst.Count(inst.Erp(), "select count(*) from dbo.Wymiana_Danych "
                                                   "where Typ_obiektu = 'PRODUKT'");
        if (pending != 0)
            findings.push_back(Text(pending) + " exchange rows of products still pending");
        if (files != 0)
            findings.push_back(Text(files) + " exchange files left in the work directory");
    }
}

const RegisterCase products({
    "produkty",
    "ERP_Produkt",
    &AddWork,
    [](Installation& inst, int records, Findings& f) { Check(inst, records, f, false); },
    [](Installation& inst, int records, Findings& f) { Check(inst, records, f, true); },
    {}, // refuses none of its records
});

} // namespace

} // namespace pelmora::killtest
