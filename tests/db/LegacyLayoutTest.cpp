// Databases of the old layout (a folder per database with one SQLite file per
// schema and an empty main.db) are converted into one file on first open;
// the old folder is kept aside unchanged, and a conversion that fails changes
// nothing.

#include "DbTestSupport.h"

#include "db/DbError.h"
#include "db/EmbeddedDatabase.h"
#include "db/Query.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <set>

using namespace pelmora;
using namespace pelmora::db;

namespace {

namespace fs = std::filesystem;

// Writes DIR/<catalog>/ as the old layout had it: main.db and one file per
// schema, each made by its SQL run plainly on SQLite.
void MakeLegacyDatabase(const fs::path& dir, const std::string& catalog,
                        const std::map<std::string, std::string>& schemas) {
    const fs::path folder = dir / catalog;
    fs::create_directories(folder);
    test::WriteFileBytes(folder / "main.db", "");
    for (const auto& [schema, sql] : schemas) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((folder / (schema + ".sqlite")).c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }
}

// Every file under a folder with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file())
            files[fs::relative(e.path(), folder).string()] = test::ReadFileBytes(e.path());
    return files;
}

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

std::vector<std::string> Column(Connection& c, const std::string& sql) {
    Query q(c, sql);
    std::vector<std::string> values;
    for (q.Open(); !q.Eof(); q.Next())
        values.push_back(q.Field(0).ToString());
    return values;
}

const char* const OldDba =
    "CREATE TABLE Zakres(ZAK_ID_Rep INT NOT NULL, ZAK_Tabela INT NOT NULL, ZAK_Min INT,"
    " ZAK_Max INT, PRIMARY KEY (ZAK_ID_Rep, ZAK_Tabela));"
    "CREATE TABLE Rep(REP_ID INT PRIMARY KEY, REP_EXID VARCHAR(50));"
    "CREATE INDEX Rep_EXID ON Rep (REP_EXID);"
    "CREATE TABLE Wpisy(Id INTEGER PRIMARY KEY AUTOINCREMENT, Tekst NVARCHAR(20));"
    "CREATE VIEW Aktywni AS SELECT REP_ID FROM Rep WHERE REP_EXID IS NOT NULL;"
    "INSERT INTO Zakres VALUES(0, 7, 12, 100);"
    "INSERT INTO Rep VALUES(1, 'R-1');"
    "INSERT INTO Rep VALUES(2, NULL);"
    "INSERT INTO Wpisy(Tekst) VALUES('a'); INSERT INTO Wpisy(Tekst) VALUES('b');"
    "INSERT INTO Wpisy(Tekst) VALUES('c'); DELETE FROM Wpisy WHERE Id = 3;";
const char* const OldDbo =
    "CREATE TABLE ORDER_HEADER(ORD_GUID VARCHAR(38) PRIMARY KEY, ORD_NOTE NVARCHAR(100));"
    "CREATE INDEX Rep_EXID ON ORDER_HEADER (ORD_NOTE);"
    "INSERT INTO ORDER_HEADER VALUES('{A}', 'Zamówienie ąę');";

TEST(LegacyLayout, IsConvertedOnFirstOpenAndKeptAside) {
    test::TempDir dir;
    MakeLegacyDatabase(dir / "db", "CRM", {{"dba", OldDba}, {"dbo", OldDbo}});
    const auto before = Snapshot(dir / "db" / "CRM");

    Connection crm;
    crm.Open(EmbeddedConnectionString("db", "CRM"), dir.Path());
    EXPECT_EQ(Column(crm, "select ZAK_Min from dba.Zakres where ZAK_Tabela = 7"),
              std::vector<std::string>{"12"});
    EXPECT_EQ(Column(crm, "select ORD_NOTE from [dbo].[ORDER_HEADER]"),
              std::vector<std::string>{"Zamówienie ąę"});
    EXPECT_EQ(Column(crm, "select REP_ID from dba.Aktywni"), std::vector<std::string>{"1"});
    EXPECT_EQ(Column(crm, "select name from sys.schemas order by name"),
              (std::vector<std::string>{"dba", "dbo"}));
    // Both indexes of one name came over; the counter of AUTOINCREMENT too, so
    // the number of the deleted row is not handed out again.
    EXPECT_EQ(Column(crm, "select name from main.sqlite_master where type = 'index'"
                          " and name not like 'sqlite%' order by name"),
              (std::vector<std::string>{"Rep_EXID", "dba.Rep_EXID"}));
    crm.Execute("insert into dba.Wpisy(Tekst) values('d')");
    EXPECT_EQ(Column(crm, "select max(Id) from dba.Wpisy"), std::vector<std::string>{"4"});
    // Text columns compare as the new ones do.
    EXPECT_EQ(Column(crm, "select REP_ID from dba.Rep where REP_EXID = 'R-1  '"),
              std::vector<std::string>{"1"});
    EXPECT_EQ(Column(crm, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    crm.Close();

    // One file now; the old folder aside, every byte as it was; nothing else.
    EXPECT_EQ(Names(dir / "db"), (std::set<std::string>{"CRM.sqlite", "CRM.old"}));
    EXPECT_EQ(Snapshot(dir / "db" / "CRM.old"), before);
    // The next open uses the file and converts nothing.
    crm.Open(EmbeddedConnectionString("db", "CRM"), dir.Path());
    EXPECT_EQ(Column(crm, "select count(*) from dba.Wpisy"), std::vector<std::string>{"3"});
    crm.Close();
    EXPECT_EQ(Names(dir / "db"), (std::set<std::string>{"CRM.sqlite", "CRM.old"}));
}

TEST(LegacyLayout, IsConvertedWhenAnotherDatabaseFirstNamesIt) {
    test::TempDir dir;
    MakeLegacyDatabase(dir / "db", "CRM", {{"dbo", OldDbo}});
    CreateEmbeddedDatabase(dir / "db", "ERP", {{"CDN", {}}});
    Connection erp;
    erp.Open(EmbeddedConnectionString("db", "ERP"), dir.Path());
    EXPECT_EQ(Column(erp, "select ORD_GUID from crm.dbo.ORDER_HEADER"),
              std::vector<std::string>{"{A}"});
    EXPECT_TRUE(fs::exists(dir / "db" / "CRM.sqlite"));
    EXPECT_TRUE(fs::exists(dir / "db" / "CRM.old" / "dbo.sqlite"));

    // Creating schemas in an old-layout database converts it first.
    MakeLegacyDatabase(dir / "db", "ARCH", {{"dba", OldDba}});
    CreateEmbeddedDatabase(
        dir / "db", "ARCH",
        {{"dbo", {test::WriteScript(dir, "dbo.sql", "CREATE TABLE Nowa(x INT);")}}});
    Connection arch;
    arch.Open(EmbeddedConnectionString("db", "ARCH"), dir.Path());
    EXPECT_EQ(Column(arch, "select count(*) from dba.Rep"), std::vector<std::string>{"2"});
    EXPECT_EQ(Column(arch, "select count(*) from dbo.Nowa"), std::vector<std::string>{"0"});
}

TEST(LegacyLayout, AConversionThatFailsChangesNothingAndSaysWhy) {
    test::TempDir dir;
    MakeLegacyDatabase(dir / "db", "CRM", {{"dba", OldDba}});
    test::WriteFileBytes(dir / "db" / "CRM" / "dbo.sqlite", std::string(8192, 'x'));
    const auto before = Snapshot(dir / "db" / "CRM");

    Connection crm;
    try {
        crm.Open(EmbeddedConnectionString("db", "CRM"), dir.Path());
        ADD_FAILURE() << "a damaged old database was opened";
    } catch (const DbError& e) {
        const std::string message = e.what();
        EXPECT_EQ(e.Kind(), DbErrorKind::ConnectionFailed);
        for (const std::string& part :
             {(dir / "db" / "CRM").string() + " pozostał bez zmian",
              (dir / "db" / "CRM" / "dbo.sqlite").string(), (dir / "db" / "CRM.sqlite").string()})
            EXPECT_NE(message.find(part), std::string::npos) << message;
    }
    EXPECT_FALSE(crm.Connected());
    EXPECT_EQ(Names(dir / "db"), std::set<std::string>{"CRM"});
    EXPECT_EQ(Snapshot(dir / "db" / "CRM"), before);
}

} // namespace
