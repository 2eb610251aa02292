#pragma once
// The files of embedded databases: where a database's file lies, opening it,
// attaching it to a connection, and removing it with its companions.
//
// NOTE: the layout is the one db/EmbeddedDatabase.h documents.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

namespace pelmora::db::sqlite {

// The file database `catalog` has in data directory `dir` (when it is new).
std::filesystem::path DatabaseFileName(const std::filesystem::path& dir,
                                       const std::string& catalog);

// The file of database `catalog` in `dir`: the same letters first, otherwise
// without regard to case (database names are not case-sensitive on SQL
// Server); nothing when there is none.
std::optional<std::filesystem::path> FindDatabaseFile(const std::filesystem::path& dir,
                                                      const std::string& catalog);

// Opens a database file through the counting VFS, read-write (creating it
// when `create`), with extended result codes and the busy timeout. Raises
// DbError (ConnectionFailed) naming the file.
sqlite3* OpenHandle(const std::filesystem::path& file, bool create);

// Attaches `file` to the connection under `name`; raises DbError.
void AttachFile(sqlite3* db, const std::filesystem::path& file, const std::string& name);

// Sets the WAL journal and full flushes on one database of the connection
// ("main" or an attached name); raises DbError.
void ConfigureDurability(sqlite3* db, const std::string& database);

// Deletes a database file and its -wal, -shm and -journal files, ignoring
// what is not there.
void RemoveDatabaseFile(const std::filesystem::path& file);

// Flushes a directory, so that files created or renamed in it stay after a
// power loss. Raises DbError naming the directory.
void FlushDirectory(const std::filesystem::path& dir);

// "name" with double quotes doubled.
std::string QuoteName(std::string_view name);

} // namespace pelmora::db::sqlite
