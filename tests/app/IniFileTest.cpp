// The INI reader: the profile calls' matching rules, the file's code page and
// the lines it cannot read.
#include "core/IniFile.h"

#include "core/TextEncoding.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using pelmora::core::TIniFile;

namespace {
std::string Cp1250(const std::string& utf8) {
    return pelmora::core::EncodeText(utf8, pelmora::core::CodePage::Windows1250);
}
} // namespace

TEST(IniFile, ReadsAsTheProfileCalls) {
    TIniFile ini;
    ini.Parse(Cp1250("; komentarz\r\n"
                     "[Sekcja]\r\n"
                     "  Klucz  =  wartość z odstępami  \r\n"
                     "Pusty=\r\n"
                     "Cytat=\"  w cudzysłowie  \"\n"
                     "Pojedynczy='a'\r"
                     "Rowna=a=b\r\n"
                     "klucz=drugi raz\r\n"
                     "# też komentarz\r\n"
                     "[sekcja]\r\n"
                     "Dopisany=z powtórzonej sekcji\r\n"
                     "KLUCZ=trzeci raz\r\n"
                     "[Inna]\r\n"
                     "Klucz=inna\r\n"));
    struct Case {
        const char *Section, *Key, *Value;
    } cases[] = {
        {"Sekcja", "Klucz", "wartość z odstępami"}, // trimmed, first occurrence wins
        {"SEKCJA", "KLUCZ", "wartość z odstępami"}, // names without regard to case
        {"Sekcja", "Pusty", ""},
        {"Sekcja", "Cytat", "  w cudzysłowie  "}, // one pair of quotes taken off
        {"Sekcja", "Pojedynczy", "a"},
        {"Sekcja", "Rowna", "a=b"},
        {"Sekcja", "Dopisany", "z powtórzonej sekcji"},
        {"Inna", "Klucz", "inna"},
        {"Sekcja", "Brak", ""}, // missing key: the empty text
        {"Brak", "Klucz", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.ReadString(c.Section, c.Key), c.Value) << c.Section << "/" << c.Key;
    EXPECT_EQ(ini.ReadString("Sekcja", "Brak", "domyślna"), "domyślna");
    EXPECT_TRUE(ini.ValueExists("sekcja", "pusty"));
    EXPECT_FALSE(ini.ValueExists("Sekcja", "Brak"));
    EXPECT_TRUE(ini.SectionExists("INNA"));
    EXPECT_TRUE(ini.Problems().empty());
}

TEST(IniFile, DecodesWindows1250AndMatchesPolishNamesWithoutCase) {
    TIniFile ini;
    ini.Parse(
        pelmora::core::EncodeText("[Łódź]\r\nŻółw=Gęś\r\n", pelmora::core::CodePage::Windows1250));
    EXPECT_EQ(ini.ReadString("ŁÓDŹ", "żÓŁW"), "Gęś");
    // A UTF-8 file with a byte-order mark is read as UTF-8.
    ini.Parse("\xEF\xBB\xBF[Łódź]\r\nŻółw=Gęś\r\n");
    EXPECT_EQ(ini.ReadString("Łódź", "Żółw"), "Gęś");
}

TEST(IniFile, TellsUtf8FromWindows1250) {
    using pelmora::core::CodePage;
    struct Case {
        const char* What;
        std::string Bytes;
        CodePage Expected;
    } cases[] = {
        // Every Polish letter, in both code pages.
        {"utf-8", "[PATH]\r\nLogDir=\\Dzienniki ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ\r\n", CodePage::Utf8},
        {"utf-8 with a typographic dash and the euro sign", "[PATH]\nLogDir=\\Log – €\n",
         CodePage::Utf8},
        {"windows-1250", Cp1250("[PATH]\r\nLogDir=\\Dzienniki ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ\r\n"),
         CodePage::Windows1250},
        // Windows-1250 bytes that happen to be well-formed UTF-8 ("ÓŁ" reads
        // as a Cyrillic letter) stay Windows-1250.
        {"windows-1250 that is also utf-8", Cp1250("[PATH]\r\nLogDir=\\SPÓŁKA\r\n"),
         CodePage::Windows1250},
        {"utf-8 of a letter Windows-1250 lacks", "[PATH]\r\nLogDir=\\Журнал\r\n",
         CodePage::Windows1250},
        {"ascii", "[PATH]\r\nLogDir=\\Log\r\n", CodePage::Windows1250},
    };
    for (const Case& c : cases) {
        TIniFile ini;
        ini.Parse(c.Bytes);
        EXPECT_EQ(ini.Encoding(), c.Expected) << c.What;
    }
    // Both encodings of the same file give the same values.
    const std::string text =
        "[PATH]\r\nLogDir=\\Dzienniki\\Łódź\r\n[Tomba]\r\nTomba_Nazwa_Bazy=Spółka\r\n";
    for (const std::string& bytes : {text, Cp1250(text)}) {
        TIniFile ini;
        ini.Parse(bytes);
        EXPECT_EQ(ini.ReadString("PATH", "LogDir"), "\\Dzienniki\\Łódź");
        EXPECT_EQ(ini.ReadString("tomba", "TOMBA_NAZWA_BAZY"), "Spółka");
    }
    EXPECT_EQ(Cp1250("SPÓŁKA"), "SP\xD3\xA3KA"); // the pair behind the ambiguous case
}

TEST(IniFile, ControlCharactersOfAnUnreadableLineAreShownEscaped) {
    TIniFile ini;
    ini.Parse("[PATH]\n"
              "LogDir \x1B[2J\x07 zepsuty\x7F\tkoniec\n"
              "tytuł\x1B]0;okno\x07 i dalej\n");
    ASSERT_EQ(ini.Problems().size(), 2u);
    EXPECT_EQ(ini.Problems()[0].Text, "LogDir \\x1B[2J\\x07 zepsuty\\x7F\\x09koniec");
    EXPECT_EQ(ini.Problems()[1].Text, "tytuł\\x1B]0;okno\\x07 i dalej");
    // A C1 control of a UTF-8 file is a control too.
    ini.Parse("\xEF\xBB\xBF[PATH]\nzły \xC2\x9B"
              "31m wiersz\n");
    ASSERT_EQ(ini.Problems().size(), 1u);
    EXPECT_EQ(ini.Problems()[0].Text, "zły \\x9B31m wiersz");
}

TEST(IniFile, ListsTheLinesItCannotRead) {
    TIniFile ini;
    ini.Parse("przed=sekcją\n"
              "[PATH\n"
              "LogDir=\\Log\n"
              "[PATH]\n"
              "bez znaku równości\n"
              "=bez klucza\n"
              "LogDir=\\Log\n");
    ASSERT_EQ(ini.Problems().size(), 5u);
    const int lines[] = {1, 2, 3, 5, 6};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(ini.Problems()[i].LineNo, lines[i]);
    EXPECT_EQ(ini.Problems()[4].Text, "=bez klucza");
    EXPECT_EQ(ini.ReadString("PATH", "LogDir"), "\\Log");
}

TEST(IniFile, LoadReportsAFileThatCannotBeRead) {
    pelmora::test::TempDir dir;
    TIniFile ini;
    std::string error;
    EXPECT_FALSE(ini.Load(dir.Path() / "brak.ini", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(ini.Load(dir.Path(), &error));
    pelmora::test::WriteFileBytes(dir.Path() / "a.ini", "[A]\nb=c\n");
    EXPECT_TRUE(ini.Load(dir.Path() / "a.ini"));
    EXPECT_EQ(ini.ReadString("a", "B"), "c");
}

// Only a regular file is read: a FIFO would block the open until a writer
// came, a device would be read as whatever it gives.
TEST(IniFile, LoadReadsOnlyRegularFiles) {
    pelmora::test::TempDir dir;
    ASSERT_EQ(mkfifo((dir.Path() / "fifo.ini").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/null", dir.Path() / "device.ini");
    TIniFile ini;
    std::string error;
    EXPECT_FALSE(ini.Load(dir.Path() / "fifo.ini", &error));
    EXPECT_EQ(error, "nie jest zwykłym plikiem (kolejka FIFO)");
    EXPECT_FALSE(ini.Load(dir.Path() / "device.ini", &error));
    EXPECT_EQ(error, "nie jest zwykłym plikiem (urządzenie znakowe)");
    // A link to a regular file is read through.
    pelmora::test::WriteFileBytes(dir.Path() / "a.ini", "[A]\nb=c\n");
    std::filesystem::create_symlink(dir.Path() / "a.ini", dir.Path() / "link.ini");
    EXPECT_TRUE(ini.Load(dir.Path() / "link.ini"));
    EXPECT_EQ(ini.ReadString("a", "B"), "c");
}
