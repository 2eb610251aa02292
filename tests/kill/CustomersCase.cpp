// Customers: CRM customers whose city and street differ from their ERP
// contractors. A contractor is updated by one statement, so after any kill it
// holds either all its old values or all the CRM's; none is duplicated.

#include "KillTest.h"

#include "db/Query.h"

#include <string>

namespace pelmora::killtest {

namespace {

// Contractor numbers of the case, past the demo's.
constexpr int FirstContractor = 500000;

std::string Quote(const std::string& s) {
    return "'" + s + "'";
}

void AddWork(Installation& inst, int first, int count) {
    std::vector<std::string> crm, erp;
    for (int i = first; i < first + count; ++i) {
        const std::string n = std::to_string(i);
        const std::string guid = "{KILL-" + n + "}";
        const int knt = FirstContractor + i;
        crm.push_back("insert into dbo.CUSTOMER (CUS_GUID, CUS_LONG_NAME, CUS_TAX_NUMBER) values (" +
                      Quote(guid) + ", " + Quote("Klient Żółw " + n) + ", '111-222-33-44')");
        crm.push_back("insert into dbo.ADDRESS (ADR_GUID, ADR_GUID_CUS, ADR_CITY, ADR_POSTALCODE, "
                      "ADR_STREET, ADR_HOUSENUMBER) values (" +
                      Quote("A" + guid) + ", " + Quote(guid) + ", " + Quote("Łódź " + n) +
                      ", '90-001', " + Quote("ul. Nowa " + n) + ", '1')");
        crm.push_back("insert into dbo.CUSTOMER_ORGANIZATION (CUO_GUID_CUS, CUO_ID_ORG, "
                      "CUO_EXID_CUS) values (" +
                      Quote(guid) + ", 1, " + std::to_string(knt) + ")");
        erp.push_back("insert into CDN.Kontrahenci (Knt_KntId, Knt_Nazwa1, Knt_Nazwa2, Knt_Miasto, "
                      "Knt_KodPocztowy, Knt_Ulica, Knt_NrDomu, Knt_NipE) values (" +
                      std::to_string(knt) + ", " + Quote("Klient Żółw " + n) + ", '', " +
                      Quote("Stare " + n) + ", '90-001', " + Quote("ul. Stara " + n) +
                      ", '1', '111-222-33-44')");
    }
    inst.ExecuteAll(inst.Crm(), crm);
    inst.ExecuteAll(inst.Erp(), erp);
}

// Each contractor old or new as a whole, none twice; `final`: all new.
void Check(Installation& inst, int records, Findings& findings, bool final) {
    db::Query q(inst.Erp(), "select Knt_KntId, Knt_Miasto, Knt_Ulica from CDN.Kontrahenci "
                            "where Knt_KntId >= " +
                                std::to_string(FirstContractor) + " order by Knt_KntId");
    q.Open();
    int rows = 0, updated = 0;
    for (; !q.Eof(); q.Next(), ++rows) {
        const std::string n = std::to_string(q.Field(0).ToInt() - FirstContractor);
        const std::string city = q.Field(1).ToString(), street = q.Field(2).ToString();
        const bool oldValues = city == "Stare " + n && street == "ul. Stara " + n;
        const bool newValues = city == "Łódź " + n && street == "ul. Nowa " + n;
        if (!oldValues && !newValues)
            findings.push_back("contractor " + n + " half-written: " + city + " / " + street);
        if (final && !newValues)
            findings.push_back("contractor " + n + " not updated");
        updated += newValues;
    }
    if (rows != records)
        findings.push_back(std::to_string(rows) + " contractors for " + std::to_string(records) +
                           " customers");
    (void)updated;
}

const RegisterCase customers({
    "klienci",
    "ERP_Klient",
    &AddWork,
    [](Installation& inst, int records, Findings& f) { Check(inst, records, f, false); },
    [](Installation& inst, int records, Findings& f) { Check(inst, records, f, true); },
});

} // namespace

} // namespace pelmora::killtest
