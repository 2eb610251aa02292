/*
 * Turns ODBC diagnostic records into the layer's DbError. MakeError walks a handle's records in
 * order through SQLGetDiagRec and classifies each with KindOf. It builds one message: the context
 * followed by the text of every record. Check is the guard placed after ODBC calls; it raises that
 * error for any return code that is not a success.
 */
#include "db/odbc/Errors.h"

#include <sqlext.h>

#include <vector>

namespace pelmora::db::odbc {

DbErrorKind KindOf(std::string_view sqlState, int nativeError, std::string_view message) {
    // The tests run in order, so a duplicate key is never reported as a lock time-out. The SQLite
    // cases also need the message text because their SQLSTATE is the general HY000.
    if (sqlState == "23000" &&
        (nativeError == SqlServerDuplicateKey || nativeError == SqlServerDuplicateIndex))
        return DbErrorKind::DuplicateKey;
    if (sqlState == "HY000" && nativeError == SqliteConstraint &&
        message.find("UNIQUE constraint failed") != std::string_view::npos)
        return DbErrorKind::DuplicateKey;
    if (nativeError == SqlServerLockTimeout || sqlState == QueryTimeoutState)
        return DbErrorKind::LockTimeout;
    if (sqlState == "HY000" && (nativeError == SqliteBusy || nativeError == SqliteLocked) &&
        message.find("locked") != std::string_view::npos)
        return DbErrorKind::LockTimeout;
    // Any SQLSTATE of class 08 counts, for example 08001 or 08S01.
    if (sqlState.substr(0, 2) == "08" || sqlState == "28000")
        return DbErrorKind::ConnectionFailed;
    return DbErrorKind::Other;
}

DbError MakeError(SQLSMALLINT handleType, SQLHANDLE handle, std::string_view context,
                  bool connecting) {
    std::string firstState;
    int firstNative = 0;
    std::string message(context);
    DbErrorKind kind = DbErrorKind::Other;
    bool any = false;
    for (SQLSMALLINT record = 1;; ++record) {
        SQLCHAR state[6] = {};
        SQLINTEGER native = 0;
        // The buffer starts at 1024 bytes. When length shows the text was cut, the record is read
        // again with length + 1 bytes to leave room for the terminator.
        std::vector<SQLCHAR> text(1024);
        SQLSMALLINT length = 0;
        SQLRETURN rc = SQLGetDiagRec(handleType, handle, record, state, &native, text.data(),
                                     static_cast<SQLSMALLINT>(text.size()), &length);
        if (rc == SQL_SUCCESS_WITH_INFO && length >= static_cast<SQLSMALLINT>(text.size())) {
            text.resize(static_cast<size_t>(length) + 1);
            rc = SQLGetDiagRec(handleType, handle, record, state, &native, text.data(),
                               static_cast<SQLSMALLINT>(text.size()), &length);
        }
        // The loop ends at the first record that cannot be read, normally the SQL_NO_DATA after
        // the last one.
        if (!SQL_SUCCEEDED(rc))
            break;
        std::string stateText(reinterpret_cast<const char*>(state));
        std::string recordText(reinterpret_cast<const char*>(text.data()));
        DbErrorKind recordKind = KindOf(stateText, static_cast<int>(native), recordText);
        // The first record fixes SQLSTATE, native error and the starting kind. Later records
        // replace the kind only with DuplicateKey or LockTimeout, the last such record winning. So
        // a generic first record followed by 2627 still gives DuplicateKey.
        if (!any) {
            firstState = stateText;
            firstNative = static_cast<int>(native);
            kind = recordKind;
        } else if (recordKind == DbErrorKind::DuplicateKey ||
                   recordKind == DbErrorKind::LockTimeout) {
            kind = recordKind;
        }
        // The context is joined to the first record by ": " and later records by line feeds. With
        // an empty context, the message starts with the first record.
        message += message.empty() ? "" : (any ? "\n" : ": ");
        message += recordText;
        any = true;
    }
    if (!any)
        message += message.empty() ? "ODBC call failed" : ": ODBC call failed";
    // connecting overrides every classification, a duplicate key included.
    if (connecting)
        kind = DbErrorKind::ConnectionFailed;
    return DbError(kind, message, firstState, firstNative);
}

void Check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle, std::string_view context) {
    if (!SQL_SUCCEEDED(rc))
        throw MakeError(handleType, handle, context);
}

} // namespace pelmora::db::odbc
