#pragma once
// Embedded databases of the old layout, and their conversion to the one-file
// layout on first open:
//
//   DIR/<catalog>/<schema>.sqlite   one SQLite file per schema (rollback journal)
//   DIR/<catalog>/main.db           the connection's empty main database
//
// The conversion builds the new file under a temporary name beside it (every
// schema's tables, rows, indexes and views, in one transaction that holds a
// read lock on every old file), links it to DIR/<catalog>.sqlite only when it
// is complete and flushed, and then moves the old folder aside to
// DIR/<catalog>.old (.old.2, ... when that exists). Nothing of the old folder
// is changed or deleted. Two programs converting at once: the first link
// wins, the other one's copy is dropped. A program of the old layout must not
// write to the old folder meanwhile.

#include <filesystem>
#include <optional>
#include <string>

namespace pelmora::db::sqlite {

// Ending of the folder an old layout is moved to.
inline constexpr const char* LegacyFolderSuffix = ".old";

// The old-layout folder of database `catalog` in `dir` (any letter case):
// a folder of that name holding at least one <schema>.sqlite; nothing when
// there is none.
std::optional<std::filesystem::path> FindLegacyFolder(const std::filesystem::path& dir,
                                                      const std::string& catalog);

// Converts the old-layout `folder` into the database file `file` (see above)
// and returns `file`. Raises DbError (ConnectionFailed) naming the folder and
// the cause when it fails; the old folder is then as it was, and no new file
// is left.
std::filesystem::path ConvertLegacyFolder(const std::filesystem::path& folder,
                                          const std::filesystem::path& file,
                                          const std::string& catalog);

} // namespace pelmora::db::sqlite
