/*
 * Splits SQL text into tokens, choosing each token's kind by its first character. Every byte lands
 * in some token, so joining the token texts gives back the input. Tokens are views into the
 * caller's text and are valid only while that text lives. ParamNamesOf and the token tests and
 * Unquoted build on this split. The ODBC dialect uses it to make parameters positional, and the
 * SQLite addition rewrite uses it to find operands and groups.
 */
#include "db/SqlLexer.h"

#include "core/Text.h"

namespace pelmora::db {

namespace {

bool IsWordChar(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    // Bytes of 0x80 and up count as word characters, so UTF-8 letters stay inside one Word token.
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || c == '_' ||
           c == '#' || c == '$' || c == '@' || u >= 0x80;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// End of a quoted run starting at `start` (the opening character), with the
// closing character doubled as its escape; the end of the text when unclosed.
size_t QuotedEnd(std::string_view s, size_t start, char close) {
    // Example: for 'it''s' starting at 0, the doubled quote at 3–4 is skipped, the quote at 6
    // closes the run, and 7 is returned.
    size_t i = start + 1;
    while (i < s.size()) {
        if (s[i] == close) {
            if (i + 1 < s.size() && s[i + 1] == close) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    // An unclosed run swallows the rest of the text, so nothing after an unmatched quote is read
    // as a parameter.
    return s.size();
}

} // namespace

std::vector<SqlToken> TokenizeSql(std::string_view s) {
    std::vector<SqlToken> tokens;
    size_t i = 0;
    // push takes s[i, end) and moves i to end. Each branch passes an end past i, which keeps the
    // loop advancing.
    auto push = [&](SqlTokenKind kind, size_t end, std::string_view name = {}) {
        tokens.push_back(SqlToken{kind, s.substr(i, end - i), name});
        i = end;
    };
    while (i < s.size()) {
        char c = s[i];
        if (c == '\'') {
            push(SqlTokenKind::String, QuotedEnd(s, i, '\''));
        } else if (c == '"') {
            push(SqlTokenKind::QuotedName, QuotedEnd(s, i, '"'));
        } else if (c == '[') {
            push(SqlTokenKind::QuotedName, QuotedEnd(s, i, ']'));
        } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
            // A line comment stops before its line feed, which then starts the following Space
            // token.
            size_t end = s.find('\n', i);
            push(SqlTokenKind::Comment, end == std::string_view::npos ? s.size() : end);
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            size_t end = s.find("*/", i + 2);
            push(SqlTokenKind::Comment, end == std::string_view::npos ? s.size() : end + 2);
        } else if (IsSpace(c)) {
            size_t end = i;
            while (end < s.size() && IsSpace(s[end]))
                ++end;
            push(SqlTokenKind::Space, end);
        } else if (IsWordChar(c)) {
            size_t end = i;
            while (end < s.size() && IsWordChar(s[end]))
                ++end;
            push(SqlTokenKind::Word, end);
        } else if (c == ':' && i + 1 < s.size() && IsWordChar(s[i + 1]) &&
                   (i == 0 || s[i - 1] != ':')) {
            size_t end = i + 1;
            while (end < s.size() && IsWordChar(s[end]))
                ++end;
            push(SqlTokenKind::Param, end, s.substr(i + 1, end - i - 1));
        } else {
            push(SqlTokenKind::Symbol, i + 1);
        }
    }
    return tokens;
}

std::vector<std::string> ParamNamesOf(std::string_view sql) {
    std::vector<std::string> names;
    for (const SqlToken& t : TokenizeSql(sql)) {
        if (t.Kind != SqlTokenKind::Param)
            continue;
        // The names are searched linearly with SameText, so the first spelling wins: ":Id ... :ID"
        // yields just "Id".
        bool known = false;
        for (const std::string& n : names)
            known = known || core::SameText(n, t.Name);
        if (!known)
            names.emplace_back(t.Name);
    }
    return names;
}

bool IsTrivia(const SqlToken& t) {
    return t.Kind == SqlTokenKind::Space || t.Kind == SqlTokenKind::Comment;
}

bool IsSymbol(const SqlToken& t, char c) {
    return t.Kind == SqlTokenKind::Symbol && t.Text.size() == 1 && t.Text[0] == c;
}

bool IsWord(const SqlToken& t, std::string_view word) {
    return t.Kind == SqlTokenKind::Word && core::SameText(t.Text, word);
}

std::string Unquoted(const SqlToken& t) {
    if (t.Kind != SqlTokenKind::QuotedName || t.Text.size() < 2)
        return std::string(t.Text);
    // Examples: [a]]b] gives a]b, and "x""y" gives x"y. A token that is not a QuotedName, or one
    // shorter than two characters, comes back as written.
    const char close = t.Text.front() == '[' ? ']' : '"';
    std::string_view inner = t.Text.substr(1, t.Text.size() - 2);
    return core::ReplaceAll(inner, std::string(2, close), std::string(1, close));
}

} // namespace pelmora::db
