#include "erp/StandInAutomation.h"

#include "core/Text.h"
#include "db/ConnectionString.h"
#include "db/EmbeddedDatabase.h"
#include "db/Query.h"
#include "erp/StandInObjects.h"

#include <system_error>

namespace pelmora::erp {

namespace {
// Ending of the lock file beside the database file.
constexpr const char* LockFileExtension = ".applock";
// NOTE: db/Connection.cpp opens a "Data Source" with this prefix on the
// embedded backend.
constexpr std::string_view EmbeddedPrefix = "sqlite:";
} // namespace

TErpStandIn::TErpStandIn(std::filesystem::path dataDir, std::string catalog,
                         std::chrono::milliseconds saveWait)
    : dataDir_(std::move(dataDir)), catalog_(std::move(catalog)), saveWait_(saveWait) {}

// Updates first and inserts only when no row matched, so a second call with the same code resets
// the password and reactivates the operator instead of adding a duplicate. The new key is max + 1,
// which is 1 on an empty table.
void AddErpLogin(db::Connection& erp, const std::string& operatorName, const std::string& password,
                 const std::string& company) {
    db::Query update(erp, "update CDN.Operatorzy set Ope_Haslo = :Haslo, Ope_Nieaktywny = 0 "
                          "where Ope_Kod = :Kod");
    update.SetParam("Haslo", core::Variant(password));
    update.SetParam("Kod", core::Variant(operatorName));
    if (update.Execute() == 0) {
        db::Query insert(erp, "insert into CDN.Operatorzy (Ope_OpeID, Ope_Kod, Ope_Nazwa, "
                              "Ope_Haslo, Ope_Nieaktywny) select coalesce(max(Ope_OpeID), 0) + 1, "
                              ":Kod, :Kod, :Haslo, 0 from CDN.Operatorzy");
        insert.SetParam("Kod", core::Variant(operatorName));
        insert.SetParam("Haslo", core::Variant(password));
        insert.Execute();
    }
    // The company is added only when no row has that exact name, so repeated calls leave one row.
    db::Query known(erp, "select Fir_FirID from CDN.Firmy where Fir_Nazwa = :Nazwa");
    known.SetParam("Nazwa", core::Variant(company));
    known.Open();
    if (!known.Eof())
        return;
    db::Query firm(erp, "insert into CDN.Firmy (Fir_FirID, Fir_Nazwa) select "
                        "coalesce(max(Fir_FirID), 0) + 1, :Nazwa from CDN.Firmy");
    firm.SetParam("Nazwa", core::Variant(company));
    firm.Execute();
}

std::unique_ptr<TErpStandIn> TErpStandIn::ForConnection(const std::string& connectionString,
                                                        const std::filesystem::path& baseDir) {
    const db::ConnectionString keys(connectionString);
    const std::string source = core::Trim(keys.Get("Data Source"));
    // The prefix is compared without regard to letter case. A source shorter than the prefix or
    // starting differently means a database of another backend, so the result is null.
    if (source.size() < EmbeddedPrefix.size() ||
        Upper(source.substr(0, EmbeddedPrefix.size())) != Upper(EmbeddedPrefix))
        return nullptr;
    std::filesystem::path dir(source.substr(EmbeddedPrefix.size()));
    // A relative folder is read against baseDir: "sqlite:data" with baseDir /opt/app gives
    // /opt/app/data.
    if (dir.is_relative())
        dir = baseDir / dir;
    return std::make_unique<TErpStandIn>(dir, core::Trim(keys.Get("Initial Catalog")));
}

std::filesystem::path TErpStandIn::LockFile() const {
    return dataDir_ / (catalog_ + LockFileExtension);
}

std::unique_ptr<exchange::TErpApplication>
TErpStandIn::CreateApplication(const std::filesystem::path& /*installDir*/) {
    std::error_code ec;
    const auto file = db::EmbeddedDatabaseFile(dataDir_, catalog_);
    // The error_code overload keeps a failing filesystem query from throwing; such a failure
    // counts as a missing file and raises the ERP's own message.
    if (!std::filesystem::is_regular_file(file, ec))
        Raise("Brak bazy danych systemu ERP: " + file.string());
    return std::make_unique<TStandInApplication>(db::EmbeddedConnectionString(dataDir_, catalog_),
                                                 LockFile());
}

} // namespace pelmora::erp
