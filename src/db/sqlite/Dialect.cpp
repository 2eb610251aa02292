/*
 * Adapts SQL Server text to SQLite and installs the functions and collation that the adapted text
 * calls. TranslateSql chains the steps innermost first: RewriteTokens quotes names and parameters
 * containing "##" and drops the N of Unicode literals, then MapNames, DeclareColumns and finally
 * RewriteAdditions. RegisterFunctions must run on each connection before translated text is
 * executed there, since that text may call GetDate, UPPER, LOWER, the sequence function, TSQL_ADD
 * or the DATABASE_DEFAULT collation.
 */
#include "db/sqlite/Dialect.h"

#include "core/DateTime.h"
#include "core/Text.h"
#include "db/SqlLexer.h"
#include "db/sqlite/Addition.h"
#include "db/sqlite/Errors.h"
#include "db/sqlite/TextColumns.h"
#include "db/sqlite/Values.h"

#include <sqlite3.h>

#include <cstring>

namespace pelmora::db::sqlite {

namespace {

// The marker SQLite cannot read in names, and what it becomes in parameter names.
constexpr std::string_view HashPair = "##";
// Same length as the marker, so a parameter such as @a##b becomes :a__b.
constexpr std::string_view HashPairInParam = "__";

std::string QuoteName(std::string_view name) {
    return "\"" + core::ReplaceAll(name, "\"", "\"\"") + "\"";
}

void GetDateFunction(sqlite3_context* ctx, int, sqlite3_value**) {
    // Registered without SQLITE_DETERMINISTIC, so each call reads the clock again.
    std::string text = DateToText(core::Now());
    sqlite3_result_text(ctx, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

template <std::string (*Convert)(std::string_view)>
void CaseFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const unsigned char* data = sqlite3_value_text(argv[0]);
    // Called after sqlite3_value_text, so it gives the byte length of that UTF-8 text.
    int size = sqlite3_value_bytes(argv[0]);
    std::string text =
        Convert(std::string_view(reinterpret_cast<const char*>(data), static_cast<size_t>(size)));
    sqlite3_result_text(ctx, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Runs one statement on the connection; returns the first column of the first
// row in `value` when there is one. Returns the result code.
int RunNested(sqlite3* db, const std::string& sql, sqlite3_int64* value) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    rc = sqlite3_step(stmt);
    // Only the first row's first column is kept; further rows are stepped through so the statement
    // ends in SQLITE_DONE.
    if (rc == SQLITE_ROW && value != nullptr)
        *value = sqlite3_column_int64(stmt, 0);
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// NEXTVAL(stored name): adds 1 to the one row of the sequence table and
// returns the new value (an empty table starts at 1).
void NextValFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Uses the connection of the calling statement, so the update runs inside whatever transaction
    // that statement is in.
    sqlite3* db = sqlite3_context_db_handle(ctx);
    const unsigned char* name = sqlite3_value_text(argv[0]);
    const std::string sequence(name ? reinterpret_cast<const char*>(name) : "");
    const std::string table = QuoteName(sequence);
    // A stored value of 5 becomes 6 and 6 is returned. An empty table changes no row, so the
    // INSERT below stores 1 and 1 is returned.
    int rc = RunNested(db, "UPDATE " + table + " SET Value = Value + 1", nullptr);
    if (rc == SQLITE_OK && sqlite3_changes(db) == 0)
        rc = RunNested(db, "INSERT INTO " + table + "(Value) VALUES(1)", nullptr);
    sqlite3_int64 value = 0;
    if (rc == SQLITE_OK)
        rc = RunNested(db, "SELECT Value FROM " + table, &value);
    if (rc != SQLITE_OK) {
        std::string message = "sekwencja " + sequence + ": " + sqlite3_errmsg(db);
        sqlite3_result_error(ctx, message.c_str(), -1);
        // Keeps the underlying result code instead of the generic SQLITE_ERROR.
        sqlite3_result_error_code(ctx, rc);
        return;
    }
    sqlite3_result_int64(ctx, value);
}

// Exact comparison of two texts without their trailing blanks, as SQL Server
// compares and as SQLite's RTRIM does.
int TrailingBlanksIgnored(void*, int lengthA, const void* a, int lengthB, const void* b) {
    const char* ca = static_cast<const char*>(a);
    const char* cb = static_cast<const char*>(b);
    // Only spaces are trimmed, not tabs: 'ab  ' equals 'ab'. With 'ab' against 'abc', the common 2
    // bytes match, so the shorter sorts first and -1 is returned.
    while (lengthA > 0 && ca[lengthA - 1] == ' ')
        --lengthA;
    while (lengthB > 0 && cb[lengthB - 1] == ' ')
        --lengthB;
    int common = lengthA < lengthB ? lengthA : lengthB;
    // A byte comparison, so it is case-sensitive.
    int c = std::memcmp(a, b, static_cast<size_t>(common));
    if (c != 0)
        return c;
    return lengthA < lengthB ? -1 : (lengthA > lengthB ? 1 : 0);
}

} // namespace

std::string ParamName(std::string_view name) {
    return core::ReplaceAll(name, HashPair, HashPairInParam);
}

std::string RewriteTokens(std::string_view sql) {
    std::string out;
    out.reserve(sql.size() + 16);
    const std::vector<SqlToken> tokens = TokenizeSql(sql);
    for (size_t i = 0; i < tokens.size(); ++i) {
        const SqlToken& t = tokens[i];
        if (t.Kind == SqlTokenKind::Word && t.Text.find(HashPair) != std::string_view::npos) {
            // The whole word is quoted, e.g. ##tmp becomes "##tmp", because SQLite cannot read the
            // marker in a bare name.
            out += QuoteName(t.Text);
        } else if (t.Kind == SqlTokenKind::Param &&
                   t.Name.find(HashPair) != std::string_view::npos) {
            // Only marked parameters are rewritten, always with the ':' prefix; other parameters
            // keep their text through the last branch.
            out += ":" + ParamName(t.Name);
        } else if (t.Kind == SqlTokenKind::Word && (t.Text == "N" || t.Text == "n") &&
                   i + 1 < tokens.size() && tokens[i + 1].Kind == SqlTokenKind::String) {
            // N'...' is a Unicode text; every text is Unicode here.
        } else {
            out += t.Text;
        }
    }
    return out;
}

std::string TranslateSql(std::string_view sql, NameResolver& resolver) {
    // Additions are rewritten last, after names and columns have already been mapped.
    return RewriteAdditions(
        DeclareColumns(MapNames(RewriteTokens(sql), resolver), resolver.Catalog()));
}

void RegisterFunctions(sqlite3* db) {
    // Deterministic lets SQLite reuse results and allow the function in index expressions, so it
    // is used only for the pure case functions.
    constexpr int Deterministic = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    struct Entry {
        const char* Name;
        int Args;
        int Flags;
        void (*Fn)(sqlite3_context*, int, sqlite3_value**);
    };
    const Entry entries[] = {
        {"GetDate", 0, SQLITE_UTF8, GetDateFunction},
        {"UPPER", 1, Deterministic, CaseFunction<core::UpperCase>},
        {"LOWER", 1, Deterministic, CaseFunction<core::LowerCase>},
        {SequenceFunction, 1, SQLITE_UTF8, NextValFunction},
    };
    for (const Entry& e : entries) {
        int rc = sqlite3_create_function_v2(db, e.Name, e.Args, e.Flags, nullptr, e.Fn, nullptr,
                                            nullptr, nullptr);
        if (rc != SQLITE_OK)
            Raise(db, rc, std::string("Registering function ") + e.Name);
    }
    if (int rc = RegisterAddFunction(db); rc != SQLITE_OK)
        Raise(db, rc, std::string("Registering function ") + AddFunctionName);
    // Gives SQL Server's COLLATE DATABASE_DEFAULT a meaning: text compared without trailing
    // spaces.
    int rc = sqlite3_create_collation_v2(db, "DATABASE_DEFAULT", SQLITE_UTF8, nullptr,
                                         TrailingBlanksIgnored, nullptr);
    if (rc != SQLITE_OK)
        Raise(db, rc, "Registering collation DATABASE_DEFAULT");
}

} // namespace pelmora::db::sqlite
