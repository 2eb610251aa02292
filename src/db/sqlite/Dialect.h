#pragma once
// What the embedded backend does so that the program's T-SQL statements run
// on SQLite as they are written for SQL Server: the translation of a
// statement's text, and the functions and collation SQLite lacks.
//
// The translation, outside strings, quoted names and comments, in this order:
//   1. the token step: a name containing "##" (u##pt_part) is double-quoted,
//      a parameter containing "##" (:u##x7ln_app) renamed by ParamName, and
//      N'...' (a Unicode text) loses its N;
//   2. the name step (NameMapper.h): schemas, catalogs, unqualified table
//      names, sequences, UPDATE ... FROM the target;
//   3. the text-column step (TextColumns.h): CREATE TABLE's text columns
//      ignore trailing blanks in comparisons, and refuse a value longer than
//      their declared length;
//   4. the addition step (Addition.h): `+` joins texts and adds numbers.

#include "db/sqlite/NameMapper.h"

#include <string>
#include <string_view>

struct sqlite3;

namespace pelmora::db::sqlite {

// Name of the registered sequence function: NEXTVAL('stored name').
inline constexpr const char* SequenceFunction = "NEXTVAL";

// The whole translation of a text of one or more statements. Raises DbError
// where the name step does.
std::string TranslateSql(std::string_view sql, NameResolver& resolver);

// The token step alone: "##" names quoted, "##" parameters renamed, N'...'
// without its N.
std::string RewriteTokens(std::string_view sql);

// The name a parameter has in the translated text ("##" as "__").
std::string ParamName(std::string_view name);

// Registers on a connection: GetDate() (local time now, as date text), UPPER and
// LOWER that convert Polish letters, NEXTVAL('stored name'), TSQL_ADD (the
// addition step's function), and the collation DATABASE_DEFAULT (RTRIM's
// comparison: exact, trailing blanks ignored, as the text columns compare).
// Raises DbError.
void RegisterFunctions(sqlite3* db);

} // namespace pelmora::db::sqlite
