// Schema files of an installation: a schema's own file and one file per
// object family that adds to it, run in name order into one database file.

#include "DbTestSupport.h"

#include "app/EmbeddedInstallation.h"
#include "db/DbError.h"
#include "db/EmbeddedDatabase.h"
#include "db/Query.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace pelmora;
using namespace pelmora::db;

namespace {

namespace fs = std::filesystem;

// Collects the first column of every row as text, in the order the query returns them; a query
// with no rows gives an empty vector, so comparing against a one-element vector also checks the
// row count.
std::vector<std::string> Column(Connection& c, const std::string& sql) {
    Query q(c, sql);
    std::vector<std::string> values;
    for (q.Open(); !q.Eof(); q.Next())
        values.push_back(q.Field(0).ToString());
    return values;
}

TEST(SchemaFiles, FamiliesAddToTheirSchemaInNameOrder) {
    test::TempDir dir;
    const fs::path crm = dir / "schema" / "crm";
    fs::create_directories(crm);
    const std::pair<const char*, const char*> files[] = {
        {"dba.sql", "CREATE TABLE Zakres(ZAK_Tabela INT PRIMARY KEY, ZAK_Min INT);"},
        {"dba.sales.sql", "CREATE INDEX Zakres_Min ON Zakres (ZAK_Min);"
                          "CREATE TABLE ZLECENIE_SP(ZSP_ID INT PRIMARY KEY);"},
        {"dba.warehouse.sql", "CREATE TABLE DOKUMENT_MAG(DMG_ID INT PRIMARY KEY,"
                              " DMG_DZIECKO INT REFERENCES ZLECENIE_SP(ZSP_ID));"},
        {"dba.zz.sql", "INSERT INTO Zakres VALUES(7, 0);"},
        {"dbo.customers.sql", "CREATE TABLE CUSTOMER(CUS_GUID VARCHAR(38) PRIMARY KEY);"},
        {"DBO.extra.sql", "CREATE TABLE Extra(x INT);"},
        {"notes.txt", "not SQL"},
    };
    for (const auto& [name, sql] : files)
        test::WriteFileBytes(crm / name, sql);

    // DBO.extra.sql is grouped with dbo even though its prefix is upper case, and notes.txt is not
    // picked up, so exactly two schemas come back.
    const std::vector<EmbeddedSchema> schemas = app::SchemasIn(crm);
    ASSERT_EQ(schemas.size(), 2u);
    std::vector<std::string> names;
    for (const EmbeddedSchema& schema : schemas) {
        // The schema name is pushed followed by a colon, which keeps it apart from the file names
        // in the one flat list compared below.
        names.push_back(schema.Name + ":");
        for (const fs::path& p : schema.Scripts)
            names.push_back(p.filename().string());
    }
    // The schema's own file comes first, then its family files by name; dbo has no file of its own
    // and still forms a schema from its families alone.
    EXPECT_EQ(names, (std::vector<std::string>{"dba:", "dba.sql", "dba.sales.sql",
                                               "dba.warehouse.sql", "dba.zz.sql",
                                               "dbo:", "dbo.customers.sql", "DBO.extra.sql"}));

    // The last argument is the folder that holds the crm subfolder built above, so the database is
    // made from those files rather than from other schema files.
    app::CreateEmbeddedCrmDatabase(dir / "db", "CRM", false, dir / "schema");
    Connection c;
    c.Open(EmbeddedConnectionString(dir / "db", "CRM"), {});
    EXPECT_EQ(Column(c, "select name from sys.schemas"), (std::vector<std::string>{"dba", "dbo"}));
    // A value of 0 shows that dba.zz.sql ran after dba.sql had created the table.
    EXPECT_EQ(Column(c, "select ZAK_Min from dba.Zakres"), std::vector<std::string>{"0"});
    EXPECT_EQ(Column(c, "select count(*) from dba.DOKUMENT_MAG"), std::vector<std::string>{"0"});
    // CUSTOMER is named without a schema and is still found in dbo.
    EXPECT_EQ(Column(c, "select count(*) from CUSTOMER"), std::vector<std::string>{"0"});
    EXPECT_EQ(Column(c, "select count(*) from dbo.Extra"), std::vector<std::string>{"0"});
}

// Called with two arguments, these build both databases from the installation's own schema files;
// the test checks them by schema names and by a sample table from each schema.
TEST(SchemaFiles, TheInstallationsSchemasMakeBothDatabases) {
    test::TempDir dir;
    app::CreateEmbeddedCrmDatabase(dir / "db", "CRM");
    app::CreateEmbeddedErpDatabase(dir / "db", "ERP");
    Connection crm, erp;
    crm.Open(EmbeddedConnectionString(dir / "db", "CRM"), {});
    erp.Open(EmbeddedConnectionString(dir / "db", "ERP"), {});
    EXPECT_EQ(Column(crm, "select name from sys.schemas order by name"),
              (std::vector<std::string>{"dba", "dbo"}));
    EXPECT_EQ(Column(erp, "select name from sys.schemas order by name"),
              (std::vector<std::string>{"CDN", "dbo", "qad", "qadx"}));
    for (const char* table : {"dba.Zakres", "dba.SYS_REGISTRY", "dbo.CUSTOMER", "dbo.ORDER_HEADER"})
        EXPECT_NO_THROW(test::CountRows(crm, table)) << table;
    for (const char* table : {"CDN.Kontrahenci", "dbo.Wymiana_Danych", "qad.pt_mstr"})
        EXPECT_NO_THROW(test::CountRows(erp, table)) << table;
    // On a freshly made database, the first nextval of the sequence gives 1.
    EXPECT_EQ(Column(erp, "select qadx.x7ln_mstr_seq.nextval"), std::vector<std::string>{"1"});
    // Creating them again is refused, and changes nothing.
    EXPECT_THROW(app::CreateEmbeddedCrmDatabase(dir / "db", "CRM"), DbError);
    // The refused call leaves the earlier CRM file as it was: the table still has no rows when
    // read through the connection opened before the call.
    EXPECT_EQ(test::CountRows(crm, "dba.Zakres"), 0);
}

} // namespace
