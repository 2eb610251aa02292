// Customers: CRM customers whose city and street differ from their ERP
// contractors. A contractor is updated by one statement, so after any kill it
// holds either all its old values or all the CRM's; none is duplicated.

#include "KillTest.h"
#include "RecordComparison.h"

#include "db/Query.h"
#include "support/CustomerSeed.h"

#include <string>
#include <unordered_map>

namespace pelmora::killtest {

namespace {

const test::CustomerSeed Seed;

void AddWork(Installation& inst, int first, int count) {
    Seed.Add(inst.Crm(), inst.Erp(), first, count);
}

// Each CRM customer against the ERP contractor it is linked to: the
// contractor holds all the CRM's values or all its old ones, none twice, no
// contractor of the case without its customer; `final`: all the CRM's.
void Check(Installation& inst, int records, Findings& findings, bool final) {
    RecordComparison comparison("customer");
    // The CRM's customers by GUID, and the GUID of each linked contractor.
    std::unordered_map<std::string, std::string> guidOfContractor;
    ForEachRow(inst.Crm(),
               "select c.CUS_GUID, c.CUS_LONG_NAME, a.ADR_CITY, a.ADR_STREET, o.CUO_EXID_CUS from "
               "dbo.CUSTOMER c left join dbo.ADDRESS a on a.ADR_GUID_CUS = c.CUS_GUID left join "
               "dbo.CUSTOMER_ORGANIZATION o on o.CUO_GUID_CUS = c.CUS_GUID and o.CUO_ID_ORG = 1",
               [&](const db::Query& q) {
                   const std::string guid = q.Field(0).ToString();
                   const int n = q.Field(4).ToInt() - Seed.FirstContractor;
                   guidOfContractor[q.Field(4).ToString()] = guid;
                   RecordComparison::Source s;
                   s.Label = guid + " (contractor " + q.Field(4).ToString() + ")";
                   s.Transferred = {{"name", q.Field(1).ToString()},
                                    {"city", q.Field(2).ToString()},
                                    {"street", q.Field(3).ToString()}};
                   s.Untouched = Values{{"name", q.Field(1).ToString()},
                                        {"city", Seed.OldCity(n)},
                                        {"street", Seed.OldStreet(n)}};
                   // Every run takes up every customer again: none is lost
                   // while its contractor still has the old values.
                   s.Carried = true;
                   comparison.AddSource(guid, std::move(s));
               });
    ForEachRow(inst.Erp(),
               "select Knt_KntId, Knt_Nazwa1, Knt_Miasto, Knt_Ulica from CDN.Kontrahenci where "
               "Knt_KntId >= " +
                   std::to_string(Seed.FirstContractor),
               [&](const db::Query& q) {
                   const auto it = guidOfContractor.find(q.Field(0).ToString());
                   comparison.AddTarget(it == guidOfContractor.end() ? std::string() : it->second,
                                        {{"name", q.Field(1).ToString()},
                                         {"city", q.Field(2).ToString()},
                                         {"street", q.Field(3).ToString()}});
               });
    comparison.Compare(final, findings);
    if (static_cast<int>(guidOfContractor.size()) != records)
        findings.push_back(std::to_string(guidOfContractor.size()) + " CRM customers for " +
                           std::to_string(records) + " records added");
}

const RegisterCase customers({
    "klienci",
    "ERP_Klient",
    &AddWork,
    [](Installation& inst, int records, Findings& f) { Check(inst, records, f, false); },
    [](Installation& inst, int records, Findings& f) { Check(inst, records, f, true); },
    {}, // refuses none of its records
});

} // namespace

} // namespace pelmora::killtest
