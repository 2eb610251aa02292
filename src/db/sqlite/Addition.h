#pragma once
// `+` as SQL Server reads it. There it joins two texts and adds two numbers
// (text beside a number is converted to that number's type); SQLite's `+`
// only adds, so 'Jan' + ' ' + 'Kowalski' gives 0. The addition step turns
// every binary `+` into a call of a registered function that decides by the
// values, keeping SQL Server's grouping: `+` and `-` (with & | ^) bind alike
// from left to right, more loosely than * / % and unary signs, more tightly
// than comparisons; COLLATE binds to its operand.
//
//   a + b          ->  TSQL_ADD(a, b)
//   a - b + c      ->  TSQL_ADD(a - b, c)
//   a + b * c      ->  TSQL_ADD(a, b * c)
//   (a + b) COLLATE x  ->  (TSQL_ADD(a, b)) COLLATE x

#include <string>
#include <string_view>

struct sqlite3;

namespace pelmora::db::sqlite {

// Name of the registered function.
inline constexpr const char* AddFunctionName = "TSQL_ADD";

// The step over a text of one or more statements, outside strings, quoted
// names and comments. A text without a binary `+` comes back unchanged.
std::string RewriteAdditions(std::string_view sql);

// Registers TSQL_ADD(a, b) on a connection: NULL when either is NULL; two
// texts (or blobs) joined; two numbers added (integers exactly, an overflow
// is an error); a text and a number: the text read as that number's type
// (blanks around allowed), an error when it is none. Returns SQLite's code.
int RegisterAddFunction(sqlite3* db);

} // namespace pelmora::db::sqlite
