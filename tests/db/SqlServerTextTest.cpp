// The program's statements, written for SQL Server, run as they are on the
// embedded backend and give SQL Server's results: `+` on texts and numbers,
// UPDATE ... FROM the target, bracketed and quoted names with blanks and
// Polish letters, schema and letter case of names, trailing semicolons, and
// texts that compare without their trailing blanks.

#include "DbTestSupport.h"

#include "core/DateTime.h"
#include "core/Text.h"
#include "db/DbError.h"
#include "db/EmbeddedDatabase.h"
#include "db/Query.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace pelmora;
using namespace pelmora::db;
using core::Variant;

namespace {

// The tables the statements below use, as the schema files of the object
// families declare them (unqualified, run inside their schema).
const char* const CrmDba =
    "CREATE TABLE REP(REP_ID INT PRIMARY KEY, REP_IMIE NVARCHAR(50), REP_NAZWISKO NVARCHAR(50),"
    " REP_AKTYW INT);"
    "CREATE TABLE Zakres(ZAK_ID_Rep INT NOT NULL, ZAK_Tabela INT NOT NULL, ZAK_Min INT,"
    " ZAK_Max INT, PRIMARY KEY (ZAK_ID_Rep, ZAK_Tabela));"
    "CREATE TABLE ResultProdInfoDM(RepID INT, DokMagID INT, KlientID INT, TowarID INT,"
    " Nazwa NVARCHAR(100), Magazyn NVARCHAR(20), \"Stara ilość\" FLOAT, Ilość FLOAT, Rabat FLOAT,"
    " \"Cena jednostkowa\" FLOAT, Jednostka NVARCHAR(10), \"ID promocji\" INT,"
    " \"Cena sprzedaży\" FLOAT, Rabat1 FLOAT, \"Stawka VAT\" FLOAT, \"Typ VAT\" INT);"
    "CREATE TABLE TOWAR3(TO3_ID INT PRIMARY KEY, TO3_ID_JEDN_PODST INT);"
    "CREATE TABLE DOKUMENT_MAG(DMG_ID INT PRIMARY KEY, DMG_ID_ORG INT, DMG_FLAGA1 INT,"
    " DMG_FLAGA2 INT, DMG_FLAGA3 INT, DMG_EXID VARCHAR(50), DMG_DZIECKO INT);"
    "CREATE TABLE ORGANIZACJA(ORG_ID INT PRIMARY KEY, ORG_MACIERZYSTA INT);"
    "INSERT INTO REP VALUES(1, 'Jan', 'Kowalski', 1);"
    "INSERT INTO REP VALUES(2, 'Anna', 'Nowak', 0);"
    "INSERT INTO TOWAR3 VALUES(20, 3);"
    "INSERT INTO ORGANIZACJA VALUES(1, 1);"
    "INSERT INTO DOKUMENT_MAG VALUES(33, 1, 3, 203, 0, NULL, 700);"
    "INSERT INTO DOKUMENT_MAG VALUES(34, 1, 4, 205, 0, NULL, 700);";
// The dbo tables of CRM hold one order line that joins a product and its organisation row; a case
// below reads them through bracketed names and the :OrderID parameter.
const char* const CrmDbo =
    "CREATE TABLE ORDER_DETAIL(ORP_GUID VARCHAR(38), ORP_GUID_ORD VARCHAR(38), ORP_ID_PRO INT,"
    " ORP_QUANTITY DECIMAL(18,4));"
    "CREATE TABLE PRODUCT_ORGANIZATION(POR_ID_PRO INT, POR_ID_ORG INT, POR_EXID_PRO VARCHAR(50));"
    "CREATE TABLE PRODUCT(PRO_ID INT PRIMARY KEY, PRO_TRANSACTION_UNIT NVARCHAR(10),"
    " PRO_LIST_NAME NVARCHAR(100));"
    "INSERT INTO PRODUCT VALUES(1, 'szt', 'Śruba');"
    "INSERT INTO PRODUCT_ORGANIZATION VALUES(1, 1, 'P-1');"
    "INSERT INTO ORDER_DETAIL VALUES('{P1}', '{O1}', 1, 4);";
// The ERP dbo exchange table: row 1 names product 10, and row 2 has Id_obiektu 500, matching
// TraNag 500. The cases below read, add and delete rows of it in order.
const char* const ErpDbo =
    "CREATE TABLE Wymiana_Danych(Id INT PRIMARY KEY, Id_obiektu INT, Typ_obiektu VARCHAR(50),"
    " Data_operacji DATETIME, Num1 INT, Num2 INT, Num3 DECIMAL(18,4));"
    "INSERT INTO Wymiana_Danych VALUES(1, 10, 'PRODUKT', NULL, NULL, NULL, NULL);"
    "INSERT INTO Wymiana_Danych VALUES(2, 500, 'WydanieZMagazynuEXID', NULL, 700, NULL, NULL);";
// The CDN tables of ERP: Towary 10 and 11; Magazyny 1 MAG and 2 SKLEP; FormyPlatnosci 3; TraNag
// 500 of type 312, pointing at Magazyny 1 and 2 and at form 3; BnkZapisy 9 with NULL numbers; and
// one MARKA attribute on Towary 10.
const char* const ErpCdn =
    "CREATE TABLE Towary(Twr_TwrId INT PRIMARY KEY, Twr_Nazwa NVARCHAR(50));"
    "CREATE TABLE TraNag(TrN_TrNID INT PRIMARY KEY, TrN_TypDokumentu INT, TrN_MagZrdId INT,"
    " TrN_MagDocId INT, TrN_DataDok DATETIME, TrN_FPlId INT, TrN_NumerPelny NVARCHAR(30));"
    "CREATE TABLE Magazyny(Mag_MagId INT PRIMARY KEY, Mag_Symbol NVARCHAR(20));"
    "CREATE TABLE FormyPlatnosci(FPl_FPlId INT PRIMARY KEY, FPl_Nazwa NVARCHAR(40));"
    "CREATE TABLE BnkZapisy(BZp_BZpId INT PRIMARY KEY, BZp_NumerString NVARCHAR(30),"
    " BZp_NumerNr INT);"
    "CREATE TABLE TwrAtrybuty(TwA_TwrId INT, TwA_DeAId INT, TwA_WartoscTxt NVARCHAR(50));"
    "CREATE TABLE DefAtrybuty(DeA_DeAId INT PRIMARY KEY, DeA_Typ INT, DeA_Kod VARCHAR(20));"
    "INSERT INTO Towary VALUES(10, 'Śruba');"
    "INSERT INTO Towary VALUES(11, 'Nit');"
    "INSERT INTO Magazyny VALUES(1, 'MAG');"
    "INSERT INTO Magazyny VALUES(2, 'SKLEP');"
    "INSERT INTO FormyPlatnosci VALUES(3, 'przelew');"
    "INSERT INTO TraNag VALUES(500, 312, 1, 2, '2024-03-01', 3, 'MM/1/2024');"
    "INSERT INTO BnkZapisy VALUES(9, NULL, NULL);"
    "INSERT INTO DefAtrybuty VALUES(4, 1, 'MARKA');"
    "INSERT INTO TwrAtrybuty VALUES(10, 4, 'Wkręt-Met');";
// A table whose column names contain ##, plus a one-row table x7ln_mstr_seq holding 0, which the
// statements read through qadx.x7ln_mstr_seq.nextval.
const char* const ErpQadx =
    "CREATE TABLE x7ln_mstr(progress_recid INT PRIMARY KEY, x7ln_app VARCHAR(20),"
    " u##x7ln_app VARCHAR(20), x7ln_impexp VARCHAR(10), u##x7ln_impexp VARCHAR(10),"
    " x7ln_nbr INT, x7ln_type VARCHAR(10), x7ln_status VARCHAR(10), u##x7ln_status VARCHAR(10),"
    " x7ln_owner VARCHAR(10), u##x7ln_owner VARCHAR(10), x7ln_date DATETIME,"
    " x7ln_batch_date DATETIME, x7ln_key1 VARCHAR(20), u##x7ln_key1 VARCHAR(20),"
    " x7ln_key2 VARCHAR(20), u##x7ln_key2 VARCHAR(20), x7ln_key3 VARCHAR(20),"
    " u##x7ln_key3 VARCHAR(20));"
    "CREATE TABLE x7ln_mstr_seq(Value INTEGER NOT NULL);"
    "INSERT INTO x7ln_mstr_seq VALUES(0);";

// Each test gets its own temporary folder and two databases in it. CRM has schemas dba and dbo,
// and ERP has dbo, CDN and qadx, with each schema made from one script and a connection opened to
// each database.
class SqlServerText : public testing::Test {
protected:
    void SetUp() override {
        // Writes the SQL to a file in the temporary folder and returns its path, which is the form
        // CreateEmbeddedDatabase takes for each schema.
        auto script = [this](const char* name, const char* sql) {
            return test::WriteScript(dir, name, sql);
        };
        CreateEmbeddedDatabase(
            dir / "db", "CRM",
            {{"dba", {script("crm-dba.sql", CrmDba)}}, {"dbo", {script("crm-dbo.sql", CrmDbo)}}});
        CreateEmbeddedDatabase(dir / "db", "ERP",
                               {{"dbo", {script("erp-dbo.sql", ErpDbo)}},
                                {"CDN", {script("erp-cdn.sql", ErpCdn)}},
                                {"qadx", {script("erp-qadx.sql", ErpQadx)}}});
        // The database folder is given as a relative path, with the temporary folder passed as the
        // second argument.
        crm.Open(EmbeddedConnectionString("db", "CRM"), dir.Path());
        erp.Open(EmbeddedConnectionString("db", "ERP"), dir.Path());
    }

    // The one value of a query (Null when it has no row).
    Variant Value(Connection& c, const std::string& sql,
                  const std::vector<std::pair<const char*, Variant>>& params = {}) {
        Query q(c, sql);
        for (const auto& [name, value] : params)
            q.SetParam(name, value);
        q.Open();
        // Only the first column of the first row is read, and an empty result gives Null, so a
        // caller cannot tell "no row" apart from a NULL value.
        return q.Eof() ? Variant::Null() : q.Field(0);
    }

    // It is declared before the connections, so C++ destroys it after them, and the connections go
    // before their folder does.
    test::TempDir dir;
    Connection crm, erp;
};

TEST_F(SqlServerText, PlusJoinsTextsAndAddsNumbers) {
    struct Case {
        const char* Expression;
        std::vector<std::pair<const char*, Variant>> Params;
        Variant Expected; // Null: the result is NULL
    };
    // Each expression is evaluated against REP row 1 (Jan Kowalski, REP_AKTYW 1). Two texts join
    // and two numbers add. A text next to a number is read as that number's type, so '12' + 3
    // gives 15 and '1.5' + 1.0 gives 2.5. Text parameters join even when they look like numbers,
    // so '2' + '3' is '23'. A NULL operand, including an empty Variant parameter, gives NULL.
    const Case cases[] = {
        {"r.REP_IMIE+ ' ' + r.REP_NAZWISKO", {}, Variant("Jan Kowalski")},
        {"N'Łódź' + N', ' + r.REP_IMIE", {}, Variant("Łódź, Jan")},
        {"r.REP_ID + r.REP_AKTYW", {}, Variant(2)},
        {"1 + 2 * 3", {}, Variant(7)},
        {"10 - 4 + 3", {}, Variant(9)},
        {"10 - (4 + 3)", {}, Variant(3)},
        {"-r.REP_ID + 5", {}, Variant(4)},
        {"'12' + 3", {}, Variant(15)},
        {"3 + ' 12 '", {}, Variant(15)},
        {"'1.5' + 1.0", {}, Variant(2.5)},
        {"1.5 + 1", {}, Variant(2.5)},
        {":A + :B", {{"A", Variant("ab")}, {"B", Variant("cd")}}, Variant("abcd")},
        {":A + :B", {{"A", Variant(2)}, {"B", Variant(3)}}, Variant(5)},
        {":A + :B", {{"A", Variant("2")}, {"B", Variant("3")}}, Variant("23")},
        {"r.REP_IMIE + NULL", {}, Variant::Null()},
        {"r.REP_IMIE + :Unset", {{"Unset", Variant()}}, Variant::Null()},
        {"UPPER(r.REP_IMIE + 'ek') + '!'", {}, Variant("JANEK!")},
        {"CASE WHEN r.REP_AKTYW + 1 = 2 THEN 'tak' + '!' ELSE 'nie' END", {}, Variant("tak!")},
        {"(select max(REP_ID) from dba.REP) + 1", {}, Variant(3)},
        {"r.REP_IMIE COLLATE DATABASE_DEFAULT + 'x'", {}, Variant("Janx")},
    };
    for (const Case& c : cases) {
        const std::string sql =
            std::string("select ") + c.Expression + " as v from dba.REP r where r.REP_ID = 1";
        SCOPED_TRACE(sql);
        const Variant got = Value(crm, sql, c.Params);
        // Doubles are compared with a tolerance. Every other result must match in type as well as
        // in text, so an int 15 does not pass as the text '15'.
        if (c.Expected.IsNull()) {
            EXPECT_TRUE(got.IsNull()) << got.ToString();
        } else if (c.Expected.Type() == core::varDouble) {
            EXPECT_EQ(got.Type(), core::varDouble);
            EXPECT_DOUBLE_EQ(got.ToDouble(), c.Expected.ToDouble());
        } else {
            EXPECT_EQ(got.Type(), c.Expected.Type()) << got.ToString();
            EXPECT_EQ(got.ToString(), c.Expected.ToString());
        }
    }
    // As on SQL Server, a text that is no number of the other side's type is an error.
    for (const auto& [expression, named] :
         {std::pair{"'abc' + 1", "'abc'"}, std::pair{"'1.5' + 1", "'1.5'"},
          std::pair{"9223372036854775807 + 1", "Przepełnienie"}}) {
        try {
            // These statements have no FROM clause, so only the expression is selected.
            Value(crm, std::string("select ") + expression);
            ADD_FAILURE() << expression;
        } catch (const DbError& e) {
            EXPECT_NE(std::string(e.what()).find(named), std::string::npos) << e.what();
        }
    }
}

// Naming the target again in FROM must not turn the update into a cross join: only the row with
// ZAK_ID_Rep 0 and ZAK_Tabela 7 changes, and Execute reports 1.
TEST_F(SqlServerText, UpdateFromTheTargetUpdatesOnlyTheTargetsRows) {
    crm.Execute("insert into dba.Zakres values(0, 7, 10, 100); insert into dba.Zakres values(0, 18,"
                " 5, 50); insert into dba.Zakres values(1, 7, 1, 9)");
    Query set(crm, SqlLines({"update dba.Zakres set ZAK_Min = :Val", " from dba.Zakres",
                             " where ZAK_ID_Rep = :RepID and", "       ZAK_Tabela = :TabID"}));
    set.SetParam("Val", 11);
    set.SetParam("RepID", 0);
    set.SetParam("TabID", 7);
    // Execute returns the number of rows the statement changed.
    EXPECT_EQ(set.Execute(), 1);
    // Lists every row as Rep/Tabela/Min/Max in key order, so a single comparison checks both the
    // changed rows and the untouched ones.
    const auto rows = [this] {
        Query q(crm,
                "select ZAK_ID_Rep, ZAK_Tabela, ZAK_Min, ZAK_Max from dba.Zakres order by 1, 2");
        std::vector<std::string> out;
        for (q.Open(); !q.Eof(); q.Next())
            out.push_back(q.Field(0).ToString() + "/" + q.Field(1).ToString() + "/" +
                          q.Field(2).ToString() + "/" + q.Field(3).ToString());
        return out;
    };
    EXPECT_EQ(rows(), (std::vector<std::string>{"0/7/11/100", "0/18/5/50", "1/7/1/9"}));

    // FROM with another table updates the target from the joined rows.
    EXPECT_EQ(crm.Execute("update dba.Zakres set ZAK_Max = r.REP_AKTYW from dba.REP r"
                          " where r.REP_ID = Zakres.ZAK_ID_Rep + 1"),
              3);
    // Rows with ZAK_ID_Rep 0 join REP 1 (REP_AKTYW 1) and get ZAK_Max 1, and the row with
    // ZAK_ID_Rep 1 joins REP 2 (REP_AKTYW 0) and gets 0: three rows in all.
    EXPECT_EQ(rows(), (std::vector<std::string>{"0/7/11/1", "0/18/5/1", "1/7/1/0"}));
}

// The statements are written as the program writes them and run in array order against one pair of
// databases, so later cases see earlier changes. The ResultProdInfoDM row inserted by the third
// case is updated by the fourth and read back as 5 by the fifth, and max(id) reads 2 before row 3
// is inserted and row 1 is deleted at the end.
TEST_F(SqlServerText, TheProgramsStatementsRunAsWritten) {
    struct Case {
        bool Erp;
        std::string Sql;
        std::vector<std::pair<const char*, Variant>> Params;
        std::string Expected; // the first column of the first row, or the rows changed
    };
    // Points covered by the cases: lower-case names such as dba.dokument_mag and
    // cdn.formyplatnosci find the upper-case tables; unqualified TOWAR3 and Wymiana_Danych are
    // found in dba and dbo; the DOKUMENT_MAG update changes both rows with DMG_DZIECKO 700; the
    // bank update keeps its trailing semicolon; and the qadx insert takes progress_recid 1 from
    // the sequence.
    const Case cases[] = {
        {false,
         SqlLines({"Select", " r.REP_ID,", " r.REP_IMIE+ ' ' + r.REP_NAZWISKO as RepIN",
                   "from dba.REP r", "where r.REP_AKTYW = 1"}),
         {},
         "1"},
        {false,
         "SELECT [ORP_GUID] ,POR_EXID_PRO ,[ORP_QUANTITY] ,PRO_TRANSACTION_UNIT FROM "
         "[dbo].[ORDER_DETAIL] inner join dbo.PRODUCT_ORGANIZATION on [ORP_ID_PRO] = POR_ID_PRO "
         "and POR_ID_ORG = 1 inner join dbo.PRODUCT on PRO_ID = ORP_ID_PRO where [ORP_GUID_ORD] "
         "=:OrderID order by PRO_LIST_NAME",
         {{"OrderID", Variant("{O1}")}},
         "{P1}"},
        {false,
         SqlLines({"Insert into dba.ResultProdInfoDM",
                   " (RepID, DokMagID, KlientID, TowarID, Nazwa, Magazyn, \"Stara ilość\",",
                   "  Ilość, Rabat, \"Cena jednostkowa\", Jednostka, \"ID promocji\", \"Cena "
                   "sprzedaży\",",
                   "  Rabat1, \"Stawka VAT\", \"Typ VAT\")",
                   " Values(:RepID, :DokMagID, :KlientID, :TowarID, :Nazwa, :Magazyn, :StaraIlosc,",
                   "        :Ilosc, :Rabat, :CenaJednostkowa, :Jednostka, :IDpromocji, "
                   ":CenaSprzedazy,",
                   "        :Rabat1, :StawkaVAT, :TypVAT)"}),
         {{"RepID", Variant(1)},
          {"DokMagID", Variant(33)},
          {"KlientID", Variant(5)},
          {"TowarID", Variant(20)},
          {"Ilosc", Variant(2.0)},
          {"CenaJednostkowa", Variant(9.5)}},
         "1"},
        {false,
         SqlLines({"Update dba.ResultProdInfoDM set", " Ilość = :Ilosc",
                   " where RepID = :RepID and", "       DokMagID = :DokMagID and",
                   "       KlientID = :KlientID and", "       TowarID = :TowarID"}),
         {{"Ilosc", Variant(5.0)},
          {"RepID", Variant(1)},
          {"DokMagID", Variant(33)},
          {"KlientID", Variant(5)},
          {"TowarID", Variant(20)}},
         "1"},
        {false,
         SqlLines({"Select rpi.Ilość", " from dba.ResultProdInfoDM rpi",
                   " where rpi.DokMagID = :DokMagID and", "            rpi.TowarID = :TowarID"}),
         {{"DokMagID", Variant(33)}, {"TowarID", Variant(20)}},
         "5"},
        {false,
         "Select rpi.Rabat, rpi.\"Cena jednostkowa\", rpi.Ilość from dba.ResultProdInfoDM rpi "
         "where rpi.DokMagID= :DokMagID and rpi.\"Cena jednostkowa\" = 9.5",
         {{"DokMagID", Variant(33)}},
         ""},
        {false,
         SqlLines(
             {"Select t3.TO3_ID_JEDN_PODST", " from TOWAR3 t3", " where t3.TO3_ID = :TowarId"}),
         {{"TowarId", Variant(20)}},
         "3"},
        {false,
         SqlLines({"Select DMG_ID",
                   " from dba.DOKUMENT_MAG dm inner join dba.ORGANIZACJA org on dm.DMG_ID_ORG = "
                   "org.ORG_ID",
                   " where ( DMG_FLAGA1 = :StatusA or", "              DMG_FLAGA1 = :StatusW ) and",
                   "            DMG_FLAGA2 = :RodzDok and", "            ORG_MACIERZYSTA = 1"}),
         {{"StatusA", Variant(3)}, {"StatusW", Variant(4)}, {"RodzDok", Variant(205)}},
         "34"},
        {false,
         SqlLines({"update dba.dokument_mag set dmg_exid=:EXID", " where dmg_dziecko=:FakturaId"}),
         {{"EXID", Variant("WZ/1/2024")}, {"FakturaId", Variant(700)}},
         "2"},
        {true,
         SqlLines({"SELECT * FROM CDN.Towary",
                   "WHERE Twr_TwrId IN (SELECT Id_obiektu FROM Wymiana_Danych",
                   "WHERE Typ_obiektu='PRODUKT')"}),
         {},
         "10"},
        {true,
         SqlLines({"SELECT  TA.TwA_WartoscTxt",
                   "FROM CDN.TwrAtrybuty TA WHERE TA.TwA_TwrId= :ProduktId",
                   "AND TA.TwA_DeAId IN (SELECT DeA_DeAId FROM CDN.DefAtrybuty WHERE DeA_Typ=1 AND "
                   "DeA_Kod='MARKA')"}),
         {{"ProduktId", Variant(10)}},
         "Wkręt-Met"},
        {true,
         SqlLines({"SELECT MFZROD.Mag_Symbol AS Mag_Zrod,MFDOC.Mag_Symbol AS Mag_Doc,TN.* FROM "
                   "CDN.TraNag ",
                   "TN", "LEFT JOIN CDN.Magazyny MFZROD ON TN.TrN_MagZrdId=MFZROD.Mag_MagId",
                   "LEFT JOIN CDN.Magazyny MFDOC ON TN.TrN_MagDocId=MFDOC.Mag_MagId",
                   "WHERE TN.TrN_TypDokumentu=312", "AND TN.TrN_TrNID = :UID"}),
         {{"UID", Variant(500)}},
         "MAG"},
        {true,
         "SELECT tn.*, FP.FPL_NAZWA FROM CDN.TraNag tn INNER JOIN cdn.formyplatnosci fp on "
         "fpL_fpLid = trn_fpLid WHERE Trn_TrnId=:FakturaId",
         {{"FakturaId", Variant(500)}},
         "500"},
        {true,
         SqlLines({"SELECT * FROM dbo.Wymiana_danych wd",
                   " inner join CDN.TraNag tn on wd.id_obiektu = tn.trn_trnid",
                   " WHERE wd.typ_obiektu = 'WydanieZMagazynuEXID'"}),
         {},
         "2"},
        {true,
         "update cdn.bnkzapisy set bzp_numerstring =:NumerString, bzp_numernr=:Numer where "
         "bzp_bzpid=:DokumentID;",
         {{"NumerString", Variant("KP/7")}, {"Numer", Variant(7)}, {"DokumentID", Variant(9)}},
         "1"},
        {true, "select max(id) as max from dbo.wymiana_danych", {}, "2"},
        {true,
         SqlLines({"Insert into dbo.wymiana_danych(id, id_obiektu, typ_obiektu, data_operacji, "
                   "num1,num2)",
                   " values( :KolejkaId, :ID, :Typ, GetDate(), :CRMId,:Num2)"}),
         {{"KolejkaId", Variant(3)},
          {"ID", Variant(11)},
          {"Typ", Variant("FakturaEXID")},
          {"CRMId", Variant(33)},
          {"Num2", Variant::Null()}},
         "1"},
        {true,
         SqlLines({"Insert into qadx.x7ln_mstr",
                   " (progress_recid, x7ln_app, u##x7ln_app, x7ln_impexp, u##x7ln_impexp,",
                   "  x7ln_nbr, x7ln_type, x7ln_status, u##x7ln_status, x7ln_owner, "
                   "u##x7ln_owner,",
                   "  x7ln_date, x7ln_batch_date, x7ln_key1, u##x7ln_key1,\tx7ln_key2, "
                   "u##x7ln_key2,",
                   "  x7ln_key3, u##x7ln_key3)", " Values(",
                   "  qadx.x7ln_mstr_seq.nextval, :x7ln_app, :u##x7ln_app, :x7ln_impexp, "
                   ":x##7ln_impexp,",
                   "  :x7ln_nbr, :x7ln_type, :x7ln_status, :u##x7ln_status, :x7ln_owner, "
                   ":u##x7ln_owner,",
                   "  :x7ln_date, :x7ln_batch_date, :x7ln_key1, :u##x7ln_key1, :x7ln_key2, "
                   ":u##x7ln_key2,",
                   "  :x7ln_key3, :u##x7ln_key3)"}),
         {{"x7ln_app", Variant("wz")}, {"u##x7ln_app", Variant("WZ")}, {"x7ln_nbr", Variant(1)}},
         "1"},
        {true, "DELETE FROM Wymiana_Danych WHERE Typ_obiektu='PRODUKT' AND Id_obiektu=10", {}, "1"},
    };
    // Each statement runs on ERP or CRM according to its Erp flag, with every listed parameter set
    // by name before it runs.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Sql);
        Connection& conn = c.Erp ? erp : crm;
        Query q(conn, c.Sql);
        for (const auto& [name, value] : c.Params)
            q.SetParam(name, value);
        // The first six characters, upper-cased, choose the path. A SELECT is opened and its first
        // field compared; anything else is executed and its changed-row count is compared as text.
        const std::string verb = core::UpperCase(c.Sql.substr(0, 6));
        try {
            if (verb == "SELECT") {
                q.Open();
                // A SELECT must return at least one row, and a failing ASSERT here returns from
                // the whole test, skipping the later cases.
                ASSERT_FALSE(q.Eof());
                // An empty Expected only checks that a row came back, as in the Rabat case, where
                // the row is found by its 'Cena jednostkowa' of 9.5.
                if (!c.Expected.empty()) {
                    EXPECT_EQ(q.Field(0).ToString(), c.Expected);
                }
            } else {
                EXPECT_EQ(std::to_string(q.Execute()), c.Expected);
            }
        } catch (const DbError& e) {
            ADD_FAILURE() << e.what();
        }
    }
    // Reads back what the cases wrote: the bank number set by the update, GetDate() stored as a
    // date in row 3, and the ## column of the row that the sequence numbered 1.
    EXPECT_EQ(
        Value(erp, "select BZp_NumerString from CDN.BnkZapisy where BZp_BZpId = 9").ToString(),
        "KP/7");
    EXPECT_EQ(Value(erp, "select Data_operacji from dbo.Wymiana_Danych where Id = 3").Type(),
              core::varDate);
    EXPECT_EQ(
        Value(erp, "select u##x7ln_app from qadx.x7ln_mstr where progress_recid = 1").ToString(),
        "WZ");
}

// Text keys and comparisons ignore trailing blanks but not letter case or leading blanks. 'A1  '
// collides with 'A1', 'a1' is a new key, the parameter 'A1   ' finds 'pierwszy', 'trzeci  '
// matches an NVARCHAR column, and ' A1' matches nothing.
TEST_F(SqlServerText, TextsCompareWithoutTrailingBlanksButWithLetterCase) {
    // The table is created through the connection in the dbo schema of CRM, next to the tables
    // that the scripts made.
    crm.Execute("CREATE TABLE dbo.Kody(Kod VARCHAR(10) PRIMARY KEY, Opis NVARCHAR(20))");
    crm.Execute("insert into dbo.Kody values('A1', 'pierwszy')");
    // 'A1 ' is the same key as 'A1'; 'a1' is another.
    try {
        // This must fail with the DuplicateKey kind, the same kind checked below for a composite
        // key in dba.
        crm.Execute("insert into dbo.Kody values('A1  ', 'drugi')");
        ADD_FAILURE() << "a key differing in trailing blanks only was accepted";
    } catch (const DbError& e) {
        EXPECT_EQ(e.Kind(), DbErrorKind::DuplicateKey) << e.what();
    }
    crm.Execute("insert into dbo.Kody values('a1', 'trzeci')");
    EXPECT_EQ(Value(crm, "select Opis from dbo.Kody where Kod = :K", {{"K", Variant("A1   ")}})
                  .ToString(),
              "pierwszy");
    EXPECT_EQ(Value(crm, "select count(*) from dbo.Kody where Opis = 'trzeci  '").ToInt(), 1);
    EXPECT_EQ(Value(crm, "select count(*) from dbo.Kody where Kod = ' A1'").ToInt(), 0);
    // A primary key of another schema refuses duplicates with the same kind.
    crm.Execute("insert into dba.Zakres values(0, 7, 1, 2)");
    // Zakres has the composite key (ZAK_ID_Rep, ZAK_Tabela), so a second (0, 7) row must fail in
    // the same way.
    try {
        crm.Execute("insert into dba.Zakres values(0, 7, 3, 4)");
        ADD_FAILURE() << "duplicate range row accepted";
    } catch (const DbError& e) {
        EXPECT_EQ(e.Kind(), DbErrorKind::DuplicateKey) << e.what();
    }
}

} // namespace
