#include "app/WorkDirectoryLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace pelmora::app {

namespace {

// Causes of a Failed outcome that the system's words would not make clear.
constexpr const char* MsgLockIsLink =
    "plik blokady jest dowiązaniem symbolicznym; usuń je (program nie otwiera plików przez "
    "dowiązania)";
constexpr const char* MsgLockNotAFile = "plik blokady nie jest zwykłym plikiem; usuń go";

} // namespace

TWorkDirectoryLock::TWorkDirectoryLock(const std::filesystem::path& directory)
    : lockFile_(directory / WorkDirectoryLockName) {
    std::error_code ec;
    if (directory.empty() || !std::filesystem::is_directory(directory, ec)) {
        result_ = Result::NoDirectory;
        return;
    }
    // Not inherited by programs the run may start, so they cannot keep it.
    // Never through a symbolic link: a link planted under the lock file's name
    // must not make the program create or open a file outside the directory.
    // O_NONBLOCK: something other than a file there (a FIFO) must not hang
    // the open; the check below refuses it.
    fd_ = ::open(lockFile_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd_ < 0) {
        const int error = errno;
        cause_ = error == ELOOP ? MsgLockIsLink
                                : std::error_code(error, std::generic_category()).message();
        result_ = Result::Failed;
        return;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        cause_ = MsgLockNotAFile;
        result_ = Result::Failed;
        return;
    }
    int rc;
    do
        rc = ::flock(fd_, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        result_ = Result::Locked;
        return;
    }
    const int error = errno;
    ::close(fd_);
    fd_ = -1;
    if (error == EWOULDBLOCK) {
        result_ = Result::HeldByOther;
    } else {
        cause_ = std::error_code(error, std::generic_category()).message();
        result_ = Result::Failed;
    }
}

TWorkDirectoryLock::~TWorkDirectoryLock() {
    if (fd_ >= 0)
        ::close(fd_); // closing the last descriptor releases the flock
}

} // namespace pelmora::app
