/*
 * Guards a lock file with an exclusive flock. Acquire opens the file, creating it if needed, and
 * polls a non-blocking lock every RetryInterval until the deadline. The open descriptor in fd_ is
 * what marks the lock as held, and Release and the destructor drop it.
 */
#include "erp/AppLock.h"

#include <cerrno>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace pelmora::erp {

namespace {
// How often a waiting holder tries again.
constexpr auto RetryInterval = std::chrono::milliseconds(5);
} // namespace

TAppLock::TAppLock(std::filesystem::path file) : file_(std::move(file)) {}

TAppLock::~TAppLock() {
    Release();
}

bool TAppLock::Acquire(int waitMs) {
    if (fd_ >= 0)
        return true;
    const int fd = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            fd_ = fd;
            return true;
        }
        // Only a busy lock or an interrupted call is retried; any other error fails at once and
        // closes the file.
        if (errno != EWOULDBLOCK && errno != EINTR)
            break;
        // The deadline is checked after the first attempt, so a waitMs of zero or less still tries
        // once.
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(RetryInterval);
    }
    ::close(fd);
    return false;
}

void TAppLock::Release() {
    if (fd_ < 0)
        return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

} // namespace pelmora::erp
