/*
 * Measures the disk under the benchmarks in three ways. The first is a median flush latency from
 * repeated 4 KiB writes with fdatasync. The second is a SQLite loop on the counting VFS that
 * commits one row each time and reports commits per second and flushes per commit. The third is
 * the program's own flush total. Each measurement makes its own file in the given directory and
 * removes it afterwards.
 */
#include "support/DiskBaseline.h"

#include "core/DurableFile.h"
#include "db/EmbeddedDatabase.h"
#include "db/sqlite/CountingVfs.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

namespace pelmora::test {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Accepts SQLITE_DONE and SQLITE_ROW as well as SQLITE_OK, so it can wrap both exec and step
// results.
void Check(sqlite3* db, int rc) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(db));
}

} // namespace

double FlushLatencySeconds(const fs::path& dir, int samples) {
    const fs::path file = dir / "flush-latency.bin";
    const int fd = ::open(file.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error("cannot create " + file.string());
    const std::string block(4096, 'x');
    std::vector<double> times;
    for (int i = 0; i < samples; ++i) {
        const Clock::time_point start = Clock::now();
        // Writing the same block at offset 0 each time keeps the file at 4 KiB, so each sample
        // times the flush of one block rather than the growth of the file.
        if (::pwrite(fd, block.data(), block.size(), 0) != static_cast<ssize_t>(block.size()) ||
            ::fdatasync(fd) != 0) {
            ::close(fd);
            throw std::runtime_error("cannot write " + file.string());
        }
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    ::close(fd);
    fs::remove(file);
    std::sort(times.begin(), times.end());
    // Upper median: with 200 samples this returns element 100 of the sorted times.
    return times[times.size() / 2];
}

PlainCommits PlainSqliteCommits(const fs::path& dir, int commits, bool wal) {
    const fs::path file = dir / (wal ? "plain-wal.sqlite" : "plain-journal.sqlite");
    sqlite3* db = nullptr;
    Check(db, sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              db::sqlite::CountingVfsName()));
    sqlite3_stmt* insert = nullptr;
    PlainCommits out;
    try {
        Check(db, sqlite3_exec(db,
                               wal ? "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                                   : "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;",
                               nullptr, nullptr, nullptr));
        Check(db, sqlite3_exec(db, "CREATE TABLE Bench(Id INTEGER PRIMARY KEY, Name TEXT)",
                               nullptr, nullptr, nullptr));
        Check(db, sqlite3_prepare_v2(db, "INSERT INTO Bench VALUES(?, 'Pozycja zażółć')", -1,
                                     &insert, nullptr));
        const std::uint64_t flushes = db::sqlite::FlushCount();
        const Clock::time_point start = Clock::now();
        // No transaction is begun explicitly, so each step commits on its own.
        for (int i = 1; i <= commits; ++i) {
            sqlite3_bind_int(insert, 1, i);
            Check(db, sqlite3_step(insert));
            sqlite3_reset(insert);
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        out.PerSecond = commits / seconds;
        out.FlushesPerCommit = static_cast<double>(db::sqlite::FlushCount() - flushes) / commits;
    } catch (...) {
        sqlite3_finalize(insert);
        sqlite3_close(db);
        throw;
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
    std::error_code ec;
    // Removes the database and whichever side files its journal mode left; ec keeps a missing file
    // from throwing.
    for (const char* end : {"", "-wal", "-shm", "-journal"})
        fs::remove(file.string() + end, ec);
    return out;
}

std::uint64_t ProgramFlushCount() {
    return db::EmbeddedFlushCount() + core::DurableFlushCount();
}

} // namespace pelmora::test
