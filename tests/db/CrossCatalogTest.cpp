// Three-part names CATALOG.schema.table on the embedded backend: a statement
// on one embedded database reaches a table of another in the same data
// directory by its database name, as one query on SQL Server does.

#include "DbTestSupport.h"

#include "db/DbError.h"
#include "db/EmbeddedDatabase.h"
#include "db/Query.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace pelmora;
using namespace pelmora::db;

namespace {

// Catalogs CRM (schema dbo) and ERP (schema CDN) in one data directory.
class CrossCatalog : public testing::Test {
protected:
    void SetUp() override {
        CreateEmbeddedDatabase(
            dir / "db", "CRM",
            {{"dbo",
              {test::WriteScript(dir, "crm.sql",
                                 "CREATE TABLE CUSTOMER(CUS_ID INT, CUS_NAME NVARCHAR(50));"
                                 "INSERT INTO CUSTOMER VALUES(1, 'Kowalski');"
                                 "INSERT INTO CUSTOMER VALUES(2, 'Nowak');")}}});
        CreateEmbeddedDatabase(
            dir / "db", "ERP",
            {{"CDN",
              {test::WriteScript(dir, "erp.sql",
                                 "CREATE TABLE Kontrahenci(Knt_KntId INT, Knt_Nazwa1 "
                                 "NVARCHAR(50));"
                                 "INSERT INTO Kontrahenci VALUES(1, 'Kowalsky');"
                                 "INSERT INTO Kontrahenci VALUES(2, 'Nowak');")}}});
        crm.Open(EmbeddedConnectionString("db", "CRM"), dir.Path());
        erp.Open(EmbeddedConnectionString("db", "ERP"), dir.Path());
    }

    test::TempDir dir;
    Connection crm, erp;
};

} // namespace

TEST_F(CrossCatalog, OneQueryOnTheErpConnectionJoinsBothDatabases) {
    // The own catalog's prefix and another catalog's, in other letter case too.
    for (const char* sql :
         {"select c.CUS_ID, k.Knt_Nazwa1 from CRM.dbo.CUSTOMER c"
          " inner join ERP.CDN.Kontrahenci k on k.Knt_KntId = c.CUS_ID"
          " where c.CUS_NAME collate DATABASE_DEFAULT <> k.Knt_Nazwa1 collate DATABASE_DEFAULT",
          "select c.CUS_ID, k.Knt_Nazwa1 from [crm].[DBO].CUSTOMER c"
          " inner join erp.cdn.Kontrahenci k on k.Knt_KntId = c.CUS_ID"
          " where c.CUS_NAME <> k.Knt_Nazwa1"}) {
        Query q(erp, sql);
        q.Open();
        ASSERT_EQ(q.RecordCount(), 1) << sql;
        EXPECT_EQ(q.FieldByName("CUS_ID").ToInt(), 1);
        EXPECT_EQ(q.FieldByName("Knt_Nazwa1").ToString(), "Kowalsky");
        // Reopened on the same session, the attached file is reused.
        q.Close();
        q.Open();
        EXPECT_EQ(q.RecordCount(), 1);
    }
}

TEST_F(CrossCatalog, WritesThroughAnotherCatalogReachItsOwnConnection) {
    Query update(erp, "update CRM.dbo.CUSTOMER set CUS_NAME = :Name where CUS_ID = :Id");
    update.SetParam("Name", "Kowalsky");
    update.SetParam("Id", 1);
    EXPECT_EQ(update.Execute(), 1);
    Query q(crm, "select CUS_NAME from dbo.CUSTOMER where CUS_ID = 1");
    q.Open();
    EXPECT_EQ(q.FieldByName("CUS_NAME").ToString(), "Kowalsky");
    EXPECT_EQ(erp.Execute("delete from CRM.dbo.CUSTOMER where CUS_ID = 2"), 1);
    EXPECT_EQ(test::CountRows(crm, "dbo.CUSTOMER"), 1);
}

TEST_F(CrossCatalog, MissingDatabaseOrSchemaIsNamedWithItsFile) {
    const std::string crmFile = EmbeddedDatabaseFile(dir / "db", "CRM").string();
    struct Case {
        const char* Sql;
        DbErrorKind Kind;
        std::vector<std::string> Named; // what the message must name
    };
    const Case cases[] = {
        {"select * from BRAK.dbo.CUSTOMER",
         DbErrorKind::ConnectionFailed,
         {"Nie ma bazy danych BRAK", (dir / "db" / "BRAK.sqlite").string(), "BRAK.dbo.CUSTOMER"}},
        {"select * from CRM.dba.CUSTOMER",
         DbErrorKind::Other,
         {"nie ma schematu dba", crmFile, "CRM.dba.CUSTOMER"}},
        {"select * from ERP.xyz.Kontrahenci",
         DbErrorKind::Other,
         {"nie ma schematu xyz", "ERP.sqlite", "ERP.xyz.Kontrahenci"}},
    };
    for (const Case& c : cases) {
        Query q(erp, c.Sql);
        try {
            q.Open();
            ADD_FAILURE() << c.Sql;
        } catch (const DbError& e) {
            EXPECT_EQ(e.Kind(), c.Kind) << e.what();
            for (const std::string& part : c.Named)
                EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).find("syntax error"), std::string::npos) << e.what();
        }
    }
    // The own catalog's name leads to its schema, where there is no such table.
    EXPECT_THROW(erp.Execute("select * from ERP.CDN.Brak"), DbError);

    // A database file that goes away before its first use is named, not a
    // syntax error.
    erp.Close();
    std::filesystem::remove(crmFile);
    erp.Open(EmbeddedConnectionString("db", "ERP"), dir.Path());
    try {
        erp.Execute("select * from [CRM].dbo.CUSTOMER");
        ADD_FAILURE() << "read a removed database";
    } catch (const DbError& e) {
        EXPECT_NE(std::string(e.what()).find(crmFile), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).find("near"), std::string::npos) << e.what();
    }
}

TEST_F(CrossCatalog, TheCustomerComparisonRunsAsWrittenForSqlServer) {
    // The comparison of the customer transfer as SQL Server gets it: bracketed
    // database names, lower-case cdn, + joining the name parts, the default
    // collation on both sides (which ignores trailing blanks).
    crm.Execute("CREATE TABLE dbo.ADDRESS(ADR_GUID_CUS INT, ADR_CITY NVARCHAR(50))");
    crm.Execute("CREATE TABLE dbo.CUSTOMER_ORGANIZATION(CUO_GUID_CUS INT, CUO_EXID_CUS INT)");
    erp.Execute("ALTER TABLE CDN.Kontrahenci ADD Knt_Nazwa2 NVARCHAR(50)");
    erp.Execute("ALTER TABLE CDN.Kontrahenci ADD Knt_Miasto NVARCHAR(50)");
    crm.Execute("INSERT INTO dbo.CUSTOMER VALUES(3, 'Zakład Łódź Sp. z o.o.')");
    erp.Execute("INSERT INTO CDN.Kontrahenci VALUES(3, 'Zakład Łódź ', 'Sp. z o.o.', 'Łódź')");
    erp.Execute("UPDATE CDN.Kontrahenci SET Knt_Nazwa2 = '', Knt_Miasto = 'Gdańsk'"
                " WHERE Knt_KntId IN (1, 2)");
    crm.Execute("UPDATE dbo.CUSTOMER SET CUS_NAME = CUS_NAME + '   ' WHERE CUS_ID = 2");
    for (int id : {1, 2, 3}) {
        crm.Execute("INSERT INTO dbo.ADDRESS VALUES(" + std::to_string(id) + ", " +
                    (id == 3 ? "'Łódź  '" : "'Gdańsk'") + ")");
        crm.Execute("INSERT INTO dbo.CUSTOMER_ORGANIZATION VALUES(" + std::to_string(id) + ", " +
                    std::to_string(id) + ")");
    }
    const std::string sql =
        SqlLines({"select CUS_ID, Knt_KntId, CUS_NAME, ADR_CITY", "from [CRM].dbo.CUSTOMER",
                  "inner join [CRM].dbo.ADDRESS on ADR_GUID_CUS = CUS_ID",
                  "inner join [CRM].dbo.CUSTOMER_ORGANIZATION on CUS_ID = CUO_GUID_CUS",
                  "inner join [ERP].cdn.Kontrahenci on Knt_KntId = CUO_EXID_CUS",
                  "where ADR_CITY COLLATE DATABASE_DEFAULT <> Knt_Miasto COLLATE DATABASE_DEFAULT",
                  "or CUS_NAME COLLATE DATABASE_DEFAULT <> (Knt_Nazwa1+Knt_Nazwa2) COLLATE "
                  "DATABASE_DEFAULT"});
    Query q(erp, sql);
    q.Open();
    // 1: Kowalski against Kowalsky differs; 2: only trailing blanks differ;
    // 3: the joined name parts and the city equal the CRM's but for trailing blanks.
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName("CUS_ID").ToInt(), 1);
}
