// The log: its view model, the log file as StartLogFile and AppendEntry write
// it, and the failures of the file that must not reach the program.
#include "support/TestInstallation.h"

#include "app/DM_Main.h"
#include "core/DateTime.h"
#include "core/Log.h"
#include "core/LogView.h"
#include "core/TextEncoding.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace pelmora;
using pelmora::core::LogLevel;
using pelmora::core::TLog;

namespace {

std::string Cp1250(const std::string& utf8) {
    return core::EncodeText(utf8, core::CodePage::Windows1250);
}

// Records what the log asks of its view.
class RecordingView : public core::LogView {
public:
    // Records the entry's own text, so the order of calls can be compared with the entries added.
    void EntryAdded(const TLog&, const core::LogEntry& entry) override {
        calls.push_back("entry:" + entry.Text);
    }
    // Records how many view items the log holds when it asks for a refresh, which shows how many
    // items each entry added.
    void Refresh(const TLog& log) override {
        calls.push_back("refresh:" + std::to_string(log.Items().size()));
    }
    std::vector<std::string> calls;
};

} // namespace

TEST(LogFile, StartUpWithOneErrorAndTwoLaterEntriesByteForByte) {
    test::TestInstallation inst;
    // Without the Work directory, start-up logs a second entry: the error about the missing
    // working directory, which the expected file text carries.
    std::filesystem::remove(inst.Path("Work"));
    app::TDM_Main dm;
    ASSERT_EQ(dm.Log().Entries().size(), 2u);
    const std::string start = dm.Log().Entries()[0].Text;

    // Both start-up entries exist before the file does; StartLogFile writes them into it, each
    // closed by a blank line.
    dm.StartLogFile();
    dm.Log().AddWarning("Pierwsza linia\r\nDruga linia\r\n  wcięta");
    dm.Log().AddInfo("Zakończone na CR LF\r\n");

    // The file name is the start-up moment with "." as the time separator.
    std::string name = start.substr(std::string("Start aplikacji: ").size());
    // Only the part after the first space changes, so the date keeps its dashes: 2024-03-05
    // 10:11:12 becomes 2024-03-05 10.11.12.
    for (size_t i = name.find(' '); i < name.size(); ++i)
        if (name[i] == ':')
            name[i] = '.';
    const std::filesystem::path file = inst.LogDir() / (name + ".log");
    EXPECT_EQ(dm.Log().LogFileName(), file.string());
    EXPECT_EQ(inst.OnlyLogFile(), file);

    // Entries appended after the file starts get "* " before their first line and two spaces
    // before each later one, even one already indented; a text ending in CR LF leaves one more
    // line of just two spaces, and a blank line closes each entry.
    const std::string expected = Cp1250("*" + start +
                                        "\r\n"
                                        "\r\n"
                                        "*Brak domyślnego, roboczego katalogu:\r\n"
                                        "* " +
                                        inst.Dir() +
                                        "/Work\r\n"
                                        "\r\n"
                                        "* Pierwsza linia\r\n"
                                        "  Druga linia\r\n"
                                        "    wcięta\r\n"
                                        "\r\n"
                                        "* Zakończone na CR LF\r\n"
                                        "  \r\n"
                                        "\r\n");
    // The whole file is compared as Windows-1250 bytes with CR LF line ends.
    EXPECT_EQ(test::ReadFileBytes(file), expected);
    // Windows-1250 bytes: "ś" of "domyślnego" is 0x9C.
    EXPECT_NE(test::ReadFileBytes(file).find("domy\x9Clnego"), std::string::npos);
}

// Midnight still shows 00.00.00, and the 900 milliseconds are dropped rather than rounded:
// 23:59:07.900 gives 23.59.07.
TEST(LogFile, NameAndDateTextAlwaysCarryTheTime) {
    const core::TDateTime midnight = core::EncodeDateTime({2024, 3, 5, 0, 0, 0, 0});
    EXPECT_EQ(TLog::FileNameFor(midnight), "2024-03-05 00.00.00.log");
    EXPECT_EQ(core::DateTimeText(midnight), "2024-03-05 00:00:00");
    const core::TDateTime t = core::EncodeDateTime({2024, 12, 31, 23, 59, 7, 900});
    EXPECT_EQ(TLog::FileNameFor(t), "2024-12-31 23.59.07.log");
    TLog log(t);
    // A log built with a moment already has its file name, without a directory, before
    // StartLogFile is called.
    EXPECT_EQ(log.LogFileName(), "2024-12-31 23.59.07.log");
}

// Each entry becomes an icon item that starts a line, then one text item per line of its text: the
// first shares the icon's line. Error uses image 2 and style 8, warning image 1 and style 7, info
// image 0 and style 6; an empty text leaves the icon alone, and a trailing CR LF adds an empty
// item.
TEST(LogModel, EntriesBecomeIconItemsAndTextLines) {
    TLog log;
    RecordingView view;
    log.SetView(&view);
    log.AddError("a\r\nb\nc");
    log.AddEvent("");
    log.AddWarning("w");
    log.AddInfo("i\r\n");

    struct Item {
        bool IsIcon;
        int Image, Style;
        bool StartsLine;
        std::string Text;
    };
    const Item expected[] = {
        {true, 2, 0, true, ""},    {false, 0, 8, false, "a"}, {false, 0, 8, true, "b"},
        {false, 0, 8, true, "c"},  {true, 0, 0, true, ""},    {true, 1, 0, true, ""},
        {false, 0, 7, false, "w"}, {true, 0, 0, true, ""},    {false, 0, 6, false, "i"},
        {false, 0, 6, true, ""},
    };
    ASSERT_EQ(log.Items().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const core::LogViewItem& it = log.Items()[i];
        EXPECT_EQ(it.IsIcon, expected[i].IsIcon) << i;
        if (it.IsIcon)
            EXPECT_EQ(it.ImageIndex, expected[i].Image) << i;
        else
            EXPECT_EQ(it.StyleNo, expected[i].Style) << i;
        EXPECT_EQ(it.StartsLine, expected[i].StartsLine) << i;
        EXPECT_EQ(it.Text, expected[i].Text) << i;
    }
    // The entries add 4, 1, 2 and 3 items, so the refreshes report 4, 5, 7 and 10.
    ASSERT_EQ(log.Entries().size(), 4u);
    // The info entry's icon, "i" and the empty item after CR LF are items 7, 8 and 9.
    EXPECT_EQ(log.Entries()[3].FirstItem, 7u);
    EXPECT_EQ(log.Entries()[3].ItemCount, 3u);
    EXPECT_EQ(log.Entries()[1].Level, LogLevel::Event);
    // Binding refreshes; each entry: shown, then the view refreshed.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"refresh:0", "entry:a\r\nb\nc", "refresh:4",
                                                    "entry:", "refresh:5", "entry:w", "refresh:7",
                                                    "entry:i\r\n", "refresh:10"}));
}

TEST(LogFile, StartLogFileWalksTheViewItems) {
    test::TempDir dir;
    TLog log;
    log.AddEvent("pierwszy");
    log.AddInfo("");                                  // an icon alone
    log.AddError("x\r\n  dwie spacje\r\n jedna\r\n"); // lines with two blanks, one, none
    // StartLogFile writes the entries logged before it, in the order of their view items.
    log.StartLogFile(dir.Path());
    EXPECT_EQ(test::ReadFileBytes(log.LogFileName()), "*pierwszy\r\n"
                                                      "\r\n"
                                                      "\r\n"
                                                      "*x\r\n"
                                                      "   dwie spacje\r\n"
                                                      "* jedna\r\n"
                                                      "\r\n"
                                                      "\r\n");
}

TEST(LogFile, AnyLineBreakEndsAFileLine) {
    test::TempDir dir;
    TLog log;
    // With no earlier entries, StartLogFile writes just one CR LF.
    log.StartLogFile(dir.Path());
    // A lone LF and a lone CR each end a file line, as CR LF does.
    log.AddInfo("lf\nonly");
    log.AddInfo("cr\ronly");
    log.AddInfo("bez łamania 日本");
    EXPECT_EQ(test::ReadFileBytes(log.LogFileName()), "\r\n"
                                                      "* lf\r\n  only\r\n\r\n"
                                                      "* cr\r\n  only\r\n\r\n" +
                                                          Cp1250("* bez łamania ??\r\n\r\n"));
}

TEST(LogFile, WithoutAFileEntriesStayInTheView) {
    test::TempDir dir;
    // Before StartLogFile no file is written, not even one of the bare name.
    TLog early;
    early.AddInfo("przed plikiem");
    // AppendEntry before StartLogFile writes nothing, though the log already has a file name.
    early.AppendEntry("przed plikiem");
    EXPECT_FALSE(std::filesystem::exists(early.LogFileName()));

    // A missing log directory: the file never comes into being.
    TLog missing;
    // StartLogFile does not create a missing directory; LogFilePlaced stays false, and the entry
    // still reaches the view.
    missing.StartLogFile(dir.Path() / "brak");
    missing.AddError("tylko na ekranie");
    EXPECT_FALSE(missing.LogFilePlaced());
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
    EXPECT_EQ(missing.Entries().size(), 1u);

    // A file that has disappeared is not made again.
    TLog gone;
    gone.StartLogFile(dir.Path());
    // An append does not create the file again once it has been removed.
    std::filesystem::remove(gone.LogFileName());
    gone.AddInfo("po usunięciu");
    EXPECT_FALSE(std::filesystem::exists(gone.LogFileName()));
}

TEST(LogFile, AFileThatCannotBeOpenedDoesNotStopTheLog) {
    test::TempDir dir;
    TLog log;
    log.AddEvent("start");
    log.StartLogFile(dir.Path());
    // Something of the file's name that cannot be opened for appending.
    std::filesystem::remove(log.LogFileName());
    // A directory under the file's name makes each append fail; the failure is swallowed, and no
    // entry about it is added.
    std::filesystem::create_directory(log.LogFileName());
    log.AddError("nie trafi do pliku");
    log.AddInfo("ten też nie");
    // The entries are in the view, nothing about the file was reported.
    ASSERT_EQ(log.Entries().size(), 3u);
    EXPECT_EQ(log.Entries()[1].Text, "nie trafi do pliku");
    EXPECT_EQ(log.Entries()[2].Text, "ten też nie");
    // Once the file can be opened again, the following entries reach it.
    std::filesystem::remove(log.LogFileName());
    // Each append opens the file anew, so an empty regular file at that name gets the next entry.
    test::WriteFileBytes(log.LogFileName(), "");
    log.AddInfo("znowu");
    EXPECT_EQ(test::ReadFileBytes(log.LogFileName()), "* znowu\r\n\r\n");
}

TEST(LogFile, TwoLogsStartedInTheSameSecondKeepTheirOwnFiles) {
    test::TempDir dir;
    const core::TDateTime moment = core::EncodeDateTime({2026, 12, 12, 10, 0, 0, 0});
    // Three logs of the same moment want the same name; a name already taken gets " (2)", then "
    // (3)", and each log keeps writing to the name it got.
    TLog first(moment), second(moment), third(moment);
    first.AddEvent("pierwszy");
    first.StartLogFile(dir.Path());
    second.AddEvent("drugi");
    second.StartLogFile(dir.Path());
    // The third log has no entries, so its file holds a single CR LF.
    third.StartLogFile(dir.Path());
    first.AddInfo("pierwszy dalej");
    second.AddInfo("drugi dalej");

    const struct {
        const TLog& Log;
        const char* Name;
        std::string Content;
    } cases[] = {
        {first, "2026-12-12 10.00.00.log", "*pierwszy\r\n\r\n* pierwszy dalej\r\n\r\n"},
        {second, "2026-12-12 10.00.00 (2).log", "*drugi\r\n\r\n* drugi dalej\r\n\r\n"},
        {third, "2026-12-12 10.00.00 (3).log", "\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(c.Log.LogFilePlaced()) << c.Name;
        EXPECT_EQ(c.Log.LogFileName(), (dir.Path() / c.Name).string());
        EXPECT_EQ(test::ReadFileBytes(dir.Path() / c.Name), c.Content) << c.Name;
    }
}

TEST(LogFile, ALinkUnderTheLogFileNameIsNeverFollowed) {
    test::TempDir dir;
    const std::filesystem::path logDir = dir.Path() / "Log";
    std::filesystem::create_directory(logDir);
    const std::filesystem::path victim = dir.Path() / "cudzy.txt";
    test::WriteFileBytes(victim, "cudze dane");
    const core::TDateTime moment = core::EncodeDateTime({2026, 12, 12, 10, 0, 0, 0});
    // Links planted under the names the next log files would take: one to an
    // existing file, one to a file that does not exist yet.
    std::filesystem::create_symlink(victim, logDir / "2026-12-12 10.00.00.log");
    std::filesystem::create_symlink(dir.Path() / "nowy.txt",
                                    logDir / "2026-12-12 10.00.00 (2).log");

    TLog log(moment);
    log.AddEvent("start");
    log.StartLogFile(logDir);
    log.AddInfo("dalej");
    EXPECT_EQ(log.LogFileName(), (logDir / "2026-12-12 10.00.00 (3).log").string());
    // Neither link was written through: the existing target keeps its text, and the missing one is
    // not created.
    EXPECT_EQ(test::ReadFileBytes(log.LogFileName()), "*start\r\n\r\n* dalej\r\n\r\n");
    EXPECT_EQ(test::ReadFileBytes(victim), "cudze dane");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "nowy.txt"));

    // A link put in place of the log file later gets no entries either.
    std::filesystem::remove(log.LogFileName());
    // Appends do not follow a link put in later either; the entry still reaches the view.
    std::filesystem::create_symlink(victim, log.LogFileName());
    log.AddError("nie przez dowiązanie");
    EXPECT_EQ(test::ReadFileBytes(victim), "cudze dane");
    EXPECT_EQ(log.Entries().size(), 3u);
}
