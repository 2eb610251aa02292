/*
 * Locates, opens, attaches, configures and removes the SQLite files of embedded databases, and
 * flushes their directory. Each helper raises DbError on failure, except RemoveDatabaseFile, which
 * ignores errors, and FindDatabaseFile, which returns nothing.
 */
#include "db/sqlite/DatabaseFile.h"

#include "core/Text.h"
#include "db/EmbeddedDatabase.h"
#include "db/sqlite/CountingVfs.h"
#include "db/sqlite/Errors.h"
#include "db/sqlite/Statement.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace pelmora::db::sqlite {

namespace fs = std::filesystem;

std::string QuoteName(std::string_view name) {
    // Doubles embedded quotes, e.g. a"b becomes "a""b".
    return "\"" + core::ReplaceAll(name, "\"", "\"\"") + "\"";
}

fs::path DatabaseFileName(const fs::path& dir, const std::string& catalog) {
    return dir / (catalog + EmbeddedFileExtension);
}

std::optional<fs::path> FindDatabaseFile(const fs::path& dir, const std::string& catalog) {
    // Error codes are used instead of exceptions, so a missing or unreadable directory simply
    // yields nullopt.
    std::error_code ec;
    const fs::path exact = DatabaseFileName(dir, catalog);
    if (fs::is_regular_file(exact, ec))
        return exact;
    // Stops at the first iteration error. Directory order is unspecified, so if two files differ
    // only in case, which one matches is unspecified too.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        // An entry whose type cannot be read is skipped rather than ending the search.
        if (it->is_regular_file(typeError) && it->path().extension() == EmbeddedFileExtension &&
            core::SameText(it->path().stem().string(), catalog))
            return it->path();
    }
    return std::nullopt;
}

sqlite3* OpenHandle(const fs::path& file, bool create) {
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(file.string().c_str(), &db, flags, CountingVfsName());
    if (rc != SQLITE_OK) {
        // The message is read from the handle before it is closed; sqlite3_open_v2 can hand back a
        // handle even on failure, and that handle must be closed.
        DbError error = MakeError(db, rc, "Nie można otworzyć pliku bazy danych " + file.string());
        sqlite3_close_v2(db);
        throw DbError(DbErrorKind::ConnectionFailed, error.what(), {}, error.NativeError());
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, BusyTimeoutMs);
    return db;
}

void AttachFile(sqlite3* db, const fs::path& file, const std::string& name) {
    sqlite3_stmt* stmt = nullptr;
    // The path and the schema name are bound as parameters, so neither needs quoting.
    int rc = sqlite3_prepare_v2(db, "ATTACH DATABASE ? AS ?", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        const std::string path = file.string();
        sqlite3_bind_text(stmt, 1, path.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE)
            rc = SQLITE_OK;
    }
    // Built before finalizing, so it carries the message of the failed prepare or step.
    DbError error = MakeError(db, rc, "Nie można dołączyć pliku bazy danych " + file.string());
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK)
        throw error;
}

void ConfigureDurability(sqlite3* db, const std::string& database) {
    const std::string d = QuoteName(database);
    // WAL: a commit is one append to one file, flushed once, and readers do not
    // wait for the writer. It is kept in the file; switching needs no other
    // connection to be open, so only a file not yet in WAL is switched.
    sqlite3_stmt* stmt = nullptr;
    std::string mode;
    int rc = sqlite3_prepare_v2(db, ("PRAGMA " + d + ".journal_mode").c_str(), -1, &stmt, nullptr);
    if (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        // Lowercased for the comparison below; a null text gives an empty mode, which leads to
        // switching.
        mode = text ? core::LowerCase(reinterpret_cast<const char*>(text)) : "";
        rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) {
        // The statement is finalized before throwing so it does not leak.
        DbError error = MakeError(db, rc);
        sqlite3_finalize(stmt);
        throw error;
    }
    sqlite3_finalize(stmt);
    if (mode != "wal")
        ExecuteText(db, "PRAGMA " + d + ".journal_mode=WAL");
    // FULL: the WAL is flushed at every commit, so a commit survives a power loss.
    ExecuteText(db, "PRAGMA " + d + ".synchronous=FULL");
}

void RemoveDatabaseFile(const fs::path& file) {
    std::error_code ec;
    // The empty suffix is the database itself; the error code swallows failures such as a missing
    // file.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        fs::remove(fs::path(file.string() + suffix), ec);
}

void FlushDirectory(const fs::path& dir) {
    // O_DIRECTORY makes the open fail on anything but a directory; O_CLOEXEC keeps the descriptor
    // out of child processes.
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        // errno is saved before close, which may overwrite it.
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        throw DbError(DbErrorKind::Other,
                      "Nie można utrwalić folderu " + dir.string() + ": " + std::strerror(error));
    }
    ::close(fd);
}

} // namespace pelmora::db::sqlite
