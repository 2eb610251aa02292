/*
 * Writes a batch of seed customers. For each number n, the CRM gets a customer, its address and
 * its organisation link, and the ERP gets the matching contractor with the old address. The four
 * statements are prepared once and executed again with new parameters for each customer, inside
 * one transaction per database.
 */
#include "support/CustomerSeed.h"

#include "db/Connection.h"
#include "db/Query.h"

namespace pelmora::test {

void CustomerSeed::Add(db::Connection& crm, db::Connection& erp, int first, int count) const {
    db::Query customer(crm, "insert into dbo.CUSTOMER (CUS_GUID, CUS_LONG_NAME, CUS_TAX_NUMBER)"
                            " values (:Guid, :Name, '111-222-33-44')");
    db::Query address(crm, "insert into dbo.ADDRESS (ADR_GUID, ADR_GUID_CUS, ADR_CITY,"
                           " ADR_POSTALCODE, ADR_STREET, ADR_HOUSENUMBER)"
                           " values (:AdrGuid, :Guid, :City, '90-001', :Street, '1')");
    db::Query link(crm, "insert into dbo.CUSTOMER_ORGANIZATION (CUO_GUID_CUS, CUO_ID_ORG,"
                        " CUO_EXID_CUS) values (:Guid, 1, :Knt)");
    db::Query contractor(erp, "insert into CDN.Kontrahenci (Knt_KntId, Knt_Nazwa1, Knt_Nazwa2,"
                              " Knt_Miasto, Knt_KodPocztowy, Knt_Ulica, Knt_NrDomu, Knt_NipE)"
                              " values (:Knt, :Name, '', :City, '90-001', :Street, '1',"
                              " '111-222-33-44')");
    // Both transactions open before the loop, so a failing insert in either database rolls the
    // batch back on both sides and rethrows.
    crm.BeginTransaction();
    erp.BeginTransaction();
    try {
        for (int n = first; n < first + count; ++n) {
            // With FirstContractor 500000 and n 3, the GUID is {SEED-500003}, the address GUID
            // A{SEED-500003} and the contractor number 500003, which ties the CRM link to the ERP
            // row.
            const std::string guid = "{SEED-" + std::to_string(FirstContractor + n) + "}";
            const std::string name = "Klient Żółw " + std::to_string(n);
            customer.SetParam("Guid", guid);
            customer.SetParam("Name", name);
            customer.Execute();
            address.SetParam("AdrGuid", "A" + guid);
            address.SetParam("Guid", guid);
            address.SetParam("City", NewCity(n));
            address.SetParam("Street", NewStreet(n));
            address.Execute();
            link.SetParam("Guid", guid);
            link.SetParam("Knt", FirstContractor + n);
            link.Execute();
            contractor.SetParam("Knt", FirstContractor + n);
            contractor.SetParam("Name", name);
            contractor.SetParam("City", OldCity(n));
            contractor.SetParam("Street", OldStreet(n));
            contractor.Execute();
        }
        crm.Commit();
        erp.Commit();
    } catch (...) {
        crm.Rollback();
        erp.Rollback();
        throw;
    }
}

} // namespace pelmora::test
