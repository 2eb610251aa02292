/*
 * Keeps the registry that cases add themselves to, and opens an installation's CRM and ERP
 * databases lazily, one connection each, until Close drops both so the next access opens them
 * again.
 */
#include "KillTest.h"

#include "db/EmbeddedDatabase.h"
#include "db/Query.h"

#include <algorithm>

namespace pelmora::killtest {

namespace fs = std::filesystem;

std::vector<Case>& Cases() {
    // A function-local static is built on first call, so cases registering from other files'
    // static initializers never find it unconstructed.
    static std::vector<Case> cases;
    return cases;
}

db::Connection& Installation::Open(std::unique_ptr<db::Connection>& c, const char* catalog) {
    if (!c) {
        c = std::make_unique<db::Connection>();
        c->Open(db::EmbeddedConnectionString(dir_ / "db", catalog), dir_);
    }
    return *c;
}

db::Connection& Installation::Crm() {
    return Open(crm_, "CRM");
}

db::Connection& Installation::Erp() {
    return Open(erp_, "ERP");
}

void Installation::Close() {
    crm_.reset();
    erp_.reset();
}

std::vector<std::string> Installation::WorkFiles() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(WorkDir()))
        if (e.path().filename() != "Pelmora.lock")
            out.push_back(e.path().filename().string());
    // Directory iteration order is unspecified; sorting gives callers a fixed order.
    std::sort(out.begin(), out.end());
    return out;
}

core::Variant Installation::Scalar(db::Connection& connection, const std::string& sql) {
    db::Query q(connection, sql);
    q.Open();
    return q.Eof() ? core::Variant::Null() : q.Field(0);
}

} // namespace pelmora::killtest
