#pragma once
// The few steps every named query goes through: close it, bind its
// parameters by name, run it, read its first row, close it again; and the
// transactions the program's operations run in.

#include "core/Variant.h"
#include "db/Connection.h"
#include "db/Query.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>

namespace pelmora::db {

// A parameter name and the value bound to it.
using TParamValue = std::pair<std::string_view, core::Variant>;

// Binds `params` by name.
void BindParams(Query& query, std::initializer_list<TParamValue> params);

// Closes `query`, binds `params`, opens it and gives the first row's `field`;
// none when there is no row. The query is closed again before returning.
// Database failures are raised.
std::optional<core::Variant> FirstFieldValue(Query& query,
                                             std::initializer_list<TParamValue> params,
                                             std::string_view field);

// Closes `query`, binds `params`, opens it and tells whether it found a row;
// closed again before returning.
bool HasRow(Query& query, std::initializer_list<TParamValue> params);

// Closes `query`, binds `params` and executes it; returns the rows affected.
int64_t ExecuteWith(Query& query, std::initializer_list<TParamValue> params);

// A transaction of a connection begun here unless the caller has one active, so
// that the read and the write of one allocation go together. Rolled back when
// left without Commit; a caller's transaction is left alone either way.
class TOwnTransaction {
public:
    explicit TOwnTransaction(Connection& connection);
    ~TOwnTransaction();
    TOwnTransaction(const TOwnTransaction&) = delete;
    TOwnTransaction& operator=(const TOwnTransaction&) = delete;
    void Commit();

private:
    Connection& connection_;
    bool own_;           // begun here
    bool ended_ = false; // committed
};

// Runs `steps` in a transaction of `connection`: committed when they answer
// true, rolled back when they answer false or raise (the failure is raised
// again, unchanged). No log entry of its own: the steps report their causes.
// A failed commit is rolled back and raised. The connection must have no
// transaction active.
bool InTransaction(Connection& connection, const std::function<bool()>& steps);

// A database's refusal of a second row with one key: the layer's own error
// kind, or the text of SQL Server's message in English or Polish.
bool IsDuplicateKey(const std::exception& e);

} // namespace pelmora::db
