#pragma once
// What the disk itself gives, for benchmarks that print their figures beside
// it in the same run: the latency of one flush, and a plain SQLite loop that
// commits one row per transaction (the baseline of every "per second").

#include <cstdint>
#include <filesystem>

namespace pelmora::test {

// The median time of a 4 KiB write and fdatasync in `dir`, in seconds.
double FlushLatencySeconds(const std::filesystem::path& dir, int samples = 200);

struct PlainCommits {
    double PerSecond = 0;        // commits per second
    double FlushesPerCommit = 0; // as SQLite asked the disk
};

// `commits` one-row commits of plain SQLite (no layer of the program) in a new
// file in `dir`, in WAL mode with synchronous=FULL, or with the rollback
// journal when `wal` is false.
PlainCommits PlainSqliteCommits(const std::filesystem::path& dir, int commits, bool wal = true);

// Flushes of every kind the program has made so far: the embedded databases'
// and the exchange files'.
std::uint64_t ProgramFlushCount();

} // namespace pelmora::test
