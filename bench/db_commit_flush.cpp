// Commits of one row and the disk flushes they cost, all on one disk in one
// run: the disk's own flush latency (a small write and fdatasync), a plain
// SQLite loop with one row per commit in SQLite's default journal (the
// baseline), the same loop in WAL mode with full flushes, and the embedded
// backend (begin, insert, commit through the database layer), taking turns in
// rounds. Prints flushes per commit (counted by the embedded backend's VFS
// layer, which the SQLite loops open their files through too) and commits per
// second, with ratios to the baseline.
//
//   bench_db_commit_flush [DIR]   (DIR: where the files go; the temporary folder by default)

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/EmbeddedDatabase.h"
#include "db/Query.h"
#include "db/sqlite/CountingVfs.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using namespace pelmora;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

// Rounds of the measurement; in each one every subject commits for a while in
// turn, so a disk whose speed drifts during the run weighs on all of them alike.
constexpr int Rounds = 8;
constexpr double SecondsPerRound = 0.3;
// Bytes written before each flush of the disk's own measurement.
constexpr size_t FlushBlock = 4096;

struct Result {
    int Commits = 0;
    double Seconds = 0;
    uint64_t Flushes = 0;

    double PerSecond() const { return Commits / Seconds; }
    double FlushesPerCommit() const { return static_cast<double>(Flushes) / Commits; }
};

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Something that commits one row at a time.
class Subject {
public:
    virtual ~Subject() = default;
    virtual void CommitOne(int id) = 0;
    // Flushes made so far, by the subject's own count.
    virtual uint64_t Flushes() const { return db::sqlite::FlushCount(); }

    void Round() {
        const uint64_t before = Flushes();
        const Clock::time_point start = Clock::now();
        do {
            for (int i = 0; i < 8; ++i)
                CommitOne(++total_.Commits);
        } while (Since(start) < SecondsPerRound);
        total_.Seconds += Since(start);
        total_.Flushes += Flushes() - before;
    }
    const Result& Total() const { return total_; }

private:
    Result total_;
};

// The disk itself: a small block rewritten and flushed.
class Disk final : public Subject {
public:
    explicit Disk(const fs::path& file)
        : fd_(::open(file.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0600)),
          block_(FlushBlock, 'x') {
        if (fd_ < 0) {
            std::perror("open");
            std::exit(1);
        }
    }
    ~Disk() override { ::close(fd_); }
    void CommitOne(int) override {
        if (::pwrite(fd_, block_.data(), block_.size(), 0) != static_cast<ssize_t>(block_.size()) ||
            ::fdatasync(fd_) != 0) {
            std::perror("write");
            std::exit(1);
        }
        ++flushes_;
    }
    uint64_t Flushes() const override { return flushes_; }

private:
    int fd_;
    std::string block_;
    uint64_t flushes_ = 0;
};

void Check(sqlite3* db, int rc) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "SQLite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

// Plain SQLite with the given PRAGMAs, one INSERT per (automatic) transaction,
// its files opened through the counting VFS layer.
class PlainSqlite final : public Subject {
public:
    PlainSqlite(const fs::path& file, const char* pragmas) {
        Check(db_, sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                   db::sqlite::CountingVfsName()));
        Check(db_, sqlite3_exec(db_, pragmas, nullptr, nullptr, nullptr));
        Check(db_, sqlite3_exec(db_, "CREATE TABLE Bench(Id INTEGER PRIMARY KEY, Name TEXT)",
                                nullptr, nullptr, nullptr));
        Check(db_, sqlite3_prepare_v2(db_, "INSERT INTO Bench VALUES(?, 'Pozycja zażółć')", -1,
                                      &insert_, nullptr));
    }
    ~PlainSqlite() override {
        sqlite3_finalize(insert_);
        sqlite3_close(db_);
    }
    void CommitOne(int id) override {
        sqlite3_bind_int(insert_, 1, id);
        Check(db_, sqlite3_step(insert_));
        sqlite3_reset(insert_);
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
};

// The database layer: begin, a parameterised insert, commit.
class EmbeddedBackend final : public Subject {
public:
    explicit EmbeddedBackend(const fs::path& dir) {
        const fs::path script = dir / "bench.sql";
        std::ofstream(script) << "CREATE TABLE Bench(Id INTEGER PRIMARY KEY, Name NVARCHAR(50));\n";
        db::CreateEmbeddedDatabase(dir / "embedded", "BENCH", {{"dbo", {script}}});
        conn_.Open(db::EmbeddedConnectionString(dir / "embedded", "BENCH"), dir);
        insert_ = std::make_unique<db::Query>(conn_,
                                              "insert into dbo.Bench(Id, Name) values(:Id, :Name)");
        insert_->SetParam("Name", "Pozycja zażółć");
    }
    void CommitOne(int id) override {
        conn_.BeginTransaction();
        insert_->SetParam("Id", id);
        insert_->Execute();
        conn_.Commit();
    }
    uint64_t Flushes() const override { return db::EmbeddedFlushCount(); }

private:
    db::Connection conn_;
    std::unique_ptr<db::Query> insert_;
};

void Report(const char* what, const Result& r, const Result& baseline) {
    std::printf("%-48s %7d commits %6.2f s %8.0f commits/s %5.2f flushes/commit %6.2fx\n", what,
                r.Commits, r.Seconds, r.PerSecond(), r.FlushesPerCommit(),
                r.PerSecond() / baseline.PerSecond());
}

} // namespace

int main(int argc, char** argv) {
    const fs::path parent = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
    std::string pattern = (parent / "pelmora-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path dir = pattern;
    int rc = 0;
    try {
        std::printf("folder: %s\n", dir.c_str());
        Disk disk(dir / "flush.bin");
        PlainSqlite baseline(dir / "plain-delete.sqlite",
                             "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;");
        PlainSqlite wal(dir / "plain-wal.sqlite",
                        "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;");
        EmbeddedBackend embedded(dir);
        Subject* subjects[] = {&disk, &baseline, &wal, &embedded};
        for (int round = 0; round < Rounds; ++round)
            for (Subject* s : subjects)
                s->Round();
        const Result& d = disk.Total();
        std::printf("disk flush (write %zu bytes, fdatasync): %.3f ms, %.0f flushes/s\n",
                    FlushBlock, 1000.0 / d.PerSecond(), d.PerSecond());
        std::printf("%-48s %56s %s\n", "", "", "vs baseline");
        Report("plain SQLite, rollback journal, FULL (baseline)", baseline.Total(),
               baseline.Total());
        Report("plain SQLite, WAL, FULL", wal.Total(), baseline.Total());
        Report("embedded backend (WAL, FULL)", embedded.Total(), baseline.Total());
        std::printf("embedded commits/s against disk flushes/s: %.2f"
                    " (1.00: one flush per commit, nothing else)\n",
                    embedded.Total().PerSecond() / d.PerSecond());
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        rc = 1;
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return rc;
}
