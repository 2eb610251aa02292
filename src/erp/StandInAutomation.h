#pragma once
// The ERP's automation on the embedded ERP database: what the ERP does when a
// client drives it, so that postings run here as against the real ERP.
//
// Contract (what every call does; a failure raises TErpAutomationError with a
// Polish message, as the ERP does):
// - CreateApplication(installDir): a new application object; raises when the
//   ERP database file is not there. installDir is not used.
// - LockApp(mode, waitMs): an exclusive lock between processes on the file
//   "<catalog>.applock" beside the database file (flock; two application
//   objects exclude each other even inside one process). Waits up to waitMs,
//   then raises. UnlockApp releases it (nothing when not held); destroying the
//   application object releases it too.
// - Login(operator, password, company): checks CDN.Operatorzy (Ope_Kod,
//   Ope_Haslo, active) and CDN.Firmy (Fir_Nazwa); raises on any mismatch.
//   A login opens its own connection to the ERP database (the same file as
//   the program's ERP connection; WAL lets both work), used by its sessions.
// - Session: Connection() has State() 0 until Open(); Execute takes a text of
//   SET options (checked, accepted) or runs any other statement on the
//   login's connection. PushBackConnection takes only a connection of one of
//   the login's sessions. CreateObject knows the ProgIDs "CDN.Kontrahenci",
//   "CDN.FormyPlatnosci", "CDN.DefinicjeDokumentow", "CDN.Towary",
//   "CDN.DokumentyHaMag", "CDN.ZapisyKB", "CDN.Rachunki", "CDN.RaportyKB",
//   "CDN.RozliczeniaKB", "CDN.ZdarzeniaKB" (letter case aside); any other
//   raises.
// - Item("Column=value") (value a number or a quoted text) finds exactly one
//   row of the collection's table or raises; the record is read-only.
//   AddNew makes a new document (DokumentyHaMag), cash entry (ZapisyKB) or
//   settlement (RozliczeniaKB), held by the session; other collections raise.
//   Properties are checked by name (letter case aside): a member the record
//   does not have raises, and a record put where another kind belongs raises.
// - Save writes every new record of the session in one transaction of the ERP
//   database, all or none; on failure it raises, nothing is written and the
//   records stay held (a later Save tries them again). What it writes:
//   * order (308) / invoice (302): CDN.TraNag + CDN.TraElem, numbered by the
//     definition's scheme per year (FA/12/2026 in TrN_NumerPelny,
//     "FA/@numer/2026" in TrN_NumerString, 12 in TrN_NumerNr); line values
//     and totals computed from the elements, VAT from the product's rate;
//     needs a contractor, an existing warehouse, a definition of the
//     document's class and at least one element.
//   * invoice also: the warehouse issue the ERP generates (TrN_TypDokumentu
//     306, definition WZ, TrN_FaId = the invoice, the elements copied with
//     negative quantities) and the invoice's payment event in
//     CDN.BnkZdarzenia (BZd_DokumentTyp 1, BZd_DokumentID = the invoice,
//     BZd_Kwota = the gross total).
//   * cash entry: CDN.BnkZapisy in its account and report (the report must
//     belong to the account, be open and cover the entry's date), numbered
//     within the account per year ("KP/@numerS/KPH1/2026").
//   * settlement (UstawDokumentyKB(entry, event, mode)): CDN.BnkRozliczenia
//     for the smaller of the two open amounts; both open amounts go down; an
//     invoice's event settled in full leaves the 'ROZLICZONA' row of the
//     exchange table (Id_obiektu = the invoice). Nothing left to settle raises.
//   * a document or cash entry given the property "NumerObcy" (its number in
//     the CRM) carries it from this Save on (TrN_NumerObcy, BZp_NumerObcy).
//   * attributes: Atrybuty() of a new document or cash entry gives its
//     attribute collection; AddNew an attribute with "Kod" (the code of a
//     definition in CDN.DefAtrybuty; Save raises when there is none) and
//     "Wartosc" (its text), saved in the record's transaction as a
//     CDN.DokAtrybuty row (DAt_TrNID or DAt_BZpID). This is where a posting
//     keeps the CRM document's own key (the attribute ID_CRM): the place the
//     real ERP offers for a value of its user's. A posting finds by it what
//     an interrupted run saved, whatever the document's number.
//   * feedback: a document or cash entry given the property "IdCRM" (the CRM
//     identifier, a whole number) leaves its feedback row in
//     dbo.Wymiana_Danych ("ZlecenieEXID", "FakturaEXID",
//     "WplataGotowkiEXID"; Id_obiektu = the ERP record, Num1 = IdCRM). Without
//     it the ERP cannot tie the record to a CRM document and leaves none.
// - ID(): the key of a saved or found record; raises before Save.
// - SaveWait(): what it was made with (the stand-in finishes its work inside
//   Save and needs none: 0 by default).
//
// The full numbers follow their number strings when the program writes a
// number into a saved document: triggers of the schema (erp/CDN.sales.sql).

#include "exchange/ErpAutomation.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace pelmora::db {
class Connection;
}

namespace pelmora::erp {

// Makes `operatorName` with `password` an active operator of the ERP
// database on `erp` and `company` its company (as the ERP's administrator
// would), for installations and tests whose INI file names another login
// than a fresh database has (operator ADMIN, empty password, no company).
void AddErpLogin(db::Connection& erp, const std::string& operatorName, const std::string& password,
                 const std::string& company);

class TErpStandIn : public exchange::TErpAutomation {
public:
    // The ERP database `catalog` of the embedded backend in `dataDir` (the
    // folder of "<catalog>.sqlite").
    TErpStandIn(std::filesystem::path dataDir, std::string catalog,
                std::chrono::milliseconds saveWait = std::chrono::milliseconds(0));

    // The stand-in on the database of a program connection string, when it
    // names an embedded database ("Data Source=sqlite:DIR", DIR relative to
    // `baseDir`, "Initial Catalog" the catalog); null for any other database.
    static std::unique_ptr<TErpStandIn> ForConnection(const std::string& connectionString,
                                                      const std::filesystem::path& baseDir);

    std::unique_ptr<exchange::TErpApplication>
    CreateApplication(const std::filesystem::path& installDir) override;
    std::chrono::milliseconds SaveWait() const override { return saveWait_; }
    void SetSaveWait(std::chrono::milliseconds wait) { saveWait_ = wait; }

    // The lock file of LockApp.
    std::filesystem::path LockFile() const;

private:
    std::filesystem::path dataDir_;
    std::string catalog_;
    std::chrono::milliseconds saveWait_;
};

} // namespace pelmora::erp
