#include "db/sqlite/LegacyLayout.h"

#include "core/Text.h"
#include "db/DbError.h"
#include "db/EmbeddedDatabase.h"
#include "db/sqlite/DatabaseFile.h"
#include "db/sqlite/Errors.h"
#include "db/sqlite/NameMapper.h"
#include "db/sqlite/Session.h"
#include "db/sqlite/Statement.h"

#include <sqlite3.h>

#include <unistd.h>

#include <algorithm>
#include <system_error>
#include <vector>

namespace pelmora::db::sqlite {

namespace fs = std::filesystem;

namespace {

// Ending of the temporary file a conversion builds, before the process id.
constexpr const char* TemporarySuffix = ".przenoszenie-";

struct LegacySchema {
    std::string Name; // the file's stem
    fs::path File;
    std::string Attached; // its name on the converting connection
};

// The schema files of an old-layout folder, in the order of their names.
std::vector<LegacySchema> SchemaFilesIn(const fs::path& folder) {
    std::vector<LegacySchema> schemas;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError) && it->path().extension() == EmbeddedFileExtension)
            schemas.push_back({it->path().stem().string(), it->path(), {}});
    }
    std::sort(schemas.begin(), schemas.end(), [](const LegacySchema& a, const LegacySchema& b) {
        return core::UpperCase(a.Name) < core::UpperCase(b.Name);
    });
    return schemas;
}

struct LegacyObject {
    std::string Type; // table, index, view, trigger
    std::string Name;
    std::string Sql;
};

// The objects of an attached old schema file that have SQL of their own, in
// the order they were made.
std::vector<LegacyObject> ObjectsOf(sqlite3* db, const std::string& attached) {
    const std::string sql = "SELECT type, name, sql FROM " + QuoteName(attached) +
                            ".sqlite_master WHERE sql IS NOT NULL"
                            " AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid";
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    std::vector<LegacyObject> objects;
    auto text = [&stmt](int column) {
        const unsigned char* t = sqlite3_column_text(stmt, column);
        return std::string(t ? reinterpret_cast<const char*>(t) : "");
    };
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW)
            objects.push_back({text(0), text(1), text(2)});
    }
    DbError error = MakeError(db, rc);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        throw error;
    return objects;
}

// Carries the AUTOINCREMENT counters of an old schema file over, so no
// number is handed out twice.
void CopySequences(sqlite3* db, const LegacySchema& schema) {
    const std::string sql =
        "SELECT name, seq FROM " + QuoteName(schema.Attached) + ".sqlite_sequence";
    sqlite3_stmt* read = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &read, nullptr) != SQLITE_OK) {
        sqlite3_finalize(read); // the file has no AUTOINCREMENT table
        return;
    }
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(read)) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(read, 0);
        const std::string stored =
            StoredName(schema.Name, name ? reinterpret_cast<const char*>(name) : "");
        const sqlite3_int64 seq = sqlite3_column_int64(read, 1);
        ExecuteText(db, "UPDATE sqlite_sequence SET seq = max(seq, " + std::to_string(seq) +
                            ") WHERE name = '" + core::ReplaceAll(stored, "'", "''") + "'");
        if (sqlite3_changes(db) == 0)
            ExecuteText(db, "INSERT INTO sqlite_sequence(name, seq) VALUES('" +
                                core::ReplaceAll(stored, "'", "''") + "', " + std::to_string(seq) +
                                ")");
    }
    DbError error = MakeError(db, rc);
    sqlite3_finalize(read);
    if (rc != SQLITE_DONE)
        throw error;
}

// Builds the one-file database at `temp` from the old schema files.
void Build(const fs::path& temp, const std::string& catalog, std::vector<LegacySchema>& schemas) {
    std::unique_ptr<Session> session = Session::Create(temp, catalog);
    sqlite3* db = session->Handle();
    // Rows arrive table by table; the constraints were checked when they were written.
    ExecuteText(db, "PRAGMA foreign_keys=OFF");
    for (size_t i = 0; i < schemas.size(); ++i) {
        schemas[i].Attached = "legacy" + std::to_string(i);
        AttachFile(db, schemas[i].File, schemas[i].Attached);
    }
    // One transaction: its reads keep every old file locked against writers
    // until the copy is complete.
    session->Begin();
    try {
        for (const LegacySchema& schema : schemas) {
            session->AddSchema(schema.Name);
            session->SetDefaultSchema(schema.Name);
            for (const LegacyObject& object : ObjectsOf(db, schema.Attached)) {
                if (object.Type != "table")
                    continue;
                session->Execute(object.Sql);
                ExecuteText(db, "INSERT INTO " + QuoteName(StoredName(schema.Name, object.Name)) +
                                    " SELECT * FROM " + QuoteName(schema.Attached) + "." +
                                    QuoteName(object.Name));
            }
        }
        for (const LegacySchema& schema : schemas) {
            session->SetDefaultSchema(schema.Name);
            for (const LegacyObject& object : ObjectsOf(db, schema.Attached))
                if (object.Type != "table")
                    session->Execute(object.Sql);
            CopySequences(db, schema);
        }
        session->SetDefaultSchema(DefaultSchemaName);
        session->Commit();
    } catch (...) {
        if (session->InTransaction())
            session->Rollback();
        throw;
    }
    for (const LegacySchema& schema : schemas)
        ExecuteText(db, "DETACH DATABASE " + QuoteName(schema.Attached));
}

// Moves the old folder out of the way; a failure leaves it where it is (the
// new file is used all the same).
void SetAside(const fs::path& folder) {
    fs::path kept = folder.string() + LegacyFolderSuffix;
    std::error_code ec;
    for (int n = 2; fs::exists(kept, ec); ++n)
        kept = folder.string() + LegacyFolderSuffix + "." + std::to_string(n);
    fs::rename(folder, kept, ec);
    if (!ec) {
        try {
            FlushDirectory(folder.parent_path());
        } catch (const DbError&) {
            // The rename is not needed for the new file to be right.
        }
    }
}

} // namespace

std::optional<fs::path> FindLegacyFolder(const fs::path& dir, const std::string& catalog) {
    std::error_code ec;
    const fs::path exact = dir / catalog;
    if (fs::is_directory(exact, ec) && !SchemaFilesIn(exact).empty())
        return exact;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_directory(typeError) &&
            core::SameText(it->path().filename().string(), catalog) &&
            !SchemaFilesIn(it->path()).empty())
            return it->path();
    }
    return std::nullopt;
}

fs::path ConvertLegacyFolder(const fs::path& folder, const fs::path& file,
                             const std::string& catalog) {
    std::vector<LegacySchema> schemas = SchemaFilesIn(folder);
    const fs::path dir = file.parent_path();
    const fs::path temp =
        dir / ("." + file.filename().string() + TemporarySuffix + std::to_string(::getpid()));
    RemoveDatabaseFile(temp);
    try {
        Build(temp, catalog, schemas);
        std::error_code ec;
        fs::create_hard_link(temp, file, ec);
        if (ec) {
            std::error_code existsError;
            if (!fs::exists(file, existsError))
                throw DbError(DbErrorKind::Other,
                              "Nie można utworzyć " + file.string() + ": " + ec.message());
            // Another program converted the folder first: its file stands.
            RemoveDatabaseFile(temp);
            return file;
        }
        fs::remove(temp, ec);
        FlushDirectory(dir);
    } catch (const DbError& e) {
        RemoveDatabaseFile(temp);
        throw DbError(DbErrorKind::ConnectionFailed,
                      "Nie udało się przenieść bazy danych " + catalog +
                          " ze starego układu (folder " + folder.string() +
                          " z plikiem na każdy schemat) do pliku " + file.string() + ": " +
                          e.what() + ". Folder " + folder.string() + " pozostał bez zmian.",
                      {}, e.NativeError());
    }
    SetAside(folder);
    return file;
}

} // namespace pelmora::db::sqlite
