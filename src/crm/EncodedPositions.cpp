/*
 * Writes and reads the fields of one encoded position. AppendField appends a value in its kind's
 * form, SplitLine cuts one line (its line end already removed) into raw fields and records which
 * ones were quoted, and DecodeField turns each raw field back into a Variant of its kind. Damaged
 * is the one error path for a malformed text. Callers find the lines themselves and check the
 * field count against their layout before decoding. Writer and reader agree on two points: an
 * empty unquoted field is NULL, and a quoted field is a text, even when empty.
 */
#include "crm/EncodedPositions.h"

#include "db/DbError.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <system_error>

namespace pelmora::crm {

// The message names the kind, the document and the table, e.g. "Encoded positions of sales
// document 42 in dba.PRODINFO_ZS are damaged: unclosed text".
[[noreturn]] void Damaged(const TEncodedStore& store, int64_t documentId, const std::string& what) {
    throw db::DbError(db::DbErrorKind::Other, std::string("Encoded positions of ") +
                                                  store.DocumentKind + " " +
                                                  std::to_string(documentId) + " in " +
                                                  store.Table + " are damaged: " + what);
}

namespace {

std::string DecimalText(double value) {

    char buf[64];
    // With no format given, to_chars writes the shortest text that reads back as the same double,
    // always with '.' whatever the locale: 0.1 gives "0.1" and 2.0 gives "2".
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

} // namespace

void AppendField(std::string& out, const core::Variant& value, TFieldKind kind) {
    // Nothing is appended, so the caller's separators enclose an empty field.
    if (value.IsUnassigned())
        return; // NULL: an empty field
    switch (kind) {
    case TFieldKind::Whole:
        out += std::to_string(value.ToInt64());
        break;
    case TFieldKind::Decimal: {
        const double d = value.ToDouble();
        // Infinity and NaN are refused, so a decimal field only ever holds a finite number's text.
        if (!std::isfinite(d))
            throw db::DbError(db::DbErrorKind::Other, "A decimal field holds no number");
        out += DecimalText(d);
        break;
    }
    case TFieldKind::Text:
        out += Quote;
        // A quote inside is doubled: the text say "hi" becomes "say ""hi""". Line feeds are kept
        // as they are; the callers' line finder tracks quotes to step over them.
        for (const char c : value.ToString()) {
            if (c == Quote)
                out += Quote;
            out += c;
        }
        out += Quote;
        break;
    }
}

void SplitLine(std::string_view line, const TEncodedStore& store, int64_t documentId,
               std::vector<std::string>& fields, std::vector<bool>& quoted) {
    // Starts with one empty unquoted field, so "" splits into one field and "1;;x" into three.
    fields.assign(1, {});
    quoted.assign(1, false);
    size_t i = 0;
    while (i <= line.size()) {
        // A quote opens a text only as the first character of a field; a quote later in a field is
        // kept as an ordinary character.
        if (i < line.size() && line[i] == Quote && fields.back().empty() && !quoted.back()) {
            quoted.back() = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == Quote) {
                    if (i + 1 < line.size() && line[i + 1] == Quote) {
                        fields.back() += Quote;
                        i += 2;
                        continue;
                    }
                    closed = true;
                    ++i;
                    break;
                }
                fields.back() += line[i++];
            }
            if (!closed)
                Damaged(store, documentId, "unclosed text");
            // After the closing quote, only a separator or the end of the line may follow.
            if (i < line.size() && line[i] != FieldSeparator)
                Damaged(store, documentId, "text followed by more than a separator");
        }
        if (i == line.size())
            break;
        if (line[i] == FieldSeparator) {
            fields.emplace_back();
            quoted.push_back(false);
        } else {
            fields.back() += line[i];
        }
        ++i;
    }
}

core::Variant DecodeField(const std::string& text, bool quoted, TFieldKind kind,
                          const TEncodedStore& store, int64_t documentId) {
    // Text is quoted (possibly "") or NULL; a quoted field in a number kind is refused below.
    if (kind == TFieldKind::Text) {
        if (!quoted && !text.empty())
            Damaged(store, documentId, "text without quotes: " + text);
        return quoted ? core::Variant(text) : core::Variant::Null();
    }
    if (quoted)
        Damaged(store, documentId, "a text where a number belongs: " + text);
    if (text.empty())
        return core::Variant::Null();
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (kind == TFieldKind::Whole) {
        int64_t v = 0;
        // The whole field must be consumed, and a value beyond int64 reports an error, so "12x"
        // and an overlong number are both damaged.
        const auto r = std::from_chars(first, last, v);
        if (r.ec != std::errc() || r.ptr != last)
            Damaged(store, documentId, "not a whole number: " + text);
        // "5" gives an int 5, while "3000000000" stays an int64.
        return v >= INT32_MIN && v <= INT32_MAX ? core::Variant(static_cast<int>(v))
                                                : core::Variant(v);
    }
    double v = 0;
    const auto r = std::from_chars(first, last, v);
    if (r.ec != std::errc() || r.ptr != last)
        Damaged(store, documentId, "not a number: " + text);
    return core::Variant(v);
}

} // namespace pelmora::crm
