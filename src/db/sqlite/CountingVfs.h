#pragma once
// A thin layer over SQLite's default VFS that counts the flushes the embedded
// backend asks of the disk: every xSync of a database, journal or WAL file, and
// every directory flush that a file deletion requests. Every session opens its
// files through it, so a benchmark can tell flushes per commit.

#include <cstdint>

namespace pelmora::db::sqlite {

// Registers the layer once (thread-safe) and returns its VFS name, to pass to
// sqlite3_open_v2. Raises DbError when SQLite has no default VFS.
const char* CountingVfsName();

// Flushes made through the layer since the process started.
uint64_t FlushCount();

} // namespace pelmora::db::sqlite
