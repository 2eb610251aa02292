// The queue pattern where the file system or the other database gets in its
// way: a full disk, entries of the work directory that are no regular files
// or whose names fit both sides, a work file that cannot be removed, and a
// database another program keeps locked. Real databases and files, the test
// kind's queue.
#include "ExchangeFixture.h"

#include "core/DurableFile.h"
#include "db/EmbeddedDatabase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace pelmora;
using core::LogLevel;
using pelmora::test::TestSourceName;
using pelmora::test::TestTargetName;
namespace fs = std::filesystem;

namespace {

// Fixture that adds outcome capture and log filtering to the exchange fixture. Each test sets up
// files or database rows, runs a queue and then checks the counts, the files left in the work
// directory and the log entries.
class QueueFaultsTest : public test::ExchangeFixture {
protected:
    // Progress counters after a run. The defaulted equality lets one EXPECT_EQ compare the whole
    // triple and print it on mismatch.
    struct Outcome {
        int Total = 0, Processed = 0, Failed = 0;
        bool operator==(const Outcome&) const = default;
    };
    // The counters are read from the data module's progress after Process returns, not from the
    // queue.
    Outcome RunQueue(exchange::TExchangeListQueue& q) {
        q.Process();
        return {Dm().Progress().Total(), Dm().Progress().Processed(), Dm().Progress().Failed()};
    }
    // Builds a fresh test-kind queue for tests that need no handle on it afterwards.
    Outcome RunQueue() {
        auto q = NewTestQueue();
        return RunQueue(*q);
    }
    // The test kind's queue whose import reads the CRM first (below).
    std::unique_ptr<exchange::TExchangeListQueue> NewLookupFirstQueue();
    // The entries of a level that contain `part`.
    std::vector<std::string> EntriesWith(LogLevel level, const std::string& part) const {
        // Plain substring match, so `part` may be a file name anywhere in an entry. Order follows
        // Entries.
        std::vector<std::string> out;
        for (const std::string& e : Entries(level))
            if (e.find(part) != std::string::npos)
                out.push_back(e);
        return out;
    }
};

// Every write of a durable file fails as on a full disk.
class FullDisk : public core::DurableFileCalls {
public:
    // Writes nothing and reports ENOSPC, so every durable save fails as it would on a full disk.
    ssize_t Write(int, const void*, size_t) override {
        errno = ENOSPC;
        return -1;
    }
};

// Nine goods exported under a full disk. Each fails on its own with an error naming its record id,
// the exchange file prefix and the ENOSPC text. No record is marked as passed on and no file is
// left behind.
TEST_F(QueueFaultsTest, EverySaveFailureNamesItsRecordItsFileAndTheCause) {
    for (int id = 1; id <= 9; ++id)
        AddGood(id, "Towar " + std::to_string(id));
    Outcome o;
    {
        FullDisk disk;
        // The failing calls are installed only until the block ends, so the checks below use real
        // writes.
        const core::ScopedDurableFileCalls scope(disk);
        o = RunQueue();
    }
    // Total 9, processed 0, failed 9: no save failure stops the queue early.
    EXPECT_EQ(o, (Outcome{9, 0, 9}));
    const std::vector<std::string> errors = Entries(LogLevel::Error);
    ASSERT_EQ(errors.size(), 9u) << ::testing::PrintToString(errors);
    for (int id = 1; id <= 9; ++id) {
        // Errors are expected in record order, id 1 at index 0.
        const std::string& e = errors[static_cast<size_t>(id - 1)];
        EXPECT_TRUE(e.starts_with("Nie można zapisać rekordu " + std::to_string(id) +
                                  " do pliku wymiany " + TestSourceName + "__{"))
            << e;
        EXPECT_NE(e.find(std::strerror(ENOSPC)), std::string::npos) << e;
    }
    // All nine rows stay pending, so a later run can export them again.
    EXPECT_EQ(PendingCount(), 9) << "no record was marked as passed on";
    EXPECT_TRUE(WorkFiles().empty());
}

// A file whose name fits both the source and the target rule must be refused rather than given to
// one side. It stays byte for byte, and the ordinary target file beside it is still imported.
TEST_F(QueueFaultsTest, ANameWithBothRuleNamesIsRefusedAndTheFileStaysAsItWas) {
    const std::string both = std::string(TestSourceName) + "__" + TestTargetName + "__{D}.xml";
    PutSourceFile(both, "8", "Oba znaczniki");
    // Taken before the run so the file can be shown afterwards not to have been rewritten.
    const std::string bytes = test::ReadFileBytes(WorkDir() / both);
    PutTargetFile(std::string(TestTargetName) + "__{E}.xml", "9", "Zwykły plik");

    auto q = NewTestQueue();
    const Outcome o = RunQueue(*q);
    // The total of 1 is the target file alone; the refused file counts neither as processed nor as
    // failed.
    EXPECT_EQ(o, (Outcome{1, 1, 0})) << "the file is no item; the others run";
    EXPECT_EQ(CrmProducts(), std::vector<std::string>{"9=Zwykły plik"});
    EXPECT_EQ(WorkFiles(), std::vector<std::string>{both});
    EXPECT_EQ(test::ReadFileBytes(WorkDir() / both), bytes);
    // Exactly one error names the refused file.
    EXPECT_EQ(EntriesWith(LogLevel::Error, both).size(), 1u)
        << ::testing::PrintToString(Entries(LogLevel::Error));
}

// Entries named like work files that are a FIFO, a directory or symbolic links must each be
// skipped with a warning naming the entry and its kind. Only the regular file is imported, and
// every skipped entry stays.
TEST_F(QueueFaultsTest, OnlyRegularFilesAreReadOtherEntriesAreNamedInAWarning) {
    // A good's file outside the work directory, which a followed link would import.
    test::TempDir outside;
    {
        // A valid serialized good outside the work directory. If the link to it were followed,
        // "31=Spoza katalogu" would show up in the CRM.
        test::TERPTestObject o;
        o.ID = "31";
        o.Nazwa = "Spoza katalogu";
        auto s = Dm().CreateSerializer();
        s->SaveObject(&o, o.ClassName());
        ASSERT_TRUE(s->SaveToFile((outside / "towar.xml").string()));
    }
    const std::string src = TestSourceName, dst = TestTargetName;
    struct Case {
        std::string Name;
        std::string Kind; // in the warning
    };
    const std::vector<Case> cases = {
        {src + "__{1-FIFO}.xml", "kolejka FIFO"},
        {src + "__{2-KATALOG}.xml", "katalog"},
        {src + "__{3-LINK}.xml", "dowiązanie symboliczne"},
        {dst + "__{4-LINK}.xml", "dowiązanie symboliczne"},
    };
    // A blocking open of a FIFO for reading waits for a writer, so a queue that opened it would
    // hang instead of skipping it.
    ASSERT_EQ(mkfifo((WorkDir() / cases[0].Name).c_str(), 0600), 0);
    fs::create_directory(WorkDir() / cases[1].Name);
    fs::create_symlink(outside / "towar.xml", WorkDir() / cases[2].Name);
    // A target-named link to a system file, which must not be read as an import.
    fs::create_symlink("/etc/hostname", WorkDir() / cases[3].Name);
    PutSourceFile(src + "__{5-ZWYKLY}.xml", "32", "Zwykły");

    const Outcome o = RunQueue();
    EXPECT_EQ(o, (Outcome{1, 1, 0}));
    EXPECT_EQ(CrmProducts(), std::vector<std::string>{"32=Zwykły"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_TRUE(Logged(LogLevel::Warning,
                           "Pozycja " + c.Name + " w katalogu roboczym nie jest zwykłym plikiem (" +
                               c.Kind + ") i została pominięta"));
        // symlink_status checks the entry itself rather than what a link points to.
        EXPECT_TRUE(fs::exists(fs::symlink_status(WorkDir() / c.Name))) << "left as it was";
    }
    // Skipped entries produce warnings only, never errors.
    EXPECT_TRUE(Entries(LogLevel::Error).empty()) << ::testing::PrintToString(Errors());
    // The link's target outside the work directory survives.
    EXPECT_TRUE(fs::exists(outside / "towar.xml"));
}

// Makes a file immutable (even root cannot remove it) while alive.
class ImmutableFile {
public:
    // ok_ records whether the flag was set, so the destructor clears only a flag this object set.
    explicit ImmutableFile(const fs::path& path) : path_(path) { ok_ = SetFlag(true); }
    // The flag must be cleared here, or the file and its directory could not be removed after the
    // test.
    ~ImmutableFile() {
        if (ok_)
            SetFlag(false);
    }
    bool Ok() const { return ok_; }

private:
    // Reads the inode flags, changes only the immutable bit and writes them back, so other flags
    // are kept. A failed open, get or set returns false.
    bool SetFlag(bool on) {
        const int fd = open(path_.c_str(), O_RDONLY);
        if (fd < 0)
            return false;
        int flags = 0;
        // If getting the flags fails, the short-circuit below skips the set, so a zero flag word
        // is never written.
        bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        close(fd);
        return ok;
    }
    fs::path path_;
    bool ok_ = false;
};

// The target file imports fine but cannot be deleted afterwards. The data reaches the CRM, yet the
// item counts as failed, the file stays and the error names it with the EPERM text.
TEST_F(QueueFaultsTest, AWorkFileThatCannotBeRemovedFailsItsItemAndStays) {
    const std::string target = std::string(TestTargetName) + "__{A}.xml";
    PutTargetFile(target, "42", "Z pliku");
    const ImmutableFile pinned(WorkDir() / target);
    // Setting the flag needs file system support and privilege; without them the test is skipped
    // instead of failed.
    if (!pinned.Ok())
        GTEST_SKIP() << "the file system cannot make a file immutable here";

    const Outcome o = RunQueue();
    EXPECT_EQ(o, (Outcome{1, 0, 1})) << "an item whose file stays is not done";
    // The import itself went through; only the removal of its file failed.
    EXPECT_EQ(CrmProducts(), std::vector<std::string>{"42=Z pliku"});
    EXPECT_EQ(WorkFiles(), std::vector<std::string>{target});
    EXPECT_TRUE(Logged(LogLevel::Error, "Nie można usunąć pliku " + target +
                                            " z katalogu roboczego:\r\n   " + std::strerror(EPERM)))
        << ::testing::PrintToString(Errors());
}

// The test kind's queue whose import looks something up in the CRM before it
// writes, as the families' imports do (a read, which the other program's
// write lock does not block).
class LookupFirstQueue : public test::TM2CTestListQueue {
public:
    using TM2CTestListQueue::TM2CTestListQueue;
    // Opens and closes a count query on the CRM before the base import. A lock held by another
    // program is met on this read first and the read passes; only the base import's write times
    // out.
    bool ImportTarget(exchange::WorkItem& item) override {
        db::Query lookup(*CrmConnection, "select count(*) from dbo.TestProdukty");
        lookup.Open();
        lookup.Close();
        return TM2CTestListQueue::ImportTarget(item);
    }
};

// Wires the subclass to the fixture's two connections and the test kind's rule names and style
// sheet.
std::unique_ptr<exchange::TExchangeListQueue> QueueFaultsTest::NewLookupFirstQueue() {
    auto q = std::make_unique<LookupFirstQueue>(Environment());
    q->CrmConnection = &Crm();
    q->ErpConnection = &Erp();
    q->Rules.ObjectName = "Towary testowe";
    q->Rules.ERPLoadName = TestSourceName;
    q->Rules.CRMSaveName = TestTargetName;
    q->Rules.TransERPtoCRMName = test::TestStyleSheet;
    return q;
}

// Six goods while another connection holds a CRM write lock. After LockTimeoutsToStop failures in
// a row the queue stops and logs the lock error once. Once the lock is released, a fresh run
// imports all six, none twice.
TEST_F(QueueFaultsTest, ItemsThatMeetALockTimeOutInARowStopTheQueueThoughReadsSucceed) {
    for (int id = 1; id <= 6; ++id)
        AddGood(id, "Towar " + std::to_string(id));
    // Must stay alive until the rollback below; holding it is what makes the writes time out.
    const auto other = HoldCrmWriteLock();

    const Outcome o = RunQueue(*NewLookupFirstQueue());
    // The total is still 6, nothing is processed, and the failures equal the stop threshold.
    EXPECT_EQ(o, (Outcome{6, 0, exchange::LockTimeoutsToStop}));
    const auto locked =
        EntriesWith(LogLevel::Error, "Baza danych jest zablokowana przez inny proces");
    EXPECT_EQ(locked.size(), 1u);
    // The items that met the lock are no longer pending; the ones never tried are still pending in
    // the database.
    EXPECT_EQ(PendingCount(), 6 - exchange::LockTimeoutsToStop) << "the rest waits in the database";

    other->Rollback();
    // A fresh queue processes all six, taking up both the failed items and the untried ones.
    EXPECT_EQ(RunQueue(*NewLookupFirstQueue()).Processed, 6);
    // Six products, so an item that failed earlier is not imported a second time.
    EXPECT_EQ(CrmProducts().size(), 6u) << "nothing twice";
    EXPECT_TRUE(WorkFiles().empty());
}

} // namespace
