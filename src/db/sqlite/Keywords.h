#pragma once
// The words of SQL that are never a name or a value in the program's
// statements: they end a table reference (so the next word is no alias) and
// an operand of `+`.

#include <string_view>

namespace pelmora::db::sqlite {

// Whether a word (any letter case) is one of them. NULL is not: it is a value.
bool IsReservedWord(std::string_view word);

} // namespace pelmora::db::sqlite
