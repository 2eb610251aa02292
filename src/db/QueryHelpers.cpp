/*
 * Runs the close, bind, open and read sequence of named queries, and the two transaction shapes
 * used by the program's operations. FirstFieldValue and HasRow close the query before binding, so
 * every call is a fresh run with the new values. A scope guard then closes the query again, even
 * when Open or FieldByName raises. ExecuteWith has no guard because Execute runs without reading
 * rows. TOwnTransaction begins a transaction only when the connection has none, and its destructor
 * rolls back unless Commit finished. InTransaction always begins its own transaction and ends it
 * by the steps' answer.
 */
#include "db/QueryHelpers.h"

#include "db/DbError.h"

namespace pelmora::db {

namespace {

// Closes a query when the scope ends, however it ends.
struct CloseOnExit {
    Query& Target;
    ~CloseOnExit() { Target.Close(); }
};

// Rolls back, keeping the failure that brought us here as the one reported.
void RollbackQuietly(Connection& connection) {
    // Exceptions from the rollback are swallowed, so the exception already on its way, or the
    // false answer, is what the caller sees. The InTransaction check skips the rollback when no
    // transaction is open.
    try {
        if (connection.InTransaction())
            connection.Rollback();
    } catch (...) {
    }
}

} // namespace

void BindParams(Query& query, std::initializer_list<TParamValue> params) {
    for (const auto& [name, value] : params)
        query.SetParam(name, value);
}

std::optional<core::Variant> FirstFieldValue(Query& query,
                                             std::initializer_list<TParamValue> params,
                                             std::string_view field) {
    query.Close();
    BindParams(query, params);
    CloseOnExit closer{query};
    query.Open();
    if (query.Eof())
        return std::nullopt;
    // The field is copied into the optional before the closer's destructor closes the query.
    return query.FieldByName(field);
}

bool HasRow(Query& query, std::initializer_list<TParamValue> params) {
    query.Close();
    BindParams(query, params);
    CloseOnExit closer{query};
    query.Open();
    return !query.Eof();
}

int64_t ExecuteWith(Query& query, std::initializer_list<TParamValue> params) {
    query.Close();
    BindParams(query, params);
    return query.Execute();
}

TOwnTransaction::TOwnTransaction(Connection& connection)
    : connection_(connection), own_(!connection.InTransaction()) {
    if (own_)
        connection_.BeginTransaction();
}

TOwnTransaction::~TOwnTransaction() {
    if (own_ && !ended_)
        RollbackQuietly(connection_);
}

void TOwnTransaction::Commit() {
    if (own_ && !ended_) {
        connection_.Commit(); // a failed commit is rolled back by the destructor
        // ended_ is set only after Commit returns, so a commit that raises still leaves the
        // rollback to the destructor.
        ended_ = true;
    }
}

bool InTransaction(Connection& connection, const std::function<bool()>& steps) {
    connection.BeginTransaction();
    bool ok = false;
    try {
        // Commit sits inside the try, so a commit that raises is rolled back by the catch and then
        // rethrown.
        ok = steps();
        if (ok)
            connection.Commit();
    } catch (...) {
        RollbackQuietly(connection);
        throw;
    }
    // A false answer rolls back without raising; the caller just gets false.
    if (!ok)
        RollbackQuietly(connection);
    return ok;
}

bool IsDuplicateKey(const std::exception& e) {
    if (const auto* dbError = dynamic_cast<const DbError*>(&e))
        if (dbError->Kind() == DbErrorKind::DuplicateKey)
            return true;
    // Falls back to the message text for a DbError of another kind or for any other exception.
    // Both parts of one pair must appear, in either language.
    const std::string text = e.what();
    auto has = [&](const char* part) { return text.find(part) != std::string::npos; };
    return (has("Primary key") && has("is not unique")) ||
           (has("Klucz główny") && has("nie ma unikatowej"));
}

} // namespace pelmora::db
