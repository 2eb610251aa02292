/*
 * Builds the customer module's two queries on the ERP connection and keeps both connections so
 * their strings can be read later. The comparison query starts with no text until
 * PrepareComparison sets it.
 */
#include "objects/customers/DM_Klient.h"

#include "db/Connection.h"
#include "objects/customers/ZmianaDanychKlienta.h"

namespace pelmora::objects::customers {

TDM_Klient::TDM_Klient(db::Connection& crm, db::Connection& erp)
    : Q_ZmianaDanychKlienta(erp, {}),
      Q_UpdateKontrahent(erp, db::SqlLines({"update CDN.Kontrahenci ", "set", "Knt_Nazwa1=:Nazwa,",
                                            "Knt_Nazwa2=:Nazwa2,", "Knt_Miasto=:Miasto,",
                                            "Knt_KodPocztowy=:Kod,", "Knt_Ulica=:Ulica,",
                                            "Knt_NrDomu=:NumerDomu,", "Knt_NipE=:NIP",
                                            "where Knt_KntId=:KontrahentId"})),
      crm_(crm), erp_(erp) {}

// Closing here also covers a module that is destroyed without CloseQueries being called.
TDM_Klient::~TDM_Klient() {
    CloseQueries();
}

void TDM_Klient::CloseQueries() {
    Q_ZmianaDanychKlienta.Close();
    Q_UpdateKontrahent.Close();
}

void TDM_Klient::PrepareComparison() {
    SetZmianaDanychKlientaSql(Q_ZmianaDanychKlienta, crm_.ConnectionString(),
                              erp_.ConnectionString());
}

} // namespace pelmora::objects::customers
