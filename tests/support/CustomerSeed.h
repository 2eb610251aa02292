#pragma once
// Customers for the benchmarks and the kill test: customer n of a batch lives
// in the CRM (dbo.CUSTOMER, its address and its link to contractor
// FirstContractor + n) with the city "Łódź n" and the street "ul. Nowa n",
// while its ERP contractor still has "Stare n" and "ul. Stara n", so the
// customer transfer has every one of them to update.

#include <string>

namespace pelmora::db {
class Connection;
}

namespace pelmora::test {

struct CustomerSeed {
    int FirstContractor = 500000; // contractor number of customer 0
    // The values the CRM holds for customer n, and those the ERP had before.
    static std::string NewCity(int n) { return "Łódź " + std::to_string(n); }
    static std::string NewStreet(int n) { return "ul. Nowa " + std::to_string(n); }
    static std::string OldCity(int n) { return "Stare " + std::to_string(n); }
    static std::string OldStreet(int n) { return "ul. Stara " + std::to_string(n); }

    // Customers [first, first + count), each database in one transaction.
    void Add(db::Connection& crm, db::Connection& erp, int first, int count) const;
};

} // namespace pelmora::test
