#include "db/sqlite/TextColumns.h"

#include "core/Text.h"
#include "db/SqlLexer.h"

#include <algorithm>
#include <set>
#include <vector>

namespace pelmora::db::sqlite {

namespace {

constexpr size_t None = static_cast<size_t>(-1);

bool IsTrivia(const SqlToken& t) {
    return t.Kind == SqlTokenKind::Space || t.Kind == SqlTokenKind::Comment;
}

bool IsSymbol(const SqlToken& t, char c) {
    return t.Kind == SqlTokenKind::Symbol && t.Text.size() == 1 && t.Text[0] == c;
}

bool IsWord(const SqlToken& t, std::string_view word) {
    return t.Kind == SqlTokenKind::Word && core::SameText(t.Text, word);
}

bool IsTextType(std::string_view word) {
    static const std::set<std::string> types = {"CHAR", "VARCHAR", "NCHAR",     "NVARCHAR",
                                                "TEXT", "NTEXT",   "CHARACTER", "NATIONAL",
                                                "CLOB", "SYSNAME", "VARCHAR2",  "NVARCHAR2"};
    return types.count(core::UpperCase(word)) != 0;
}

// Words that end a column's type and begin its constraints.
bool EndsType(std::string_view word) {
    static const std::set<std::string> words = {"CONSTRAINT", "PRIMARY", "NOT",       "NULL",
                                                "UNIQUE",     "CHECK",   "DEFAULT",   "COLLATE",
                                                "REFERENCES", "AS",      "GENERATED", "IDENTITY"};
    return words.count(core::UpperCase(word)) != 0;
}

class Step {
public:
    explicit Step(std::string_view sql) : t_(TokenizeSql(sql)), close_(t_.size(), None) {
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
        for (size_t i = 0; i < t_.size(); ++i) {
            if (insertBefore_.count(i))
                out += std::string(" COLLATE ") + TextColumnCollation;
            out += t_[i].Text;
        }
        if (insertBefore_.count(t_.size()))
            out += std::string(" COLLATE ") + TextColumnCollation;
        return out;
    }

private:
    size_t Next(size_t i, size_t end) const {
        while (i < end && IsTrivia(t_[i]))
            ++i;
        return i;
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
                    if (close_[i] != None && close_[i] < e)
                        Columns(i + 1, close_[i]);
                    return;
                }
            }
        } else if (IsWord(t_[k], "ALTER")) {
            for (size_t i = k + 1; i < e; ++i)
                if (IsWord(t_[i], "ADD")) {
                    size_t c = Next(i + 1, e);
                    if (c < e && IsWord(t_[c], "COLUMN"))
                        c = Next(c + 1, e);
                    Column(c, e);
                    return;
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

    // One column definition: name, type, constraints.
    void Column(size_t b, size_t e) {
        size_t k = Next(b, e);
        if (k >= e || (t_[k].Kind != SqlTokenKind::Word && t_[k].Kind != SqlTokenKind::QuotedName))
            return;
        for (const char* constraint : {"CONSTRAINT", "PRIMARY", "UNIQUE", "CHECK", "FOREIGN"})
            if (IsWord(t_[k], constraint))
                return;
        const size_t type = Next(k + 1, e);
        if (type >= e || t_[type].Kind != SqlTokenKind::Word || !IsTextType(t_[type].Text))
            return;
        for (size_t i = type; i < e; ++i)
            if (IsWord(t_[i], "COLLATE"))
                return;
        size_t end = type + 1;
        for (;;) {
            const size_t n = Next(end, e);
            if (n < e && t_[n].Kind == SqlTokenKind::Word && !EndsType(t_[n].Text)) {
                end = n + 1;
            } else if (n < e && IsSymbol(t_[n], '(') && close_[n] != None && close_[n] < e) {
                end = close_[n] + 1;
                break;
            } else {
                break;
            }
        }
        insertBefore_.insert(end);
    }

    const std::vector<SqlToken> t_;
    std::vector<size_t> close_;     // per "(": its ")"
    std::set<size_t> insertBefore_; // tokens the collation goes in front of
};

} // namespace

std::string CollateTextColumns(std::string_view sql) {
    // Only CREATE TABLE and ALTER TABLE declare columns.
    constexpr std::string_view Table = "table";
    const auto found = std::search(sql.begin(), sql.end(), Table.begin(), Table.end(),
                                   [](char a, char b) { return (a | 0x20) == b; });
    if (found == sql.end())
        return std::string(sql);
    return Step(sql).Run();
}

} // namespace pelmora::db::sqlite
