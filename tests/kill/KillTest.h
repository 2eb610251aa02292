#pragma once
// The kill test: an installation laid out by `pelmora-cli setup`, work for
// each case put into its databases, then `pelmora-cli run` started and killed
// with SIGKILL at random moments, again and again, and a final run left to
// finish. After every kill and after the final run the case checks that each
// record is either fully transferred or untouched and that none was written
// twice; after the final run, that nothing is pending. Every database file
// must pass PRAGMA integrity_check each time.
//
// A case is one file in this folder that registers itself:
//
//   static const killtest::RegisterCase customers({
//       "klienci", "ERP_Klient", &Prepare, &CheckAfterKill, &CheckFinal});
//
// A case whose records include some the program must refuse says so
// (Refuses): their files wait for the operator, and the final run reports
// the failed items.

#include "core/Variant.h"
#include "db/Connection.h"
#include "db/Query.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pelmora::killtest {

// An installation laid out by `pelmora-cli setup`, its databases opened on demand.
class Installation {
public:
    explicit Installation(std::filesystem::path dir) : dir_(std::move(dir)) {}

    const std::filesystem::path& Dir() const { return dir_; }
    std::filesystem::path WorkDir() const { return dir_ / "Work"; }
    // The CRM and ERP databases, opened on first use; Close releases them
    // (before the program runs, so it never waits for these connections).
    db::Connection& Crm();
    db::Connection& Erp();
    void Close();

    // Files in the work directory (the lock file left out).
    std::vector<std::string> WorkFiles() const;
    // The first column of the first row; Null when there is no row.
    core::Variant Scalar(db::Connection& connection, const std::string& sql);
    int Count(db::Connection& connection, const std::string& sql) {
        return Scalar(connection, sql).ToInt();
    }

private:
    db::Connection& Open(std::unique_ptr<db::Connection>& c, const char* catalog);
    std::filesystem::path dir_;
    std::unique_ptr<db::Connection> crm_, erp_;
};

// Hands each row of `sql` to `row` (a callable taking const db::Query&).
template <class F> void ForEachRow(db::Connection& connection, const std::string& sql, F row) {
    db::Query q(connection, sql);
    q.Open();
    for (; !q.Eof(); q.Next())
        row(static_cast<const db::Query&>(q));
}

// What a check found wrong, one line each.
using Findings = std::vector<std::string>;

struct Case {
    std::string Name;
    // The object kinds of the case's run configuration (ObjectListToProcess).
    std::string ObjectList;
    // Puts records [first, first + count) of the case's work into the databases.
    // Called once at the start and again, with the next numbers, whenever a
    // run finished before the kill came, so that the next kill has work to hit.
    std::function<void(Installation&, int first, int count)> AddWork;
    // After a kill: every record added so far (`records`) is either fully
    // transferred or untouched, none written twice.
    std::function<void(Installation&, int records, Findings&)> CheckAfterKill;
    // After the final run: as after a kill, and nothing is left pending.
    std::function<void(Installation&, int records, Findings&)> CheckFinal;
    // Whether the first `records` records hold one the program must refuse
    // (the final run then ends with status 1, some item failed); none when
    // not given.
    std::function<bool(int records)> Refuses;
};

std::vector<Case>& Cases();

struct RegisterCase {
    explicit RegisterCase(Case c) { Cases().push_back(std::move(c)); }
};

} // namespace pelmora::killtest
