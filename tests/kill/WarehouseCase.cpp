// Warehouse documents both ways: ERP moves and issues into the CRM, CRM
// issues, complaints and restocking documents into the ERP's staging tables.
// After any kill each document is written whole in its target (a CRM
// document with all its encoded positions, a staging record with all its
// lines) or not at all, and then still pending in its source or carried by a
// file in the work directory; none is written twice. After the final run
// every one is written, nothing is pending and no file is left.

#include "KillTest.h"
#include "support/ExecuteAll.h"

#include "core/XMLSerializer.h"
#include "db/Query.h"
#include "objects/warehouse/CRMDokumentMagObject.h"
#include "objects/warehouse/ERPDokumentMagObject.h"
#include "objects/warehouse/WarehouseData.h"

#include <map>
#include <set>
#include <string>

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
// The five kinds, by record number modulo 5.
enum Kind { Move, ErpIssue, CrmIssue, Complaint, Restocking };
// Positions of every document; a CRM document's record has a header, one
// comment and these body lines.
constexpr int Lines = 2;
constexpr int CrmRecordLines = 1 + 1 + Lines;

Kind KindOf(int record) {
    return static_cast<Kind>(record % 5);
}
bool FromErp(int record) {
    return KindOf(record) == Move || KindOf(record) == ErpIssue;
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
        if (FromErp(i)) {
            ErpDocument d;
            d.Id = DocumentId(i);
            d.Type = KindOf(i) == Move ? 312 : 306;
            d.Number = (KindOf(i) == Move ? "MM/K/" : "WZ/K/") + n;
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
            d.Kind = KindOf(i) == CrmIssue ? 203 : KindOf(i) == Complaint ? 205 : 206;
            d.Number = "D/K/" + n;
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

// Each document whole or untouched and still carried, none twice; `final`:
// each written, nothing pending, no file left.
void Check(Installation& inst, int records, Findings& findings, bool final) {
    const std::set<int> inFiles = IdsInFiles(inst, findings);
    if (final && !inFiles.empty())
        findings.push_back(std::to_string(inFiles.size()) +
                           " documents left in exchange files of the work directory");

    // What the CRM holds of the ERP's documents: copies and their positions.
    std::map<int, int> copies, positions;
    {
        db::Query q(inst.Crm(), "select dm.DMG_EXID, pig.PIG_DANE from dba.DOKUMENT_MAG dm left "
                                "join dba.PRODINFO_MAG pig on pig.PIG_ID_DOK_MAG = dm.DMG_ID where "
                                "dm.DMG_ID < 200000");
        q.Open();
        for (; !q.Eof(); q.Next()) {
            const int id = std::stoi(q.Field(0).ToString());
            ++copies[id];
            positions[id] = q.Field(1).IsNull() ? 0
                                                : int(crm::DecodeWarehousePositions(
                                                          q.Field(1).ToString(), id)
                                                          .size());
        }
    }
    std::set<int> pendingInErp;
    {
        db::Query q(inst.Erp(), "select Id_obiektu from dbo.Wymiana_Danych");
        q.Open();
        for (; !q.Eof(); q.Next())
            pendingInErp.insert(q.Field(0).ToInt());
    }
    // What the staging tables hold of the CRM's documents.
    std::map<int, int> stagedRecords, stagedLines;
    {
        db::Query q(inst.Erp(), "select x7ln_nbr, (select count(*) from qadx.x7lnd_det d where "
                                "d.x7lnd_nbr = m.x7ln_nbr) from qadx.x7ln_mstr m");
        q.Open();
        for (; !q.Eof(); q.Next()) {
            ++stagedRecords[q.Field(0).ToInt()];
            stagedLines[q.Field(0).ToInt()] = q.Field(1).ToInt();
        }
    }
    std::map<int, int> sentInCrm;
    {
        db::Query q(inst.Crm(), "select DMG_ID, DMG_FLAGA3 from dba.DOKUMENT_MAG where DMG_ID >= "
                                "200000");
        q.Open();
        for (; !q.Eof(); q.Next())
            sentInCrm[q.Field(0).ToInt()] = q.Field(1).ToInt();
    }

    for (int i = 0; i < records; ++i) {
        const int id = DocumentId(i);
        const std::string what = "document " + std::to_string(id);
        if (FromErp(i)) {
            const int n = copies.contains(id) ? copies[id] : 0;
            if (n > 1)
                findings.push_back(what + " written " + std::to_string(n) + " times into the CRM");
            if (n == 1 && positions[id] != Lines)
                findings.push_back(what + " in the CRM with " + std::to_string(positions[id]) +
                                   " positions");
            if (n == 0 && (final || (!pendingInErp.contains(id) && !inFiles.contains(id))))
                findings.push_back(what + (final ? " not in the CRM" : " lost"));
            if (final && pendingInErp.contains(id))
                findings.push_back(what + " still pending in the ERP");
        } else {
            const int n = stagedRecords.contains(id) ? stagedRecords[id] : 0;
            if (n > 1)
                findings.push_back(what + " staged " + std::to_string(n) + " times");
            if (n == 1 && stagedLines[id] != CrmRecordLines)
                findings.push_back(what + " staged with " + std::to_string(stagedLines[id]) +
                                   " lines");
            const bool sent = sentInCrm[id] == 1;
            if (n == 0 && (final || (sent && !inFiles.contains(id))))
                findings.push_back(what + (final ? " not staged" : " lost"));
            if (n == 1 && !sent)
                findings.push_back(what + " staged but not marked as sent in the CRM");
        }
    }
}

const RegisterCase warehouse({
    "magazyn",
    "CRM_WydanieZMagazynu,ERP_WydanieZMagazynu,CRM_Zatowarowanie,ERP_PrzesuniecieMM,"
    "CRM_Reklamacja",
    &AddWork,
    [](Installation& inst, int records, Findings& f) { Check(inst, records, f, false); },
    [](Installation& inst, int records, Findings& f) { Check(inst, records, f, true); },
});

} // namespace

} // namespace pelmora::killtest
