#pragma once
// Data module of the customer transfer: the comparison of the two databases
// and the update of one contractor, both on the ERP connection.

#include "db/Query.h"
#include "exchange/DataModule.h"

namespace pelmora::db {
class Connection;
}

namespace pelmora::objects::customers {

class TDM_Klient : public exchange::TDataModule {
public:
    TDM_Klient(db::Connection& crm, db::Connection& erp);
    // Closes the module's queries.
    ~TDM_Klient() override;
    TDM_Klient(const TDM_Klient&) = delete;
    TDM_Klient& operator=(const TDM_Klient&) = delete;

    void CloseQueries() override;

    // Customers whose CRM name, address or tax number differ from their ERP
    // contractor, on the ERP connection. Its text names both databases by the
    // Initial Catalog of the two connections' strings; PrepareComparison sets it.
    db::Query Q_ZmianaDanychKlienta;
    // Writes a customer's CRM values into its ERP contractor, on the ERP
    // connection. Parameters: Nazwa, Nazwa2, Miasto, Ulica, NumerDomu (wide
    // texts), Kod, NIP (texts), KontrahentId (integer).
    db::Query Q_UpdateKontrahent;

    // Gives Q_ZmianaDanychKlienta its text for the databases the connections
    // have opened (their strings are known once start-up has opened them).
    void PrepareComparison();

private:
    db::Connection& crm_;
    db::Connection& erp_;
};

} // namespace pelmora::objects::customers
