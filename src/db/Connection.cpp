/*
 * Opens one database session, either the embedded SQLite backend or an ODBC one, chosen from the
 * keys of the connection string, and owns it until Close or the next Open. Statements and
 * transaction control go through Counted, so the lock time-out counters follow every call. Both
 * Open and Close bump the generation, which tells queries to prepare their statements again. The
 * procedure map is kept apart from the session, so registrations survive reconnects.
 */
#include "db/Connection.h"

#include "core/Text.h"
#include "db/Backend.h"
#include "db/ConnectionString.h"
#include "db/DbError.h"
#include "db/odbc/Dialect.h"
#include "db/odbc/Session.h"
#include "db/sqlite/Session.h"

namespace pelmora::db {

namespace {

// `Data Source` prefix that selects the embedded backend.
constexpr std::string_view EmbeddedPrefix = "sqlite:";

// Checks the length first, so a Data Source shorter than the prefix, such as "sql", simply fails
// to match.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && core::SameText(s.substr(0, prefix.size()), prefix);
}

} // namespace

Connection::Connection() = default;

Connection::~Connection() {
    try {
        Close();
    } catch (...) {
        // A failing rollback on the way out has nobody to tell.
    }
}

void Connection::Open(const std::string& connectionString, const std::filesystem::path& baseDir,
                      const std::string& odbcDriver) {
    // Closing first rolls back any transaction left open on the old session before it is replaced.
    Close();
    connectionString_ = connectionString;
    db::ConnectionString keys(connectionString);
    std::string dataSource = core::Trim(keys.Get("Data Source"));
    std::unique_ptr<SessionBackend> session;
    if (StartsWithNoCase(dataSource, EmbeddedPrefix)) {
        // Example: "sqlite:data" with baseDir /opt/app resolves to /opt/app/data; an absolute DIR
        // is used as it stands.
        std::filesystem::path dir(dataSource.substr(EmbeddedPrefix.size()));
        if (dir.is_relative())
            dir = baseDir / dir;
        session = sqlite::Session::Open(dir, core::Trim(keys.Get("Initial Catalog")));
    } else if (!keys.Has("Provider") && (keys.Has("Driver") || keys.Has("DSN"))) {
        session = odbc::Session::Open(connectionString);
    } else {
        // The SQL Server string is rebuilt from the OLE DB keys; a blank INI driver falls back to
        // DefaultOdbcDriver.
        std::string driver = core::Trim(odbcDriver);
        if (driver.empty())
            driver = DefaultOdbcDriver;
        session = odbc::Session::Open(
            odbc::SqlServerConnectionString(driver, dataSource, keys.Get("Initial Catalog"),
                                            keys.Get("User ID"), keys.Get("Password")));
    }
    // session_ is set only after the backend opened. If the open throws, the connection stays
    // closed and the generation is unchanged, though connectionString_ already holds the new
    // string.
    session_ = std::move(session);
    ++generation_;
}

void Connection::Close() {
    if (!session_)
        return;
    // Moving the session out first leaves the connection closed even if the rollback below throws;
    // the session is destroyed as the exception unwinds.
    std::unique_ptr<SessionBackend> session = std::move(session_);
    ++generation_;
    if (session->InTransaction())
        session->Rollback();
}

bool Connection::Connected() const {
    return session_ != nullptr;
}

BackendKind Connection::Kind() const {
    return session_ ? session_->Kind() : BackendKind::None;
}

SessionBackend& Connection::Session() {
    if (!session_)
        throw DbError(DbErrorKind::ConnectionFailed, "Connection is closed");
    return *session_;
}

int64_t Connection::Execute(const std::string& sql) {
    return Counted([&] { return Session().Execute(sql); });
}

void Connection::BeginTransaction() {
    SessionBackend& s = Session();
    if (s.InTransaction())
        throw DbError(DbErrorKind::Other, "A transaction is already active");
    Counted([&] { s.Begin(); });
}

void Connection::Commit() {
    SessionBackend& s = Session();
    if (!s.InTransaction())
        throw DbError(DbErrorKind::Other, "No transaction is active");
    Counted([&] { s.Commit(); });
}

// Does not go through Counted, so a rollback neither resets nor adds to the lock time-out counts.
void Connection::Rollback() {
    SessionBackend& s = Session();
    // The database may have ended the transaction itself (SQLite does on some
    // errors); a rollback then has nothing left to do.
    if (s.InTransaction())
        s.Rollback();
}

bool Connection::InTransaction() const {
    return session_ && session_->InTransaction();
}

void Connection::RegisterProcedure(const std::string& name, Procedure procedure) {
    // Names are trimmed and upper-cased, so " dba.CodeProdInfo_PFA" and "DBA.CODEPRODINFO_PFA"
    // share one key; registering a name again replaces its procedure.
    procedures_[core::UpperCase(core::Trim(name))] = std::move(procedure);
}

const Procedure* Connection::FindProcedure(const std::string& name) const {
    auto it = procedures_.find(core::UpperCase(core::Trim(name)));
    return it == procedures_.end() ? nullptr : &it->second;
}

} // namespace pelmora::db
