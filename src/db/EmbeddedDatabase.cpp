/*
 * Creates or extends an embedded database file. The file is opened if it exists (an old-layout
 * folder is converted first) and created otherwise. Then, in one transaction, each requested
 * schema is added or emptied and its SQL scripts are run with that schema as the default for
 * unqualified names. On any failure the transaction is rolled back, and a file made by this call
 * is deleted. Small helpers give the file path and the connection string that opens the same
 * database through Connection.
 */
#include "db/EmbeddedDatabase.h"

#include "core/Text.h"
#include "db/DbError.h"
#include "db/sqlite/CountingVfs.h"
#include "db/sqlite/DatabaseFile.h"
#include "db/sqlite/LegacyLayout.h"
#include "db/sqlite/Session.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace pelmora::db {

namespace fs = std::filesystem;

namespace {

// Reads the whole file as raw bytes; a file that cannot be opened raises DbError naming its path.
std::string ReadScript(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw DbError(DbErrorKind::Other, "Nie można odczytać skryptu SQL " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    // A byte-order mark is no SQL.
    if (s.rfind("\xEF\xBB\xBF", 0) == 0)
        s.erase(0, 3);
    return s;
}

// Compares without regard to case, so a listed "DBA" counts as "dba".
bool Lists(const std::vector<std::string>& schemas, const std::string& name) {
    for (const std::string& s : schemas)
        if (core::SameText(s, name))
            return true;
    return false;
}

// Lists, empties (when allowed) and fills the schemas, in the session's
// transaction.
void FillSchemas(sqlite::Session& session, const std::vector<EmbeddedSchema>& schemas,
                 bool replaceExisting) {
    const std::vector<std::string> listed = session.ReadSchemas();
    for (const EmbeddedSchema& schema : schemas) {
        if (Lists(listed, schema.Name)) {
            if (!replaceExisting)
                throw DbError(DbErrorKind::Other, "Schemat " + schema.Name +
                                                      " już istnieje w pliku bazy danych " +
                                                      session.File().string());
            // With replaceExisting the schema's existing tables and views are dropped, so its
            // scripts can create them afresh.
            session.DropSchemaObjects(schema.Name);
        } else {
            session.AddSchema(schema.Name);
        }
        session.SetDefaultSchema(schema.Name);
        for (const fs::path& script : schema.Scripts) {
            const std::string sql = ReadScript(script);
            try {
                session.Execute(sql);
            } catch (const DbError& e) {
                // Keeps the kind, SQL state and native error, and only prefixes the message with
                // the failing script's path.
                throw DbError(e.Kind(), script.string() + ": " + e.what(), e.SqlState(),
                              e.NativeError());
            }
        }
    }
    // Unqualified names fall back to the default schema after the scripts; on an exception this
    // step is skipped, but the session is discarded anyway.
    session.SetDefaultSchema(sqlite::DefaultSchemaName);
}

} // namespace

fs::path EmbeddedDatabaseFile(const fs::path& dir, const std::string& catalog) {
    return sqlite::DatabaseFileName(dir, catalog);
}

std::string EmbeddedConnectionString(const fs::path& dir, const std::string& catalog) {
    // Example: dir /var/db and catalog CRM give "...Initial Catalog=CRM;Data
    // Source=sqlite:/var/db", which Connection::Open routes to the embedded backend.
    return "Provider=SQLOLEDB.1;Password=;Persist Security Info=True;User ID=;Initial Catalog=" +
           catalog + ";Data Source=sqlite:" + dir.string();
}

void CreateEmbeddedDatabase(const fs::path& dir, const std::string& catalog,
                            const std::vector<EmbeddedSchema>& schemas, bool replaceExisting) {
    // Refused before any directory or file is made.
    if (catalog.empty())
        throw DbError(DbErrorKind::Other, "Nie podano nazwy bazy danych");
    std::error_code ec;
    // Using the error_code form turns a failure into DbError; a directory that already exists is
    // not an error.
    fs::create_directories(dir, ec);
    if (ec)
        throw DbError(DbErrorKind::Other, "Nie można utworzyć folderu baz danych " + dir.string() +
                                              ": " + ec.message());
    std::unique_ptr<sqlite::Session> session;
    bool created = false;
    // An existing or converted database leaves created false, so a failure later never deletes it.
    if (sqlite::FindDatabaseFile(dir, catalog) || sqlite::FindLegacyFolder(dir, catalog)) {
        session = sqlite::Session::Open(dir, catalog);
    } else {
        session = sqlite::Session::Create(sqlite::DatabaseFileName(dir, catalog), catalog);
        created = true;
    }
    // The path is copied because the session is destroyed before the file is removed.
    const fs::path file = session->File();
    session->Begin();
    try {
        FillSchemas(*session, schemas, replaceExisting);
        session->Commit();
    } catch (...) {
        if (session->InTransaction())
            session->Rollback();
        // Closes the database before deleting its file.
        session.reset();
        if (created)
            sqlite::RemoveDatabaseFile(file);
        throw;
    }
}

uint64_t EmbeddedFlushCount() {
    return sqlite::FlushCount();
}

} // namespace pelmora::db
