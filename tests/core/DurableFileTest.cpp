// Durable writes of exchange files: the order of the system calls, a failure at
// each of them (the target is never half written and no temporary file stays),
// the refusal of an existing target, and the serializer and the transformation
// writing through it.
#include "core/DurableFile.h"

#include "core/Log.h"
#include "core/StylesheetCache.h"
#include "core/TransformationObject.h"
#include "core/XMLSerializer.h"
#include "support/TempDir.h"

#include "XMLSerializerTestClasses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using namespace pelmora::core;
using pelmora::test::ReadFileBytes;
using pelmora::test::TempDir;
using pelmora::test::WriteFileBytes;
namespace fs = std::filesystem;

namespace {

// The real system calls, each recorded by a short name; the call named in
// FailAt (a name, or "name#n" for its n-th call) fails with FailError instead.
class RecordingCalls : public DurableFileCalls {
public:
    std::vector<std::string> Calls;
    std::string FailAt;
    int FailError = EIO;
    size_t MaxWrite = SIZE_MAX; // bytes one write call takes at most
    int TempFlags = 0;          // the flags the temporary file was opened with

    int OpenFile(const char* path, int flags, mode_t mode) override {
        const bool temp = fs::path(path).filename().string().starts_with(".~");
        if (temp)
            TempFlags = flags;
        return Failing(temp ? "open tmp" : "open target")
                   ? -1
                   : DurableFileCalls::OpenFile(path, flags, mode);
    }
    ssize_t Write(int fd, const void* data, size_t size) override {
        return Failing("write") ? -1 : DurableFileCalls::Write(fd, data, std::min(size, MaxWrite));
    }
    int FDataSync(int fd) override {
        return Failing("fdatasync") ? -1 : DurableFileCalls::FDataSync(fd);
    }
    int Close(int fd) override {
        // A failed close has closed the descriptor all the same, as on Linux.
        const int rc = DurableFileCalls::Close(fd);
        return Failing("close") ? -1 : rc;
    }
    int Rename(const char* from, const char* to) override {
        return Failing("rename") ? -1 : DurableFileCalls::Rename(from, to);
    }
    int Link(const char* from, const char* to) override {
        return Failing("link") ? -1 : DurableFileCalls::Link(from, to);
    }
    int Unlink(const char* path) override {
        Calls.push_back(fs::path(path).filename().string().starts_with(".~") ? "unlink tmp"
                                                                             : "unlink target");
        return DurableFileCalls::Unlink(path);
    }
    int OpenDirectory(const char* path) override {
        return Failing("open dir") ? -1 : DurableFileCalls::OpenDirectory(path);
    }
    int FSync(int fd) override { return Failing("fsync dir") ? -1 : DurableFileCalls::FSync(fd); }

private:
    bool Failing(const std::string& name) {
        Calls.push_back(name);
        const int n = ++counts_[name];
        if (FailAt == name || FailAt == name + "#" + std::to_string(n)) {
            errno = FailError;
            return true;
        }
        return false;
    }
    std::map<std::string, int> counts_;
};

// The names in a directory, sorted.
std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

const std::string Content = "<?xml version=\"1.0\"?>\r\n<classes>nowa treść</classes>\r\n";

} // namespace

TEST(DurableFile, CallsComeInTheOrderThatMakesTheFileDurable) {
    using Calls = std::vector<std::string>;
    struct Case {
        WriteMode Mode;
        Calls Expected;
    } cases[] = {
        {WriteMode::Replace,
         {"open tmp", "write", "fdatasync", "close", "rename", "open dir", "fsync dir", "close"}},
        {WriteMode::NoReplace,
         {"open tmp", "write", "fdatasync", "close", "link", "unlink tmp", "open dir", "fsync dir",
          "close"}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const fs::path target = dir / "Rule__{1}.xml";
        RecordingCalls calls;
        const std::uint64_t flushes = DurableFlushCount();
        WriteFileDurably(target, Content, c.Mode, calls);
        EXPECT_EQ(calls.Calls, c.Expected);
        EXPECT_EQ(ReadFileBytes(target), Content);
        EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"Rule__{1}.xml"});
        EXPECT_EQ(DurableFlushCount() - flushes, 2u); // the file's data and the directory
        // A new name, never through a symbolic link, not inherited.
        for (int flag : {O_CREAT, O_EXCL, O_NOFOLLOW, O_CLOEXEC})
            EXPECT_EQ(calls.TempFlags & flag, flag) << flag;
    }
}

TEST(DurableFile, AFailureAtAnyStepLeavesNoHalfFileAndNoTemporaryFile) {
    struct Case {
        WriteMode Mode;
        const char* FailAt;
        bool TargetIsNew; // Replace after the rename: the target is the complete new file
    } cases[] = {
        {WriteMode::Replace, "open tmp", false},   {WriteMode::Replace, "write#2", false},
        {WriteMode::Replace, "fdatasync", false},  {WriteMode::Replace, "close#1", false},
        {WriteMode::Replace, "rename", false},     {WriteMode::Replace, "open dir", true},
        {WriteMode::Replace, "fsync dir", true},   {WriteMode::NoReplace, "open tmp", false},
        {WriteMode::NoReplace, "write#2", false},  {WriteMode::NoReplace, "fdatasync", false},
        {WriteMode::NoReplace, "close#1", false},  {WriteMode::NoReplace, "link", false},
        {WriteMode::NoReplace, "open dir", false}, {WriteMode::NoReplace, "fsync dir", false},
    };
    for (const Case& c : cases) {
        const std::string what =
            std::string(c.Mode == WriteMode::Replace ? "replace " : "new ") + c.FailAt;
        TempDir dir;
        const fs::path target = dir / "Rule__{2}.xml";
        if (c.Mode == WriteMode::Replace)
            WriteFileBytes(target, "stara");
        RecordingCalls calls;
        calls.FailAt = c.FailAt;
        calls.FailError = ENOSPC;
        calls.MaxWrite = 7; // several write calls, so one can fail half-way
        try {
            WriteFileDurably(target, Content, c.Mode, calls);
            ADD_FAILURE() << what << ": no error raised";
        } catch (const DurableFileError& e) {
            EXPECT_EQ(e.Code(), std::errc::no_space_on_device) << what;
            EXPECT_FALSE(e.Path().empty()) << what;
            // The message names the file and gives the system's reason.
            EXPECT_NE(std::string(e.what()).find(e.Path().string() + ": "), std::string::npos)
                << what << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(std::strerror(ENOSPC)), std::string::npos)
                << what << ": " << e.what();
        }
        if (c.Mode == WriteMode::Replace) {
            EXPECT_EQ(ReadFileBytes(target), c.TargetIsNew ? Content : "stara") << what;
            EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"Rule__{2}.xml"}) << what;
        } else {
            EXPECT_TRUE(Names(dir.Path()).empty()) << what;
        }
    }
}

TEST(DurableFile, NoReplaceRefusesAnyExistingEntryAndFollowsNoLink) {
    TempDir dir;
    const fs::path outside = dir / "poza.txt";
    WriteFileBytes(outside, "nie ruszać");
    fs::create_directory(dir / "work");
    const fs::path work = dir / "work";
    WriteFileBytes(work / "plik.xml", "wcześniejszy");
    fs::create_symlink(outside, work / "link.xml");
    fs::create_symlink(dir / "nie-ma", work / "wiszacy.xml");
    for (const char* name : {"plik.xml", "link.xml", "wiszacy.xml"}) {
        try {
            WriteFileDurably(work / name, Content, WriteMode::NoReplace);
            ADD_FAILURE() << name << ": written";
        } catch (const DurableFileError& e) {
            EXPECT_TRUE(e.TargetExists()) << name << ": " << e.what();
            EXPECT_EQ(e.Path(), work / name);
        }
    }
    EXPECT_EQ(ReadFileBytes(work / "plik.xml"), "wcześniejszy");
    EXPECT_EQ(ReadFileBytes(outside), "nie ruszać");
    EXPECT_FALSE(fs::exists(dir / "nie-ma"));
    EXPECT_EQ(Names(work), (std::vector<std::string>{"link.xml", "plik.xml", "wiszacy.xml"}));

    // Replace puts the file in place of a link, never writes through it.
    WriteFileDurably(work / "link.xml", Content, WriteMode::Replace);
    EXPECT_FALSE(fs::is_symlink(work / "link.xml"));
    EXPECT_EQ(ReadFileBytes(work / "link.xml"), Content);
    EXPECT_EQ(ReadFileBytes(outside), "nie ruszać");
}

TEST(DurableFile, WithoutHardLinksTheTargetIsWrittenExclusively) {
    TempDir dir;
    const fs::path target = dir / "Rule__{3}.xml";
    RecordingCalls calls;
    calls.FailAt = "link";
    calls.FailError = EPERM; // what a file system without hard links answers
    WriteFileDurably(target, Content, WriteMode::NoReplace, calls);
    EXPECT_EQ(calls.Calls,
              (std::vector<std::string>{"open tmp", "write", "fdatasync", "close", "link",
                                        "unlink tmp", "open target", "write", "fdatasync", "close",
                                        "open dir", "fsync dir", "close"}));
    EXPECT_EQ(ReadFileBytes(target), Content);
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"Rule__{3}.xml"});

    // A failure of that direct write takes the half-written target away.
    fs::remove(target);
    class NoLinks : public RecordingCalls {
    public:
        int Link(const char*, const char*) override {
            Calls.push_back("link");
            errno = EPERM;
            return -1;
        }
    } twice;
    twice.FailAt = "fdatasync#2"; // the flush of the direct write
    twice.MaxWrite = 5;
    EXPECT_THROW(WriteFileDurably(target, Content, WriteMode::NoReplace, twice), DurableFileError);
    EXPECT_TRUE(Names(dir.Path()).empty());
}

TEST(DurableFile, SerializerAndTransformationWriteThroughIt) {
    TempDir dir;
    // The serializer: a failed rename keeps the old file and leaves nothing else.
    const fs::path file = dir / "TTestUnitItem.xml";
    WriteFileBytes(file, "stara wersja");
    pelmora::test::TTestUnitItem item(nullptr);
    item.Id = 7;
    TXMLSerializer s;
    s.SaveObject(&item, "X");
    {
        RecordingCalls calls;
        calls.FailAt = "rename";
        const ScopedDurableFileCalls scope(calls);
        EXPECT_FALSE(s.SaveToFile(file.string()));
        EXPECT_EQ(calls.Calls.front(), "open tmp");
    }
    EXPECT_EQ(ReadFileBytes(file), "stara wersja");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"TTestUnitItem.xml"});
    const std::uint64_t flushes = DurableFlushCount();
    EXPECT_TRUE(s.SaveToFile(file.string()));
    EXPECT_EQ(DurableFlushCount() - flushes, 2u);
    EXPECT_NE(ReadFileBytes(file).find("<classes>"), std::string::npos);

    // The transformation: a failed flush is logged with the file and the
    // reason, and only the source stays.
    fs::create_directory(dir / "work");
    fs::create_directory(dir / "xslt");
    WriteFileBytes(dir / "work" / "CRM__1.xml", "<a>tekst</a>");
    WriteFileBytes(
        dir / "xslt" / "s.xsl",
        R"X(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:template match="/"><b><xsl:value-of select="a"/></b></xsl:template></xsl:stylesheet>)X");
    TLog log;
    TStylesheetCache cache;
    TTransformationObject t(log, dir / "work", dir / "xslt", cache);
    t.SourceName = "CRM__1.xml";
    t.StyleSheetName = "s.xsl";
    t.TargetName = "ERP__1.xml";
    {
        RecordingCalls calls;
        calls.FailAt = "fdatasync";
        const ScopedDurableFileCalls scope(calls);
        EXPECT_FALSE(t.Transform());
        EXPECT_EQ(calls.Calls.front(), "open tmp");
    }
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].Level, LogLevel::Error);
    EXPECT_EQ(log.Entries()[0].Text.rfind("Transformacja pliku nie powiodła się: \r\n  " +
                                              (dir / "work").string() + "/.~",
                                          0),
              0u)
        << log.Entries()[0].Text;
    EXPECT_NE(log.Entries()[0].Text.find(std::strerror(EIO)), std::string::npos)
        << log.Entries()[0].Text;
    EXPECT_EQ(Names(dir / "work"), std::vector<std::string>{"CRM__1.xml"});

    // Through the real calls the result appears, once.
    EXPECT_TRUE(t.Transform());
    EXPECT_EQ(ReadFileBytes(dir / "work" / "ERP__1.xml"),
              "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><b>tekst</b>");
    EXPECT_EQ(Names(dir / "work"), (std::vector<std::string>{"CRM__1.xml", "ERP__1.xml"}));
}
