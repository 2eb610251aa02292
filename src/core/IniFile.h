#pragma once
// Reader of INI files as the Windows profile calls read them: "[section]"
// headers and "key=value" lines, names matched without regard to case, the
// first occurrence of a section or key wins, a missing key reads as the
// default (empty) text. The file is Windows-1250 text; a file saved as UTF-8
// is read as UTF-8: one that starts with a byte-order mark, and one without
// the mark whose bytes are well-formed UTF-8 holding non-ASCII characters that
// Windows-1250 has too (Windows-1250 text practically never is). Values come
// out as UTF-8.

#include "core/TextEncoding.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora::core {

// A line that could not be read as a header, a key, a comment or a blank line.
struct IniProblem {
    int LineNo = 0;   // 1-based
    std::string Text; // the line as read (UTF-8), trimmed, control characters as \xNN
};

class TIniFile {
public:
    TIniFile() = default;

    // Reads and parses the file; false when it cannot be read or is no
    // regular file (a FIFO or a device is never waited on), with the reason
    // in `error`. The previous content is dropped either way.
    bool Load(const std::filesystem::path& path, std::string* error = nullptr);
    // Parses the bytes of an INI file.
    void Parse(std::string_view bytes);

    // Value of `key` in `section`, blanks around it removed and one pair of
    // enclosing quotes taken off; `defaultValue` when there is no such key.
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue = {}) const;
    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;

    // Lines that were not understood: text outside any section counts too.
    const std::vector<IniProblem>& Problems() const { return problems_; }
    // The code page the file was read in: Windows1250 or Utf8.
    CodePage Encoding() const { return codePage_; }

private:
    struct Key {
        std::string Name;
        std::string Value;
    };
    struct Section {
        std::string Name;
        std::vector<Key> Keys;
    };

    const Section* FindSection(std::string_view name) const;
    const Key* FindKey(std::string_view section, std::string_view key) const;

    std::vector<Section> sections_;
    std::vector<IniProblem> problems_;
    CodePage codePage_ = CodePage::Windows1250; // of the last Parse
};

} // namespace pelmora::core
