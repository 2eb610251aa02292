/*
 * Tells whether a word is one of a fixed set of SQL keywords, ignoring letter case.
 */
#include "db/sqlite/Keywords.h"

#include "core/Text.h"

#include <set>
#include <string>

namespace pelmora::db::sqlite {

bool IsReservedWord(std::string_view word) {
    // Built once, on the first call, and kept for the life of the process. The entries are all
    // upper case, so a word is looked up only in its upper-cased form.
    static const std::set<std::string> words = {
        "ADD",         "ALL",     "ALTER",      "AND",       "ANY",       "AS",      "ASC",
        "BEGIN",       "BETWEEN", "BY",         "CASE",      "CHECK",     "COLLATE", "COMMIT",
        "CONSTRAINT",  "CREATE",  "CROSS",      "DEFAULT",   "DELETE",    "DESC",    "DISTINCT",
        "DROP",        "ELSE",    "END",        "ESCAPE",    "EXCEPT",    "EXISTS",  "FOREIGN",
        "FROM",        "FULL",    "GLOB",       "GROUP",     "HAVING",    "IF",      "IN",
        "INDEX",       "INNER",   "INSERT",     "INTERSECT", "INTO",      "IS",      "JOIN",
        "KEY",         "LEFT",    "LIKE",       "LIMIT",     "MATCH",     "NATURAL", "NOT",
        "OFFSET",      "ON",      "OR",         "ORDER",     "OUTER",     "OVER",    "PARTITION",
        "PRAGMA",      "PRIMARY", "REFERENCES", "REGEXP",    "RETURNING", "RIGHT",   "ROLLBACK",
        "SELECT",      "SET",     "SOME",       "TABLE",     "THEN",      "TO",      "TOP",
        "TRANSACTION", "TRIGGER", "UNION",      "UNIQUE",    "UPDATE",    "USING",   "VALUES",
        "VIEW",        "WHEN",    "WHERE",      "WINDOW",    "WITH",
    };
    // Upper-casing first makes from, From and FROM all match the one stored spelling.
    return words.count(core::UpperCase(word)) != 0;
}

} // namespace pelmora::db::sqlite
