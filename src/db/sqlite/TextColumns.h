#pragma once
// Texts compare on SQL Server without their trailing blanks ('abc' = 'abc  ');
// SQLite compares every character unless the column's collation says
// otherwise. The text-column step gives every text column that a CREATE TABLE
// or ALTER TABLE ... ADD declares (CHAR, VARCHAR, NCHAR, NVARCHAR, TEXT, NTEXT
// and the like) SQLite's built-in collation RTRIM, unless the column names a
// collation of its own. Comparisons, unique keys, GROUP BY and DISTINCT on
// such a column then ignore trailing blanks and still tell letter case apart.
//
// SQL Server refuses a value longer than its column. The step gives each
// column of a declared length, CHAR(n), VARCHAR(n), NCHAR(n), NVARCHAR(n) (and
// their long spellings), BINARY(n) and VARBINARY(n), and each SYSNAME column
// (NVARCHAR(128)), a CHECK on length() named after SQL Server's message, so
// that an INSERT or UPDATE of a longer value fails with SQLite's "CHECK
// constraint failed: <that name>" and changes nothing; Errors.cpp makes the
// message SQL Server's. (MAX), TEXT, NTEXT and a type without a length have
// no limit; SQLite reads no (MAX), so such a type is declared without it. The
// value is counted as stored, trailing blanks too. Tables made before the
// step had the check keep taking longer values.

#include <string>
#include <string_view>

namespace pelmora::db::sqlite {

// The collation text columns get.
inline constexpr const char* TextColumnCollation = "RTRIM";

// How SQL Server's message for a value longer than its column begins; the
// whole message is "String or binary data would be truncated in table
// 'CATALOG.schema.table', column 'column'.", the table named as it was when
// it was made in database `catalog`.
inline constexpr std::string_view TruncationText = "String or binary data would be truncated";

// The collation alone over a text of one or more statements; other statements
// stay as written.
std::string CollateTextColumns(std::string_view sql);

// The whole step, on the text the name step made for database `catalog`.
std::string DeclareColumns(std::string_view sql, const std::string& catalog);

} // namespace pelmora::db::sqlite
