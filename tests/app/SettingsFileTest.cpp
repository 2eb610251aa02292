// The run configuration: the text form of the object-list set, Load and Save
// through the program's serializer, and the start-up step that applies it.
#include "support/TestInstallation.h"

#include "app/DM_Main.h"
#include "app/SettingsFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>

using namespace pelmora;
using app::TObjectListSet;
using app::TSettingsFile;
using pelmora::test::TempDir;
using pelmora::test::TestInstallation;

namespace {

// Whether `haystack` holds `needle`.
bool Holds(const std::string& haystack, const std::string& needle) {
    return haystack.find(needle) != std::string::npos;
}

} // namespace

// ObjectListToProcess joins the names of the set bits with commas and no spaces. It uses a fixed
// listing order, not the order the bits were combined, so ERP_Klient | ERP_Produkt still gives
// ERP_Produkt first. A bit with no name, such as 0x8000, adds nothing, and 0x7FFF names all
// fifteen kinds.
TEST(ObjectList, TextOfASet) {
    const struct {
        TObjectListSet Set;
        const char* Text;
    } cases[] = {
        {0, ""},
        {app::ERP_Faktura | app::ERP_FakturaKorygujaca, "ERP_Faktura,ERP_FakturaKorygujaca"},
        {app::ERP_Klient | app::ERP_Produkt, "ERP_Produkt,ERP_Klient"},
        {0x8000, ""},
        {0x7FFF, "ERP_Produkt,ERP_Cennik,ERP_Klient,ERP_StanMagazynowy,CRM_Zamowienie,"
                 "CRM_Faktura,ERP_Faktura,ERP_FakturaKorygujaca,CRM_KasaPrzyjela,"
                 "CRM_WydanieZMagazynu,ERP_WydanieZMagazynu,CRM_Zatowarowanie,"
                 "ERP_PrzesuniecieMM,ERP_Naleznosc,CRM_Reklamacja"},
    };
    for (const auto& c : cases) {
        TSettingsFile s;
        s.ObjectList = c.Set;
        // The set is streamed in hex so that a failing case shows its bits.
        EXPECT_EQ(s.ObjectListToProcess(), c.Text) << std::hex << c.Set;
    }
}

// These cases show how SetObjectListToProcess reads text. Each name found anywhere in the text,
// even inside other characters as in xxERP_Naleznoscyy, sets its bit. Case matters, so erp_klient
// sets nothing, and any separator works: comma, semicolon or space. Because ERP_FakturaKorygujaca
// contains ERP_Faktura, that one name sets both kinds' bits, giving 0x00C0.
TEST(ObjectList, SetOfAText) {
    const struct {
        const char* Text;
        TObjectListSet Set;
    } cases[] = {
        {"", 0},
        {"ERP_FakturaKorygujaca", 0x00C0},
        {"CRM_Zamowienie;CRM_Faktura", 0x0030},
        {"erp_klient,CRM_ZAMOWIENIE", 0},
        {"xxERP_Naleznoscyy", 0x0200},
        {"ERP_WydanieZMagazynu CRM_WydanieZMagazynu", 0x0C00},
    };
    for (const auto& c : cases) {
        TSettingsFile s;
        // 0x8001 mixes a named bit with one that has no name; the empty-text case expecting 0
        // shows that neither survives.
        s.ObjectList = 0x8001; // cleared first
        s.SetObjectListToProcess(c.Text);
        EXPECT_EQ(s.ObjectList, c.Set) << c.Text;
    }
}

// Checks the defaults of a new object, then a Save and Load round trip whose file is also
// inspected as raw bytes.
TEST(SettingsFile, DefaultsAndTheWrittenFile) {
    TempDir dir;
    TSettingsFile s;
    EXPECT_TRUE(s.AkceptNaleznoscKlient);
    EXPECT_EQ(s.ObjectList, 0);
    EXPECT_EQ(s.WorkDirectory, "");

    s.CRMUser = "crm";
    s.MFGPassword = "tajne";
    // A non-ASCII path checks that Save writes text as ISO-8859-2 and that Load turns it back into
    // the same UTF-8 text.
    s.WorkDirectory = "/srv/wymiana/Żółw";
    s.AkceptNaleznoscKlient = false;
    s.ObjectList = app::CRM_Zamowienie | app::CRM_KasaPrzyjela;
    const auto file = dir.Path() / "run.xml";
    // Save reports failure by returning false, so the result is asserted before the file is read.
    ASSERT_TRUE(s.Save(file.string()));

    const std::string bytes = pelmora::test::ReadFileBytes(file);
    EXPECT_TRUE(Holds(bytes, "encoding=\"ISO-8859-2\"")) << bytes;
    EXPECT_TRUE(Holds(bytes, "TSettingsFile"));
    // The set is stored as its text form, the same text ObjectListToProcess gives, under the
    // property name checked below.
    EXPECT_TRUE(Holds(bytes, "CRM_Zamowienie,CRM_KasaPrzyjela"));
    EXPECT_TRUE(Holds(bytes, "/srv/wymiana/\xAF\xF3\xB3w")) << "ISO-8859-2 bytes of Żółw";
    // Declaration order of the properties.
    EXPECT_LT(bytes.find("CRMUser"), bytes.find("MFGPassword"));
    EXPECT_LT(bytes.find("WorkDirectory"), bytes.find("AkceptNaleznoscKlient"));
    EXPECT_LT(bytes.find("AkceptNaleznoscKlient"), bytes.find("ObjectListToProcess"));

    TSettingsFile loaded;
    ASSERT_TRUE(loaded.Load(file.string()));
    EXPECT_EQ(loaded.CRMUser, "crm");
    // CRMPassword was never set, so its empty default comes back empty.
    EXPECT_EQ(loaded.CRMPassword, "");
    EXPECT_EQ(loaded.MFGPassword, "tajne");
    EXPECT_EQ(loaded.WorkDirectory, "/srv/wymiana/Żółw");
    EXPECT_FALSE(loaded.AkceptNaleznoscKlient);
    EXPECT_EQ(loaded.ObjectList, app::CRM_Zamowienie | app::CRM_KasaPrzyjela);
}

// Load leaves every property the file does not hold as it was on the object. The assertions show
// which values Save leaves out.
TEST(SettingsFile, LoadKeepsWhatTheFileDoesNotHold) {
    TempDir dir;
    const auto file = (dir.Path() / "run.xml").string();
    TSettingsFile written;
    written.ObjectList = app::ERP_FakturaKorygujaca;
    ASSERT_TRUE(written.Save(file)); // the option's default is not written

    TSettingsFile s;
    s.AkceptNaleznoscKlient = false;
    s.WorkDirectory = "/tmp/w";
    ASSERT_TRUE(s.Load(file));
    // The saved object kept this option at its default, so the file has no entry for it and the
    // false set on this object stays.
    EXPECT_FALSE(s.AkceptNaleznoscKlient);
    EXPECT_EQ(s.WorkDirectory, "/tmp/w") << "an empty text is not written, so it is kept";
    EXPECT_EQ(s.ObjectList, 0x00C0) << "the correction kind's name holds the invoice kind's";
}

// Loading a file that does not exist returns true and changes nothing. Files that cannot be
// parsed, or whose values cannot be applied, return false.
TEST(SettingsFile, MissingFileIsNoFailureAndBadFilesChangeNothing) {
    TempDir dir;
    TSettingsFile s;
    s.WorkDirectory = "/tmp/w";
    s.ObjectList = app::ERP_Klient;
    EXPECT_TRUE(s.Load((dir.Path() / "none.xml").string()));
    EXPECT_EQ(s.WorkDirectory, "/tmp/w");

    // The second bad file gives a valid WorkDirectory before the bad enumeration, so it shows
    // whether Load applies anything at all when a later property fails.
    const struct {
        const char* Name;
        std::string Text;
    } bad[] = {
        {"not XML", "<?xml version=\"1.0\"?><classes><class"},
        {"value that cannot be set",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><classes>"
         "<class classname=\"TSettingsFile\" name=\"TSettingsFile\"><properties>"
         "<property name=\"WorkDirectory\" type=\"String\">/inny</property>"
         "<property name=\"AkceptNaleznoscKlient\" type=\"Enumeration\">Moze</property>"
         "</properties></class></classes>"},
    };
    for (const auto& b : bad) {
        const auto file = dir.Path() / "bad.xml";
        pelmora::test::WriteFileBytes(file, b.Text);
        EXPECT_FALSE(s.Load(file.string())) << b.Name;
        // All three fields keep their earlier values, including WorkDirectory, which the second
        // file would have set to /inny.
        EXPECT_EQ(s.WorkDirectory, "/tmp/w") << b.Name;
        EXPECT_TRUE(s.AkceptNaleznoscKlient) << b.Name;
        EXPECT_EQ(s.ObjectList, app::ERP_Klient) << b.Name;
    }
    // Save into a directory that does not exist returns false instead of creating the directory.
    EXPECT_FALSE(s.Save((dir.Path() / "no-such-dir" / "x.xml").string()));
}

// ---- Start-up: ApplyStartupConfiguration

namespace {

// Returns the texts of the log entries of one level, in log order.
std::vector<std::string> EntriesOf(app::TDM_Main& dm, core::LogLevel level) {
    std::vector<std::string> out;
    for (const core::LogEntry& e : dm.Log().Entries())
        if (e.Level == level)
            out.push_back(e.Text);
    return out;
}

// Builds start-up options whose single parameter is the path of the run configuration file.
app::StartupOptions WithParameter(const std::string& p) {
    app::StartupOptions o;
    o.Parameters = {p};
    return o;
}

} // namespace

// With no parameter nothing is loaded. WorkDirectory takes the installation's default work
// directory and the other settings stay at their defaults.
TEST(StartupConfiguration, WithoutParameterTheDefaultWorkDirectory) {
    TestInstallation inst;
    app::TDM_Main dm;
    EXPECT_TRUE(dm.ConnectionsReady);
    EXPECT_EQ(dm.SettingsFile().WorkDirectory, inst.Dir() + "/Work");
    EXPECT_EQ(dm.SettingsFile().ObjectList, 0);
    EXPECT_TRUE(dm.SettingsFile().AkceptNaleznoscKlient);
}

// The file is saved in its own scope before TDM_Main is built, because the constructor reads it.
TEST(StartupConfiguration, ParameterLoadsTheNamedFile) {
    TestInstallation inst;
    const std::string file = inst.Path("nocny.xml").string();
    {
        TSettingsFile s;
        s.WorkDirectory = inst.Path("Work").string();
        s.ObjectList = app::CRM_Faktura;
        ASSERT_TRUE(s.Save(file));
    }
    app::TDM_Main dm(WithParameter(file));
    EXPECT_TRUE(dm.ConnectionsReady);
    EXPECT_EQ(dm.SettingsFile().WorkDirectory, inst.Path("Work").string());
    EXPECT_EQ(dm.SettingsFile().ObjectList, app::CRM_Faktura);
    EXPECT_TRUE(EntriesOf(dm, core::LogLevel::Error).empty());
}

// A file that is not XML logs one error naming the file and clears ConnectionsReady, yet the
// database connections are still opened.
TEST(StartupConfiguration, UnreadableFileClearsConnectionsReady) {
    TestInstallation inst;
    const std::string file = inst.Path("zly.xml").string();
    pelmora::test::WriteFileBytes(file, "to nie jest XML");
    app::TDM_Main dm(WithParameter(file));
    EXPECT_FALSE(dm.ConnectionsReady);
    EXPECT_EQ(EntriesOf(dm, core::LogLevel::Error),
              std::vector<std::string>{"Błąd ładowania pliku konfiguracyjnego o nazwie " + file});
    EXPECT_TRUE(dm.CRM_Connection.Connected()) << "start-up goes on";
}

// A named file that does not exist is no error: ConnectionsReady stays true and one warning names
// the file. WorkDirectory stays empty here, unlike in the no-parameter case, so the default work
// directory is not filled in when a parameter names a missing file.
TEST(StartupConfiguration, MissingFileKeepsTheDefaultsWithAWarning) {
    TestInstallation inst;
    const std::string file = inst.Path("brak.xml").string();
    app::TDM_Main dm(WithParameter(file));
    EXPECT_TRUE(dm.ConnectionsReady);
    EXPECT_EQ(dm.SettingsFile().WorkDirectory, "");
    EXPECT_EQ(dm.SettingsFile().ObjectList, 0);
    EXPECT_TRUE(EntriesOf(dm, core::LogLevel::Error).empty());
    const auto warnings = EntriesOf(dm, core::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(Holds(warnings[0], file));
}

// A run configuration that is no regular file (a FIFO would hold the start-up
// forever), is not XML, gives a property twice or holds a value that cannot be
// set fails the start-up step; the entry after the error says which file and why.
TEST(StartupConfiguration, ABadFileIsReportedWithItsPathAndCause) {
    TestInstallation inst;
    const std::string file = inst.Path("konfiguracja.xml").string();
    // Wraps property elements in the same classes/class/properties nesting that Save writes, so
    // the listed fault is the only thing that makes the file bad.
    auto properties = [](const std::string& list) {
        return "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><classes>"
               "<class classname=\"TSettingsFile\" name=\"TSettingsFile\"><properties>" +
               list + "</properties></class></classes>";
    };
    // Each case builds its bad file at the same path and gives the expected start of the Info
    // entry that explains the error.
    const struct {
        const char* Name;
        std::function<void()> Make;
        std::string Cause; // the start of the cause entry
    } cases[] = {
        {"fifo", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); },
         "Nie można odczytać pliku " + file + ": nie jest zwykłym plikiem (kolejka FIFO)"},
        {"not XML", [&] { test::WriteFileBytes(file, "<?xml version=\"1.0\"?>\n<classes><class"); },
         "Plik " + file + " nie jest poprawnym dokumentem XML: wiersz 2: "},
        {"property twice",
         [&] {
             test::WriteFileBytes(
                 file,
                 properties("<property name=\"WorkDirectory\" type=\"String\">/a</property>"
                            "<property name=\"WorkDirectory\" type=\"String\">/b</property>"));
         },
         "Właściwość \"WorkDirectory\" występuje więcej niż raz w obiekcie TSettingsFile pliku " +
             file},
        {"value that cannot be set",
         [&] {
             test::WriteFileBytes(file, properties("<property name=\"AkceptNaleznoscKlient\" "
                                                   "type=\"Enumeration\">Moze</property>"));
         },
         file + ": XML Serializer. Cannot set property value: AkceptNaleznoscKlient: "},
    };
    // The path is removed first because the previous case leaves its file behind, and mkfifo fails
    // on a path that already exists.
    for (const auto& c : cases) {
        std::filesystem::remove(file);
        c.Make();
        app::TDM_Main dm(WithParameter(file));
        EXPECT_FALSE(dm.ConnectionsReady) << c.Name;
        // Every cause produces the same single error text; only the Info entry that follows it
        // differs.
        EXPECT_EQ(
            EntriesOf(dm, core::LogLevel::Error),
            std::vector<std::string>{"Błąd ładowania pliku konfiguracyjnego o nazwie " + file})
            << c.Name;
        const auto infos = EntriesOf(dm, core::LogLevel::Info);
        ASSERT_EQ(infos.size(), 1u) << c.Name;
        // Only the start of the entry is compared, because the rest, such as the parser's message
        // after the line number or the serializer's detail, is not fixed by these cases.
        EXPECT_TRUE(infos[0].starts_with(c.Cause)) << c.Name << ": " << infos[0];
    }
}
