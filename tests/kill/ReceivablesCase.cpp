// Receivables and the warehouse identifier feedback, from the ERP into the
// CRM. Even records are settlements: an ERP invoice settled in full (its
// 'ROZLICZONA' row) marks its CRM invoice as paid; a CRM correction with the
// same number must stay unpaid. Odd records are feedback rows: the number of
// the ERP issue of a posted CRM invoice becomes the DMG_EXID of the
// invoice's two CRM warehouse documents; a document of another invoice must
// stay without it. After any kill each record is applied or not, and when
// not, still pending in the ERP or carried by a file of the work directory;
// both updates set a value, so a record applied again (a file and its row
// both left by a kill) changes nothing, and no other document is touched.
// After the final run every one is applied, nothing is pending and no file
// is left.

#include "KillTest.h"
#include "support/ExecuteAll.h"

#include "core/XMLSerializer.h"
#include "db/Query.h"
#include "objects/receivables/CRMNaleznoscObject.h"
#include "objects/receivables/ERPNaleznoscObject.h"
#include "objects/warehouse/CRMDokumentMagEXIDObject.h"
#include "objects/warehouse/ERPDokumentMagEXIDObject.h"

#include <set>
#include <string>
#include <unordered_map>

namespace pelmora::killtest {

namespace {

// Ids of the case: ERP documents and CRM invoices 300000 + record, ERP
// issues and their feedback rows 400000 + record, the settlements' rows
// 300000 + record, the decoy corrections 600000 + record, the CRM warehouse
// documents 500000 + 2 * record (+ 1), the decoy document 700000 + record.
constexpr int FirstDocument = 300000;
constexpr int FirstIssue = 400000;
constexpr int FirstWarehouseDocument = 500000;
constexpr int FirstDecoyCorrection = 600000;
constexpr int FirstDecoyWarehouseDocument = 700000;

bool IsSettlement(int record) {
    return record % 2 == 0;
}
std::string InvoiceNumber(int record) {
    return "FP/K/" + std::to_string(record);
}
std::string IssueNumber(int record) {
    return "WZ/K/" + std::to_string(record);
}

void AddWork(Installation& inst, int first, int count) {
    std::vector<std::string> crm, erp;
    for (int i = first; i < first + count; ++i) {
        const std::string doc = std::to_string(FirstDocument + i);
        if (IsSettlement(i)) {
            const std::string number = "'" + InvoiceNumber(i) + "'";
            erp.push_back("insert into CDN.TraNag (TrN_TrNID, TrN_TypDokumentu, TrN_NumerPelny, "
                          "TrN_Korekta) values (" +
                          doc + ", 302, " + number + ", 0)");
            erp.push_back("insert into dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, "
                          "Data_operacji) values (" +
                          doc + ", " + doc + ", 'ROZLICZONA', '2026-03-20 09:00:00')");
            crm.push_back("insert into dba.ZLECENIE_SP (ZSP_ID, ZSP_EXID, ZSP_FLAGA2, ZSP_FLAGA7) "
                          "values (" +
                          doc + ", " + number + ", 104, 0)");
            crm.push_back("insert into dba.ZLECENIE_SP (ZSP_ID, ZSP_EXID, ZSP_FLAGA2, ZSP_FLAGA7) "
                          "values (" +
                          std::to_string(FirstDecoyCorrection + i) + ", " + number + ", 106, 0)");
        } else {
            const std::string issue = std::to_string(FirstIssue + i);
            erp.push_back("insert into CDN.TraNag (TrN_TrNID, TrN_TypDokumentu, TrN_NumerPelny) "
                          "values (" +
                          issue + ", 306, '" + IssueNumber(i) + "')");
            erp.push_back("insert into dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, "
                          "Data_operacji, Num1) values (" +
                          issue + ", " + issue +
                          ", 'WydanieZMagazynuEXID', '2026-03-20 09:00:00', " + doc + ")");
            crm.push_back("insert into dba.ZLECENIE_SP (ZSP_ID, ZSP_EXID, ZSP_FLAGA2) values (" +
                          doc + ", 'FA/K/" + std::to_string(i) + "', 104)");
            for (const auto& [id, type] : {std::pair{FirstWarehouseDocument + 2 * i, 203},
                                           std::pair{FirstWarehouseDocument + 2 * i + 1, 205}})
                crm.push_back("insert into dba.DOKUMENT_MAG (DMG_ID, DMG_FLAGA2, DMG_FLAGA3, "
                              "DMG_DZIECKO) values (" +
                              std::to_string(id) + ", " + std::to_string(type) + ", 1, " + doc +
                              ")");
            crm.push_back("insert into dba.DOKUMENT_MAG (DMG_ID, DMG_FLAGA2, DMG_FLAGA3, "
                          "DMG_DZIECKO) values (" +
                          std::to_string(FirstDecoyWarehouseDocument + i) + ", 203, 1, " +
                          std::to_string(FirstDocument + 1000000 + i) + ")");
        }
    }
    test::ExecuteAll(inst.Crm(), crm);
    test::ExecuteAll(inst.Erp(), erp);
}

// The numbers the work directory's files carry: invoice numbers of the
// settlements, issue numbers of the feedback.
std::set<std::string> NumbersInFiles(Installation& inst, Findings& findings) {
    std::set<std::string> numbers;
    for (const std::string& name : inst.WorkFiles()) {
        if (!name.ends_with(".xml"))
            continue; // a temporary file of an unfinished write
        auto serializer = core::CreateProgramSerializer(nullptr);
        if (!serializer->LoadFromFile((inst.WorkDir() / name).string())) {
            findings.push_back("unreadable exchange file " + name);
            continue;
        }
        std::string key;
        if (name.starts_with("M2C_Naleznosc_ERP")) {
            objects::receivables::TERPNaleznoscObject o;
            serializer->LoadObject(&o, o.ClassName());
            key = o.Numer.ToString();
        } else if (name.starts_with("M2C_Naleznosc_CRM")) {
            objects::receivables::TCRMNaleznoscObject o;
            serializer->LoadObject(&o, o.ClassName());
            key = o.Numer.ToString();
        } else if (name.starts_with("M2C_EXID_WydanieZMagazynu_ERP")) {
            objects::warehouse::TERPDokumentMagEXIDObject o;
            serializer->LoadObject(&o, o.ClassName());
            key = o.ID.ToString();
        } else if (name.starts_with("M2C_EXID_WydanieZMagazynu_CRM")) {
            objects::warehouse::TCRMDokumentMagEXIDObject o;
            serializer->LoadObject(&o, o.ClassName());
            key = o.EXID.ToString();
        } else {
            findings.push_back("unexpected file " + name);
            continue;
        }
        if (key.empty())
            findings.push_back("exchange file " + name + " carries no number");
        numbers.insert(key);
    }
    return numbers;
}

// The rows of `sql`: the second column's text by the first column.
std::unordered_map<int, std::string> Column(db::Connection& c, const std::string& sql) {
    std::unordered_map<int, std::string> out;
    ForEachRow(c, sql, [&](const db::Query& q) { out[q.Field(0).ToInt()] = q.Field(1).ToString(); });
    return out;
}

void Check(Installation& inst, int records, Findings& findings, bool final) {
    const std::set<std::string> inFiles = NumbersInFiles(inst, findings);
    if (final && !inFiles.empty())
        findings.push_back(std::to_string(inFiles.size()) +
                           " records left in exchange files of the work directory");
    const std::unordered_map<int, std::string> paid =
        Column(inst.Crm(),
               "select ZSP_ID, ZSP_FLAGA7 from dba.ZLECENIE_SP where ZSP_FLAGA2 in (104, 106)");
    const std::unordered_map<int, std::string> exids =
        Column(inst.Crm(), "select DMG_ID, DMG_EXID from dba.DOKUMENT_MAG");
    const std::unordered_map<int, std::string> pending =
        Column(inst.Erp(), "select Id, Typ_obiektu from dbo.Wymiana_Danych");
    const auto value = [](const std::unordered_map<int, std::string>& m, int key) {
        const auto it = m.find(key);
        return it == m.end() ? std::string("<none>") : it->second;
    };

    for (int i = 0; i < records; ++i) {
        if (IsSettlement(i)) {
            const int id = FirstDocument + i;
            const std::string what = "settlement of " + InvoiceNumber(i);
            const bool applied = value(paid, id) == "1";
            const bool carried = pending.contains(id) || inFiles.contains(InvoiceNumber(i));
            if (!applied && (final || !carried))
                findings.push_back(what + (final ? " not applied" : " lost"));
            if (final && pending.contains(id))
                findings.push_back(what + " still pending in the ERP");
            if (value(paid, FirstDecoyCorrection + i) != "0")
                findings.push_back(what + " marked the correction of the same number");
        } else {
            const int id = FirstIssue + i;
            const std::string what = "feedback of " + IssueNumber(i);
            const std::string a = value(exids, FirstWarehouseDocument + 2 * i);
            const std::string b = value(exids, FirstWarehouseDocument + 2 * i + 1);
            if (a != b)
                findings.push_back(what + " half applied: '" + a + "' and '" + b + "'");
            const bool applied = a == IssueNumber(i);
            if (!applied && !a.empty())
                findings.push_back(what + " wrote '" + a + "'");
            const bool carried = pending.contains(id) || inFiles.contains(IssueNumber(i));
            if (!applied && (final || !carried))
                findings.push_back(what + (final ? " not applied" : " lost"));
            if (final && pending.contains(id))
                findings.push_back(what + " still pending in the ERP");
            if (!value(exids, FirstDecoyWarehouseDocument + i).empty())
                findings.push_back(what + " reached another invoice's document");
        }
    }
    // Nothing changed in the CRM that no record of the case made: a paid
    // document is a settled invoice, a warehouse document with a number one
    // of a fed-back invoice.
    for (const auto& [id, flag] : paid) {
        const int i = id - FirstDocument;
        if (flag == "1" && !(i >= 0 && i < records && IsSettlement(i)))
            findings.push_back("CRM document " + std::to_string(id) +
                               " marked as paid without a settlement of its own");
    }
    for (const auto& [id, exid] : exids) {
        const int i = (id - FirstWarehouseDocument) / 2;
        if (!exid.empty() &&
            !(id >= FirstWarehouseDocument && i < records && !IsSettlement(i)))
            findings.push_back("CRM warehouse document " + std::to_string(id) + " got '" + exid +
                               "' without a feedback of its own");
    }
}

const RegisterCase receivables({
    "naleznosci",
    "ERP_Naleznosc,CRM_WydanieZMagazynu",
    &AddWork,
    [](Installation& inst, int records, Findings& f) { Check(inst, records, f, false); },
    [](Installation& inst, int records, Findings& f) { Check(inst, records, f, true); },
    {}, // refuses none of its records
});

} // namespace

} // namespace pelmora::killtest
