#include "core/IniFile.h"

#include "core/DurableFile.h"
#include "core/Text.h"
#include "core/TextEncoding.h"

#include <string>

namespace pelmora::core {

namespace {

// The UTF-8 byte-order mark.
constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

// Removes one pair of matching enclosing quotes, as the profile calls do.
std::string Unquote(std::string value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// True when `bytes` are well-formed UTF-8 (no overlong forms, no surrogates).
bool IsWellFormedUtf8(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t length = 0;
        char32_t cp = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            cp = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            cp = lead & 0x07;
        } else {
            return false;
        }
        if (bytes.size() - i < length)
            return false;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        if ((length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

bool HasNonAscii(std::string_view bytes) {
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

// The code page of an INI file without a byte-order mark. Text that is
// well-formed UTF-8 with non-ASCII characters, every one of which Windows-1250
// also has, was saved as UTF-8: Windows-1250 text practically never reads so
// (its Polish letters either break the UTF-8 rules or pair up into Cyrillic,
// CJK or other letters that Windows-1250 lacks, as "SPÓŁKA" does), while the
// UTF-8 of Polish text read as Windows-1250 would be garbled ("Ăł" for "ó").
CodePage DetectCodePage(std::string_view bytes) {
    if (HasNonAscii(bytes) && IsWellFormedUtf8(bytes) && CanEncode(bytes, CodePage::Windows1250))
        return CodePage::Utf8;
    return CodePage::Windows1250;
}

// The text of a line for a message: control characters (C0, DEL, C1) are
// shown as \xNN, so a broken line cannot drive the terminal that shows it.
std::string EscapeControls(std::string_view utf8) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        auto c = static_cast<unsigned char>(utf8[i]);
        // A C1 control is U+0080..U+009F, in UTF-8 the pairs C2 80..C2 9F.
        const bool c1 = c == 0xC2 && i + 1 < utf8.size() &&
                        static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(utf8[i + 1]) <= 0x9F;
        if (c1)
            c = static_cast<unsigned char>(utf8[++i]);
        if (c < 0x20 || c == 0x7F || c1) {
            out += "\\x";
            out += Hex[c >> 4];
            out += Hex[c & 0x0F];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

} // namespace

bool TIniFile::Load(const std::filesystem::path& path, std::string* error) {
    sections_.clear();
    problems_.clear();
    // Only a regular file is read: a FIFO or a device is never waited on.
    std::string bytes;
    const FileReadResult read = ReadRegularFile(path, bytes);
    if (!read.Ok()) {
        if (error)
            *error = read.Cause();
        return false;
    }
    Parse(bytes);
    return true;
}

void TIniFile::Parse(std::string_view bytes) {
    sections_.clear();
    problems_.clear();
    std::string text;
    if (bytes.starts_with(Utf8Bom)) {
        codePage_ = CodePage::Utf8;
        text = bytes.substr(Utf8Bom.size());
    } else {
        codePage_ = DetectCodePage(bytes);
        text = codePage_ == CodePage::Utf8 ? std::string(bytes)
                                           : DecodeText(bytes, CodePage::Windows1250);
    }
    // Index in sections_ of the section the following lines belong to.
    constexpr size_t None = static_cast<size_t>(-1);
    size_t current = None;
    int lineNo = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = Trim(std::string_view(text).substr(pos, end - pos));
        ++lineNo;
        // CR LF, lone CR and lone LF each end a line.
        pos = end + ((end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ? 2 : 1);

        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[') {
            const size_t close = line.find(']');
            if (close == std::string::npos) {
                problems_.push_back({lineNo, EscapeControls(line)});
                current = None;
                continue;
            }
            const std::string name = Trim(std::string_view(line).substr(1, close - 1));
            // A repeated section adds its new keys to the first one of its name.
            current = None;
            for (size_t i = 0; i < sections_.size() && current == None; ++i)
                if (SameText(sections_[i].Name, name))
                    current = i;
            if (current == None) {
                sections_.push_back({name, {}});
                current = sections_.size() - 1;
            }
            continue;
        }
        const size_t eq = line.find('=');
        if (current == None || eq == std::string::npos || eq == 0) {
            problems_.push_back({lineNo, EscapeControls(line)});
            continue;
        }
        Key key{Trim(std::string_view(line).substr(0, eq)),
                Unquote(Trim(std::string_view(line).substr(eq + 1)))};
        std::vector<Key>& keys = sections_[current].Keys;
        bool known = false;
        for (const Key& k : keys)
            known = known || SameText(k.Name, key.Name);
        if (!known)
            keys.push_back(std::move(key));
    }
}

const TIniFile::Section* TIniFile::FindSection(std::string_view name) const {
    for (const Section& s : sections_)
        if (SameText(s.Name, name))
            return &s;
    return nullptr;
}

const TIniFile::Key* TIniFile::FindKey(std::string_view section, std::string_view key) const {
    const Section* s = FindSection(section);
    if (!s)
        return nullptr;
    for (const Key& k : s->Keys)
        if (SameText(k.Name, key))
            return &k;
    return nullptr;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) const {
    const Key* k = FindKey(section, key);
    return k ? k->Value : std::string(defaultValue);
}

bool TIniFile::SectionExists(std::string_view section) const {
    return FindSection(section) != nullptr;
}

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const {
    return FindKey(section, key) != nullptr;
}

} // namespace pelmora::core
