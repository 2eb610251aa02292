#pragma once
// Statements of test data run in one transaction of their own: all of them,
// or none when one fails (the failure passed on). Header only.

#include "db/Connection.h"

#include <string>
#include <vector>

namespace pelmora::test {

inline void ExecuteAll(db::Connection& connection, const std::vector<std::string>& statements) {
    connection.BeginTransaction();
    try {
        for (const std::string& sql : statements)
            connection.Execute(sql);
        connection.Commit();
    } catch (...) {
        connection.Rollback();
        throw;
    }
}

} // namespace pelmora::test
