// The schema files of one database: a schema's base file and the files the
// object families add to it make one schema, the base first.

#include "app/EmbeddedInstallation.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/EmbeddedDatabase.h"
#include "db/Query.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace pelmora;

// The five files are written in neither run order nor name order. The assertions therefore show
// that SchemasIn groups files by the text before their first dot and orders the schemas by name.
// Within one schema it puts the base file first, then the family files by name, so aaa comes
// before products.
TEST(SchemaFiles, FamilyFilesJoinTheirSchemaAfterItsBaseFile) {
    test::TempDir dir;
    const auto schemaDir = dir / "crm";
    std::filesystem::create_directories(schemaDir);
    test::WriteFileBytes(schemaDir / "dbo.sql", "CREATE TABLE Nowa (N_ID INT);");
    // The family file names a table of the base file: it must run after it.
    test::WriteFileBytes(schemaDir / "dba.products.sql",
                         "ALTER TABLE Baza ADD B_EXTRA INT; CREATE TABLE Rodzina (R_ID INT);");
    test::WriteFileBytes(schemaDir / "dba.sql", "CREATE TABLE Baza (B_ID INT);");
    test::WriteFileBytes(schemaDir / "dba.aaa.sql", "CREATE TABLE Pierwsza (P_ID INT);");

    const std::vector<db::EmbeddedSchema> schemas = app::SchemasIn(schemaDir);
    // dba.sql, dba.aaa.sql and dba.products.sql make up one schema and dbo.sql alone makes the
    // other, which gives two.
    ASSERT_EQ(schemas.size(), 2u);
    EXPECT_EQ(schemas[0].Name, "dba");
    ASSERT_EQ(schemas[0].Scripts.size(), 3u);
    EXPECT_EQ(schemas[0].Scripts[0].filename(), "dba.sql");
    EXPECT_EQ(schemas[0].Scripts[1].filename(), "dba.aaa.sql");
    EXPECT_EQ(schemas[0].Scripts[2].filename(), "dba.products.sql");
    EXPECT_EQ(schemas[1].Name, "dbo");

    // The scripts of each schema run in the order just checked. Column B_EXTRA exists for the
    // insert below only if the ALTER TABLE in dba.products.sql ran after dba.sql had created Baza.
    db::CreateEmbeddedDatabase(dir / "db", "CRM", schemas);
    db::Connection crm;
    crm.Open(db::EmbeddedConnectionString(dir / "db", "CRM"), dir.Path());
    crm.Execute("insert into dba.Baza (B_ID, B_EXTRA) values (1, 2)");
    crm.Execute("insert into dba.Rodzina (R_ID) values (1)");
    crm.Execute("insert into dba.Pierwsza (P_ID) values (1)");
    // Reading the value back shows that the column added by the family file really stores data.
    db::Query q(crm, "select B_EXTRA from dba.Baza");
    q.Open();
    EXPECT_EQ(q.Field(0).ToInt(), 2);
}

namespace {

// Runs the query and returns its first column as text, one element per row, so a query with no
// rows gives an empty vector. There is no try/catch, so any exception from the query reaches the
// caller, which is what the EXPECT_NO_THROW checks below observe.
std::vector<std::string> Column(db::Connection& c, const std::string& sql) {
    db::Query q(c, sql);
    std::vector<std::string> values;
    for (q.Open(); !q.Eof(); q.Next())
        values.push_back(q.Field(0).ToString());
    return values;
}

} // namespace

// Builds both databases from the installation's own schema files, then checks their schema lists,
// a sample of tables in each and a sequence.
TEST(SchemaFiles, TheInstallationsSchemasMakeBothDatabases) {
    test::TempDir dir;
    app::CreateEmbeddedCrmDatabase(dir / "db", "CRM");
    app::CreateEmbeddedErpDatabase(dir / "db", "ERP");
    db::Connection crm, erp;
    crm.Open(db::EmbeddedConnectionString(dir / "db", "CRM"), {});
    erp.Open(db::EmbeddedConnectionString(dir / "db", "ERP"), {});
    EXPECT_EQ(Column(crm, "select name from sys.schemas order by name"),
              (std::vector<std::string>{"dba", "dbo"}));
    EXPECT_EQ(Column(erp, "select name from sys.schemas order by name"),
              (std::vector<std::string>{"CDN", "dbo", "qad", "qadx"}));
    for (const char* table : {"dba.Zakres", "dba.SYS_REGISTRY", "dbo.CUSTOMER", "dbo.ORDER_HEADER"})
        EXPECT_NO_THROW(Column(crm, std::string("select count(*) from ") + table)) << table;
    for (const char* table : {"CDN.Kontrahenci", "dbo.Wymiana_Danych", "qad.pt_mstr"})
        EXPECT_NO_THROW(Column(erp, std::string("select count(*) from ") + table)) << table;
    // A freshly created sequence yields 1 on its first nextval, so the sequence exists and has
    // never been advanced.
    EXPECT_EQ(Column(erp, "select qadx.x7ln_mstr_seq.nextval"), std::vector<std::string>{"1"});
    // Creating them again is refused, and changes nothing.
    EXPECT_THROW(app::CreateEmbeddedCrmDatabase(dir / "db", "CRM"), db::DbError);
    // The count is read on the connection opened before the refused call, which shows the existing
    // database was left as it was.
    EXPECT_EQ(Column(crm, "select count(*) from dba.Zakres"), std::vector<std::string>{"0"});
}
