// Customers: CRM customers whose city and street differ from their ERP
// contractors. A contractor is updated by one statement, so after any kill it
// holds either all its old values or all the CRM's; none is duplicated.

#include "KillTest.h"

#include "db/Query.h"
#include "support/CustomerSeed.h"

#include <string>

namespace pelmora::killtest {

namespace {

const test::CustomerSeed Seed;

void AddWork(Installation& inst, int first, int count) {
    Seed.Add(inst.Crm(), inst.Erp(), first, count);
}

// Each contractor old or new as a whole, none twice; `final`: all new.
void Check(Installation& inst, int records, Findings& findings, bool final) {
    db::Query q(inst.Erp(), "select Knt_KntId, Knt_Miasto, Knt_Ulica from CDN.Kontrahenci "
                            "where Knt_KntId >= " +
                                std::to_string(Seed.FirstContractor) + " order by Knt_KntId");
    q.Open();
    int rows = 0;
    for (; !q.Eof(); q.Next(), ++rows) {
        const int n = q.Field(0).ToInt() - Seed.FirstContractor;
        const std::string city = q.Field(1).ToString(), street = q.Field(2).ToString();
        const bool oldValues = city == Seed.OldCity(n) && street == Seed.OldStreet(n);
        const bool newValues = city == Seed.NewCity(n) && street == Seed.NewStreet(n);
        if (!oldValues && !newValues)
            findings.push_back("contractor " + std::to_string(n) + " half-written: " + city +
                               " / " + street);
        if (final && !newValues)
            findings.push_back("contractor " + std::to_string(n) + " not updated");
    }
    if (rows != records)
        findings.push_back(std::to_string(rows) + " contractors for " + std::to_string(records) +
                           " customers");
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
