#pragma once
// The ERP application lock between processes: an exclusive lock (flock) on a
// lock file beside the ERP database. Each holder opens the file itself, so
// two holders in one process exclude each other as two processes do.

#include <filesystem>

namespace pelmora::erp {

class TAppLock {
public:
    explicit TAppLock(std::filesystem::path file);
    ~TAppLock(); // releases
    TAppLock(const TAppLock&) = delete;
    TAppLock& operator=(const TAppLock&) = delete;

    // Takes the lock, waiting up to `waitMs` for another holder to release
    // it; false when it stays taken. Taking it again while held does nothing.
    bool Acquire(int waitMs);
    void Release();
    bool Held() const { return fd_ >= 0; }

private:
    std::filesystem::path file_;
    int fd_ = -1; // the open, locked file; -1 when not held
};

} // namespace pelmora::erp
