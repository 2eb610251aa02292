/*
 * Opens, creates and serves one embedded database file as a session: Open finds the file
 * (converting an old-layout folder first), Create makes a file holding only the schema list, and
 * both end in OpenFile, which configures the handle and reads that list. Each Prepare or Execute
 * passes its text through Translate, which re-reads the schema list and empties the object cache
 * before the name step calls back into the NameResolver methods. OtherCatalog attaches other
 * databases of the same directory on demand and keeps them in other_, keyed by upper-case catalog.
 * Transactions and row counts go straight to SQLite on the one handle.
 */
#include "db/sqlite/Session.h"

#include "core/Text.h"
#include "db/EmbeddedDatabase.h"
#include "db/sqlite/DatabaseFile.h"
#include "db/sqlite/Dialect.h"
#include "db/sqlite/Errors.h"
#include "db/sqlite/LegacyLayout.h"
#include "db/sqlite/Statement.h"

#include <sqlite3.h>

#include <system_error>

namespace pelmora::db::sqlite {

namespace fs = std::filesystem;

namespace {

// The table of a database's schemas (its stored name).
// NOTE: db/EmbeddedDatabase.h documents it.
const std::string SchemaTable = std::string(SystemSchemaName) + ".schemas";

// The first column of every row of a query without parameters.
std::vector<std::string> ReadColumn(sqlite3* db, const std::string& sql) {
    // A failed prepare leaves rc at its error code, so the loop never runs and the error is thrown
    // below; the statement stays null.
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    std::vector<std::string> values;
    // Steps until SQLite reports anything but a row; only SQLITE_DONE counts as success.
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            // A NULL value reads as an empty string.
            values.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
    }
    // The error is built before finalize, which could change the connection's last error message.
    DbError error = MakeError(db, rc);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        throw error;
    return values;
}

// The schemas database `database` of the connection lists; raises DbError
// when it has no list, being no database of this program.
std::vector<std::string> ListedSchemas(sqlite3* db, const std::string& database,
                                       const fs::path& file) {
    // Rowid order gives the schemas in the order they were listed.
    try {
        return ReadColumn(db, "SELECT name FROM " + QuoteName(database) + "." +
                                  QuoteName(SchemaTable) + " ORDER BY rowid");
    } catch (const DbError& e) {
        // Only a missing table says "not ours"; damage and locks speak for themselves.
        if ((e.NativeError() & 0xff) != SQLITE_ERROR)
            throw;
        // NativeError keeps the extended code, and its low byte is the primary code, so
        // SQLITE_BUSY, SQLITE_CORRUPT or SQLITE_NOTADB pass through unchanged.
        throw DbError(DbErrorKind::ConnectionFailed,
                      "Plik " + file.string() +
                          " nie jest bazą danych programu (nie ma w nim listy schematów " +
                          SchemaTable + "): " + e.what(),
                      {}, e.NativeError());
    }
}

// The file an old-layout folder becomes: its name as the folder spells it.
fs::path LegacyTarget(const fs::path& folder) {
    // The file goes beside the folder, in the folder's parent directory.
    return DatabaseFileName(folder.parent_path(), folder.filename().string());
}

// Whether a name can be a schema: not empty, without the dot that separates
// it from the object's name in stored names, nor quotes.
bool IsSchemaName(const std::string& name) {
    // For example "dba" passes, while "a.b", "[x]" and "" fail.
    return !name.empty() && name.find_first_of(".\"[]") == std::string::npos;
}

} // namespace

Session::Session(sqlite3* db, fs::path file, std::string catalog)
    : db_(db), file_(std::move(file)), dir_(file_.parent_path()), catalog_(std::move(catalog)) {}

// Statements are released first: sqlite3_close_v2 keeps a connection with unfinalized statements
// open until they are gone.
Session::~Session() {
    ReleaseStatements();
    sqlite3_close_v2(db_);
}

std::unique_ptr<Session> Session::OpenFile(const fs::path& file, const std::string& catalog) {
    // The session owns the handle from here, so a throw below closes it through the destructor.
    std::unique_ptr<Session> session(new Session(OpenHandle(file, false), file, catalog));
    try {
        RegisterFunctions(session->db_);
        ConfigureDurability(session->db_, "main");
        // Foreign keys are a per-connection setting in SQLite and are off by default.
        ExecuteText(session->db_, "PRAGMA foreign_keys=ON");
        // Reading the list tells a damaged or foreign file at open.
        session->schemas_ = ListedSchemas(session->db_, "main", file);
    } catch (const DbError& e) {
        const std::string prefix =
            "Nie można otworzyć bazy danych " + catalog + " (plik " + file.string() + ")";
        const std::string text = e.what();
        // The open context is prefixed only when the message does not already name the file, as
        // ListedSchemas' does.
        throw DbError(DbErrorKind::ConnectionFailed,
                      text.find(file.string()) == std::string::npos ? prefix + ": " + text : text,
                      {}, e.NativeError());
    }
    return session;
}

std::unique_ptr<Session> Session::Open(const fs::path& dir, const std::string& catalog) {
    // The checks run in order: empty catalog, missing directory, missing file, and only then the
    // old layout.
    if (catalog.empty())
        Raise(DbErrorKind::ConnectionFailed, "Nie podano nazwy bazy danych (Initial Catalog) "
                                             "dla folderu baz danych " +
                                                 dir.string());
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        Raise(DbErrorKind::ConnectionFailed,
              "Nie ma folderu baz danych " + dir.string() + " (baza danych " + catalog + ")");
    std::optional<fs::path> file = FindDatabaseFile(dir, catalog);
    if (!file) {
        if (std::optional<fs::path> legacy = FindLegacyFolder(dir, catalog))
            file = ConvertLegacyFolder(*legacy, LegacyTarget(*legacy), catalog);
        else
            Raise(DbErrorKind::ConnectionFailed, "Nie ma bazy danych " + catalog + ": brak pliku " +
                                                     DatabaseFileName(dir, catalog).string());
    }
    return OpenFile(*file, catalog);
}

std::unique_ptr<Session> Session::Create(const fs::path& file, const std::string& catalog) {
    std::error_code ec;
    // An existing file is never overwritten; on a failed check of existence (ec set) fs::exists
    // returns false and creation goes on.
    if (fs::exists(file, ec))
        Raise(DbErrorKind::Other, "Plik bazy danych już istnieje: " + file.string());
    sqlite3* db = nullptr;
    try {
        db = OpenHandle(file, true);
        ConfigureDurability(db, "main");
        // COLLATE NOCASE on the key makes "CDN" and "cdn" the same schema, so AddSchema rejects
        // the second with a constraint error.
        ExecuteText(db, "CREATE TABLE " + QuoteName(SchemaTable) +
                            "(name TEXT NOT NULL COLLATE NOCASE PRIMARY KEY)");
        // The creating handle is closed and the file reopened through OpenFile, so a new database
        // gets the same setup as an existing one.
        sqlite3_close_v2(db);
        db = nullptr;
        // Flushing the folder makes the new file's directory entry durable, not only its content.
        FlushDirectory(file.has_parent_path() ? file.parent_path() : fs::path("."));
    } catch (const DbError& e) {
        sqlite3_close_v2(db);
        // A half-made file is removed so that a retry does not fail on the existence check.
        RemoveDatabaseFile(file);
        throw DbError(DbErrorKind::Other,
                      "Nie można utworzyć pliku bazy danych " + file.string() + ": " + e.what(), {},
                      e.NativeError());
    }
    return OpenFile(file, catalog);
}

std::vector<std::string> Session::ReadSchemas() {
    return ListedSchemas(db_, "main", file_);
}

void Session::AddSchema(const std::string& name) {
    if (!IsSchemaName(name))
        Raise(DbErrorKind::Other, "Niepoprawna nazwa schematu: '" + name + "'");
    sqlite3_stmt* stmt = nullptr;
    const std::string insert = "INSERT INTO " + QuoteName(SchemaTable) + "(name) VALUES(?)";
    // The name is bound rather than spliced into the text, so quotes in it cannot change the
    // statement.
    int rc = sqlite3_prepare_v2(db_, insert.c_str(), -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(stmt);
    }
    DbError error = MakeError(db_, rc, "Schemat " + name);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        throw error;
}

void Session::DropSchemaObjects(const std::string& schema) {
    // Schemas are read now, not from schemas_, so a schema listed since the last translation
    // counts.
    const std::vector<std::string> listed = ReadSchemas();
    // The schema a stored name belongs to: the part before its first dot when
    // that is a listed schema (or sys), otherwise dbo.
    auto schemaOf = [&listed](const std::string& stored) -> std::string {
        const size_t dot = stored.find('.');
        if (dot != std::string::npos) {
            const std::string prefix = stored.substr(0, dot);
            if (core::SameText(prefix, SystemSchemaName))
                return prefix;
            for (const std::string& s : listed)
                if (core::SameText(s, prefix))
                    return s;
        }
        return DefaultSchemaName;
    };
    // Views are dropped before tables; indexes and triggers of a dropped table go with it.
    for (const char* type : {"view", "table"}) {
        const std::vector<std::string> names =
            ReadColumn(db_, std::string("SELECT name FROM main.sqlite_master WHERE type = '") +
                                type + "' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
        for (const std::string& name : names)
            if (core::SameText(schemaOf(name), schema) &&
                !core::SameText(schemaOf(name), SystemSchemaName))
                ExecuteText(db_, std::string("DROP ") + type + " " + QuoteName(name));
    }
    // The cached object names are stale after the drops.
    objects_.reset();
}

std::string Session::Translate(const std::string& sql) {
    // Re-reading before every translation lets a statement see schemas listed or objects made by
    // an earlier one.
    schemas_ = ReadSchemas();
    objects_.reset();
    return TranslateSql(sql, *this);
}

bool Session::HasObject(const std::string& storedName) {
    // The set is filled once per translation, on the first lookup, from both main and temp.
    if (!objects_) {
        objects_.emplace();
        // Temporary objects too: a temporary trigger on a table of another
        // schema is named after that schema, and DROP must find it.
        for (const std::string& name :
             ReadColumn(db_, "SELECT name FROM main.sqlite_master"
                             " WHERE type IN ('table', 'view', 'index', 'trigger')"
                             " UNION ALL SELECT name FROM temp.sqlite_master"
                             " WHERE type IN ('table', 'view', 'index', 'trigger')"))
            objects_->insert(core::UpperCase(name));
    }
    // Both sides are upper-cased, so lookup ignores letter case.
    return objects_->count(core::UpperCase(storedName)) != 0;
}

bool Session::IsDatabaseName(const std::string& name) {
    return core::SameText(name, "main") || core::SameText(name, "temp");
}

std::string Session::Describe() const {
    return catalog_ + " (plik " + file_.string() + ")";
}

ForeignSchema Session::OtherCatalog(const std::string& catalog, const std::string& schema,
                                    const std::string& written) {
    // The key is upper case, so "crm" and "CRM" share one attachment.
    const std::string key = core::UpperCase(catalog);
    auto it = other_.find(key);
    if (it == other_.end()) {
        std::optional<fs::path> file = FindDatabaseFile(dir_, catalog);
        if (!file) {
            if (std::optional<fs::path> legacy = FindLegacyFolder(dir_, catalog))
                file = ConvertLegacyFolder(*legacy, LegacyTarget(*legacy), catalog);
            else
                Raise(DbErrorKind::ConnectionFailed,
                      "Nie ma bazy danych " + catalog + " w folderze " + dir_.string() +
                          ": brak pliku " + DatabaseFileName(dir_, catalog).string() + " (nazwa " +
                          written + ")");
        }
        // The check comes after the file lookup, so a missing database reports as missing even
        // inside a transaction.
        if (InTransaction())
            Raise(DbErrorKind::Other, "Bazy danych " + catalog + " (plik " + file->string() +
                                          ") nie można dołączyć w trakcie transakcji (nazwa " +
                                          written +
                                          "); pierwsze odwołanie do niej musi paść "
                                          "poza transakcją");
        // The database is attached under its file's stem.
        Attached attached{file->stem().string(), *file, {}};
        try {
            AttachFile(db_, *file, attached.Name);
            ConfigureDurability(db_, attached.Name);
            attached.Schemas = ListedSchemas(db_, attached.Name, *file);
        } catch (const DbError& e) {
            try {
                // Undoes a partial attach; when the attach itself failed the DETACH fails too and
                // is ignored.
                ExecuteText(db_, "DETACH DATABASE " + QuoteName(attached.Name));
            } catch (const DbError&) {
                // Not attached at all: nothing to undo.
            }
            throw DbError(e.Kind(),
                          "Nie można dołączyć bazy danych " + catalog + " (nazwa " + written +
                              "): " + e.what(),
                          {}, e.NativeError());
        }
        it = other_.emplace(key, std::move(attached)).first;
    }
    const Attached& a = it->second;
    // dbo is always reachable, whether or not the other database lists it.
    if (core::SameText(schema, DefaultSchemaName))
        return {a.Name, DefaultSchemaName};
    for (const std::string& s : a.Schemas)
        if (core::SameText(s, schema))
            return {a.Name, s};
    Raise(DbErrorKind::Other, "Baza danych " + catalog + " (plik " + a.File.string() +
                                  ") nie ma schematu " + schema + " (nazwa " + written + ")");
}

std::unique_ptr<StatementBackend> Session::Prepare(const std::string& sql) {
    return std::make_unique<Statement>(*this, db_, Translate(sql));
}

int64_t Session::Execute(const std::string& sql) {
    return ExecuteText(db_, Translate(sql));
}

void Session::Begin() {
    // IMMEDIATE takes the write lock at once, so a busy database makes the
    // begin wait (busy timeout) instead of failing a later write.
    ExecuteText(db_, "BEGIN IMMEDIATE");
}

void Session::Commit() {
    ExecuteText(db_, "COMMIT");
}

void Session::Rollback() {
    ExecuteText(db_, "ROLLBACK");
}

bool Session::InTransaction() const {
    // SQLite leaves autocommit mode only inside an explicit transaction.
    return sqlite3_get_autocommit(db_) == 0;
}

void Session::CallProcedure(Connection& connection, const std::string& name, ParamList& params) {
    // Procedures are looked up on the connection, not in the database file.
    const Procedure* procedure = connection.FindProcedure(name);
    if (procedure == nullptr)
        Raise(DbErrorKind::Other, "Could not find stored procedure '" + name + "'");
    (*procedure)(connection, params);
}

} // namespace pelmora::db::sqlite
