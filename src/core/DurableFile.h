#pragma once
// The one way an exchange file is written. The bytes go to a temporary file
// beside the target (a new name, created exclusively and never through a
// symbolic link), are flushed to the disk, and only then get the target's
// name, by a rename (the target is replaced) or by a hard link (an existing
// target is refused); the directory is flushed last, so the new name survives
// a power loss too. The target is therefore either absent (or the old file)
// or the complete new file, never half written, and a failure leaves no
// temporary file behind.
//
// The system calls go through DurableFileCalls, so a test can record their
// order and make any one of them fail.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <system_error>

namespace pelmora::core {

// The system calls of a durable write. The default members call the system;
// a test derives from it to record or fail calls.
class DurableFileCalls {
public:
    virtual ~DurableFileCalls() = default;
    // open(2) of the temporary file (and of the target, see WriteMode::NoReplace).
    virtual int OpenFile(const char* path, int flags, mode_t mode);
    virtual ssize_t Write(int fd, const void* data, size_t size);
    virtual int FDataSync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const char* from, const char* to);
    virtual int Link(const char* from, const char* to);
    virtual int Unlink(const char* path);
    // open(2) of the target's directory for its flush.
    virtual int OpenDirectory(const char* path);
    virtual int FSync(int fd);
};

// How the finished file takes the target's name.
enum class WriteMode {
    Replace,   // rename: an existing target is replaced in one step
    NoReplace, // hard link: an existing target (any entry of its name) is refused with EEXIST
};

// A durable write that failed: the file concerned and the system's reason.
class DurableFileError : public std::runtime_error {
public:
    DurableFileError(std::filesystem::path path, std::error_code code);
    const std::filesystem::path& Path() const { return path_; }
    const std::error_code& Code() const { return code_; }
    // True when the target existed already (WriteMode::NoReplace).
    bool TargetExists() const { return code_ == std::errc::file_exists; }

private:
    std::filesystem::path path_;
    std::error_code code_;
};

// Writes `bytes` as the file `target` (see the head of this file). Raises
// DurableFileError on any failure; the temporary file is gone then, and so is
// a target this call linked (WriteMode::NoReplace). With WriteMode::Replace a
// failure of the directory's flush comes after the rename: the target is then
// the complete new file, but its name may not have reached the disk.
//
// Where the file system has no hard links (NoReplace), the target is created
// exclusively and written directly, flushed and, on a failure, removed.
void WriteFileDurably(const std::filesystem::path& target, std::string_view bytes, WriteMode mode);

// The same with the given system calls.
void WriteFileDurably(const std::filesystem::path& target, std::string_view bytes, WriteMode mode,
                      DurableFileCalls& calls);

// The flushes (fdatasync of a file, fsync of a directory) the durable writes
// of this process have made; a benchmark divides it by the items it processed.
std::uint64_t DurableFlushCount();

// Whether `name` (a bare file name) is one of the temporary names of a durable
// write (".~{GUID}.tmp").
bool IsDurableTemporaryName(std::string_view name);
// Removes the temporary files a killed process left in `dir` (regular files
// under a temporary name, never through a link); the number removed. Only
// for a directory no other process writes into (the run holds its lock).
int RemoveLeftoverTemporaryFiles(const std::filesystem::path& dir);

// --- Reading a configuration file ------------------------------------------

// What ReadRegularFile found.
enum class FileReadStatus {
    Read,           // the whole file is in the bytes
    Missing,        // no entry of that name (or a symbolic link to nothing)
    NotRegularFile, // a directory, FIFO, device or socket: never read
    Failed,         // the file could not be opened or read
};

struct FileReadResult {
    FileReadStatus Status = FileReadStatus::Failed;
    std::error_code Code; // the system's reason (Missing, Failed)
    std::string Kind;     // what the entry is (NotRegularFile), in Polish: "kolejka FIFO", ...

    bool Ok() const { return Status == FileReadStatus::Read; }
    // The reason for a log entry: "nie jest zwykłym plikiem (kolejka FIFO)"
    // or the system's text.
    std::string Cause() const;
};

// Reads the whole of `path` if it is a regular file; a symbolic link to one
// is followed. The name is opened without blocking (O_NONBLOCK), so a FIFO or
// a device never holds the program up, and the open file is checked with
// fstat before a byte is read; anything but a regular file is NotRegularFile.
FileReadResult ReadRegularFile(const std::filesystem::path& path, std::string& bytes);

// What the entry `path` is when it exists and is no regular file (after
// following links), in the words of FileReadResult::Kind; empty otherwise.
std::string NonRegularKind(const std::filesystem::path& path);

// While alive, WriteFileDurably without explicit calls uses `calls` (tests).
class ScopedDurableFileCalls {
public:
    explicit ScopedDurableFileCalls(DurableFileCalls& calls);
    ~ScopedDurableFileCalls();
    ScopedDurableFileCalls(const ScopedDurableFileCalls&) = delete;
    ScopedDurableFileCalls& operator=(const ScopedDurableFileCalls&) = delete;

private:
    DurableFileCalls* previous_; // restored at the end
};

} // namespace pelmora::core
