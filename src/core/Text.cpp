/*
 * Implements UTF-8 text helpers: trimming by bytes, case mapping and case-insensitive comparison
 * on decoded code points, message formatting from Variant arguments, and slicing and length by
 * code point. Most helpers decode with Utf8ToU32, map or slice the code points, and re-encode with
 * AppendUtf8. Format reads each placeholder with ReadSpec, renders its argument with
 * FormatArgument, then pads to a width counted in code points.
 */
#include "core/Text.h"

#include "core/SystemFormats.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace pelmora::core {

namespace {

// Every byte of a multibyte UTF-8 sequence is 0x80 or above, so trimming never cuts into one.
bool IsTrimmed(unsigned char c) { return c <= ' '; }

} // namespace

std::string Trim(std::string_view s) { return TrimLeft(TrimRight(s)); }

std::string TrimLeft(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && IsTrimmed(static_cast<unsigned char>(s[i])))
        ++i;
    return std::string(s.substr(i));
}

std::string TrimRight(std::string_view s) {
    size_t n = s.size();
    while (n > 0 && IsTrimmed(static_cast<unsigned char>(s[n - 1])))
        --n;
    return std::string(s.substr(0, n));
}

char32_t UpperChar(char32_t c) {
    // ASCII small letters move down by 32.
    if (c >= 'a' && c <= 'z')
        return c - 32;
    // Below 0xE0, only 0xB5 changes, and it maps outside the one-byte range.
    if (c < 0xE0)
        return c == 0xB5 ? 0x39C : c;
    // From 0xE0 to 0xFE, each code point moves down by 32 except 0xF7, which is kept.
    if (c <= 0xFE)
        return c == 0xF7 ? c : c - 32;
    if (c == 0xFF)
        return 0x178;
    // Latin Extended-A: pairs of capital and small letter.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return c & ~char32_t(1);
    // Here the capital is the odd code point and the small letter the even one after it, so only
    // an even c steps back: 0x17A gives 0x179, while 0x179 stays.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c & 1) ? c : c - 1;
    if (c == 0x17F)
        return 'S';
    return c;
}

char32_t LowerChar(char32_t c) {
    if (c >= 'A' && c <= 'Z')
        return c + 32;
    // 0xD7 is kept, matching 0xF7 in UpperChar.
    if (c >= 0xC0 && c <= 0xDE)
        return c == 0xD7 ? c : c + 32;
    // Setting the low bit turns an even capital into the small letter after it (0x104 gives
    // 0x105); an odd input stays.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return c | 1;
    // In these ranges capitals are odd, so only an odd c moves up by one.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c & 1) ? c + 1 : c;
    if (c == 0x178)
        return 0xFF;
    return c;
}

std::string UpperCase(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    // Malformed bytes come back as U+FFFD, so the result is always valid UTF-8.
    for (char32_t c : Utf8ToU32(s))
        AppendUtf8(out, UpperChar(c));
    return out;
}

std::string LowerCase(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : Utf8ToU32(s))
        AppendUtf8(out, LowerChar(c));
    return out;
}

bool SameText(std::string_view a, std::string_view b) {
    // Fast path for the common ASCII case.
    bool ascii = true;
    // Both strings are scanned in full; any byte of 0x80 or above sends both through decoding.
    for (unsigned char c : a)
        ascii = ascii && c < 0x80;
    for (unsigned char c : b)
        ascii = ascii && c < 0x80;
    if (ascii) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i) {
            unsigned char x = a[i], y = b[i];
            if ((x >= 'a' && x <= 'z' ? x - 32 : x) != (y >= 'a' && y <= 'z' ? y - 32 : y))
                return false;
        }
        return true;
    }
    // Lengths are compared in code points, and each pair goes through UpperChar, so 0x17F and 's'
    // count as equal.
    const std::u32string x = Utf8ToU32(a), y = Utf8ToU32(b);
    if (x.size() != y.size())
        return false;
    for (size_t i = 0; i < x.size(); ++i)
        if (UpperChar(x[i]) != UpperChar(y[i]))
            return false;
    return true;
}

namespace {

// One placeholder: "%" [-] [width] [.precision] type.
struct FormatSpec {
    bool LeftAlign = false;
    // Width and Precision stay -1 when the placeholder gives none.
    int Width = -1;
    int Precision = -1;
    char Type = 0;
};

// Reads the placeholder whose "%" stands at `i`; none when the text there is
// no placeholder the formatting knows (it is then copied as it stands).
std::optional<FormatSpec> ReadSpec(std::string_view pattern, size_t& i) {
    // Only j advances while reading; i moves only on success, so a failed read leaves the caller
    // on the '%'.
    size_t j = i + 1;
    FormatSpec spec;
    if (j < pattern.size() && pattern[j] == '-') {
        spec.LeftAlign = true;
        ++j;
    }
    auto number = [&](int& out) {
        const size_t from = j;
        int value = 0;
        // A number takes at most four digits: in "%12345d" the width is 1234, then '5' is read as
        // the type and the placeholder fails.
        while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9' && j - from < 4)
            value = value * 10 + (pattern[j++] - '0');
        if (j > from)
            out = value;
    };
    number(spec.Width);
    if (j < pattern.size() && pattern[j] == '.') {
        ++j;
        // A bare "." gives precision 0, as in "%.f".
        spec.Precision = 0;
        number(spec.Precision);
    }
    // A pattern ending inside a placeholder, such as "50%-", yields no placeholder.
    if (j >= pattern.size())
        return std::nullopt;
    // Type letters ignore case: "%S" acts like "%s".
    const char type = static_cast<char>(std::tolower(static_cast<unsigned char>(pattern[j])));
    if (std::string_view("dusfegnx").find(type) == std::string_view::npos)
        return std::nullopt;
    spec.Type = type;
    i = j;
    return spec;
}

// A floating value with printf's `conversion` and the system's decimal separator.
std::string FloatText(double value, int precision, char conversion) {
    char buf[512];
    // The conversion letter is spliced into "%.*" so that the precision is passed as an argument.
    std::snprintf(buf, sizeof buf, (std::string("%.*") + conversion).c_str(), precision, value);
    std::string out(buf);
    for (char& c : out)
        if (c == '.')
            c = SystemFormats().DecimalSeparator;
    return out;
}

// The argument's text for one placeholder.
std::string FormatArgument(const FormatSpec& spec, const Variant& arg) {
    switch (spec.Type) {
    case 's': {
        std::string text = arg.ToString();
        // Precision cuts in code points: "%.3s" of "żółw" gives "żół".
        return spec.Precision >= 0 ? Utf8Left(text, static_cast<size_t>(spec.Precision)) : text;
    }
    case 'd':
    case 'u': {
        // An unassigned value is rendered by ToString rather than converted to a number.
        if (arg.IsUnassigned())
            return arg.ToString();
        const int64_t value = arg.ToInt64();
        // The magnitude is taken as unsigned, so the most negative int64 negates without overflow.
        // Zeros pad the digits before the sign is added: -42 with "%.5d" gives "-00042".
        std::string digits = std::to_string(value < 0 ? -static_cast<uint64_t>(value)
                                                       : static_cast<uint64_t>(value));
        if (spec.Precision > static_cast<int>(digits.size()))
            digits.insert(0, static_cast<size_t>(spec.Precision) - digits.size(), '0');
        return value < 0 ? "-" + digits : digits;
    }
    case 'x': {
        char buf[32];
        // Upper-case hex, zero-padded to the precision with at least one digit; -1 gives sixteen
        // F's.
        std::snprintf(buf, sizeof buf, "%0*llX", spec.Precision < 0 ? 1 : spec.Precision,
                      static_cast<unsigned long long>(arg.ToInt64()));
        return buf;
    }
    case 'f':
    case 'n':
        // 'n' is formatted like 'f', with no thousands separators.
        return FloatText(arg.ToDouble(), spec.Precision < 0 ? 2 : spec.Precision, 'f');
    case 'e':
        // The precision counts significant digits, so printf gets one less: "%.3e" of 1234.5 gives
        // "1.23E+03" before the separator is swapped.
        return FloatText(arg.ToDouble(), spec.Precision < 0 ? 14 : spec.Precision - 1, 'E');
    case 'g':
        // Precision is ignored for 'g'; the width still applies in Format.
        return FloatToStr(arg.ToDouble());
    default:
        return arg.ToString();
    }
}

} // namespace

std::string Format(std::string_view pattern, std::initializer_list<Variant> args) {
    std::string out;
    auto arg = args.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        // A '%' as the last character is copied as it stands.
        if (pattern[i] != '%' || i + 1 >= pattern.size()) {
            out += pattern[i];
            continue;
        }
        if (pattern[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        const std::optional<FormatSpec> spec = ReadSpec(pattern, i);
        // Only the '%' is copied here; the scan resumes after it, so the rest of a bad placeholder
        // comes out as plain text.
        if (!spec) {
            out += pattern[i];
            continue;
        }
        if (arg == args.end())
            continue; // a placeholder without an argument stays empty
        // Arguments are used in order, one per placeholder; leftover arguments are ignored.
        std::string text = FormatArgument(*spec, *arg++);
        const size_t length = Utf8Length(text);
        // Width counts code points and never cuts longer text: "%5s" of "ąb" adds three spaces.
        if (spec->Width > 0 && length < static_cast<size_t>(spec->Width)) {
            const std::string pad(static_cast<size_t>(spec->Width) - length, ' ');
            text = spec->LeftAlign ? text + pad : pad + text;
        }
        out += text;
    }
    return out;
}

std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to) {
    // An empty `from` would match everywhere, so the input is returned unchanged.
    if (from.empty())
        return std::string(s);
    std::string out;
    size_t pos = 0;
    // The search resumes after each match, so matches never overlap and inserted text is not
    // searched again: "aa" in "aaa" is found once.
    for (size_t hit; (hit = s.find(from, pos)) != std::string_view::npos; pos = hit + from.size()) {
        out.append(s.substr(pos, hit - pos));
        out.append(to);
    }
    out.append(s.substr(pos));
    return out;
}

std::u32string Utf8ToU32(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = s[i];
        // The lead byte gives the sequence length (0xxxxxxx 1, 110xxxxx 2, 1110xxxx 3, 11110xxx
        // 4); any other lead gives 0.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // A bad or truncated sequence yields one U+FFFD and skips one byte, so decoding picks up
        // again at the next byte.
        if (len == 0 || i + len > s.size()) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
        // for four.
        char32_t cp = len == 1 ? c : c & (0x7F >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const unsigned char cc = s[i + k];
            if ((cc >> 6) != 2) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        out += cp;
        i += len;
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // For example, 0x105 encodes as 0xC4 0x85.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string U32ToUtf8(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s)
        AppendUtf8(out, c);
    return out;
}

size_t Utf8Length(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

std::string Utf8Mid(std::string_view s, size_t start, size_t count) {
    const std::u32string u = Utf8ToU32(s);
    // A start at or past the end gives an empty string; substr clips a count that runs past the
    // end.
    if (start >= u.size())
        return {};
    return U32ToUtf8(std::u32string_view(u).substr(start, count));
}

std::string Utf8Left(std::string_view s, size_t count) { return Utf8Mid(s, 0, count); }

} // namespace pelmora::core
