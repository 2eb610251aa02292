#pragma once
// The layout of an embedded database and its creation.
//
// NOTE: this layout is what the embedded backend opens (sqlite/Session.cpp,
// sqlite/NameMapper.h) and what the schema files under deploy/ are written for:
//   DIR/<catalog>.sqlite     one SQLite file per database, holding all its
//                            schemas; WAL journal (DIR/<catalog>.sqlite-wal and
//                            -shm beside it while it is open), a flush at every
//                            commit, so a commit is atomic across its schemas
//   "sys.schemas"            the table of the database's schemas (column name)
//   a table, view or index of schema dbo is stored under its own name, one of
//   any other schema under "schema.name" ("dba.Zakres", "CDN.Kontrahenci"),
//   the schema spelt as the list spells it. Statements name them as on SQL
//   Server: dba.Zakres, [dbo].[ORDER_HEADER], CRM.dbo.CUSTOMER, or unqualified
//   (dbo first, then the other schemas in name order).
// The old layout (DIR/<catalog>/<schema>.sqlite with main.db) is converted on
// first open and kept as DIR/<catalog>.old (sqlite/LegacyLayout.h).
//
// NOTE: value storage on SQLite, which schema files and data loaders must follow:
//   - date and time columns are declared DATE, DATETIME, DATETIME2,
//     SMALLDATETIME or TIME and hold ISO text "yyyy-mm-dd hh:nn:ss.zzz"
//     ("yyyy-mm-dd", "yyyy-mm-dd hh:nn", "yyyy-mm-ddThh:nn:ss" are read too);
//     they are read as Date values. GetDate() gives this text in local time.
//   - bit columns are declared BIT and hold 0/1; they are read as Boolean values.
//   - FLOAT, REAL, MONEY and DECIMAL(p,s)/NUMERIC(p,s) with s > 0 are read as
//     Double values (also where SQLite stored a whole number as an integer);
//     INT, BIGINT, DECIMAL(p,0) and the like as integers.
//   - a sequence `schema.name` (used as `schema.name.nextval`) is a table
//     `name` in that schema with one INTEGER column `Value` holding the last
//     number handed out (start it with one row, 0); nextval adds 1 and returns it.
//   - texts compare case-sensitively and, as on SQL Server, without trailing
//     blanks: text columns get the collation RTRIM when they are created
//     (sqlite/TextColumns.h), and DATABASE_DEFAULT compares the same way.
//   - a value longer than its column's declared length (VARCHAR(n) and the
//     like, VARBINARY(n)) is refused with SQL Server's truncation message
//     naming the table and the column; (MAX), TEXT and NTEXT take any length
//     (sqlite/TextColumns.h). Tables made before this check take any length.
//   - `+` joins texts and adds numbers (sqlite/Addition.h).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pelmora::db {

// Ending of a database file.
inline constexpr const char* EmbeddedFileExtension = ".sqlite";

struct EmbeddedSchema {
    std::string Name;                           // "dba", "dbo", "CDN", ...
    std::vector<std::filesystem::path> Scripts; // UTF-8 SQL files run in order
};

// The file of database `catalog` under `dir`.
std::filesystem::path EmbeddedDatabaseFile(const std::filesystem::path& dir,
                                           const std::string& catalog);

// The connection string that opens that database on the embedded backend.
std::string EmbeddedConnectionString(const std::filesystem::path& dir, const std::string& catalog);

// Creates DIR (when missing) and DIR/<catalog>.sqlite (unless it exists; an
// old-layout database is converted first), then lists each schema and runs
// its scripts with that schema as the default of unqualified names, so the
// scripts name their tables unqualified. The scripts go through the same
// translation as the program's statements (u##pt_part needs no quotes) and
// have the registered functions; they hold no BEGIN or COMMIT of their own.
// A schema the database lists already is an error unless `replaceExisting`,
// which drops its tables and views first; schemas not named stay as they are.
// Everything runs in one transaction: on failure nothing is changed, and a
// file this call made is removed. Raises DbError naming the script.
void CreateEmbeddedDatabase(const std::filesystem::path& dir, const std::string& catalog,
                            const std::vector<EmbeddedSchema>& schemas,
                            bool replaceExisting = false);

// Flushes (xSync calls and directory flushes) the embedded backend has asked
// of the disk since the process started; for benchmarks.
uint64_t EmbeddedFlushCount();

} // namespace pelmora::db
