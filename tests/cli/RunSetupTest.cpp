// pelmora-cli setup and run as processes: a new embedded installation with the
// demo data, an unattended customer transfer on it, and the exit statuses.

#include "core/TextEncoding.h"
#include "db/Connection.h"
#include "db/EmbeddedDatabase.h"
#include "db/Query.h"
#include "support/TempDir.h"

#include "cli/CliProcess.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;
using namespace pelmora;

namespace {

using pelmora::test::RunCli;
using Result = pelmora::test::CliResult;
// A reference to the shared path, as in the other program tests.
const fs::path& Program = pelmora::test::CliProgram;

bool Has(const Result& r, const std::string& text) {
    // Only Output is searched; RunCli merges standard error into it unless the errors are asked
    // for separately.
    return r.Output.find(text) != std::string::npos;
}

// A new demo installation in dir/inst.
class SetupAndRun : public ::testing::Test {
protected:
    // Each test gets a new fixture object and therefore a new temp_, so every test starts from a
    // freshly set-up demo installation.
    void SetUp() override {
        if (!fs::exists(Program))
            GTEST_FAIL() << "build the target pelmora-cli first: " << Program;
        // A failed setup stops the test, since nothing after it could run against a missing
        // installation.
        const Result r = RunCli("setup '" + Inst().string() + "' --demo");
        ASSERT_EQ(r.Status, 0) << r.Output;
    }
    fs::path Inst() const { return temp_.Path() / "inst"; }
    std::string Config() const { return "'" + (Inst() / "Klienci.xml").string() + "'"; }
    // The installation is passed as home, so the program is started with PELMORA_HOME set to it.
    Result Run() const { return RunCli("run " + Config(), Inst()); }

    // The log files of the installation, all of them in one text (UTF-8).
    std::string LogText() const {
        std::string text;
        // Files are joined in directory-iteration order, which is unspecified, so callers only
        // search this text with find.
        for (const auto& e : fs::directory_iterator(Inst() / "Log"))
            text += core::DecodeText(test::ReadFileBytes(e.path()), core::CodePage::Windows1250);
        return text;
    }

    // A connection to the installation's ERP database.
    void OpenErp(db::Connection& erp) const {
        // The embedded connection string names the ERP database in the installation's db
        // directory.
        erp.Open(db::EmbeddedConnectionString(Inst() / "db", "ERP"), Inst());
    }
    std::string ContractorStreet(int id) const {
        // A new connection is opened for each query, so the value read is whatever the last run
        // committed.
        db::Connection erp;
        OpenErp(erp);
        db::Query q(erp, "select Knt_Ulica from CDN.Kontrahenci where Knt_KntId = :Id");
        q.SetParam("Id", id);
        q.Open();
        // A missing row gives "?", so an absent contractor makes the comparison fail instead of
        // throwing.
        return q.Eof() ? "?" : q.FieldByName("Knt_Ulica").ToString();
    }

    test::TempDir temp_;
};

} // namespace

TEST_F(SetupAndRun, DemoTransferChangesTheDifferingContractorsOnce) {
    // These paths are what setup --demo is expected to create.
    for (const char* path : {"Pelmora.ini", "Log", "XML/ObjectRules.xml", "Work", "Transformacje",
                             "db/CRM.sqlite", "db/ERP.sqlite", "Klienci.xml"})
        EXPECT_TRUE(fs::exists(Inst() / path)) << path;
    // The demo data start with contractor 1003's street different from the value the transfer
    // brings.
    EXPECT_EQ(ContractorStreet(1003), "ul. Kościuszki");

    const Result first = Run();
    EXPECT_EQ(first.Status, 0) << first.Output;
    // The first run finds 8 differing items and processes all of them.
    EXPECT_TRUE(Has(first, "info: Liczba elementów: 8\n")) << first.Output;
    EXPECT_TRUE(Has(first, "progress: Przetwarzany obiekt: Klienci  Przetwarzany element: 8/8\n"))
        << first.Output;
    EXPECT_TRUE(Has(first, "event: Zakończenie procesu przetwarzania\n")) << first.Output;
    EXPECT_EQ(ContractorStreet(1003), "ul. Lwowska");
    // The log file of the run is in the installation's log directory.
    EXPECT_FALSE(fs::is_empty(Inst() / "Log"));

    const Result second = Run();
    EXPECT_EQ(second.Status, 0) << second.Output;
    // After the first run nothing differs any more, so a second run selects 0 items and still ends
    // with status 0.
    EXPECT_TRUE(Has(second, "info: Liczba elementów: 0\n")) << second.Output;
}

TEST_F(SetupAndRun, ExitStatusTellsWhetherEveryItemWasProcessed) {
    // One contractor the ERP refuses to change.
    {
        db::Connection erp;
        OpenErp(erp);
        // An SQLite trigger aborts any update of contractor 1005, so exactly one item fails and
        // its message appears in the output.
        erp.Execute("CREATE TRIGGER CDN.Blokada BEFORE UPDATE ON Kontrahenci"
                    " WHEN old.Knt_KntId = 1005 BEGIN SELECT RAISE(ABORT, 'zablokowany'); END");
    }
    const Result failed = Run();
    // A run in which an item fails ends with 1, while a missing configuration, a configuration
    // that is not a regular file, a missing argument and a failed start-up each end with 2.
    EXPECT_EQ(failed.Status, 1) << failed.Output;
    EXPECT_TRUE(Has(failed, "event: Obiekt nieprzetworzony poprawnie\n")) << failed.Output;
    EXPECT_TRUE(Has(failed, "zablokowany")) << failed.Output;

    const Result missing = RunCli("run '" + (Inst() / "Brak.xml").string() + "'", Inst());
    EXPECT_EQ(missing.Status, 2) << missing.Output;
    EXPECT_TRUE(Has(missing, "error: Brak pliku konfiguracyjnego o nazwie ")) << missing.Output;

    // A FIFO as the configuration is named for what it is and never opened
    // (opening it would wait for a writer for ever).
    const fs::path fifo = Inst() / "Fifo.xml";
    // Mode 0600; the test stops here if the FIFO cannot be created.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const Result notAFile = RunCli("run '" + fifo.string() + "'", Inst());
    EXPECT_EQ(notAFile.Status, 2) << notAFile.Output;
    // The refusal names the file kind, and the missing-file message must not appear, which shows
    // the path was examined without being opened.
    EXPECT_TRUE(Has(notAFile, "nie jest zwykłym plikiem (kolejka FIFO)")) << notAFile.Output;
    EXPECT_FALSE(Has(notAFile, "Brak pliku konfiguracyjnego o nazwie")) << notAFile.Output;

    const Result usage = RunCli("run", Inst());
    EXPECT_EQ(usage.Status, 2) << usage.Output;

    // A start-up that fails (no ERP database of that name) starts no run.
    const fs::path ini = Inst() / "Pelmora.ini";
    std::string text = test::ReadFileBytes(ini);
    // The key is plain ASCII, so its bytes are the same whatever encoding the ini file uses; only
    // the first occurrence is replaced.
    const std::string key = "Optima_Nazwa_Bazy=ERP";
    ASSERT_NE(text.find(key), std::string::npos);
    text.replace(text.find(key), key.size(), "Optima_Nazwa_Bazy=BrakBazy");
    test::WriteFileBytes(ini, text);
    const Result notStarted = Run();
    // Here a failed start-up before run gives status 2, not the 1 that a plain start-up without a
    // command gives.
    EXPECT_EQ(notStarted.Status, 2) << notStarted.Output;
    EXPECT_TRUE(
        Has(notStarted, "error: Wystąpił błąd podczas podłączenia do bazy danych systemu ERP.\n"))
        << notStarted.Output;
    EXPECT_FALSE(Has(notStarted, "Rozpoczęcie procesu przetwarzania")) << notStarted.Output;
    // The street was changed by the first run in this test; the failed start-up left it as it was.
    EXPECT_EQ(ContractorStreet(1003), "ul. Lwowska"); // the first run's work stays
}

TEST_F(SetupAndRun, SetupRefusesAnExistingDirectoryAndChangesNothing) {
    // A completed run first, so the check below shows that the refused setup kept the data it had
    // produced.
    ASSERT_EQ(Run().Status, 0);
    const Result again = RunCli("setup '" + Inst().string() + "' --demo");
    EXPECT_EQ(again.Status, 1) << again.Output;
    EXPECT_TRUE(Has(again, "exists already and is not empty")) << again.Output;
    EXPECT_EQ(ContractorStreet(1003), "ul. Lwowska");

    // Any other directory with something in it is refused too; an empty one is taken.
    const fs::path other = temp_.Path() / "other";
    fs::create_directories(other);
    test::WriteFileBytes(other / "notatki.txt", "moje");
    // This setup has no --demo, and the directory's existing file is neither changed nor joined by
    // a Pelmora.ini.
    EXPECT_EQ(RunCli("setup '" + other.string() + "'").Status, 1);
    EXPECT_EQ(test::ReadFileBytes(other / "notatki.txt"), "moje");
    EXPECT_FALSE(fs::exists(other / "Pelmora.ini"));
    const fs::path empty = temp_.Path() / "empty";
    fs::create_directories(empty);
    // An existing but empty directory is accepted, and even without --demo the ERP database is
    // created in it.
    EXPECT_EQ(RunCli("setup '" + empty.string() + "'").Status, 0);
    EXPECT_TRUE(fs::exists(empty / "db" / "ERP.sqlite"));
}

TEST_F(SetupAndRun, AConfigurationThatSelectsNothingIsNoSuccess) {
    // The object kind's name in lower case: names match case-sensitively.
    const fs::path config = Inst() / "Klienci.xml";
    std::string text = test::ReadFileBytes(config);
    const std::string name = ">ERP_Klient<";
    ASSERT_NE(text.find(name), std::string::npos) << text;
    // Only the letter case changes, so the file still parses but no object kind matches it.
    text.replace(text.find(name), name.size(), ">erp_klient<");
    test::WriteFileBytes(config, text);

    const Result r = Run();
    // Selecting nothing is reported with status 1, and processing never begins.
    EXPECT_EQ(r.Status, 1) << r.Output;
    const std::string warning =
        "Plik konfiguracyjny " + config.string() + " nie wybiera żadnego obiektu do przetwarzania";
    EXPECT_TRUE(Has(r, "warning: " + warning)) << r.Output;
    EXPECT_FALSE(Has(r, "Rozpoczęcie procesu przetwarzania")) << r.Output;
    // The log file gives the same warning with "* " in place of the terminal's "warning: ".
    EXPECT_NE(LogText().find("* " + warning), std::string::npos) << LogText();
    EXPECT_EQ(ContractorStreet(1003), "ul. Kościuszki"); // nothing was processed
}

TEST_F(SetupAndRun, ALostTerminalDoesNotEndTheRun) {
    // Each case starts the program directly, without a shell, so standard output can be a closed
    // pipe or a file.
    const struct {
        const char* What;
        test::ChildStart Start;
    } cases[] = {
        // As `pelmora-cli run CONFIG.xml | head` once head has gone.
        {"closed pipe", test::ChildStart::ClosedPipe},
        // The terminal window closed.
        {"hangup", test::ChildStart::HangUp},
    };
    // The street is reset and the old logs are removed in each pass, so every run has work to do
    // and LogText holds only that run.
    for (const auto& c : cases) {
        // A run with work to do each time: the ERP contractor differs again.
        {
            db::Connection erp;
            OpenErp(erp);
            erp.Execute("update CDN.Kontrahenci set Knt_Ulica = 'ul. Kościuszki'"
                        " where Knt_KntId = 1003");
        }
        for (const auto& e : fs::directory_iterator(Inst() / "Log"))
            fs::remove(e.path());
        const Result r =
            test::RunCliChild({"run", (Inst() / "Klienci.xml").string()}, Inst(), c.Start);
        EXPECT_EQ(r.Status, 0) << c.What << "\n" << r.Errors; // 141 or 129: killed by the signal
        // Status 0 together with this line shows that the program stayed alive after losing its
        // output.
        EXPECT_NE(r.Errors.find("pelmora-cli: run finished: "), std::string::npos) << c.What << "\n"
                                                                                   << r.Errors;
        EXPECT_EQ(ContractorStreet(1003), "ul. Lwowska") << c.What;
        // With ClosedPipe nothing can arrive; with HangUp the file staying empty shows that the
        // program stopped printing once the hangup arrived.
        EXPECT_TRUE(r.Output.empty()) << c.What << "\n" << r.Output; // printing ended
        // The log file has the whole run, and why the terminal showed none of it.
        const std::string log = LogText();
        // The log holds the note that the terminal stopped taking messages, the end of processing
        // and the end of the application, so the whole run was recorded there.
        for (const char* entry :
             {"* Terminal przestał przyjmować komunikaty",
              "* Zakończenie procesu przetwarzania\r\n", "* Koniec aplikacji: "})
            EXPECT_NE(log.find(entry), std::string::npos) << c.What << ": " << entry << "\n" << log;
    }
}

TEST_F(SetupAndRun, ALinkPlantedAsTheLockFileStopsTheRun) {
    const fs::path outside = temp_.Path() / "poza";
    fs::create_directory(outside);
    test::WriteFileBytes(outside / "cudzy.txt", "cudze");
    // The lock path inside Work is replaced by a symbolic link before each run.
    const fs::path lock = Inst() / "Work" / "Pelmora.lock";
    struct Case {
        const char* What;
        fs::path LinkTarget;
    } cases[] = {
        {"a link to a file that does not exist", outside / "nowy.lock"},
        {"a link to an existing file", outside / "cudzy.txt"},
    };
    for (const Case& c : cases) {
        // std::filesystem::remove deletes the link itself, never its target, so the second case
        // starts from a clean lock path.
        fs::remove(lock);
        // One target does not exist and one does; both must be refused.
        fs::create_symlink(c.LinkTarget, lock);
        const Result r = Run();
        // The run stops before any processing, so the street keeps its demo value.
        EXPECT_EQ(r.Status, 1) << c.What << "\n" << r.Output;
        EXPECT_TRUE(
            Has(r, "error: Nie można zablokować katalogu roboczego:\n     " + lock.string()))
            << c.What << "\n"
            << r.Output;
        EXPECT_TRUE(Has(r, "dowiązaniem symbolicznym")) << c.What << "\n" << r.Output;
        EXPECT_TRUE(Has(r, "Przetwarzanie danych przerwane.")) << c.What;
        EXPECT_EQ(ContractorStreet(1003), "ul. Kościuszki") << c.What; // nothing processed
    }
    // The run neither created the link's missing target nor wrote into the existing one.
    EXPECT_FALSE(fs::exists(outside / "nowy.lock"));
    EXPECT_EQ(test::ReadFileBytes(outside / "cudzy.txt"), "cudze");
}

TEST(Setup, PrintsCommandsAShellTakesAsTheyStand) {
    if (!fs::exists(Program))
        GTEST_FAIL() << "build the target pelmora-cli first: " << Program;
    test::TempDir temp;
    // The directory name has spaces and single quotes, so the printed commands must quote them for
    // a shell.
    const fs::path inst = temp.Path() / "Moja instalacja 'próbna'";
    // Double quotes here, because the path itself contains single quotes.
    const Result setup = RunCli("setup \"" + inst.string() + "\" --demo");
    ASSERT_EQ(setup.Status, 0) << setup.Output;
    // Returns the rest of the line after the label, with leading spaces skipped, or an empty
    // string when the label is not there.
    const auto lineAfter = [&](const std::string& label) {
        const size_t at = setup.Output.find(label);
        if (at == std::string::npos)
            return std::string();
        const size_t from = setup.Output.find_first_not_of(' ', at + label.size());
        return setup.Output.substr(from, setup.Output.find('\n', from) - from);
    };
    const std::string run = lineAfter("Unattended run:");
    const std::string window = lineAfter("Window:");
    // Each single quote in the path is printed as '\'' : close the quote, an escaped quote, reopen
    // the quote.
    EXPECT_EQ(window, "PELMORA_HOME='" + temp.Path().string() +
                          "/Moja instalacja '\\''próbna'\\''' pelmora");

    // The window's line gives the directory to the program it starts.
    const std::string program = " pelmora";
    ASSERT_TRUE(window.ends_with(program)) << window;
    // The window line without its program name becomes an environment prefix for printenv, so the
    // shell must give back exactly the original path.
    const Result home =
        test::RunShell(window.substr(0, window.size() - program.size()) + " printenv PELMORA_HOME");
    EXPECT_EQ(home.Output, inst.string() + "\n");

    // The run's line, pasted into a shell, runs the transfer.
    const std::string path = "PATH='" + Program.parent_path().string() + "':\"$PATH\" ";
    // Standard error is merged so that the failure message shows everything the pasted command
    // printed.
    const Result r = test::RunShell(path + run + " 2>&1");
    EXPECT_EQ(r.Status, 0) << run << "\n" << r.Output;
    EXPECT_NE(r.Output.find("event: Zakończenie procesu przetwarzania\n"), std::string::npos)
        << r.Output;
}
