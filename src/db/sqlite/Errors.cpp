/*
 * Turns SQLite result codes into DbError values. MakeError takes the connection's extended code
 * and message when they belong to the failing call, and cuts a length-check message down to its
 * own text. It then adds a note on the lock wait or on the database file, and lets KindOf classify
 * the code. Each Raise only throws what it builds.
 */
#include "db/sqlite/Errors.h"

#include "db/sqlite/TextColumns.h"

#include <sqlite3.h>

#include <string>

namespace pelmora::db::sqlite {

namespace {

// The busy timeout the connection has now, in milliseconds.
int BusyTimeoutOf(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    int ms = BusyTimeoutMs;
    if (sqlite3_prepare_v2(db, "PRAGMA busy_timeout", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        ms = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return ms;
}

// Whether a primary code is about the file itself rather than the statement.
bool IsFileError(int primary) {
    switch (primary) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return true;
    default:
        return false;
    }
}

} // namespace

DbErrorKind KindOf(int extendedCode) {
    // The two constraint codes are tested whole first. Masked, they would be plain
    // SQLITE_CONSTRAINT and fall through to Other.
    switch (extendedCode) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
        return DbErrorKind::DuplicateKey;
    default:
        break;
    }
    // The low byte is the primary code, so SQLITE_BUSY_SNAPSHOT (517) is treated as SQLITE_BUSY
    // (5), and likewise for the other extended codes.
    switch (extendedCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DbErrorKind::LockTimeout;
    case SQLITE_CANTOPEN:
    case SQLITE_NOTADB:
        return DbErrorKind::ConnectionFailed;
    default:
        return DbErrorKind::Other;
    }
}

void Raise(sqlite3* db, int rc, std::string_view context) {
    throw MakeError(db, rc, context);
}

DbError MakeError(sqlite3* db, int rc, std::string_view context) {
    int code = rc;
    std::string text = sqlite3_errstr(rc);
    // The connection's record is used when it is of this failure.
    if (db != nullptr && (sqlite3_extended_errcode(db) & 0xff) == (rc & 0xff)) {
        code = sqlite3_extended_errcode(db);
        text = sqlite3_errmsg(db);
    }
    // A length check names its constraint after SQL Server's message
    // (TextColumns.h): that message alone, without SQLite's words before it.
    if (code == SQLITE_CONSTRAINT_CHECK)
        if (const size_t at = text.find(TruncationText); at != std::string::npos)
            text.erase(0, at);
    // An empty context leaves SQLite's text alone, with no separator before it.
    std::string message(context);
    if (!message.empty())
        message += ": ";
    message += text;
    const int primary = code & 0xff;
    // Both notes need the connection: the wait note reads its busy_timeout, and the file note
    // reads its main file name, which is skipped when empty.
    if ((primary == SQLITE_BUSY || primary == SQLITE_LOCKED) && db != nullptr) {
        if (code == SQLITE_BUSY_SNAPSHOT)
            message += " (inne połączenie zmieniło bazę danych od początku tej transakcji; "
                       "trzeba ją powtórzyć)";
        else
            message += " (baza danych zablokowana przez inne połączenie; czekano " +
                       std::to_string(BusyTimeoutOf(db)) + " ms)";
    } else if (IsFileError(primary) && db != nullptr) {
        const char* file = sqlite3_db_filename(db, "main");
        if (file != nullptr && *file != '\0')
            message += std::string(" (plik bazy danych: ") + file + ")";
    }
    return DbError(KindOf(code), message, {}, code);
}

void Raise(DbErrorKind kind, const std::string& message, int code) {
    throw DbError(kind, message, {}, code);
}

} // namespace pelmora::db::sqlite
