// The embedded backend's translation of T-SQL texts, without a database: the
// name step against a resolver that knows a fixed database, the addition step
// and the text-column step, as tables of statements and what SQLite gets.

#include "core/Text.h"
#include "db/DbError.h"
#include "db/sqlite/Addition.h"
#include "db/sqlite/Dialect.h"
#include "db/sqlite/NameMapper.h"
#include "db/sqlite/TextColumns.h"

#include <gtest/gtest.h>

#include <set>

using namespace pelmora;
using namespace pelmora::db;
using namespace pelmora::db::sqlite;

namespace {

// The database CRM with the schemas dba and dbo and a few tables; another
// database ERP (schemas dbo and CDN) in the same data directory.
class FixedDatabase : public NameResolver {
public:
    // The own catalog: the cases below expect CRM.dba.Zakres and [crm].[DBO].CUSTOMER to map
    // exactly as dba.Zakres and CUSTOMER do, so a prefix equal to this name, in any case, is
    // dropped.
    const std::string& Catalog() const override { return catalog_; }
    // Reads the public field below, so a test can switch the schema in which unqualified CREATE
    // statements and the first lookup of unqualified names land.
    const std::string& DefaultSchema() const override { return defaultSchema; }
    // Only dba and dbo are schemas of this catalog; a prefix outside this list, such as xyz, makes
    // MapNames raise the schema error checked in UnknownSchemaOrDatabaseIsAClearError.
    const std::vector<std::string>& Schemas() override { return schemas_; }
    // Matches case-insensitively against stored names: objects of dba are stored with the prefix
    // ("dba.Zakres") and objects of dbo bare ("ORDER_HEADER"). Both exists in both schemas, so the
    // default schema decides between them. dba.Rep is absent from the list, yet dba.Rep still maps
    // to "dba.Rep", so an explicit schema needs no known object. Nowhere matches nothing and stays
    // as written.
    bool HasObject(const std::string& stored) override {
        for (const char* o : {"dba.Zakres", "dba.TOWAR3", "dba.TOW3_JEDNOSTKA", "ORDER_HEADER",
                              "ORDER_DETAIL", "CUSTOMER", "dba.Both", "Both"})
            if (core::SameText(stored, o))
                return true;
        return false;
    }
    // main and temp are SQLite's own database names, so main.sqlite_master is left untouched
    // instead of being read as schema.object.
    bool IsDatabaseName(const std::string& name) override {
        return core::SameText(name, "main") || core::SameText(name, "temp");
    }
    // Resolves a name in another catalog. Only ERP exists, with the schemas dbo and CDN; the
    // returned pair gives "ERP".Wymiana_Danych for ERP..Wymiana_Danych and "ERP"."CDN.Kontrahenci"
    // for ERP.CDN.Kontrahenci. An unknown catalog raises ConnectionFailed and an unknown schema
    // raises Other. Both messages end with the name as written, which the error test searches for,
    // e.g. "no database BRAK: BRAK.dbo.CUSTOMER".
    ForeignSchema OtherCatalog(const std::string& catalog, const std::string& schema,
                               const std::string& written) override {
        if (!core::SameText(catalog, "ERP"))
            throw DbError(DbErrorKind::ConnectionFailed, "no database " + catalog + ": " + written);
        if (core::SameText(schema, "dbo"))
            return {"ERP", "dbo"};
        if (core::SameText(schema, "CDN"))
            return {"ERP", "CDN"};
        throw DbError(DbErrorKind::Other, "no schema " + schema + ": " + written);
    }
    std::string Describe() const override { return "CRM"; }

    // Public so ScriptsCreateInTheirOwnSchema can set it to dba; every other test builds a fresh
    // resolver and so starts from dbo.
    std::string defaultSchema = "dbo";

private:
    std::string catalog_ = "CRM";
    std::vector<std::string> schemas_{"dba", "dbo"};
};

} // namespace

// Each pair is a statement and MapNames' expected text. A table whose stored name differs from the
// written object and that has no alias gains " AS object", so Zakres.ZAK_Min still resolves
// against "dba.Zakres". An existing alias (r, t, z) suppresses it, and dbo tables need none
// because their name is unchanged. INSERT targets and index names get no AS. CREATE INDEX takes
// its table's schema, e.g. Rep_EXID on dba.Rep becomes "dba.Rep_EXID".
TEST(SqliteNames, SchemasCatalogsAndUnqualifiedTables) {
    const std::pair<const char*, const char*> cases[] = {
        // schema.object: the stored name; dbo keeps the object as written.
        {"select ZAK_Min from dba.Zakres where ZAK_Tabela = 7",
         "select ZAK_Min from \"dba.Zakres\" AS Zakres where ZAK_Tabela = 7"},
        {"INSERT INTO DBA.ZAKRES( ZAK_ID_REP) VALUES( 0)",
         "INSERT INTO \"dba.ZAKRES\"( ZAK_ID_REP) VALUES( 0)"},
        {"SELECT [ORP_GUID] FROM [dbo].[ORDER_DETAIL] where [ORP_GUID_ORD] =:OrderID",
         "SELECT [ORP_GUID] FROM [ORDER_DETAIL] where [ORP_GUID_ORD] =:OrderID"},
        {"update dbo.ORDER_HEADER set ORD_ID_STATUS = 3",
         "update ORDER_HEADER set ORD_ID_STATUS = 3"},
        // An alias keeps its place; alias.column and main.x stay.
        {"Select r.REP_EXID from dba.Rep r where r.REP_ID = :RepID",
         "Select r.REP_EXID from \"dba.Rep\" r where r.REP_ID = :RepID"},
        {"select t.x from dba.Zakres AS t", "select t.x from \"dba.Zakres\" AS t"},
        {"select count(*) from main.sqlite_master", "select count(*) from main.sqlite_master"},
        // schema.table.column: the table's own name, which the alias gives.
        {"select dba.Zakres.ZAK_Min, Zakres.ZAK_Max from dba.Zakres",
         "select Zakres.ZAK_Min, Zakres.ZAK_Max from \"dba.Zakres\" AS Zakres"},
        {"select dbo.CUSTOMER.* from dbo.CUSTOMER", "select CUSTOMER.* from CUSTOMER"},
        // Unqualified: dbo first, then the other schemas; CREATE in the default one.
        {"Select t3.TO3_ID_JEDN_PODST from TOWAR3 t3",
         "Select t3.TO3_ID_JEDN_PODST from \"dba.TOWAR3\" t3"},
        {"select * from TOW3_JEDNOSTKA where 1 = 1",
         "select * from \"dba.TOW3_JEDNOSTKA\" AS TOW3_JEDNOSTKA where 1 = 1"},
        {"select * from Both", "select * from Both"},
        {"select * from Nowhere", "select * from Nowhere"},
        {"create table dba.Nowa (x int); insert into Nowa values (1)",
         "create table \"dba.Nowa\" (x int); insert into \"dba.Nowa\" values (1)"},
        // The own catalog, another catalog, and CATALOG..object.
        {"select * from CRM.dba.Zakres z", "select * from \"dba.Zakres\" z"},
        {"select c.CUS_GUID from [crm].[DBO].CUSTOMER c inner join ERP.cdn.Kontrahenci on 1=1",
         "select c.CUS_GUID from CUSTOMER c inner join \"ERP\".\"CDN.Kontrahenci\" AS "
         "Kontrahenci on 1=1"},
        {"delete from ERP..Wymiana_Danych where id = 1",
         "delete from \"ERP\".Wymiana_Danych where id = 1"},
        {"select ERP.CDN.Kontrahenci.Knt_KntId from ERP.CDN.Kontrahenci k",
         "select Kontrahenci.Knt_KntId from \"ERP\".\"CDN.Kontrahenci\" k"},
        // Comma lists, joins, subqueries and the index of a table.
        {"select * from dba.Zakres, dbo.CUSTOMER c left join dba.Rep on 1=1",
         "select * from \"dba.Zakres\" AS Zakres, CUSTOMER c left join \"dba.Rep\" AS Rep on 1=1"},
        {"select * from (select * from dba.Zakres) z where x in (select y from dba.Rep)",
         "select * from (select * from \"dba.Zakres\" AS Zakres) z where x in (select y from "
         "\"dba.Rep\" AS Rep)"},
        {"CREATE INDEX Rep_EXID ON dba.Rep (REP_EXID)",
         "CREATE INDEX \"dba.Rep_EXID\" ON \"dba.Rep\" (REP_EXID)"},
        {"create unique index if not exists IX on ORDER_HEADER (a)",
         "create unique index if not exists IX on ORDER_HEADER (a)"},
        {"CREATE TABLE dbo.X (Id INT REFERENCES dba.Zakres(ZAK_Min) ON UPDATE CASCADE)",
         "CREATE TABLE X (Id INT REFERENCES \"dba.Zakres\"(ZAK_Min) ON UPDATE CASCADE)"},
        // Sequences, strings, comments, PRAGMA.
        {"values(dba.x7ln_mstr_seq.NEXTVAL, dbo.seq.nextval)",
         "values(NEXTVAL('dba.x7ln_mstr_seq'), NEXTVAL('seq'))"},
        {"select 'dba.Zakres' -- from dba.Zakres\n, \"dba.Zakres\" from t",
         "select 'dba.Zakres' -- from dba.Zakres\n, \"dba.Zakres\" from t"},
        {"PRAGMA dba.journal_mode", "PRAGMA dba.journal_mode"},
        // UPDATE ... FROM the target: the FROM goes; any other FROM stays.
        {"update dba.Zakres set ZAK_Min = :Val\n from dba.Zakres\n where ZAK_ID_Rep = :RepID",
         "update \"dba.Zakres\" AS Zakres set ZAK_Min = :Val\n \n where ZAK_ID_Rep = :RepID"},
        {"UPDATE ORDER_HEADER SET a = 1 FROM [dbo].[order_header];",
         "UPDATE ORDER_HEADER SET a = 1 ;"},
        {"update dba.Zakres set ZAK_Min = r.x from dba.Rep r where r.y = ZAK_ID_Rep",
         "update \"dba.Zakres\" AS Zakres set ZAK_Min = r.x from \"dba.Rep\" r where r.y = "
         "ZAK_ID_Rep"},
        {"update dba.Zakres set ZAK_Min = (select max(a) from dba.Zakres) where 1 = 1",
         "update \"dba.Zakres\" AS Zakres set ZAK_Min = (select max(a) from \"dba.Zakres\" AS "
         "Zakres) where 1 = 1"},
    };
    // A new resolver per case, so the default schema is dbo for each statement.
    for (const auto& [in, out] : cases) {
        FixedDatabase db;
        // Streaming the input names the failing statement in the report.
        EXPECT_EQ(MapNames(in, db), out) << in;
    }
}

// With default schema dba, CREATE TABLE Rep gives "dba.Rep". The later ON Rep and INSERT INTO Rep
// resolve to it too, although HasObject does not list dba.Rep, so a table created earlier in the
// same script is remembered. Both goes to "dba.Both" because the default schema is searched first,
// while ORDER_HEADER, known only in dbo, stays bare.
TEST(SqliteNames, ScriptsCreateInTheirOwnSchema) {
    FixedDatabase db;
    db.defaultSchema = "dba";
    EXPECT_EQ(MapNames("CREATE TABLE Rep (REP_ID INT); CREATE INDEX Rep_EXID ON Rep (REP_EXID);"
                       " INSERT INTO Rep VALUES (1); select * from ORDER_HEADER, Both",
                       db),
              "CREATE TABLE \"dba.Rep\" (REP_ID INT); CREATE INDEX \"dba.Rep_EXID\" ON "
              "\"dba.Rep\" (REP_EXID); INSERT INTO \"dba.Rep\" VALUES (1); select * from "
              "ORDER_HEADER, \"dba.Both\" AS Both");
}

// Each name must raise a DbError whose text contains the expected part. Schemas unknown to the own
// catalog fail in MapNames itself. BRAK and ERP.qad fail in OtherCatalog, and the error's text
// carries that method's message. A sequence with an unknown schema fails in the same way as a
// table.
TEST(SqliteNames, UnknownSchemaOrDatabaseIsAClearError) {
    const std::pair<const char*, const char*> cases[] = {
        {"select * from xyz.Zakres", "nie ma schematu xyz (nazwa xyz.Zakres)"},
        {"select * from CRM.xyz.Zakres", "nie ma schematu xyz (nazwa CRM.xyz.Zakres)"},
        {"select * from BRAK.dbo.CUSTOMER", "no database BRAK: BRAK.dbo.CUSTOMER"},
        {"select * from ERP.qad.pt_mstr", "no schema qad: ERP.qad.pt_mstr"},
        {"select xyz.seq.nextval", "nie ma schematu xyz"},
    };
    for (const auto& [sql, message] : cases) {
        FixedDatabase db;
        try {
            MapNames(sql, db);
            // Reached only when MapNames returned without raising.
            ADD_FAILURE() << sql;
        } catch (const DbError& e) {
            // A substring match, so the check holds if what() surrounds the message with more
            // text.
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

// Each binary + becomes TSQL_ADD(left, right). + and - group left to right at one level, so a - b
// + c gives TSQL_ADD((a - b), c) and a + b - c gives (TSQL_ADD(a, b) - c). * binds tighter and
// stays inside an operand. Unary signs, the + of an exponent such as 1.5e+3, and + inside strings,
// quoted names and comments are not operators. A comment between the operands is dropped, as the a
// + -- note b case shows.
TEST(SqliteAddition, PlusBecomesACallWithSqlServersGrouping) {
    const std::pair<const char*, const char*> cases[] = {
        {"select r.REP_IMIE+ ' ' + r.REP_NAZWISKO as RepIN from t",
         "select TSQL_ADD(TSQL_ADD(r.REP_IMIE, ' '), r.REP_NAZWISKO) as RepIN from t"},
        {"select a - b + c", "select TSQL_ADD((a - b), c)"},
        {"select a + b - c", "select (TSQL_ADD(a, b) - c)"},
        {"select a + b * c, a * b + c", "select TSQL_ADD(a, b * c), TSQL_ADD(a * b, c)"},
        {"select -a + +b", "select TSQL_ADD(-a, +b)"},
        {"where x = a + 1 and y <> 'p' + :P",
         "where x = TSQL_ADD(a, 1) and y <> TSQL_ADD('p', :P)"},
        {"(Knt_Nazwa1+Knt_Nazwa2) COLLATE DATABASE_DEFAULT",
         "(TSQL_ADD(Knt_Nazwa1, Knt_Nazwa2)) COLLATE DATABASE_DEFAULT"},
        {"a COLLATE X + b", "TSQL_ADD(a COLLATE X, b)"},
        {"select upper(a + b) + N'x', max(x) + 1 from t",
         "select TSQL_ADD(upper(TSQL_ADD(a, b)), N'x'), TSQL_ADD(max(x), 1) from t"},
        {"select CASE WHEN a + 1 > 2 THEN 'x' + y ELSE z END + 'w'",
         "select TSQL_ADD(CASE WHEN TSQL_ADD(a, 1) > 2 THEN TSQL_ADD('x', y) ELSE z END, 'w')"},
        {"select (select max(id) from t) + 1", "select TSQL_ADD((select max(id) from t), 1)"},
        {"select 1.5e+3 + t.x", "select TSQL_ADD(1.5e+3, t.x)"},
        {"select a +\n -- note\n b", "select TSQL_ADD(a, b)"},
        // No binary + (or only inside strings, names and comments): unchanged.
        {"select a - b * c, +1, t.* from t", "select a - b * c, +1, t.* from t"},
        {"select 'a+b', \"c+d\" -- e + f\n", "select 'a+b', \"c+d\" -- e + f\n"},
        {"select count(*) + 1 from t", "select TSQL_ADD(count(*), 1) from t"},
        {"select LEFT(a, 2) + right(b, 1) from t left join u on 1 = 1",
         "select TSQL_ADD(LEFT(a, 2), right(b, 1)) from t left join u on 1 = 1"},
    };
    // Pure text rewriting: no resolver or database is involved.
    for (const auto& [in, out] : cases)
        EXPECT_EQ(RewriteAdditions(in), out) << in;
}

// Text column types (NVARCHAR, TEXT, VARCHAR, CHARACTER VARYING) get COLLATE RTRIM right after the
// type and before NOT NULL. RTRIM is SQLite's collation that ignores trailing spaces when
// comparing. A column that already has a COLLATE keeps it, numeric columns and table constraints
// are untouched, and so is the type inside CAST.
TEST(SqliteTextColumns, TextColumnsIgnoreTrailingBlanks) {
    const std::pair<const char*, const char*> cases[] = {
        {"CREATE TABLE T (Id INT PRIMARY KEY, Name NVARCHAR(50) NOT NULL, Note TEXT, "
         "Code VARCHAR(10) COLLATE NOCASE, Kind CHARACTER VARYING(5), PRIMARY KEY (Id))",
         "CREATE TABLE T (Id INT PRIMARY KEY, Name NVARCHAR(50) COLLATE RTRIM NOT NULL, Note TEXT "
         "COLLATE RTRIM, Code VARCHAR(10) COLLATE NOCASE, Kind CHARACTER VARYING(5) COLLATE RTRIM, "
         "PRIMARY KEY (Id))"},
        {"create table \"dba.X\"(\"u##a\" varchar(30) not null, b DECIMAL(18,2))",
         "create table \"dba.X\"(\"u##a\" varchar(30) COLLATE RTRIM not null, b DECIMAL(18,2))"},
        {"ALTER TABLE T ADD COLUMN Extra NVARCHAR(20)",
         "ALTER TABLE T ADD COLUMN Extra NVARCHAR(20) COLLATE RTRIM"},
        {"select cast(x as varchar(10)) from t", "select cast(x as varchar(10)) from t"},
    };
    // The bare column rewrite takes no catalog, unlike DeclareColumns below.
    for (const auto& [in, out] : cases)
        EXPECT_EQ(CollateTextColumns(in), out) << in;
}

// DeclareColumns adds the collation and, for each column with a length, a CHECK (length(col) <= n)
// named by the error text. The table in that text is the passed catalog plus the schema from the
// stored name: "dba.X" gives CRM.dba.X, bare T gives CRM.dbo.T, and "ERP"."CDN.Y" gives ERP.CDN.Y.
// NVARCHAR(MAX) loses its size and gets no check. sysname is checked against 128. varbinary gets a
// check but no collation.
TEST(SqliteTextColumns, SizedColumnsCheckTheirLength) {
    // The shared middle of every expected constraint: the end of the quoted name and the start of
    // the length test.
    const std::string refused = "\" CHECK (length(";
    const std::pair<const char*, std::string> cases[] = {
        {"CREATE TABLE \"dba.X\"(Id INT, Name NVARCHAR(50) NOT NULL, Note NVARCHAR(MAX), B TEXT)",
         "CREATE TABLE \"dba.X\"(Id INT, Name NVARCHAR(50) COLLATE RTRIM NOT NULL CONSTRAINT "
         "\"String or binary data would be truncated in table 'CRM.dba.X', column 'Name'." +
             refused + "Name) <= 50), Note NVARCHAR COLLATE RTRIM, B TEXT COLLATE RTRIM)"},
        {"create table if not exists T ([a \"b\"] char (2), c sysname, d varbinary(4) -- x\n)",
         "create table if not exists T ([a \"b\"] char (2) COLLATE RTRIM CONSTRAINT "
         "\"String or binary data would be truncated in table 'CRM.dbo.T', column 'a \"\"b\"\"'." +
             refused +
             "[a \"b\"]) <= 2), c sysname COLLATE RTRIM CONSTRAINT \"String or binary "
             "data would be truncated in table 'CRM.dbo.T', column 'c'." +
             refused +
             "c) <= 128), d varbinary(4) CONSTRAINT \"String or binary data would be "
             "truncated in table 'CRM.dbo.T', column 'd'." +
             refused + "d) <= 4) -- x\n)"},
        {"ALTER TABLE \"ERP\".\"CDN.Y\" ADD Extra VARCHAR(8) COLLATE NOCASE",
         "ALTER TABLE \"ERP\".\"CDN.Y\" ADD Extra VARCHAR(8) COLLATE NOCASE CONSTRAINT "
         "\"String or binary data would be truncated in table 'ERP.CDN.Y', column 'Extra'." +
             refused + "Extra) <= 8)"},
    };
    // The bracketed name [a "b"] appears with its quotes doubled inside the quoted constraint
    // name, but as written inside length(). The trailing -- x comment stays after the last check.
    for (const auto& [in, out] : cases)
        EXPECT_EQ(DeclareColumns(in, "CRM"), out) << in;
}

// RewriteTokens quotes identifiers containing ##, so u##pt_part becomes "u##pt_part". In
// parameters it turns ## into __. It drops the N prefix of N'...' in either case. Strings, quoted
// names and comments are untouched. N followed by a space, a bare N and names beginning with N
// stay. Schema prefixes and .nextval are left alone here, since MapNames handles those.
TEST(SqliteDialect, HashNamesTheirParametersAndUnicodeTexts) {
    const std::pair<const char*, const char*> cases[] = {
        {"Select u##pt_part\n from qad.pt_mstr\n where u##pt_part = :UProduktId",
         "Select \"u##pt_part\"\n from qad.pt_mstr\n where \"u##pt_part\" = :UProduktId"},
        {"values(qadx.x7ln_mstr_seq.nextval, :u##x7ln_app)",
         "values(qadx.x7ln_mstr_seq.nextval, :u__x7ln_app)"},
        {"select 'u##a', \"u##b\", t.u##c from t -- u##d",
         "select 'u##a', \"u##b\", t.\"u##c\" from t -- u##d"},
        {"select N'Łódź' + n'x', N 'y', N, Nazwa from t",
         "select 'Łódź' + 'x', N 'y', N, Nazwa from t"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(RewriteTokens(in), out) << in;
    // ParamName gives the same name the rewritten text uses, so a parameter set under u##x7ln_app
    // can be found as u__x7ln_app.
    EXPECT_EQ(ParamName("u##x7ln_app"), "u__x7ln_app");
}

// A trigger's name takes a schema prefix, and an unqualified table after ON is read in the
// trigger's schema: dba.refuse_Zakres puts ON Zakres into "dba.Zakres". An unqualified trigger T
// takes its table's schema, giving "dba.T". Statements in the body are mapped like any other, so
// the UPDATE gains AS Rep.
TEST(SqliteNames, TriggersLieInTheirTablesSchema) {
    const std::pair<const char*, const char*> cases[] = {
        // SQLite's form, as the tests write it: the table in the trigger's schema.
        {"CREATE TRIGGER dba.refuse_Zakres BEFORE UPDATE ON Zakres BEGIN SELECT RAISE(ABORT, "
         "'refused'); END",
         "CREATE TRIGGER \"dba.refuse_Zakres\" BEFORE UPDATE ON \"dba.Zakres\" BEGIN SELECT "
         "RAISE(ABORT, 'refused'); END"},
        {"create trigger T after update of ZAK_Min on dba.Zakres begin update dba.Rep set x = 1;"
         " end",
         "create trigger \"dba.T\" after update of ZAK_Min on \"dba.Zakres\" begin update "
         "\"dba.Rep\" AS Rep set x = 1; end"},
        {"DROP TRIGGER IF EXISTS dba.T", "DROP TRIGGER IF EXISTS \"dba.T\""},
    };
    for (const auto& [in, out] : cases) {
        FixedDatabase db;
        EXPECT_EQ(MapNames(in, db), out) << in;
    }
}
