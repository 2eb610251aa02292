#include "core/DurableFile.h"

#include "core/Guid.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelmora::core {

namespace fs = std::filesystem;

namespace {

// A new file: created here or not at all, never through a symbolic link, not
// inherited by programs the process may start.
constexpr int NewFileFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
// Permissions of a new file, before the umask.
constexpr mode_t NewFileMode = 0666;
// Temporary names: hidden, and not ending in ".xml", so no queue collects them.
constexpr const char* TempPrefix = ".~";
constexpr const char* TempSuffix = ".tmp";

std::atomic<std::uint64_t> g_flushes{0};
DurableFileCalls g_systemCalls;
DurableFileCalls* g_calls = &g_systemCalls; // replaced by ScopedDurableFileCalls

[[noreturn]] void Fail(const fs::path& path, int error) {
    throw DurableFileError(path, std::error_code(error, std::generic_category()));
}

// Writes all of `bytes`; 0, or the errno of the failure.
int WriteAll(DurableFileCalls& calls, int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = calls.Write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return EIO; // no progress on a regular file: give up rather than loop
        p += n;
        left -= static_cast<size_t>(n);
    }
    return 0;
}

// Writes `bytes` into the new file `fd`, flushes its data and closes it (also
// after a failure); 0, or the errno of the first failure.
int FillAndClose(DurableFileCalls& calls, int fd, std::string_view bytes) {
    int error = WriteAll(calls, fd, bytes);
    if (error == 0) {
        if (calls.FDataSync(fd) == 0)
            ++g_flushes;
        else
            error = errno;
    }
    if (calls.Close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

// Flushes the directory, so the names just made in it reach the disk; 0, or
// the errno of the failure.
int FlushDirectory(DurableFileCalls& calls, const fs::path& dir) {
    const int fd = calls.OpenDirectory(dir.c_str());
    if (fd < 0)
        return errno;
    int error = 0;
    if (calls.FSync(fd) == 0)
        ++g_flushes;
    else
        error = errno;
    calls.Close(fd);
    return error;
}

// The link(2) errors of a file system that has no hard links.
bool LinksUnsupported(int error) {
    return error == EPERM || error == EOPNOTSUPP || error == ENOTSUP || error == EMLINK ||
           error == ENOSYS;
}

// Without hard links: the target itself is created exclusively, written and
// flushed; a failure removes it again.
void WriteDirectly(DurableFileCalls& calls, const fs::path& target, const fs::path& dir,
                   std::string_view bytes) {
    const int fd = calls.OpenFile(target.c_str(), NewFileFlags, NewFileMode);
    if (fd < 0)
        Fail(target, errno);
    if (const int error = FillAndClose(calls, fd, bytes)) {
        calls.Unlink(target.c_str());
        Fail(target, error);
    }
    if (const int error = FlushDirectory(calls, dir)) {
        calls.Unlink(target.c_str());
        Fail(dir, error);
    }
}

// What a file type other than a regular file is called in messages.
std::string KindOfMode(mode_t mode) {
    if (S_ISDIR(mode))
        return "katalog";
    if (S_ISFIFO(mode))
        return "kolejka FIFO";
    if (S_ISCHR(mode))
        return "urządzenie znakowe";
    if (S_ISBLK(mode))
        return "urządzenie blokowe";
    if (S_ISSOCK(mode))
        return "gniazdo";
    return "plik specjalny";
}

// A failed stat or open: a name that is not there (ENOTDIR: a part of the
// path is a file) is Missing, as std::filesystem::exists sees it.
FileReadResult SystemFailure(int error) {
    FileReadResult r;
    r.Code = std::error_code(error, std::generic_category());
    r.Status =
        error == ENOENT || error == ENOTDIR ? FileReadStatus::Missing : FileReadStatus::Failed;
    return r;
}

FileReadResult NotRegular(mode_t mode) {
    FileReadResult r;
    r.Status = FileReadStatus::NotRegularFile;
    r.Kind = KindOfMode(mode);
    return r;
}

} // namespace

int DurableFileCalls::OpenFile(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}
ssize_t DurableFileCalls::Write(int fd, const void* data, size_t size) {
    return ::write(fd, data, size);
}
int DurableFileCalls::FDataSync(int fd) {
    return ::fdatasync(fd);
}
int DurableFileCalls::Close(int fd) {
    return ::close(fd);
}
int DurableFileCalls::Rename(const char* from, const char* to) {
    return ::rename(from, to);
}
int DurableFileCalls::Link(const char* from, const char* to) {
    return ::link(from, to);
}
int DurableFileCalls::Unlink(const char* path) {
    return ::unlink(path);
}
int DurableFileCalls::OpenDirectory(const char* path) {
    return ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}
int DurableFileCalls::FSync(int fd) {
    return ::fsync(fd);
}

DurableFileError::DurableFileError(fs::path path, std::error_code code)
    : std::runtime_error(path.string() + ": " + code.message()), path_(std::move(path)),
      code_(code) {}

void WriteFileDurably(const fs::path& target, std::string_view bytes, WriteMode mode) {
    WriteFileDurably(target, bytes, mode, *g_calls);
}

void WriteFileDurably(const fs::path& target, std::string_view bytes, WriteMode mode,
                      DurableFileCalls& calls) {
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const fs::path temp = dir / (TempPrefix + NewGuidText() + TempSuffix);

    const int fd = calls.OpenFile(temp.c_str(), NewFileFlags, NewFileMode);
    if (fd < 0)
        Fail(temp, errno);
    if (const int error = FillAndClose(calls, fd, bytes)) {
        calls.Unlink(temp.c_str());
        Fail(temp, error);
    }

    if (mode == WriteMode::Replace) {
        if (calls.Rename(temp.c_str(), target.c_str()) != 0) {
            const int error = errno;
            calls.Unlink(temp.c_str());
            Fail(target, error);
        }
    } else {
        const int linked = calls.Link(temp.c_str(), target.c_str());
        const int error = linked == 0 ? 0 : errno;
        // After a link the target holds the content under its own name: a
        // temporary name that cannot be removed is left, not the write failed.
        calls.Unlink(temp.c_str());
        if (error != 0) {
            if (!LinksUnsupported(error))
                Fail(target, error);
            WriteDirectly(calls, target, dir, bytes);
            return;
        }
    }

    if (const int error = FlushDirectory(calls, dir)) {
        // A new file of this call is taken back; a replaced one cannot be.
        if (mode == WriteMode::NoReplace)
            calls.Unlink(target.c_str());
        Fail(dir, error);
    }
}

bool IsDurableTemporaryName(std::string_view name) {
    const std::string_view prefix = TempPrefix, suffix = TempSuffix;
    return name.size() > prefix.size() + suffix.size() && name.starts_with(prefix) &&
           name.ends_with(suffix);
}

int RemoveLeftoverTemporaryFiles(const fs::path& dir) {
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!IsDurableTemporaryName(it->path().filename().string()) ||
            !it->is_regular_file(typeError) || it->is_symlink(typeError))
            continue;
        std::error_code removeError;
        if (fs::remove(it->path(), removeError))
            ++removed;
    }
    return removed;
}

std::uint64_t DurableFlushCount() {
    return g_flushes.load();
}

std::string FileReadResult::Cause() const {
    if (Status == FileReadStatus::NotRegularFile)
        return "nie jest zwykłym plikiem (" + Kind + ")";
    return Code.message();
}

FileReadResult ReadRegularFile(const fs::path& path, std::string& bytes) {
    bytes.clear();
    // A first look without opening: a directory or a device is not even opened.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return SystemFailure(errno);
    if (!S_ISREG(st.st_mode))
        return NotRegular(st.st_mode);
    // The name may have been replaced since: the open never blocks (a FIFO
    // opened for reading would wait for a writer) and the file it gives is
    // what counts.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return SystemFailure(errno);
    FileReadResult result;
    if (::fstat(fd, &st) != 0) {
        result = SystemFailure(errno);
        result.Status = FileReadStatus::Failed;
    } else if (!S_ISREG(st.st_mode)) {
        result = NotRegular(st.st_mode);
    } else {
        result.Status = FileReadStatus::Read;
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                result = SystemFailure(errno);
                result.Status = FileReadStatus::Failed;
                bytes.clear();
                break;
            }
            if (n == 0)
                break;
            bytes.append(buffer, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    return result;
}

std::string NonRegularKind(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode))
        return {};
    return KindOfMode(st.st_mode);
}

ScopedDurableFileCalls::ScopedDurableFileCalls(DurableFileCalls& calls) : previous_(g_calls) {
    g_calls = &calls;
}

ScopedDurableFileCalls::~ScopedDurableFileCalls() {
    g_calls = previous_;
}

} // namespace pelmora::core
