// Start-up and shutdown of TDM_Main against temporary program directories
// with real embedded databases.
#include "support/TestInstallation.h"
#include "objects/customers/DM_Klient.h"

#include "app/DM_Main.h"
#include "app/ProgramModules.h"
#include "core/Log.h"
#include "core/TextEncoding.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <regex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace pelmora;
using pelmora::core::LogLevel;
using pelmora::test::TestInstallation;

namespace {

// Returns the texts of the Error entries in log order, leaving out every other level.
std::vector<std::string> Errors(app::TDM_Main& dm) {
    std::vector<std::string> out;
    for (const core::LogEntry& e : dm.Log().Entries())
        if (e.Level == LogLevel::Error)
            out.push_back(e.Text);
    return out;
}

// "yyyy-mm-dd hh:nn:ss", the system formats of the start and end entries.
const std::regex StartEntry("Start aplikacji: \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d");
// These patterns are used with regex_match, which must match the whole text, so any extra text
// before or after the timestamp fails.
const std::regex EndEntry("Koniec aplikacji: \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d");

// Fixed texts logged when opening the CRM or ERP connection fails. The database's own reason
// follows as a separate Info entry, as the CauseLogged rows below expect.
const char* const CrmError = "Wystąpił błąd podczas podłączenia do bazy danych systemu CRM.";
const char* const ErpError = "Wystąpił błąd podczas podłączenia do bazy danych systemu ERP.";

} // namespace

// A complete installation logs exactly one entry, the Event carrying the start time, so no warning
// or error was logged.
TEST(Startup, CompleteInstallationConnectsBothDatabases) {
    TestInstallation inst;
    app::TDM_Main dm;
    EXPECT_TRUE(dm.ConnectionsReady);
    EXPECT_FALSE(dm.RunInProgress);
    EXPECT_FALSE(dm.StopRequested);
    ASSERT_EQ(dm.Log().Entries().size(), 1u);
    EXPECT_EQ(dm.Log().Entries()[0].Level, LogLevel::Event);
    EXPECT_TRUE(std::regex_match(dm.Log().Entries()[0].Text, StartEntry))
        << dm.Log().Entries()[0].Text;

    // Each directory is ProgramDir followed by the value from the INI file, with "/" as separator.
    EXPECT_EQ(dm.ProgramDir, inst.Dir());
    ASSERT_TRUE(dm.Settings);
    EXPECT_EQ(dm.Settings->LogDir, inst.Dir() + "/Log");
    EXPECT_EQ(dm.Settings->XMLSubDir, inst.Dir() + "/XML");
    EXPECT_EQ(dm.Settings->DefaultSubDirWork, inst.Dir() + "/Work");
    EXPECT_EQ(dm.Settings->TransforSubDir, inst.Dir() + "/Transformacje");

    EXPECT_EQ(dm.ErpOperator, "ADMIN");
    EXPECT_EQ(dm.ErpOperatorPassword, "tajne");
    EXPECT_EQ(dm.ErpCompany, "Firma Testowa");
    EXPECT_EQ(dm.ErpInstallDir, "C:\\Optima");
    // Both strings are built from the INI values in one fixed layout: password, user, database and
    // then server.
    EXPECT_EQ(dm.CrmConnectionString,
              "Provider=SQLOLEDB.1;Password=crm-haslo;Persist Security Info=True;User ID=crm;"
              "Initial Catalog=CRM;Data Source=sqlite:db");
    EXPECT_EQ(dm.ErpConnectionString,
              "Provider=SQLOLEDB.1;Password=erp-haslo;Persist Security Info=True;User ID=sa;"
              "Initial Catalog=ERP;Data Source=sqlite:db");
    EXPECT_TRUE(dm.CRM_Connection.Connected());
    EXPECT_TRUE(dm.ERP_Connection.Connected());
    // DM_Main() returns the live main module, which is dm itself here.
    EXPECT_EQ(&app::DM_Main(), &dm);
}

// One row per situation of the start-up's failure table.
struct FailureCase {
    const char* Name;
    // Damages a fresh, complete installation before TDM_Main is constructed.
    std::function<void(TestInstallation&)> Break;
    // Gives the expected Error texts in order; it is a function because the texts hold the
    // installation's temporary paths.
    std::function<std::vector<std::string>(const TestInstallation&)> Errors;
    bool Settings;    // the settings object exists
    bool CrmOpen;     // the CRM connection was opened
    bool ErpOpen;     // the ERP connection was opened
    bool CauseLogged; // an info entry with the database's reason follows the error
};

class StartupFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(StartupFailure, LogsItsErrorsAndClearsConnectionsReady) {
    const FailureCase& c = GetParam();
    TestInstallation inst;
    // Break must run before dm exists, because every check happens in the constructor.
    c.Break(inst);
    app::TDM_Main dm;

    EXPECT_FALSE(dm.ConnectionsReady);
    EXPECT_EQ(Errors(dm), c.Errors(inst));
    EXPECT_EQ(static_cast<bool>(dm.Settings), c.Settings);
    EXPECT_EQ(dm.CRM_Connection.Connected(), c.CrmOpen);
    EXPECT_EQ(dm.ERP_Connection.Connected(), c.ErpOpen);

    const auto& entries = dm.Log().Entries();
    ASSERT_FALSE(entries.empty());
    // The start entry comes first even when start-up fails at the INI file.
    EXPECT_TRUE(std::regex_match(entries[0].Text, StartEntry));
    const bool lastIsCause = entries.back().Level == LogLevel::Info;
    EXPECT_EQ(lastIsCause, c.CauseLogged);
    // The log holds one start entry, the expected errors and at most one cause, so no warning or
    // other entry may appear.
    EXPECT_EQ(entries.size(), 1 + c.Errors(inst).size() + (c.CauseLogged ? 1 : 0));
}

// The rows show how far start-up gets. An INI file that is missing or not a regular file stops it
// before the settings exist. Missing directories are reported, but both connections still open. A
// CRM failure leaves the ERP connection unopened, while an ERP failure keeps the CRM connection
// open.
INSTANTIATE_TEST_SUITE_P(
    FailureTable, StartupFailure,
    ::testing::Values(
        FailureCase{"IniMissing", [](TestInstallation& i) { std::filesystem::remove(i.IniPath()); },
                    [](const TestInstallation& i) {
                        return std::vector<std::string>{"Brak pliku konfiguracyjnego: \r\n " +
                                                        i.IniPath().string()};
                    },
                    false, false, false, false},
        FailureCase{"IniIsADirectory",
                    [](TestInstallation& i) {
                        std::filesystem::remove(i.IniPath());
                        // A directory at the INI path gets the same message as a missing file.
                        std::filesystem::create_directory(i.IniPath());
                    },
                    [](const TestInstallation& i) {
                        return std::vector<std::string>{"Brak pliku konfiguracyjnego: \r\n " +
                                                        i.IniPath().string()};
                    },
                    false, false, false, false},
        // Only a regular file is read: a FIFO would hold the start-up forever.
        FailureCase{"IniIsAFifo",
                    [](TestInstallation& i) {
                        std::filesystem::remove(i.IniPath());
                        ASSERT_EQ(mkfifo(i.IniPath().c_str(), 0600), 0);
                    },
                    [](const TestInstallation& i) {
                        return std::vector<std::string>{
                            "Plik konfiguracyjny nie jest zwykłym plikiem (kolejka FIFO): \r\n " +
                            i.IniPath().string()};
                    },
                    false, false, false, false},
        FailureCase{"IniIsADevice",
                    [](TestInstallation& i) {
                        std::filesystem::remove(i.IniPath());
                        // The link leads to /dev/null, a character device, which the message names
                        // as its own kind.
                        std::filesystem::create_symlink("/dev/null", i.IniPath());
                    },
                    [](const TestInstallation& i) {
                        return std::vector<std::string>{
                            "Plik konfiguracyjny nie jest zwykłym plikiem (urządzenie znakowe): "
                            "\r\n " +
                            i.IniPath().string()};
                    },
                    false, false, false, false},
        FailureCase{"IniIsASocket",
                    [](TestInstallation& i) {
                        std::filesystem::remove(i.IniPath());
                        // Binding a Unix socket to the path creates a socket file there.
                        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
                        ASSERT_GE(fd, 0);
                        sockaddr_un addr{};
                        addr.sun_family = AF_UNIX;
                        const std::string path = i.IniPath().string();
                        // sun_path has a fixed size, and addr{} zeroed it, so a path shorter than
                        // the array keeps its terminating zero after the copy.
                        ASSERT_LT(path.size(), sizeof(addr.sun_path));
                        std::copy(path.begin(), path.end(), addr.sun_path);
                        ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
                        close(fd); // the name stays
                    },
                    [](const TestInstallation& i) {
                        return std::vector<std::string>{
                            "Plik konfiguracyjny nie jest zwykłym plikiem (gniazdo): \r\n " +
                            i.IniPath().string()};
                    },
                    false, false, false, false},
        FailureCase{"OneDirectoryMissing",
                    [](TestInstallation& i) { std::filesystem::remove(i.Path("Work")); },
                    [](const TestInstallation& i) {
                        // One missing directory gives its error alone, and both connections still
                        // open.
                        return std::vector<std::string>{
                            "Brak domyślnego, roboczego katalogu:\r\n " + i.Dir() + "/Work"};
                    },
                    true, true, true, false},
        FailureCase{"EveryDirectoryMissing",
                    [](TestInstallation& i) {
                        for (const char* d : {"Log", "XML", "Work", "Transformacje"})
                            std::filesystem::remove(i.Path(d));
                    },
                    [](const TestInstallation& i) {
                        // Each missing directory gives its own entry, in the order Log, XML, Work,
                        // Transformacje.
                        return std::vector<std::string>{
                            "Brak katalogu z plikami *.log:\r\n " + i.Dir() + "/Log",
                            "Brak katalogu z plikami *.xml:\r\n " + i.Dir() + "/XML",
                            "Brak domyślnego, roboczego katalogu:\r\n " + i.Dir() + "/Work",
                            "Brak katalogu z plikami do transformacji:\r\n " + i.Dir() +
                                "/Transformacje"};
                    },
                    true, true, true, false},
        FailureCase{"CrmUnreachable",
                    [](TestInstallation& i) {
                        // Only the CRM database name is changed, to one that does not exist.
                        i.Set("Tomba", "Tomba_Nazwa_Bazy", "BrakBazy");
                        i.WriteIni();
                    },
                    [](const TestInstallation&) { return std::vector<std::string>{CrmError}; },
                    true, false, false, true},
        FailureCase{"ErpUnreachable",
                    [](TestInstallation& i) {
                        i.Set("OPTIMA", "Optima_Nazwa_Bazy", "BrakBazy");
                        i.WriteIni();
                    },
                    [](const TestInstallation&) { return std::vector<std::string>{ErpError}; },
                    true, true, false, true},
        FailureCase{"DirectoryMissingAndCrmUnreachable",
                    [](TestInstallation& i) {
                        std::filesystem::remove(i.Path("XML"));
                        // The XML directory check fails first, and start-up still goes on to the
                        // CRM connection, so the directory error comes before the database error.
                        i.Set("Tomba", "Tomba_Serwer_Bazy", "sqlite:brak");
                        i.WriteIni();
                    },
                    [](const TestInstallation& i) {
                        return std::vector<std::string>{
                            "Brak katalogu z plikami *.xml:\r\n " + i.Dir() + "/XML", CrmError};
                    },
                    true, false, false, true}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.Name; });

// The INI file is read in two steps, and each step logs its own error followed by an EIO cause.
TEST(Startup, UnreadableIniFileFailsBothReadingSteps) {
    TestInstallation inst;
    // A regular file that cannot be read: a link to the process's own memory,
    // whose first page is never mapped (a permission test would not do, the
    // tests may run as root). Each failure is followed by its cause.
    std::filesystem::remove(inst.IniPath());
    std::filesystem::create_symlink("/proc/self/mem", inst.IniPath());
    const std::string path = inst.IniPath().string();

    app::TDM_Main dm;
    EXPECT_FALSE(dm.ConnectionsReady);
    EXPECT_EQ(Errors(dm), (std::vector<std::string>{"Błąd ładowania pliku:\r\n " + path,
                                                    "Błąd ładowania pliku: \r\n " + path}));
    // Reading /proc/self/mem at its first page fails with EIO, and the cause entry gives that
    // error text after the path.
    const std::string cause = path + ": " + std::strerror(EIO);
    std::vector<std::string> infos;
    for (const core::LogEntry& e : dm.Log().Entries())
        if (e.Level == LogLevel::Info)
            infos.push_back(e.Text);
    EXPECT_EQ(infos, (std::vector<std::string>{cause, cause}));
    // The settings exist but hold nothing; no connection was tried.
    ASSERT_TRUE(dm.Settings);
    // LogDir is empty rather than ProgramDir, as it would be for a missing key, so no directory
    // value was derived after the failed reads.
    EXPECT_EQ(dm.Settings->LogDir, "");
    EXPECT_FALSE(dm.CRM_Connection.Connected());
    EXPECT_FALSE(dm.ERP_Connection.Connected());
    // No log directory: StartLogFile writes nothing.
    dm.StartLogFile();
    EXPECT_FALSE(dm.Log().LogFilePlaced());
}

TEST(Startup, IniValuesAsTheProfileCallsReadThem) {
    TestInstallation inst;
    // Lower-case names, "/" separators, a missing LogDir, a quoted value, a
    // Windows-1250 letter, a ";" inside a connection value, a line that is no INI.
    const std::string ini = "[path]\r\n"
                            "xmlsubdir = /XML\r\n"
                            "DEFAULTSUBDIRWORK=\\Work\r\n"
                            "TransforSubDir=\\Transformacje\r\n"
                            "to nie jest wpis\r\n"
                            "[optima]\r\n"
                            "uzytkownik=\"Operator Główny\"\r\n"
                            "optima_serwer_bazy=sqlite:db\r\n"
                            "OPTIMA_NAZWA_BAZY=ERP\r\n"
                            "[TOMBA]\r\n"
                            "Tomba_Serwer_Bazy=sqlite:db\r\n"
                            "Tomba_Nazwa_Bazy=CRM\r\n"
                            "Tomba_HasloBazy=a;b\r\n";
    // The file is encoded as Windows-1250, so reading it must decode "Główny" back into the same
    // UTF-8 text.
    test::WriteFileBytes(inst.IniPath(), core::EncodeText(ini, core::CodePage::Windows1250));
    app::TDM_Main dm;

    ASSERT_TRUE(dm.Settings);
    // A missing key is the empty text: the log directory is ProgramDir itself.
    EXPECT_EQ(dm.Settings->LogDir, inst.Dir());
    // Both separators are accepted and spaces around "=" are dropped, so "xmlsubdir = /XML" and
    // "\Work" both end up under ProgramDir with "/".
    EXPECT_EQ(dm.Settings->XMLSubDir, inst.Dir() + "/XML");
    EXPECT_EQ(dm.Settings->DefaultSubDirWork, inst.Dir() + "/Work");
    // The quotes around the value are removed, and the Windows-1250 letter is decoded.
    EXPECT_EQ(dm.ErpOperator, "Operator Główny");
    // The password key is missing, so the value is the empty text.
    EXPECT_EQ(dm.ErpOperatorPassword, "");
    // The ";" in the password is copied as it stands, so the string reads Password=a;b. The
    // missing user key gives an empty User ID.
    EXPECT_EQ(dm.CrmConnectionString,
              "Provider=SQLOLEDB.1;Password=a;b;Persist Security Info=True;User ID=;"
              "Initial Catalog=CRM;Data Source=sqlite:db");
    // The line that is no INI gets a warning; otherwise the start-up is clean.
    EXPECT_TRUE(Errors(dm).empty());
    EXPECT_TRUE(dm.ConnectionsReady);
    ASSERT_EQ(dm.Log().Entries().size(), 2u);
    EXPECT_EQ(dm.Log().Entries()[1].Level, LogLevel::Warning);
    // The warning counts the section header as the first line, so the fifth line is the unreadable
    // one, quoted after CRLF and a space.
    EXPECT_EQ(dm.Log().Entries()[1].Text,
              "Nieczytelny wiersz 5 pliku " + inst.IniPath().string() + ":\r\n to nie jest wpis");
}

TEST(Startup, ConnectionStringCopiesValuesAsTheyStand) {
    // The fields are server, database, user and password, as the output shows. No value is quoted
    // or escaped, so ";" and "=" pass straight into the string.
    EXPECT_EQ(app::BuildConnectionString({"srv\\inst;x=1", "Baza", "jan", "p;w=d"}),
              "Provider=SQLOLEDB.1;Password=p;w=d;Persist Security Info=True;User ID=jan;"
              "Initial Catalog=Baza;Data Source=srv\\inst;x=1");
    // With every field empty, all keys still appear, each with nothing after "=".
    EXPECT_EQ(app::BuildConnectionString({}),
              "Provider=SQLOLEDB.1;Password=;Persist Security Info=True;User ID=;"
              "Initial Catalog=;Data Source=");
}

// Saves PELMORA_HOME and restores it at the end, because environment variables are shared by the
// whole process.
TEST(Startup, ProgramDirectoryFollowsPelmoraHome) {
    const char* old = std::getenv("PELMORA_HOME");
    const std::string saved = old ? old : "";

    setenv("PELMORA_HOME", "/tmp/inst//dir/", 1);
    // Repeated and trailing slashes are dropped from the variable's value.
    EXPECT_EQ(app::ProgramDirectory(), "/tmp/inst/dir");

    // Unset or empty: the directory of the program file.
    unsetenv("PELMORA_HOME");
    // The path of the running program file is read from /proc/self/exe.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(app::ProgramDirectory(), exe.parent_path().string());
    setenv("PELMORA_HOME", "", 1);
    EXPECT_EQ(app::ProgramDirectory(), exe.parent_path().string());

    if (old)
        setenv("PELMORA_HOME", saved.c_str(), 1);
    else
        unsetenv("PELMORA_HOME");
}

// ProgramModules holds the main module for its scope. While it lives, DM_Main() works and the
// family modules are found by class. After the scope ends, the end entry is in the log file and
// DM_Main() throws std::logic_error.
TEST(Startup, ShutdownLogsTheEndAndReleasesTheModule) {
    TestInstallation inst;
    std::string logFile;
    {
        app::ProgramModules modules;
        EXPECT_TRUE(app::DM_MainExists());
        // The family modules exist and are found by class while the program runs.
        EXPECT_NO_THROW(modules.Module<objects::customers::TDM_Klient>());
        modules.Main().StartLogFile();
        // The log file name is kept so the file can be read after the modules are gone.
        logFile = modules.Main().Log().LogFileName();
    }
    EXPECT_FALSE(app::DM_MainExists());
    EXPECT_THROW(app::DM_Main(), std::logic_error);

    const std::string bytes = test::ReadFileBytes(logFile);
    const std::string tail = "\r\n\r\n";
    // Each entry ends with CRLF and an empty line, so the file ends in two CRLFs.
    ASSERT_TRUE(bytes.ends_with(tail));
    // The last entry: "* Koniec aplikacji: ..." and its empty line.
    const size_t start = bytes.rfind("* ", bytes.size() - tail.size());
    ASSERT_NE(start, std::string::npos);
    const std::string last = bytes.substr(start + 2, bytes.size() - tail.size() - start - 2);
    EXPECT_TRUE(std::regex_match(last, EndEntry)) << last;
}
