// ERP invoices and corrections into the CRM. After any kill each document is
// in the CRM whole (its header with its encoded positions) or not at all, and
// then still pending in the ERP's exchange table or carried by a file in the
// work directory; none is written twice, and there are exactly as many
// warehouse issues as corrections in the CRM (a correction and its issue go
// together). After the final run every document is in the CRM, nothing is
// pending and no file is left.

#include "KillTest.h"
#include "support/ExecuteAll.h"

#include "core/XMLSerializer.h"
#include "db/Query.h"
#include "objects/sales/CRMZlecenieSPObject.h"
#include "objects/sales/ERPZlecenieSPObject.h"
#include "objects/sales/InvoicesData.h"
#include "objects/sales/SalesData.h"
#include "objects/warehouse/WarehouseData.h"

#include <map>
#include <set>
#include <string>

namespace pelmora::killtest {

namespace {

using test::invoices::ErpInvoice;
using test::invoices::ErpLine;

// ERP document ids and their exchange rows from 300000.
constexpr int FirstDocument = 300000;
// By record number modulo 3: two invoices ("FP", "PH"), then a correction
// of the invoice before it.
enum Kind { InvoiceFP, InvoicePH, Correction };

Kind KindOf(int record) {
    return static_cast<Kind>(record % 3);
}
int DocumentId(int record) {
    return FirstDocument + record;
}
std::string NumberOf(int record) {
    const char* prefix[] = {"FP/K/", "PH/K/", "FPK/K/"};
    return prefix[KindOf(record)] + std::to_string(record) + "/2026";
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
        ErpInvoice d{DocumentId(i), NumberOf(i)};
        d.Customer = std::to_string(1001 + i % 3);
        if (KindOf(i) == Correction) {
            d.Korekta = 1;
            d.CorrectedId = DocumentId(i - 1);
            d.Lines = {ErpLine{2001 + (i - 1) % 4, -1, 2, 10, 5}};
        } else {
            d.Lines = {ErpLine{2001 + i % 4, 2, 0, 10, 5}, ErpLine{2008, 1, 0, 4.5, 0, -1, "szt", 8}};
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

void Check(Installation& inst, int records, Findings& findings, bool final) {
    const std::set<int> inFiles = IdsInFiles(inst, findings);
    if (final && !inFiles.empty())
        findings.push_back(std::to_string(inFiles.size()) +
                           " documents left in exchange files of the work directory");
    // CRM documents by number: copies, and those with their encoded positions.
    std::map<std::string, int> copies, encoded;
    {
        db::Query q(inst.Crm(), "select z.ZSP_EXID, (select count(*) from dba.PRODINFO_ZS p "
                                "where p.PIZ_ID_ZLECENIE_SP = z.ZSP_ID) from dba.ZLECENIE_SP z "
                                "where z.ZSP_FLAGA2 in (104, 106)");
        q.Open();
        for (; !q.Eof(); q.Next()) {
            const std::string number = q.Field(0).ToString();
            ++copies[number];
            encoded[number] += q.Field(1).ToInt();
        }
    }
    std::set<int> pending;
    {
        db::Query q(inst.Erp(), "select Id_obiektu from dbo.Wymiana_Danych where Typ_obiektu in "
                                "('FAKTURA', 'KOREKTA')");
        q.Open();
        for (; !q.Eof(); q.Next())
            pending.insert(q.Field(0).ToInt());
    }
    int corrections = 0;
    for (int i = 0; i < records; ++i) {
        const int id = DocumentId(i);
        const std::string number = NumberOf(i);
        const std::string what = "document " + number;
        const int n = copies.contains(number) ? copies[number] : 0;
        if (n > 1)
            findings.push_back(what + " written " + std::to_string(n) + " times into the CRM");
        if (n >= 1 && encoded[number] != n)
            findings.push_back(what + " in the CRM without its positions");
        if (n == 0 && (final || (!pending.contains(id) && !inFiles.contains(id))))
            findings.push_back(what + (final ? " not in the CRM" : " lost"));
        if (final && pending.contains(id))
            findings.push_back(what + " still pending in the ERP");
        if (KindOf(i) == Correction && n > 0)
            corrections += n;
    }
    const int issues =
        inst.Count(inst.Crm(), "select count(*) from dba.DOKUMENT_MAG where DMG_FLAGA2 = 203");
    if (issues != corrections)
        findings.push_back(std::to_string(issues) + " warehouse issues for " +
                           std::to_string(corrections) + " corrections in the CRM");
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
