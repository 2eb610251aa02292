// The ODBC text step, date texts, connection strings and error kinds, which
// need no database; and the SQL Server path, which here can only fail to connect.

#include "db/odbc/Dialect.h"
#include "db/Connection.h"
#include "db/ConnectionString.h"
#include "db/DbError.h"
#include "db/SqlLexer.h"
#include "db/StoredProc.h"
#include "db/odbc/Errors.h"
#include "db/sqlite/Errors.h"
#include "db/sqlite/Values.h"

#include "DbTestSupport.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace pelmora;
using namespace pelmora::db;

// Each case lists the names ParamNamesOf must return. A colon inside single quotes, double quotes,
// brackets, a line comment or a block comment starts no parameter, nor does a double colon or the
// colon in a time text. Names differing only in letter case count once, keeping the first
// spelling, so :Id, :ID and :id give Id. The ## characters belong to the name, and an unclosed
// quote hides the rest of the text.
TEST(SqlLexer, FindsParametersOnlyOutsideQuotesAndComments) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"select * from t where a = :A and b = :b", {"A", "b"}},
        {"where a = :Id or b = :ID or c = :id", {"Id"}},
        {"select ':x', \":y\", [:z] from t -- :c\n where d = :D /* :e */", {"D"}},
        {"select 'it''s :q' from t where a=:a", {"a"}},
        {"select a::int, '12:30' from t", {}},
        {" values( :KolejkaId, :ID, :Typ, GetDate(), :CRMId,:Num2)",
         {"KolejkaId", "ID", "Typ", "CRMId", "Num2"}},
        {"where u##x7ln_app = :u##x7ln_app", {"u##x7ln_app"}},
        {"select 'unclosed :p", {}},
    };
    for (const auto& [sql, names] : cases)
        EXPECT_EQ(ParamNamesOf(sql), names) << sql;
    // TokenizeSql must lose nothing: joining the Text of every token rebuilds the input exactly.
    // Here the input has a doubled ] inside a bracketed name, a doubled quote, and both comment
    // forms.
    std::string joined;
    const char* text = "select [a]]b], 'x''y' -- c\n/* d */ :P";
    for (const SqlToken& t : TokenizeSql(text))
        joined += t.Text;
    EXPECT_EQ(joined, text);
}

// ToPositional puts ? in place of each parameter occurrence and records one name per ?, in order.
// Unlike ParamNamesOf, :Val and :val stay two entries, while the quoted ':Val' and the commented
// :Key are left as text.
TEST(OdbcDialect, NamedParametersBecomePositional) {
    odbc::PositionalSql p =
        odbc::ToPositional("update t set a = :Val, b = ':Val' where k = :Key or j = :val -- :Key");
    EXPECT_EQ(p.Sql, "update t set a = ?, b = ':Val' where k = ? or j = ? -- :Key");
    EXPECT_EQ(p.Names, (std::vector<std::string>{"Val", "Key", "val"}));
    // CallText writes the ODBC call escape with one ? per parameter, and with no parentheses at
    // all when the count is zero.
    EXPECT_EQ(odbc::CallText("dba.CodeProdInfo_PFA", 2), "{call dba.CodeProdInfo_PFA(?, ?)}");
    EXPECT_EQ(odbc::CallText("dba.Clean", 0), "{call dba.Clean}");
}

// Accepted forms are a date alone, a date and time joined by a blank or T, surrounding blanks, and
// one to six fraction digits. Only the first three fraction digits count as milliseconds: .1 gives
// 100, and .123456 gives 123.
TEST(SqliteValues, DateTexts) {
    using core::EncodeDateTime;
    const std::pair<const char*, core::DateParts> good[] = {
        {"2024-02-29 13:45:07.123", {2024, 2, 29, 13, 45, 7, 123}},
        {"2024-02-29", {2024, 2, 29, 0, 0, 0, 0}},
        {" 2024-02-29T13:45 ", {2024, 2, 29, 13, 45, 0, 0}},
        {"2024-02-29 13:45:07.1", {2024, 2, 29, 13, 45, 7, 100}},
        {"2024-02-29 13:45:07.123456", {2024, 2, 29, 13, 45, 7, 123}},
        {"1899-12-29 06:00:00", {1899, 12, 29, 6, 0, 0, 0}},
    };
    for (const auto& [text, parts] : good) {
        core::TDateTime value = 0;
        ASSERT_TRUE(sqlite::TryTextToDate(text, value)) << text;
        EXPECT_NEAR(value, EncodeDateTime(parts), 1e-9) << text;
    }
    core::TDateTime value = 0;
    // A time with no date parses too, giving the time part alone as EncodeTime builds it.
    ASSERT_TRUE(sqlite::TryTextToDate("13:45:07", value));
    EXPECT_NEAR(value, core::EncodeTime(13, 45, 7, 0), 1e-9);
    // Each of these is rejected: empty text, February 30, unpadded fields, a word, hour 25, a
    // separator other than a blank or T, and a dot with no digits after it.
    for (const char* bad : {"", "2024-02-30", "2024-2-3", "yesterday", "2024-02-29 25:00",
                            "2024-02-29x13:00", "2024-02-29 13:45:07."})
        EXPECT_FALSE(sqlite::TryTextToDate(bad, value)) << bad;
    // DateToText writes the fixed form with three millisecond digits, padding 7 ms to .007.
    EXPECT_EQ(sqlite::DateToText(EncodeDateTime({2009, 3, 5, 4, 5, 6, 7})),
              "2009-03-05 04:05:06.007");
    // ClassOfDeclType maps a declared column type to how its values are read back. Datetime types
    // of either case give Date, and bit gives Bit. MONEY and DECIMAL with a nonzero scale give
    // Float. numeric(10,0), a bare DECIMAL, INT, text types and a null declared type stay Plain.
    EXPECT_EQ(sqlite::ClassOfDeclType("datetime"), sqlite::ColumnClass::Date);
    EXPECT_EQ(sqlite::ClassOfDeclType("DATETIME2(3)"), sqlite::ColumnClass::Date);
    EXPECT_EQ(sqlite::ClassOfDeclType("bit"), sqlite::ColumnClass::Bit);
    EXPECT_EQ(sqlite::ClassOfDeclType("VARCHAR(10)"), sqlite::ColumnClass::Plain);
    EXPECT_EQ(sqlite::ClassOfDeclType(nullptr), sqlite::ColumnClass::Plain);
    EXPECT_EQ(sqlite::ClassOfDeclType("DECIMAL(18, 2)"), sqlite::ColumnClass::Float);
    EXPECT_EQ(sqlite::ClassOfDeclType("numeric(10,0)"), sqlite::ColumnClass::Plain);
    EXPECT_EQ(sqlite::ClassOfDeclType("DECIMAL"), sqlite::ColumnClass::Plain);
    EXPECT_EQ(sqlite::ClassOfDeclType("MONEY"), sqlite::ColumnClass::Float);
    EXPECT_EQ(sqlite::ClassOfDeclType("INT"), sqlite::ColumnClass::Plain);
}

// KindOf classifies an ODBC diagnostic from its SQLSTATE, native code and message text taken
// together, not from any one of them alone.
TEST(ErrorKinds, ByTheDriversCodes) {
    struct Case {
        const char* State;
        int Native;
        const char* Message;
        DbErrorKind Kind;
    };
    // SQLSTATE 23000 makes a duplicate key only with native code 2627 or 2601. For SQLite through
    // ODBC, native 19 is a duplicate only when the message says UNIQUE, and native 5 is a lock
    // timeout only when it says "database is locked". Class 08 and 28000 are connection failures;
    // 1222 and HYT00 are lock timeouts.
    const Case cases[] = {
        {"23000", 2627, "Violation of PRIMARY KEY constraint 'PK_X'.", DbErrorKind::DuplicateKey},
        {"23000", 2601, "Cannot insert duplicate key row in object 'dba.X'.",
         DbErrorKind::DuplicateKey},
        {"23000", 547, "The INSERT statement conflicted with the FOREIGN KEY constraint",
         DbErrorKind::Other},
        {"23000", 515, "Cannot insert the value NULL into column", DbErrorKind::Other},
        {"HY000", 19, "[SQLite]UNIQUE constraint failed: t.id (19)", DbErrorKind::DuplicateKey},
        {"HY000", 19, "[SQLite]NOT NULL constraint failed: t.x (19)", DbErrorKind::Other},
        {"HY000", 1, "[SQLite]UNIQUE constraint failed", DbErrorKind::Other},
        {"08S01", 20004, "Read from the server failed", DbErrorKind::ConnectionFailed},
        {"08001", 0, "Unable to connect to data source", DbErrorKind::ConnectionFailed},
        {"28000", 18456, "Login failed for user 'sa'.", DbErrorKind::ConnectionFailed},
        {"42000", 102, "Incorrect syntax near 'x'.", DbErrorKind::Other},
        {"HY000", 1222, "Lock request time out period exceeded.", DbErrorKind::LockTimeout},
        {"HYT00", 0, "Query timeout expired", DbErrorKind::LockTimeout},
        {"HY000", 5, "database is locked (5)", DbErrorKind::LockTimeout},
        {"HY000", 5, "something else (5)", DbErrorKind::Other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(odbc::KindOf(c.State, c.Native, c.Message), c.Kind) << c.State << " " << c.Native;

    // The native SQLite mapping takes extended result codes. Primary key and unique violations are
    // duplicates, but other constraint codes are not. A file that cannot be opened or is not a
    // database is a connection failure. Busy and locked codes, extended busy included, are lock
    // timeouts, and corruption is Other.
    EXPECT_EQ(sqlite::KindOf(SQLITE_CONSTRAINT_PRIMARYKEY), DbErrorKind::DuplicateKey);
    EXPECT_EQ(sqlite::KindOf(SQLITE_CONSTRAINT_UNIQUE), DbErrorKind::DuplicateKey);
    EXPECT_EQ(sqlite::KindOf(SQLITE_CONSTRAINT_NOTNULL), DbErrorKind::Other);
    EXPECT_EQ(sqlite::KindOf(SQLITE_CONSTRAINT_FOREIGNKEY), DbErrorKind::Other);
    EXPECT_EQ(sqlite::KindOf(SQLITE_CANTOPEN), DbErrorKind::ConnectionFailed);
    EXPECT_EQ(sqlite::KindOf(SQLITE_BUSY), DbErrorKind::LockTimeout);
    EXPECT_EQ(sqlite::KindOf(SQLITE_BUSY_SNAPSHOT), DbErrorKind::LockTimeout);
    EXPECT_EQ(sqlite::KindOf(SQLITE_LOCKED), DbErrorKind::LockTimeout);
    EXPECT_EQ(sqlite::KindOf(SQLITE_NOTADB), DbErrorKind::ConnectionFailed);
    EXPECT_EQ(sqlite::KindOf(SQLITE_CORRUPT), DbErrorKind::Other);
}

// Pairs are split on ; and keys are looked up without regard to letter case. An absent key reads
// as an empty string, so only Has tells absent from empty.
TEST(ConnectionStrings, OleDbKeysAndOdbcForms) {
    ConnectionString cs("Provider=SQLOLEDB.1;Password=tajne;Persist Security Info=True;"
                        "User ID=sa;Initial Catalog=CRM;Data Source=SERWER\\SQL2008");
    EXPECT_EQ(cs.Get("password"), "tajne");
    EXPECT_EQ(cs.Get("User ID"), "sa");
    EXPECT_EQ(cs.Get("Initial Catalog"), "CRM");
    EXPECT_EQ(cs.Get("DATA SOURCE"), "SERWER\\SQL2008");
    EXPECT_FALSE(cs.Has("Driver"));
    EXPECT_EQ(cs.Get("Driver"), "");

    // A value with ";" is cut there, as the plain concatenation gives it.
    ConnectionString cut("Password=a;b;User ID=u");
    EXPECT_EQ(cut.Get("Password"), "a");
    EXPECT_EQ(cut.Get("User ID"), "u");
    // Inside braces a value may hold ;, and }} stands for one }, so {x;}}y} reads as x;}y. Blanks
    // in an unbraced value are kept.
    ConnectionString braced("Driver={SQLite3};PWD={x;}}y};Database=/tmp/a b.db;");
    EXPECT_EQ(braced.Get("Driver"), "SQLite3");
    EXPECT_EQ(braced.Get("PWD"), "x;}y");
    EXPECT_EQ(braced.Get("Database"), "/tmp/a b.db");

    // For FreeTDS, a "server,port" form is split into Server and Port, and ClientCharset=UTF-8 is
    // appended. For the other driver shown, the comma form stays in Server. A password holding ;
    // or } is braced with } doubled; an empty one is written bare.
    EXPECT_EQ(odbc::SqlServerConnectionString("FreeTDS", "srv,1433", "CRM", "sa", "p;w"),
              "Driver=FreeTDS;Server=srv;Port=1433;Database=CRM;UID=sa;PWD={p;w};"
              "ClientCharset=UTF-8;");
    EXPECT_EQ(odbc::SqlServerConnectionString("FreeTDS", "SERWER\\SQL2008", "ERP", "u", ""),
              "Driver=FreeTDS;Server=SERWER\\SQL2008;Database=ERP;UID=u;PWD=;"
              "ClientCharset=UTF-8;");
    EXPECT_EQ(odbc::SqlServerConnectionString("ODBC Driver 18 for SQL Server", "srv,1433", "CRM",
                                              "sa", "}x"),
              "Driver=ODBC Driver 18 for SQL Server;Server=srv,1433;Database=CRM;UID=sa;"
              "PWD={}}x};");

    // What a connection error names: server, port, database and driver, never the login.
    const std::pair<const char*, const char*> targets[] = {
        {"Driver=FreeTDS;Server=srv;Port=1433;Database=CRM;UID=sa;PWD=tajne;",
         "z serwerem srv (port 1433, baza CRM, sterownik ODBC FreeTDS)"},
        {"DSN=crm;UID=sa;PWD=tajne", "ze źródłem danych ODBC crm"},
        {"Driver={SQLite3};Database=/tmp/a.db",
         "z bazą danych (baza /tmp/a.db, sterownik ODBC SQLite3)"},
    };
    for (const auto& [cs, text] : targets)
        EXPECT_EQ(odbc::DescribeTarget(cs), text) << cs;
}

TEST(SqlServerPath, UnreachableServerIsAConnectionFailure) {
    // The OLE DB string with a server name goes to FreeTDS (or the driver the
    // INI names); nothing listens on port 1 here, and no driver is "NoSuchDriver".
    const std::string cs = "Provider=SQLOLEDB.1;Password=x;Persist Security Info=True;"
                           "User ID=sa;Initial Catalog=CRM;Data Source=127.0.0.1,1";
    // The empty driver name takes the default, so the message must name FreeTDS. NoSuchDriver must
    // appear as given, so the message names the driver that was tried even when it does not exist.
    for (const char* driver : {"", "NoSuchDriver"}) {
        Connection c;
        try {
            c.Open(cs, "/", driver);
            ADD_FAILURE() << "connected through '" << driver << "'";
        } catch (const DbError& e) {
            EXPECT_EQ(e.Kind(), DbErrorKind::ConnectionFailed) << e.what();
            // Both a missing driver and a server that does not answer must still report a
            // SQLSTATE.
            EXPECT_FALSE(e.SqlState().empty()) << e.what();
            const std::string message = e.what();
            for (const std::string& part :
                 {std::string("z serwerem 127.0.0.1"), std::string("baza CRM"),
                  "sterownik ODBC " + std::string(*driver ? driver : "FreeTDS")})
                EXPECT_NE(message.find(part), std::string::npos) << message;
            // The PWD key of the converted ODBC string must not reach the error message.
            EXPECT_EQ(message.find("PWD"), std::string::npos) << message;
        }
        // A failed Open leaves the Connection unconnected.
        EXPECT_FALSE(c.Connected());
    }
}

TEST(SqlServerPath, ProceduresGoAsCallEscapes) {
    // The SQLite3 driver has no procedures: the call reaches it, with its two
    // bound parameters, and comes back as the driver's error.
    test::TempDir dir;
    Connection c;
    // A Driver= string selects the ODBC backend even for an SQLite file, as the next check
    // confirms.
    c.Open(std::string("Driver=") + test::SqliteOdbcDriver +
               ";Database=" + (dir / "p.sqlite").string(),
           dir.Path());
    EXPECT_EQ(c.Kind(), BackendKind::Odbc);
    // Registered procedures serve only the embedded backend. On ODBC the call goes to the driver,
    // so this handler fails the test if it is ever invoked.
    c.RegisterProcedure("dba.CodeProdInfo_PFA", [](Connection&, ParamList&) {
        FAIL() << "an embedded procedure ran on the ODBC backend";
    });
    StoredProc proc(c, "dba.CodeProdInfo_PFA");
    proc.SetParam("TypUI", 100);
    proc.SetParam("DokumentID", "ąę");
    try {
        // Expected to throw the driver's own error, of kind Other with a SQLSTATE. This shows the
        // call and both bound parameters, one of them non-ASCII text, reached the driver.
        proc.ExecProc();
        ADD_FAILURE() << "the SQLite3 driver ran a procedure";
    } catch (const DbError& e) {
        EXPECT_EQ(e.Kind(), DbErrorKind::Other) << e.what();
        EXPECT_FALSE(e.SqlState().empty());
    }
}
