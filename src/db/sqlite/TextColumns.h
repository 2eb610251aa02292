#pragma once
// Texts compare on SQL Server without their trailing blanks ('abc' = 'abc  ');
// SQLite compares every character unless the column's collation says
// otherwise. The text-column step gives every text column that a CREATE TABLE
// or ALTER TABLE ... ADD declares (CHAR, VARCHAR, NCHAR, NVARCHAR, TEXT, NTEXT
// and the like) SQLite's built-in collation RTRIM, unless the column names a
// collation of its own. Comparisons, unique keys, GROUP BY and DISTINCT on
// such a column then ignore trailing blanks and still tell letter case apart.

#include <string>
#include <string_view>

namespace pelmora::db::sqlite {

// The collation text columns get.
inline constexpr const char* TextColumnCollation = "RTRIM";

// The step over a text of one or more statements; other statements stay as written.
std::string CollateTextColumns(std::string_view sql);

} // namespace pelmora::db::sqlite
