/*
 * Builds two embedded databases from scripts written into a new TempDir before each test, then
 * opens crm and erp on them. Tests built on this fixture read and write through these two
 * connections. The two Opens give the location in different forms. crm gets an absolute folder
 * with a base directory that does not exist, so the folder must be used as given. erp gets the
 * relative db, resolved against the temporary directory.
 */
#pragma once
// A CRM-like embedded database with the schemas dba and dbo, and an ERP-like
// one with dbo, CDN and the staging schemas qad and qadx, under dir/db, each
// with a connection open.

#include "DbTestSupport.h"

#include "db/EmbeddedDatabase.h"

#include <gtest/gtest.h>

namespace pelmora::test {

class EmbeddedFixture : public testing::Test {
protected:
    void SetUp() override {
        // The dba script gives TOWAR3 an index named IX_EXID, and dbo gives ORDER_DETAIL an index
        // of the same name, so same-named objects of different schemas must be kept apart in one
        // file. STAMP takes its value from the GetDate() default when an insert leaves it out.
        db::CreateEmbeddedDatabase(
            dir / "db", "CRM",
            {{"dba",
              {WriteScript(dir, "dba.sql",
                           "CREATE TABLE Zakres(ZAK_ID_Rep INTEGER, ZAK_Tabela INTEGER,"
                           " ZAK_Min INTEGER, ZAK_Max INTEGER,"
                           " PRIMARY KEY(ZAK_ID_Rep, ZAK_Tabela));"
                           "CREATE TABLE TOWAR3(TO3_ID INTEGER PRIMARY KEY,"
                           " TO3_EXID VARCHAR(20), TO3_NAZWA VARCHAR(50));"
                           "CREATE INDEX IX_EXID ON TOWAR3 (TO3_EXID);"
                           "CREATE TABLE SLOWNIK_EXT(SOE_ID_SLO INTEGER, SOE_EXID VARCHAR(20));"
                           "CREATE TABLE REP(REP_ID INT PRIMARY KEY, REP_IMIE NVARCHAR(50),"
                           " REP_NAZWISKO NVARCHAR(50), REP_AKTYW INT);"
                           "INSERT INTO Zakres VALUES(0, 7, 10, 100);"
                           "INSERT INTO TOWAR3 VALUES(1, 'P-1', 'Śruba');"
                           "INSERT INTO SLOWNIK_EXT VALUES(5, 'vat23');")}},
             {"dbo",
              {WriteScript(dir, "dbo.sql",
                           "CREATE TABLE ORDER_DETAIL(ORD_ID INTEGER, QTY FLOAT,"
                           " STAMP DATETIME DEFAULT (GetDate()));"
                           "CREATE INDEX IX_EXID ON ORDER_DETAIL (ORD_ID);")}}});
        // The qad and qadx names carry ## inside them. x7ln_mstr_seq is a one-row table whose
        // Value starts at 0 and is the counter behind qadx.x7ln_mstr_seq.nextval.
        db::CreateEmbeddedDatabase(
            dir / "db", "ERP",
            {{"dbo",
              {WriteScript(dir, "erp-dbo.sql",
                           "CREATE TABLE Wymiana_Danych(Id INT PRIMARY KEY, Id_obiektu INT,"
                           " Typ_obiektu VARCHAR(50), Data_operacji DATETIME, Num1 INT,"
                           " Num2 INT);")}},
             {"CDN",
              {WriteScript(dir, "cdn.sql",
                           "CREATE TABLE Towary(Twr_TwrId INT PRIMARY KEY, Twr_Nazwa NVARCHAR(50));"
                           "CREATE TABLE BnkZapisy(BZp_BZpId INT PRIMARY KEY,"
                           " BZp_NumerString NVARCHAR(30), BZp_NumerNr INT);")}},
             {"qad",
              {WriteScript(dir, "qad.sql",
                           "CREATE TABLE pt_mstr(u##pt_part VARCHAR(30) PRIMARY KEY);"
                           "INSERT INTO pt_mstr VALUES('ŚRUBA-8');")}},
             {"qadx",
              {WriteScript(dir, "qadx.sql",
                           "CREATE TABLE x7ln_mstr(x7ln_id INTEGER PRIMARY KEY,"
                           " u##x7ln_app VARCHAR(20));"
                           "CREATE TABLE x7ln_mstr_seq(Value INTEGER NOT NULL);"
                           "INSERT INTO x7ln_mstr_seq VALUES(0);")}}});
        crm.Open(db::EmbeddedConnectionString(dir / "db", "CRM"), "/nonexistent");
        erp.Open(db::EmbeddedConnectionString("db", "ERP"), dir.Path());
    }

    TempDir dir;
    db::Connection crm, erp;
};

} // namespace pelmora::test
