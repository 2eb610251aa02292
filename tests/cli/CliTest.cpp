// pelmora-cli as a process: the start-up on a temporary program directory,
// every log entry on the terminal, the log file, and the exit status.
#include "support/TestInstallation.h"

#include "cli/CliProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <sys/wait.h>

namespace {

using pelmora::test::RunCli;
using Result = pelmora::test::CliResult;
// A reference, not a copy, so every check in this file looks at the same path that RunCli starts.
const std::filesystem::path& Program = pelmora::test::CliProgram;

// Fixture for the tests below; it adds no state, only the check that the program has been built.
class PelmoraCli : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp stops the test body from running, so a missing build is
        // reported once, with its path, instead of as a shell "not found" status in every
        // assertion.
        if (!std::filesystem::exists(Program))
            GTEST_FAIL() << "build the target pelmora-cli first: " << Program;
    }
};

} // namespace

TEST_F(PelmoraCli, PrintsItsVersion) {
    // Standard error is merged into Output here, so any warning written there would also break the
    // match below.
    const Result r = RunCli("--version");
    EXPECT_EQ(r.Status, 0);
    // regex_match must cover the whole output: exactly one line, the program name and three
    // dot-separated numbers, with one trailing newline.
    EXPECT_TRUE(std::regex_match(r.Output, std::regex("pelmora-cli \\d+\\.\\d+\\.\\d+\n")))
        << r.Output;
}

TEST_F(PelmoraCli, CompleteInstallationStartsWritesTheLogAndEnds) {
    pelmora::test::TestInstallation inst;
    // An empty argument list still appends a space after the quoted program, which the shell
    // ignores; no home is passed, so the command line sets no PELMORA_HOME.
    const Result r = RunCli("");
    EXPECT_EQ(r.Status, 0) << r.Output;
    // Exactly two event lines and nothing else, because regex_match covers all of the output; the
    // time stamps are only checked to contain digits, colons, spaces and hyphens.
    const std::regex expected("event: Start aplikacji: [0-9: -]+\n"
                              "event: Koniec aplikacji: [0-9: -]+\n");
    EXPECT_TRUE(std::regex_match(r.Output, expected)) << r.Output;

    const std::filesystem::path file = inst.OnlyLogFile();
    ASSERT_FALSE(file.empty());
    const std::string bytes = pelmora::test::ReadFileBytes(file);
    // The log file uses CRLF line ends and, unlike the terminal, no level prefix; the end entry
    // follows an empty line and has a space after the asterisk.
    EXPECT_TRUE(bytes.starts_with("*Start aplikacji: ")) << bytes;
    EXPECT_NE(bytes.find("\r\n\r\n* Koniec aplikacji: "), std::string::npos) << bytes;
}

TEST_F(PelmoraCli, FailedStartUpPrintsTheErrorsAndExitsNonZero) {
    pelmora::test::TestInstallation inst;
    // Two separate faults are set up, a database name that cannot be found and a missing
    // transformation directory, so the checks below show that start-up reports both instead of
    // stopping at the first.
    inst.Set("OPTIMA", "Optima_Nazwa_Bazy", "BrakBazy");
    inst.WriteIni();
    std::filesystem::remove(inst.Path("Transformacje"));
    const Result r = RunCli("");
    EXPECT_EQ(r.Status, 1) << r.Output;
    // The terminal form is the message, a newline, then the path indented by three spaces.
    EXPECT_NE(r.Output.find("error: Brak katalogu z plikami do transformacji:\n   " + inst.Dir() +
                            "/Transformacje\n"),
              std::string::npos)
        << r.Output;
    EXPECT_NE(
        r.Output.find("error: Wystąpił błąd podczas podłączenia do bazy danych systemu ERP.\n"),
        std::string::npos)
        << r.Output;
    // The entries of the start-up are in the log file all the same.
    const std::string bytes = pelmora::test::ReadFileBytes(inst.OnlyLogFile());
    // The same message in the log file ends with CRLF, while on the terminal it ends with a plain
    // newline.
    EXPECT_NE(bytes.find("*Brak katalogu z plikami do transformacji:\r\n"), std::string::npos);

    // With the ini file gone, start-up fails before reading any setting; the expected text keeps
    // the space before the newline exactly as the program prints it.
    std::filesystem::remove(inst.IniPath());
    const Result noIni = RunCli("");
    EXPECT_EQ(noIni.Status, 1);
    EXPECT_NE(noIni.Output.find("error: Brak pliku konfiguracyjnego: \n   " +
                                inst.IniPath().string() + "\n"),
              std::string::npos)
        << noIni.Output;
}

TEST_F(PelmoraCli, AnythingButAKnownCallIsAUsageErrorThatStartsNothing) {
    pelmora::test::TestInstallation inst;
    // Single quotes keep a path that contains spaces as one shell word.
    const std::string config = "'" + inst.Path("Konfiguracja.xml").string() + "'";
    struct Case {
        std::string Arguments;
        int Status;
        bool UsageOnStdout; // --help: the usage is the answer, not an error
    } cases[] = {
        {"rn " + config, 2, false}, // a misspelt command
        {"frobnicate", 2, false},   // an unknown word
        {"--demo", 2, false},       // an option of another command
        {"-x", 2, false},           // an unknown option
        {config, 2, false},         // a bare run configuration: no command
        {"run", 2, false},          // no configuration
        {"run " + config + " " + config, 2, false},
        {"run --demo " + config, 2, false},
        {"check " + config + " " + config, 2, false},
        {"setup", 2, false},
        {"setup '" + inst.Dir() + "/nowa' --demo --demo", 2, false},
        {"setup --fast '" + inst.Dir() + "/nowa'", 2, false},
        {"--version 1", 2, false},
        {"--help", 0, true},
        {"-h", 0, true},
    };
    for (const Case& c : cases) {
        // Errors are kept apart so that each case can tell which stream the usage went to.
        const Result r = RunCli(c.Arguments, {}, true);
        EXPECT_EQ(r.Status, c.Status) << c.Arguments << "\n" << r.Output << r.Errors;
        // For --help and -h the usage is expected on standard output; for every other case it is
        // expected on standard error.
        const std::string& usage = c.UsageOnStdout ? r.Output : r.Errors;
        EXPECT_NE(usage.find("usage: pelmora-cli"), std::string::npos) << c.Arguments;
        if (!c.UsageOnStdout) {
            // A refused call writes nothing to standard output, and its error text starts with the
            // program's name.
            EXPECT_TRUE(r.Output.empty()) << c.Arguments << "\n" << r.Output;
            EXPECT_TRUE(r.Errors.starts_with("pelmora-cli: ")) << c.Arguments << "\n" << r.Errors;
        }
    }
    // Nothing started: no log file, no installation.
    EXPECT_TRUE(std::filesystem::is_empty(inst.LogDir()));
    // None of the refused setup calls created the directory they named.
    EXPECT_FALSE(std::filesystem::exists(inst.Path("nowa")));
    // A bare run configuration is pointed to the run command.
    EXPECT_NE(RunCli(config, {}, true)
                  .Errors.find("pelmora-cli run " + inst.Path("Konfiguracja.xml").string()),
              std::string::npos);

    // The calls that are understood.
    EXPECT_EQ(RunCli("--version").Status, 0);
    // The same installation starts and ends normally, so the refusals above came from the
    // arguments alone.
    EXPECT_EQ(RunCli("").Status, 0);
    const Result check = RunCli("check " + config);
    // check ends with status 0 even though its output warns that no configuration file of that
    // name exists.
    EXPECT_EQ(check.Status, 0) << check.Output;
    EXPECT_NE(check.Output.find("warning: Brak pliku konfiguracyjnego o nazwie "),
              std::string::npos)
        << check.Output;
}

TEST_F(PelmoraCli, PelmoraIniInEitherEncodingNamesTheSameDirectories) {
    // Each pass builds a fresh installation, so the two encodings cannot see each other's files.
    for (const auto cp : {pelmora::core::CodePage::Windows1250, pelmora::core::CodePage::Utf8}) {
        pelmora::test::TestInstallation inst;
        // The log directory name contains letters outside ASCII, so its bytes differ between the
        // two encodings.
        inst.Set("PATH", "LogDir", "\\Dziennik Łódź");
        // The directory is created first, so a wrongly decoded name shows up as a
        // missing-directory message and an empty directory here.
        std::filesystem::create_directory(inst.Path("Dziennik Łódź"));
        inst.WriteIni(); // Windows-1250
        // The UTF-8 pass reads back the Windows-1250 file and writes its decoded text in place of
        // it.
        if (cp == pelmora::core::CodePage::Utf8)
            pelmora::test::WriteFileBytes(
                inst.IniPath(),
                pelmora::core::DecodeText(pelmora::test::ReadFileBytes(inst.IniPath()),
                                          pelmora::core::CodePage::Windows1250));
        const Result r = RunCli("");
        EXPECT_EQ(r.Status, 0) << r.Output;
        EXPECT_EQ(r.Output.find("Brak katalogu"), std::string::npos) << r.Output;
        // Log entries written into that directory show that the program resolved the same path
        // from either encoding.
        EXPECT_FALSE(std::filesystem::is_empty(inst.Path("Dziennik Łódź")))
            << (cp == pelmora::core::CodePage::Utf8 ? "UTF-8" : "Windows-1250");
    }
}
