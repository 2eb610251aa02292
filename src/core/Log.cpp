#include "core/Log.h"

#include "core/LogView.h"
#include "core/TextEncoding.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace pelmora::core {

namespace {

// Line end of the log file.
constexpr const char* CrLf = "\r\n";

// The parts of a text between its CR LF pairs (the text must be normalised).
std::vector<std::string> SplitCrLf(std::string_view text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t pos = text.find(CrLf, start);
        if (pos == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, pos - start));
        start = pos + 2;
    }
}

// Appends one line with its CR LF, in the log file's code page.
void PutLine(std::string& out, std::string_view utf8Line) {
    out += EncodeText(utf8Line, CodePage::Windows1250, Unmappable::Replace);
    out += CrLf;
}

// Log files are never opened through a symbolic link, are not inherited by
// programs the process may start, and do not block on a FIFO planted under
// their name (which the regular-file check then refuses).
constexpr int OpenFlags = O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
// Permissions of a new log file, before the umask.
constexpr mode_t NewFileMode = 0666;
// Numbered names tried after the plain one before the log stays on screen only.
constexpr int MaxLogFileNumber = 999;

// Writes all of `bytes` to `fd` and closes it; false when anything failed.
bool WriteAndClose(int fd, std::string_view bytes) {
    bool ok = true;
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (ok && left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok) {
            p += n;
            left -= static_cast<size_t>(n);
        }
    }
    return ::close(fd) == 0 && ok;
}

// Appends `bytes` to the existing regular file `path`; false when there is no
// such file or it cannot be written. Nothing stays open.
bool AppendToFile(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), OpenFlags | O_APPEND);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    return WriteAndClose(fd, bytes);
}

// The name of the n-th log file of a moment: the bare name for the first,
// then " (n)" before the extension ("2026-12-12 10.00.00 (2).log").
std::string NumberedFileName(const std::string& bareName, int n) {
    if (n <= 1)
        return bareName;
    const std::string extension = std::filesystem::path(bareName).extension().string();
    return bareName.substr(0, bareName.size() - extension.size()) + " (" + std::to_string(n) + ")" +
           extension;
}

} // namespace

std::string DateTimeText(TDateTime value, const FormatSettings& fs) {
    return FormatDateTime(fs.ShortDateFormat + " " + fs.LongTimeFormat, value, fs);
}

std::string NormaliseLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            out += CrLf;
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (c == '\n') {
            out += CrLf;
        } else {
            out += c;
        }
    }
    return out;
}

int ImageIndexOf(LogLevel level) {
    switch (level) {
    case LogLevel::Error:
        return LogImageError;
    case LogLevel::Warning:
        return LogImageWarning;
    case LogLevel::Event:
    case LogLevel::Info:
        break;
    }
    return LogImageInfo;
}

int StyleNoOf(LogLevel level) {
    switch (level) {
    case LogLevel::Error:
        return LogStyleError;
    case LogLevel::Event:
        return LogStyleEvent;
    case LogLevel::Warning:
        return LogStyleWarning;
    case LogLevel::Info:
        break;
    }
    return LogStyleInfo;
}

std::string TLog::FileNameFor(TDateTime moment) {
    // The system's time separator may not stand in a file name; this copy of
    // the settings uses "." for this one formatting only.
    FormatSettings fs = SystemFormats();
    fs.TimeSeparator = '.';
    return DateTimeText(moment, fs) + ".log";
}

TLog::TLog(TDateTime moment) : bareFileName_(FileNameFor(moment)), logFileName_(bareFileName_) {}

void TLog::AddError(const std::string& text) {
    Add(LogLevel::Error, text);
}
void TLog::AddEvent(const std::string& text) {
    Add(LogLevel::Event, text);
}
void TLog::AddInfo(const std::string& text) {
    Add(LogLevel::Info, text);
}
void TLog::AddWarning(const std::string& text) {
    Add(LogLevel::Warning, text);
}

void TLog::Add(LogLevel level, const std::string& text) {
    LogEntry entry;
    entry.Level = level;
    entry.Text = text;
    entry.FirstItem = items_.size();

    LogViewItem icon;
    icon.IsIcon = true;
    icon.ImageIndex = ImageIndexOf(level);
    items_.push_back(icon);

    if (!text.empty()) {
        const std::vector<std::string> lines = SplitCrLf(NormaliseLineBreaks(text));
        for (size_t i = 0; i < lines.size(); ++i) {
            LogViewItem line;
            line.StyleNo = StyleNoOf(level);
            line.StartsLine = i > 0;
            line.Text = lines[i];
            items_.push_back(std::move(line));
        }
    }
    entry.ItemCount = items_.size() - entry.FirstItem;
    entries_.push_back(std::move(entry));

    if (view_)
        view_->EntryAdded(*this, entries_.back());
    RefreshView();
    AppendEntry(text);
}

void TLog::RefreshView() {
    if (view_)
        view_->Refresh(*this);
}

void TLog::AppendEntry(const std::string& text) {
    // Until StartLogFile the name is bare and no file is meant.
    if (!filePlaced_)
        return;
    // Any kind of line break counts, so a lone CR or LF neither swallows a
    // character nor leaves a line without its prefix.
    const std::vector<std::string> parts = SplitCrLf(NormaliseLineBreaks(text));
    std::string out;
    PutLine(out, "* " + parts[0]);
    for (size_t i = 1; i < parts.size(); ++i)
        PutLine(out, "  " + parts[i]);
    out += CrLf;
    // A file that has disappeared is not made again, and one that cannot be
    // opened (held by another process, or replaced by a link or something
    // other than a file) only loses this entry's copy in the file; the view
    // keeps it and nothing is reported.
    AppendToFile(logFileName_, out);
}

void TLog::StartLogFile(const std::filesystem::path& dir) {
    std::error_code ec;
    if (dir.empty() || !std::filesystem::is_directory(dir, ec))
        return;

    std::string out;
    // The first item is the first entry's icon; it is skipped.
    for (size_t i = 1; i < items_.size(); ++i) {
        const LogViewItem& item = items_[i];
        if (item.Text.empty())
            PutLine(out, "");
        else if (item.Text.starts_with("  "))
            PutLine(out, " " + item.Text);
        else
            PutLine(out, "*" + item.Text);
    }
    out += CrLf;

    // A new file, never an existing one: a run started in the same second
    // (or anything else already of that name, a link included) keeps its
    // file, and this log takes the next numbered name.
    for (int n = 1; n <= MaxLogFileNumber; ++n) {
        const std::filesystem::path path = dir / NumberedFileName(bareFileName_, n);
        const int fd = ::open(path.c_str(), OpenFlags | O_CREAT | O_EXCL, NewFileMode);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            break;
        logFileName_ = path.string();
        filePlaced_ = true;
        WriteAndClose(fd, out);
        return;
    }
    // Not creatable: the log stays on screen only.
    logFileName_ = (dir / bareFileName_).string();
}

void TLog::SetView(LogView* view) {
    view_ = view;
    RefreshView();
}

} // namespace pelmora::core
