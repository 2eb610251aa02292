#include "db/sqlite/TextColumns.h"

#include "core/Text.h"
#include "db/SqlLexer.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace pelmora::db::sqlite {

namespace {

constexpr size_t None = static_cast<size_t>(-1);

bool IsTextType(std::string_view word) {
    static const std::set<std::string> types = {"CHAR", "VARCHAR", "NCHAR",     "NVARCHAR",
                                                "TEXT", "NTEXT",   "CHARACTER", "NATIONAL",
                                                "CLOB", "SYSNAME", "VARCHAR2",  "NVARCHAR2"};
    return types.count(core::UpperCase(word)) != 0;
}

// The types whose declared length, in parentheses after them, limits a value.
// SQL Server counts an NCHAR or NVARCHAR length in characters and a CHAR or
// VARCHAR length in bytes of the database's code page; the texts the program
// writes are single-byte there, so counting the characters of the UTF-8 text
// is the same count. BINARY and VARBINARY count bytes, as length() of a BLOB does.
bool IsLimitedType(std::string_view word) {
    static const std::set<std::string> types = {"CHAR",      "VARCHAR",  "NCHAR",    "NVARCHAR",
                                                "CHARACTER", "NATIONAL", "VARCHAR2", "NVARCHAR2",
                                                "BINARY",    "VARBINARY"};
    return types.count(core::UpperCase(word)) != 0;
}

// SQL Server's SYSNAME is NVARCHAR(128).
constexpr int SysnameLength = 128;

// Words that end a column's type and begin its constraints.
bool EndsType(std::string_view word) {
    static const std::set<std::string> words = {"CONSTRAINT", "PRIMARY", "NOT",       "NULL",
                                                "UNIQUE",     "CHECK",   "DEFAULT",   "COLLATE",
                                                "REFERENCES", "AS",      "GENERATED", "IDENTITY"};
    return words.count(core::UpperCase(word)) != 0;
}

// SQL Server's message for a value longer than its column.
std::string TruncationMessage(const std::string& table, const std::string& column) {
    return std::string(TruncationText) + " in table '" + table + "', column '" + column + "'.";
}

// The constraint that refuses a value of column `column` (written so in the
// statement) longer than `length`; named after the message, as SQLite's own
// message for a failed check names the constraint.
std::string LengthCheck(const std::string& table, const std::string& column,
                        std::string_view written, int length) {
    return " CONSTRAINT \"" + core::ReplaceAll(TruncationMessage(table, column), "\"", "\"\"") +
           "\" CHECK (length(" + std::string(written) + ") <= " + std::to_string(length) + ")";
}

class Step {
public:
    // `catalog` null: the collation alone.
    Step(std::string_view sql, const std::string* catalog)
        : t_(TokenizeSql(sql)), close_(t_.size(), None), catalog_(catalog) {
        std::vector<size_t> open;
        for (size_t i = 0; i < t_.size(); ++i) {
            if (IsSymbol(t_[i], '(')) {
                open.push_back(i);
            } else if (IsSymbol(t_[i], ')') && !open.empty()) {
                close_[open.back()] = i;
                open.pop_back();
            }
        }
    }

    std::string Run() {
        size_t start = 0;
        for (size_t i = 0; i <= t_.size(); ++i) {
            if (i == t_.size() || IsSymbol(t_[i], ';')) {
                Statement(start, i);
                start = i + 1;
            }
        }
        std::string out;
        for (size_t i = 0; i <= t_.size(); ++i) {
            if (auto it = insertBefore_.find(i); it != insertBefore_.end())
                out += it->second;
            if (i < t_.size() && !dropped_.count(i))
                out += t_[i].Text;
        }
        return out;
    }

private:
    size_t Next(size_t i, size_t end) const {
        while (i < end && IsTrivia(t_[i]))
            ++i;
        return i;
    }

    // The words between `b` and `e` that make a table's name, as written
    // (IF NOT EXISTS left out).
    std::vector<size_t> NameParts(size_t b, size_t e) const {
        std::vector<size_t> parts;
        for (size_t i = b; i < e; ++i)
            if ((t_[i].Kind == SqlTokenKind::Word && !IsWord(t_[i], "IF") &&
                 !IsWord(t_[i], "NOT") && !IsWord(t_[i], "EXISTS")) ||
                t_[i].Kind == SqlTokenKind::QuotedName)
                parts.push_back(i);
        return parts;
    }

    // The table as SQL Server's messages name it, catalog.schema.table, from
    // the name the name step gave it: a stored name, behind the name of an
    // attached database when the table is in another one.
    std::string TableName(const std::vector<size_t>& parts) const {
        if (parts.empty())
            return {};
        std::string catalog = *catalog_;
        if (parts.size() >= 2) {
            const std::string database = Unquoted(t_[parts[parts.size() - 2]]);
            if (!core::SameText(database, "main") && !core::SameText(database, "temp"))
                catalog = database;
        }
        const std::string stored = Unquoted(t_[parts.back()]);
        // Schema names have no dot: a dot in a stored name ends the schema.
        return catalog + "." + (stored.find('.') == std::string::npos ? "dbo." + stored : stored);
    }

    void Statement(size_t b, size_t e) {
        size_t k = Next(b, e);
        if (k >= e)
            return;
        if (IsWord(t_[k], "CREATE")) {
            k = Next(k + 1, e);
            if (k < e && (IsWord(t_[k], "TEMP") || IsWord(t_[k], "TEMPORARY")))
                k = Next(k + 1, e);
            if (k >= e || !IsWord(t_[k], "TABLE"))
                return;
            // The column list: the first parenthesis after the table's name.
            for (size_t i = k + 1; i < e; ++i) {
                if (IsWord(t_[i], "AS"))
                    return;
                if (IsSymbol(t_[i], '(')) {
                    table_ = catalog_ ? TableName(NameParts(k + 1, i)) : std::string();
                    if (close_[i] != None && close_[i] < e)
                        Columns(i + 1, close_[i]);
                    return;
                }
            }
        } else if (IsWord(t_[k], "ALTER")) {
            size_t name = e;
            for (size_t i = k + 1; i < e; ++i) {
                if (IsWord(t_[i], "TABLE") && name == e)
                    name = i + 1;
                if (IsWord(t_[i], "ADD")) {
                    table_ = catalog_ && name < i ? TableName(NameParts(name, i)) : std::string();
                    size_t c = Next(i + 1, e);
                    if (c < e && IsWord(t_[c], "COLUMN"))
                        c = Next(c + 1, e);
                    Column(c, e);
                    return;
                }
            }
        }
    }

    void Columns(size_t b, size_t e) {
        size_t start = b;
        for (size_t i = b; i <= e; ++i) {
            if (i < e && close_[i] != None && close_[i] < e) {
                i = close_[i];
                continue;
            }
            if (i == e || IsSymbol(t_[i], ',')) {
                Column(start, i);
                start = i + 1;
            }
        }
    }

    // The one word in a sized type's parentheses `open`, if it is one.
    std::optional<std::string_view> SizeIn(size_t open) const {
        const size_t n = Next(open + 1, close_[open]);
        if (n >= close_[open] || t_[n].Kind != SqlTokenKind::Word ||
            Next(n + 1, close_[open]) != close_[open])
            return std::nullopt;
        return t_[n].Text;
    }

    // The length a sized type's parentheses `open` give: none for (MAX) and
    // anything but one whole number.
    std::optional<int> LengthIn(size_t open) const {
        const std::optional<std::string_view> size = SizeIn(open);
        if (!size || size->size() > 9 || size->empty() ||
            !std::all_of(size->begin(), size->end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        return std::stoi(std::string(*size));
    }

    // One column definition: name, type, constraints.
    void Column(size_t b, size_t e) {
        size_t k = Next(b, e);
        if (k >= e || (t_[k].Kind != SqlTokenKind::Word && t_[k].Kind != SqlTokenKind::QuotedName))
            return;
        for (const char* constraint : {"CONSTRAINT", "PRIMARY", "UNIQUE", "CHECK", "FOREIGN"})
            if (IsWord(t_[k], constraint))
                return;
        const size_t type = Next(k + 1, e);
        if (type >= e || t_[type].Kind != SqlTokenKind::Word)
            return;
        const bool text = IsTextType(t_[type].Text);
        if (!text && !IsLimitedType(t_[type].Text))
            return;
        size_t end = type + 1;
        std::optional<int> length;
        for (;;) {
            const size_t n = Next(end, e);
            if (n < e && t_[n].Kind == SqlTokenKind::Word && !EndsType(t_[n].Text)) {
                end = n + 1;
            } else if (n < e && IsSymbol(t_[n], '(') && close_[n] != None && close_[n] < e) {
                if (IsLimitedType(t_[type].Text))
                    length = LengthIn(n);
                // SQLite reads no (MAX): the type is declared without it.
                if (const auto size = SizeIn(n); size && core::SameText(*size, "MAX"))
                    for (size_t i = n; i <= close_[n]; ++i)
                        dropped_.insert(i);
                end = close_[n] + 1;
                break;
            } else {
                break;
            }
        }
        if (IsWord(t_[type], "SYSNAME"))
            length = SysnameLength;
        bool collated = false;
        size_t last = end - 1; // the definition's last significant token
        for (size_t i = type; i < e; ++i) {
            collated = collated || IsWord(t_[i], "COLLATE");
            if (!IsTrivia(t_[i]))
                last = i;
        }
        if (text && !collated)
            insertBefore_[end] += std::string(" COLLATE ") + TextColumnCollation;
        if (length && catalog_ && !table_.empty())
            insertBefore_[last + 1] += LengthCheck(table_, Unquoted(t_[k]), t_[k].Text, *length);
    }

    const std::vector<SqlToken> t_;
    std::vector<size_t> close_;                  // per "(": its ")"
    const std::string* catalog_;                 // the own database; null: no length checks
    std::string table_;                          // the statement's table, catalog.schema.table
    std::map<size_t, std::string> insertBefore_; // what goes in front of a token
    std::set<size_t> dropped_;                   // tokens left out: the (MAX) of types
};

// Whether a text may declare columns: only CREATE TABLE and ALTER TABLE do.
bool NamesTable(std::string_view sql) {
    constexpr std::string_view Table = "table";
    return std::search(sql.begin(), sql.end(), Table.begin(), Table.end(),
                       [](char a, char b) { return (a | 0x20) == b; }) != sql.end();
}

} // namespace

std::string CollateTextColumns(std::string_view sql) {
    return NamesTable(sql) ? Step(sql, nullptr).Run() : std::string(sql);
}

std::string DeclareColumns(std::string_view sql, const std::string& catalog) {
    return NamesTable(sql) ? Step(sql, &catalog).Run() : std::string(sql);
}

} // namespace pelmora::db::sqlite
