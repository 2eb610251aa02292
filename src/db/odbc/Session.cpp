/*
 * Owns one ODBC environment and connection handle, plus the flag that tracks the transaction and,
 * with it, autocommit. If a step of Open raises, the half-built session is destroyed through its
 * unique_ptr, and the destructor frees whatever was allocated. Prepare and CallProcedure turn
 * named parameters into positional statements. Begin switches autocommit off, and EndTransaction
 * switches it back on after a commit or rollback. The destructor releases statements, rolls back
 * an open transaction and disconnects, then frees the handles in reverse order of allocation.
 */
#include "db/odbc/Session.h"

#include "db/odbc/Dialect.h"
#include "db/odbc/Errors.h"
#include "db/odbc/Statement.h"

#include <sqlext.h>

namespace pelmora::db::odbc {

std::unique_ptr<Session> Session::Open(const std::string& connectionString) {
    std::unique_ptr<Session> s(new Session());
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &s->env_)))
        throw DbError(DbErrorKind::ConnectionFailed, "Cannot allocate an ODBC environment");
    // The ODBC 3 version is set on the environment before a connection handle is allocated from
    // it.
    SQLSetEnvAttr(s->env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, s->env_, &s->dbc_)))
        throw MakeError(SQL_HANDLE_ENV, s->env_, "Cannot allocate an ODBC connection", true);
    // The login time-out has to be set before SQLDriverConnect, since it applies to connecting.
    SQLSetConnectAttr(s->dbc_, SQL_ATTR_LOGIN_TIMEOUT,
                      reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(LoginTimeoutSeconds)), 0);
    SQLRETURN rc = SQLDriverConnect(
        s->dbc_, nullptr, reinterpret_cast<SQLCHAR*>(const_cast<char*>(connectionString.c_str())),
        SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    // The message names the target through DescribeTarget, without the login. The error is marked
    // as a connection failure whatever the diagnostics say.
    if (!SQL_SUCCEEDED(rc))
        throw MakeError(SQL_HANDLE_DBC, s->dbc_,
                        "Nie można połączyć " + DescribeTarget(connectionString), true);
    s->connected_ = true;
    return s;
}

Session::~Session() {
    ReleaseStatements();
    if (connected_) {
        // A transaction still open is rolled back explicitly before disconnecting.
        if (inTransaction_)
            SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK);
        SQLDisconnect(dbc_);
    }
    if (dbc_ != SQL_NULL_HDBC)
        SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    if (env_ != SQL_NULL_HENV)
        SQLFreeHandle(SQL_HANDLE_ENV, env_);
}

std::unique_ptr<StatementBackend> Session::Prepare(const std::string& sql) {
    PositionalSql positional = ToPositional(sql);
    return std::make_unique<Statement>(*this, dbc_, positional.Sql, std::move(positional.Names));
}

int64_t Session::Execute(const std::string& sql) {
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    Check(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &stmt), SQL_HANDLE_DBC, dbc_,
          "Allocating a statement");
    SQLRETURN rc =
        SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS);
    // The statement handle is freed on both paths. SQL_NO_DATA, as from an UPDATE matching no
    // rows, is not a failure and goes on to ReadResults.
    try {
        if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA)
            throw MakeError(SQL_HANDLE_STMT, stmt, {});
        int64_t affected = ReadResults(stmt, rc, nullptr);
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        return affected;
    } catch (...) {
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        throw;
    }
}

void Session::Begin() {
    Check(SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT,
                            reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(SQL_AUTOCOMMIT_OFF)),
                            0),
          SQL_HANDLE_DBC, dbc_, "Beginning a transaction");
    // The flag is set only after autocommit is off, so a failed switch leaves the session outside
    // any transaction.
    inTransaction_ = true;
}

void Session::EndTransaction(SQLSMALLINT completion, const char* what) {
    SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, dbc_, completion);
    if (!SQL_SUCCEEDED(rc)) {
        DbError error = MakeError(SQL_HANDLE_DBC, dbc_, what);
        // A failed commit leaves the transaction for a rollback; a failed
        // rollback ends it all the same (the server drops it with the link).
        if (completion == SQL_COMMIT)
            throw error;
        // After a failed rollback, the flag is cleared and autocommit restored with its result
        // ignored, so the error raised is the rollback's own.
        inTransaction_ = false;
        SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT,
                          reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(SQL_AUTOCOMMIT_ON)), 0);
        throw error;
    }
    // The flag is cleared before autocommit is restored, so a failure there still leaves the
    // session outside the transaction.
    inTransaction_ = false;
    Check(SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT,
                            reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(SQL_AUTOCOMMIT_ON)),
                            0),
          SQL_HANDLE_DBC, dbc_, what);
}

void Session::Commit() {
    EndTransaction(SQL_COMMIT, "Committing");
}

void Session::Rollback() {
    EndTransaction(SQL_ROLLBACK, "Rolling back");
}

void Session::CallProcedure(Connection&, const std::string& name, ParamList& params) {
    // Placeholders follow the order of params.Items(), so that order must match the procedure's
    // parameters.
    std::vector<std::string> names;
    for (const Param& p : params.Items())
        names.push_back(p.Name);
    Statement call(*this, dbc_, CallText(name, names.size()), std::move(names));
    call.Run(params, nullptr);
}

} // namespace pelmora::db::odbc
