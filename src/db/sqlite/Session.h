#pragma once
// An open embedded database: one SQLite file holding all schemas of one
// database (layout in db/EmbeddedDatabase.h), in WAL mode with a flush at
// every commit. Statements are translated from T-SQL first (Dialect.h).
//
// A statement may name a table of another embedded database in the same data
// directory as CATALOG.schema.table, as on SQL Server: on first use that
// database's file is attached under its name (outside a transaction only:
// SQLite attaches no file inside one).

#include "db/Backend.h"
#include "db/sqlite/NameMapper.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct sqlite3;

namespace pelmora::db::sqlite {

class Session final : public SessionBackend, private NameResolver {
public:
    // Opens database `catalog` of the data directory `dir` (DIR/<catalog>.sqlite);
    // a database still in the old layout is converted first (LegacyLayout.h).
    // Raises DbError (ConnectionFailed naming the directory or file when either
    // is missing, unreadable or no database of this program).
    static std::unique_ptr<Session> Open(const std::filesystem::path& dir,
                                         const std::string& catalog);
    // Creates a new database file for `catalog` (an error when it exists) with
    // an empty schema list, and opens it.
    static std::unique_ptr<Session> Create(const std::filesystem::path& file,
                                           const std::string& catalog);
    ~Session() override;

    BackendKind Kind() const override { return BackendKind::Embedded; }
    std::unique_ptr<StatementBackend> Prepare(const std::string& sql) override;
    int64_t Execute(const std::string& sql) override;
    void Begin() override;
    void Commit() override;
    void Rollback() override;
    bool InTransaction() const override;
    void CallProcedure(Connection& connection, const std::string& name, ParamList& params) override;

    // The schemas the database lists (sys.schemas), read now.
    std::vector<std::string> ReadSchemas();
    // Lists a new schema. Raises DbError for a name that cannot be one.
    void AddSchema(const std::string& name);
    // Drops every table and view of a schema (their indexes go with them).
    void DropSchemaObjects(const std::string& schema);
    // The schema of unqualified names in what is translated from now on.
    void SetDefaultSchema(const std::string& schema) { defaultSchema_ = schema; }
    // The text as SQLite runs it.
    std::string Translate(const std::string& sql);

    sqlite3* Handle() const { return db_; }
    const std::filesystem::path& File() const { return file_; }

private:
    Session(sqlite3* db, std::filesystem::path file, std::string catalog);
    static std::unique_ptr<Session> OpenFile(const std::filesystem::path& file,
                                             const std::string& catalog);

    // NameResolver
    const std::string& Catalog() const override { return catalog_; }
    const std::string& DefaultSchema() const override { return defaultSchema_; }
    const std::vector<std::string>& Schemas() override { return schemas_; }
    bool HasObject(const std::string& storedName) override;
    bool IsDatabaseName(const std::string& name) override;
    ForeignSchema OtherCatalog(const std::string& catalog, const std::string& schema,
                               const std::string& written) override;
    std::string Describe() const override;

    // Another database of the data directory, attached.
    struct Attached {
        std::string Name; // its name on the connection
        std::filesystem::path File;
        std::vector<std::string> Schemas; // as it lists them
    };

    sqlite3* db_;
    std::filesystem::path file_; // the database file
    std::filesystem::path dir_;  // the data directory: the file's folder
    std::string catalog_;        // the database's name as the connection gave it
    std::string defaultSchema_ = DefaultSchemaName;
    std::vector<std::string> schemas_;             // read for each translation
    std::optional<std::set<std::string>> objects_; // upper-case stored names, read on demand
    std::map<std::string, Attached> other_;        // key: upper-case catalog
};

} // namespace pelmora::db::sqlite
