/*
 * Gives SQLite statements SQL Server's meaning of +: numbers add, and texts concatenate.
 * RewriteAdditions tokenizes a statement and pairs each "(" with its ")" and each CASE with its
 * END. It then parses every region into terms joined by operators of the level of +. Each chain
 * holding a binary + is rebuilt as nested calls of the function named AddFunctionName, while -, &,
 * ^ and | stay as bracketed infix. RegisterAddFunction installs that function, and rewritten
 * statements need it registered on their connection. At run time the function chooses
 * concatenation, checked integer addition, or floating addition from the two values' storage
 * types.
 */
#include "db/sqlite/Addition.h"

#include "core/Text.h"
#include "db/SqlLexer.h"
#include "db/sqlite/Keywords.h"

#include <sqlite3.h>

#include <charconv>
#include <cstring>
#include <vector>

namespace pelmora::db::sqlite {

namespace {

// None marks a token that opens no group, and also a failed parse step.
constexpr size_t None = static_cast<size_t>(-1);

bool IsDigits(std::string_view s) {
    if (s.empty())
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Finds the terms and additive operators of a statement text and rewrites the
// chains that hold a binary `+`.
class Rewriter {
public:
    // close_ has one slot per token, and all slots are filled before any parsing starts.
    explicit Rewriter(std::string_view sql) : t_(TokenizeSql(sql)), close_(t_.size(), None) {
        MatchGroups();
    }

    std::string Run() const { return Region(0, t_.size()); }

private:
    // close_ of every "(" and CASE: its ")" or END.
    void MatchGroups() {
        // open is a stack of "(" and CASE tokens. A ")" first pops CASEs that have no END, so in
        // "(CASE x)" the CASE stays None. An END pairs only with a CASE on top of the stack.
        std::vector<size_t> open;
        for (size_t i = 0; i < t_.size(); ++i) {
            if (IsSymbol(t_[i], '(') || IsWord(t_[i], "CASE")) {
                open.push_back(i);
            } else if (IsSymbol(t_[i], ')')) {
                // A CASE without END inside the parentheses stays unmatched.
                while (!open.empty() && !IsSymbol(t_[open.back()], '('))
                    open.pop_back();
                if (!open.empty()) {
                    close_[open.back()] = i;
                    open.pop_back();
                }
            } else if (IsWord(t_[i], "END") && !open.empty() && IsWord(t_[open.back()], "CASE")) {
                close_[open.back()] = i;
                open.pop_back();
            }
        }
    }

    size_t Next(size_t i, size_t end) const {
        while (i < end && IsTrivia(t_[i]))
            ++i;
        return i;
    }

    // A group counts only when it closes inside the current region, so no parse step crosses the
    // region's end.
    bool IsGroup(size_t i, size_t end) const { return close_[i] != None && close_[i] < end; }

    // End of the operand (without signs) that starts at i, or None.
    size_t Primary(size_t i, size_t end) const {
        const SqlToken& tok = t_[i];
        if (IsSymbol(tok, '(') || IsWord(tok, "CASE"))
            return IsGroup(i, end) ? close_[i] + 1 : None;
        if (tok.Kind == SqlTokenKind::Param || tok.Kind == SqlTokenKind::String)
            return i + 1;
        // N'...': a Unicode text.
        if (IsWord(tok, "N") && i + 1 < end && t_[i + 1].Kind == SqlTokenKind::String)
            return i + 2;
        if (tok.Kind != SqlTokenKind::Word && tok.Kind != SqlTokenKind::QuotedName)
            return None;
        // A reserved word cannot be an operand, so in "x + FROM" the chain stops before FROM and
        // the + stays as written.
        if (tok.Kind == SqlTokenKind::Word && IsReservedWord(tok.Text)) {
            // LEFT(text, n) and RIGHT(text, n) are functions, not joins.
            if ((IsWord(tok, "LEFT") || IsWord(tok, "RIGHT")) && i + 1 < end &&
                IsSymbol(t_[i + 1], '(') && IsGroup(i + 1, end))
                return close_[i + 1] + 1;
            return None;
        }
        // A dotted name or a number with decimals.
        size_t j = i + 1;
        while (j + 1 < end && IsSymbol(t_[j], '.') &&
               (t_[j + 1].Kind == SqlTokenKind::Word ||
                t_[j + 1].Kind == SqlTokenKind::QuotedName || IsSymbol(t_[j + 1], '*') ||
                IsSymbol(t_[j + 1], '.')))
            j += IsSymbol(t_[j + 1], '.') ? 1 : 2;
        // The exponent of 1.5e+3 is split by its sign.
        const std::string_view last = t_[j - 1].Text;
        // 1.5e+3 tokenizes as 1 . 5e + 3. When the operand starts with a digit, its last token
        // ends in e or E, and a sign is followed by digits, the sign and digits are taken into the
        // operand. That + is then not an addition.
        if (tok.Text[0] >= '0' && tok.Text[0] <= '9' && !last.empty() &&
            (last.back() == 'e' || last.back() == 'E') && j + 1 < end &&
            (IsSymbol(t_[j], '+') || IsSymbol(t_[j], '-')) && IsDigits(t_[j + 1].Text))
            j += 2;
        // A function call.
        const size_t k = Next(j, end);
        // Trivia may stand between a name and its "(". The argument group becomes part of the
        // operand, and Text later rewrites its inside.
        if (k < end && IsSymbol(t_[k], '(') && IsGroup(k, end))
            j = close_[k] + 1;
        return j;
    }

    // End of an operand with its signs, or None.
    size_t SignedPrimary(size_t i, size_t end) const {
        // Leading -, + and ~ are skipped, with trivia allowed between them, so "- -x" is one
        // operand. The signs stay in the output because only positions are returned.
        while (i < end && (IsSymbol(t_[i], '-') || IsSymbol(t_[i], '+') || IsSymbol(t_[i], '~')))
            i = Next(i + 1, end);
        return i < end ? Primary(i, end) : None;
    }

    // End of a term (operands joined by * / % and ||, with COLLATE), or None.
    size_t Term(size_t i, size_t end) const {
        // Example: "a * -b || c COLLATE nocase" is one term. A single | is not taken here and is
        // left to Additive.
        size_t p = SignedPrimary(i, end);
        if (p == None)
            return None;
        for (;;) {
            const size_t k = Next(p, end);
            if (k >= end)
                break;
            if (IsWord(t_[k], "COLLATE")) {
                const size_t name = Next(k + 1, end);
                if (name < end && (t_[name].Kind == SqlTokenKind::Word ||
                                   t_[name].Kind == SqlTokenKind::QuotedName)) {
                    p = name + 1;
                    continue;
                }
                break;
            }
            size_t opEnd = None;
            if (IsSymbol(t_[k], '*') || IsSymbol(t_[k], '/') || IsSymbol(t_[k], '%'))
                opEnd = k + 1;
            else if (IsSymbol(t_[k], '|') && k + 1 < end && IsSymbol(t_[k + 1], '|'))
                opEnd = k + 2;
            if (opEnd == None)
                break;
            const size_t q = SignedPrimary(Next(opEnd, end), end);
            if (q == None)
                break;
            p = q;
        }
        return p;
    }

    // The operator at k when it joins terms at the level of `+`; empty if not.
    std::string_view Additive(size_t k, size_t end) const {
        // &, ^ and a single | join terms at the level of + and -, as SQL Server ranks them. || is
        // never additive because Term has already taken it.
        const SqlToken& tok = t_[k];
        if (IsSymbol(tok, '+') || IsSymbol(tok, '-') || IsSymbol(tok, '&') || IsSymbol(tok, '^'))
            return tok.Text;
        if (IsSymbol(tok, '|') && !(k + 1 < end && IsSymbol(t_[k + 1], '|')))
            return tok.Text;
        return {};
    }

    // Tokens [b, e) as written, with the inside of every group rewritten.
    std::string Text(size_t b, size_t e) const {
        // Outside groups, tokens are copied as written. Each group closing before e keeps its
        // brackets or its CASE and END, and its inside goes through Region, so additions are
        // rewritten at every depth.
        std::string out;
        for (size_t i = b; i < e;) {
            if (close_[i] != None && close_[i] < e) {
                out += t_[i].Text;
                out += Region(i + 1, close_[i]);
                out += t_[close_[i]].Text;
                i = close_[i] + 1;
            } else {
                out += t_[i].Text;
                ++i;
            }
        }
        return out;
    }

    std::string Region(size_t b, size_t e) const {
        std::string out;
        size_t i = b;
        while (i < e) {
            // Trivia never starts a term. A token that cannot start a term is copied alone, or
            // together with its whole group when it opens one.
            const size_t termEnd = IsTrivia(t_[i]) ? None : Term(i, e);
            if (termEnd == None) {
                if (close_[i] != None && close_[i] < e) {
                    out += Text(i, close_[i] + 1);
                    i = close_[i] + 1;
                } else {
                    out += t_[i].Text;
                    ++i;
                }
                continue;
            }
            // The chain of terms joined by operators of the level of `+`.
            struct Step {
                std::string_view Op;
                size_t Begin, End;
            };
            // Example: "a + b - c" gives the steps {a}, {+, b} and {-, c}. The loop stops at the
            // first token that is not an additive operator followed by a term.
            std::vector<Step> steps{{{}, i, termEnd}};
            bool plus = false;
            for (;;) {
                const size_t k = Next(steps.back().End, e);
                if (k >= e)
                    break;
                const std::string_view op = Additive(k, e);
                if (op.empty())
                    break;
                const size_t m = Next(k + 1, e);
                const size_t next = m < e ? Term(m, e) : None;
                if (next == None)
                    break;
                plus = plus || op == "+";
                steps.push_back({op, m, next});
            }
            const size_t chainEnd = steps.back().End;
            // A chain without + is copied as written. With a +, the calls nest from left to right:
            // a + b - c becomes "(F(a, b) - c)", where F is AddFunctionName. Trivia between the
            // terms of a rebuilt chain is not copied.
            if (!plus) {
                out += Text(i, chainEnd);
            } else {
                std::string acc = Text(steps[0].Begin, steps[0].End);
                for (size_t s = 1; s < steps.size(); ++s) {
                    const std::string operand = Text(steps[s].Begin, steps[s].End);
                    if (steps[s].Op == "+")
                        acc = std::string(AddFunctionName) + "(" + acc + ", " + operand + ")";
                    else
                        acc = "(" + acc + " " + std::string(steps[s].Op) + " " + operand + ")";
                }
                out += acc;
            }
            i = chainEnd;
        }
        return out;
    }

    const std::vector<SqlToken> t_;
    std::vector<size_t> close_; // per token: its ")" or END when it opens a group
};

// The text is fetched before the byte count, so the count applies to the UTF-8 form just produced.
// The view is valid only while the value stays unchanged.
std::string_view TextOf(sqlite3_value* v) {
    const unsigned char* data = sqlite3_value_text(v);
    const int size = sqlite3_value_bytes(v);
    return {reinterpret_cast<const char*>(data), static_cast<size_t>(size)};
}

// A text as SQL Server converts it to a number: blanks around and a leading
// "+" allowed, nothing else.
template <typename T> bool ReadNumber(std::string_view text, T& value) {
    // Example: " +12 " reads as 12, while "12abc", "" and "+" alone fail, because the whole
    // trimmed text must be used.
    std::string trimmed = core::Trim(text);
    std::string_view s(trimmed);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && end == s.data() + s.size();
}

void AddNumbers(sqlite3_context* ctx, sqlite3_value* a, sqlite3_value* b) {
    // Two integers add exactly or report an overflow error. Any other pair of numbers is added as
    // doubles, so 1 + 0.5 gives 1.5.
    if (sqlite3_value_type(a) == SQLITE_INTEGER && sqlite3_value_type(b) == SQLITE_INTEGER) {
        sqlite3_int64 sum = 0;
        if (__builtin_add_overflow(sqlite3_value_int64(a), sqlite3_value_int64(b), &sum)) {
            sqlite3_result_error(ctx, "Przepełnienie liczby całkowitej w dodawaniu (operator +)",
                                 -1);
            return;
        }
        sqlite3_result_int64(ctx, sum);
        return;
    }
    sqlite3_result_double(ctx, sqlite3_value_double(a) + sqlite3_value_double(b));
}

// A number and a text: the text becomes the number's type.
void AddMixed(sqlite3_context* ctx, sqlite3_value* number, sqlite3_value* text, bool textFirst) {
    const std::string_view s = TextOf(text);
    // Against an integer, the text must read as a whole integer: 5 + '7' gives 12, but 5 + '7.5'
    // is an error, since reading stops at the ".". Against a real number, the text is read as a
    // double.
    if (sqlite3_value_type(number) == SQLITE_INTEGER) {
        sqlite3_int64 value = 0;
        if (!ReadNumber(s, value)) {
            const std::string message = "Nie można zamienić tekstu '" + std::string(s) +
                                        "' na liczbę całkowitą (operator +)";
            sqlite3_result_error(ctx, message.c_str(), -1);
            return;
        }
        sqlite3_int64 sum = 0;
        if (__builtin_add_overflow(sqlite3_value_int64(number), value, &sum)) {
            sqlite3_result_error(ctx, "Przepełnienie liczby całkowitej w dodawaniu (operator +)",
                                 -1);
            return;
        }
        sqlite3_result_int64(ctx, sum);
        return;
    }
    double value = 0;
    if (!ReadNumber(s, value)) {
        const std::string message =
            "Nie można zamienić tekstu '" + std::string(s) + "' na liczbę (operator +)";
        sqlite3_result_error(ctx, message.c_str(), -1);
        return;
    }
    const double n = sqlite3_value_double(number);
    // textFirst keeps the operands in their written order for the floating sum.
    sqlite3_result_double(ctx, textFirst ? value + n : n + value);
}

void AddFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_value* a = argv[0];
    sqlite3_value* b = argv[1];
    const int ta = sqlite3_value_type(a);
    const int tb = sqlite3_value_type(b);
    // NULL on either side gives NULL before any other type test.
    if (ta == SQLITE_NULL || tb == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const bool textA = ta == SQLITE_TEXT || ta == SQLITE_BLOB;
    const bool textB = tb == SQLITE_TEXT || tb == SQLITE_BLOB;
    // Two blobs join into a blob, and text with text or text with a blob joins into text.
    // SQLITE_TRANSIENT makes SQLite copy the local buffer before it goes away.
    if (textA && textB) {
        if (ta == SQLITE_BLOB && tb == SQLITE_BLOB) {
            const int sa = sqlite3_value_bytes(a), sb = sqlite3_value_bytes(b);
            std::string bytes(static_cast<const char*>(sqlite3_value_blob(a)),
                              static_cast<size_t>(sa));
            bytes.append(static_cast<const char*>(sqlite3_value_blob(b)), static_cast<size_t>(sb));
            sqlite3_result_blob64(ctx, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
            return;
        }
        std::string text(TextOf(a));
        text += TextOf(b);
        sqlite3_result_text64(ctx, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        return;
    }
    if (!textA && !textB) {
        AddNumbers(ctx, a, b);
        return;
    }
    // Exactly one side is text here, and AddMixed always takes the number first.
    if (textA)
        AddMixed(ctx, b, a, true);
    else
        AddMixed(ctx, a, b, false);
}

} // namespace

std::string RewriteAdditions(std::string_view sql) {
    // A statement with no "+" byte at all, even in strings or comments, is returned without
    // tokenizing.
    if (sql.find('+') == std::string_view::npos)
        return std::string(sql);
    return Rewriter(sql).Run();
}

int RegisterAddFunction(sqlite3* db) {
    // The function takes two arguments, works on UTF-8 and is marked deterministic. SQLite's
    // result code is returned unchanged.
    return sqlite3_create_function_v2(db, AddFunctionName, 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                      nullptr, AddFunction, nullptr, nullptr, nullptr);
}

} // namespace pelmora::db::sqlite
