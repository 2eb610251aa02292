// Cases of the embedded backend alone: one file per database in WAL mode, what
// it adds to SQLite, its procedures, durability, locks, and the errors that
// name a missing or damaged file.

#include "EmbeddedFixture.h"

#include "core/DateTime.h"
#include "core/Text.h"
#include "db/DbError.h"
#include "db/EmbeddedDatabase.h"
#include "db/Query.h"
#include "db/StoredProc.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

using namespace pelmora;
using namespace pelmora::db;
using core::Variant;

namespace {

namespace fs = std::filesystem;

using Embedded = test::EmbeddedFixture;

// The names in a folder, without the files SQLite keeps beside an open database.
std::set<std::string> Entries(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        // SQLite keeps -wal and -shm files beside a database open in WAL mode only while it is
        // open, so they are left out to keep the listing the same from run to run.
        if (!name.ends_with("-wal") && !name.ends_with("-shm"))
            names.insert(name);
    }
    return names;
}

// Runs sql on c and returns the first column of every row as text, in the order the query yields.
// A query with no rows gives an empty vector.
std::vector<std::string> Column(Connection& c, const std::string& sql) {
    Query q(c, sql);
    std::vector<std::string> values;
    for (q.Open(); !q.Eof(); q.Next())
        values.push_back(q.Field(0).ToString());
    return values;
}

TEST_F(Embedded, OneWalFileHoldsEverySchemaOfADatabase) {
    EXPECT_EQ(crm.Kind(), BackendKind::Embedded);
    // There is exactly one file per database, with no separate file for each schema.
    EXPECT_EQ(Entries(dir / "db"), (std::set<std::string>{"CRM.sqlite", "ERP.sqlite"}));
    EXPECT_EQ(Column(crm, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    EXPECT_EQ(Column(crm, "PRAGMA synchronous"), std::vector<std::string>{"2"}); // FULL
    EXPECT_EQ(Column(crm, "select name from sys.schemas"),
              (std::vector<std::string>{"dba", "dbo"}));
    // dbo's objects under their own names, the others' behind their schema;
    // the two indexes of one name stay apart.
    EXPECT_EQ(
        Column(crm, "select name from main.sqlite_master where name not like 'sqlite%'"
                    " order by name"),
        (std::vector<std::string>{"IX_EXID", "ORDER_DETAIL", "dba.IX_EXID", "dba.REP",
                                  "dba.SLOWNIK_EXT", "dba.TOWAR3", "dba.Zakres", "sys.schemas"}));

    // The query text spans several lines, and the parameters on those lines still bind by name.
    Query q(crm, SqlLines({"select ZAK_Min, ZAK_Max", " from dba.Zakres", " where",
                           "       ZAK_ID_Rep=:RepID and", "       ZAK_Tabela=:TabID"}));
    q.SetParam("RepID", 0);
    q.SetParam("TabID", 7);
    q.Open();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.FieldByName("ZAK_Min").ToInt(), 10);
    // Schema, table and column names match without regard to letter case, so DBA.ZAKRES reaches
    // dba.Zakres.
    crm.Execute("INSERT INTO DBA.ZAKRES( ZAK_ID_REP, ZAK_TABELA, ZAK_MIN, ZAK_MAX) "
                "VALUES( 0, 18, 0, 100000)");
    EXPECT_EQ(test::CountRows(crm, "dba.Zakres"), 2);
    // Bracketed schema and table names reach the same table that the bare ORDER_DETAIL counts
    // next.
    EXPECT_EQ(crm.Execute("insert into [dbo].[ORDER_DETAIL](ORD_ID, QTY) values(1, 2.5)"), 1);
    EXPECT_EQ(test::CountRows(crm, "ORDER_DETAIL"), 1);
    // An unqualified name that dbo does not have is found in another schema.
    Query t(crm, "select TO3_NAZWA from TOWAR3 where TO3_ID = 1");
    t.Open();
    EXPECT_EQ(t.FieldByName("TO3_NAZWA").ToString(), "Śruba");
}

TEST_F(Embedded, RegisteredFunctionsAndCollation) {
    const core::TDateTime before = core::Now();
    crm.Execute("insert into dbo.ORDER_DETAIL(ORD_ID) values(1)");
    Query q(crm, "select STAMP, UPPER('zażółć gęślą jaźń') as U, LOWER('ŻÓŁW') as L,"
                 " UPPER(NULL) as N from dbo.ORDER_DETAIL");
    q.Open();
    // The insert left STAMP out, so its value comes from the default. It reads back typed as a
    // date because of the DATETIME declaration.
    ASSERT_EQ(q.FieldByName("STAMP").Type(), core::varDate); // DEFAULT (GetDate())
    // The bounds allow one second, 1/86400 of a day, on either side of the clock readings taken
    // before the insert and after the read.
    EXPECT_GE(q.FieldByName("STAMP").ToDate(), before - 1.0 / 86400);
    EXPECT_LE(q.FieldByName("STAMP").ToDate(), core::Now() + 1.0 / 86400);
    // UPPER and LOWER convert letters outside ASCII as well, and a NULL argument gives NULL.
    EXPECT_EQ(q.FieldByName("U").ToString(), "ZAŻÓŁĆ GĘŚLĄ JAŹŃ");
    EXPECT_EQ(q.FieldByName("L").ToString(), "żółw");
    EXPECT_TRUE(q.FieldByName("N").IsNull());

    // The EXID lookup upper-cases the stored value and compares exactly.
    Query exid(crm, SqlLines({"Select se.SOE_ID_SLO", " from dba.SLOWNIK_EXT se",
                              " where UPPER( se.SOE_EXID) = :SloEXID"}));
    // VAT23 is found because the stored vat23 is upper-cased before the exact comparison. The
    // given vat23 is not found, since the comparison itself keeps letter case.
    for (const auto& [given, found] : {std::pair{"VAT23", true}, std::pair{"vat23", false}}) {
        exid.SetParam("SloEXID", given);
        exid.Open();
        EXPECT_EQ(!exid.Eof(), found) << given;
    }
    // Letter case counts; trailing blanks do not, as on SQL Server.
    Query collate(crm, "select count(*) as n from dba.TOWAR3"
                       " where TO3_EXID COLLATE DATABASE_DEFAULT = :E");
    Query plain(crm, "select count(*) as n from dba.TOWAR3 where TO3_EXID = :E");
    // With or without COLLATE DATABASE_DEFAULT, trailing blanks on the parameter are ignored. A
    // leading blank or a lower-case letter still makes the value differ.
    for (const auto& [given, found] :
         {std::pair{"P-1", 1}, std::pair{"P-1   ", 1}, std::pair{"p-1", 0}, std::pair{" P-1", 0}}) {
        for (Query* query : {&collate, &plain}) {
            query->SetParam("E", given);
            query->Open();
            EXPECT_EQ(query->FieldByName("n").ToInt(), found) << "'" << given << "'";
        }
    }
}

TEST_F(Embedded, NumbersFollowTheDeclaredType) {
    // (Debian's SQLite3 ODBC driver reports DECIMAL columns as text, so this
    // case is not part of the conformance suite.)
    crm.Execute("CREATE TABLE dbo.Prices(Id INT PRIMARY KEY, Price DECIMAL(18,2),"
                " Qty DECIMAL(10,0), Cost MONEY)");
    Query insert(crm, "insert into dbo.Prices values(:Id, :Price, :Qty, :Cost)");
    insert.SetParam("Id", 1);
    insert.SetParam("Price", 12.0); // stored by SQLite as the integer 12
    insert.SetParam("Qty", 12);
    insert.SetParam("Cost", 3);
    insert.Execute();
    Query q(crm, "select Price, Qty, Cost from dbo.Prices");
    q.Open();
    // Price is DECIMAL(18,2), so the integer SQLite stored reads back as a double. Qty, a
    // DECIMAL(10,0), stays an integer. Cost is MONEY and reads as a double, though 3 was bound as
    // an integer.
    EXPECT_EQ(q.FieldByName("Price").Type(), core::varDouble);
    EXPECT_DOUBLE_EQ(q.FieldByName("Price").ToDouble(), 12.0);
    EXPECT_EQ(q.FieldByName("Qty").Type(), core::varInteger);
    EXPECT_EQ(q.FieldByName("Cost").Type(), core::varDouble);
}

TEST_F(Embedded, HashNamesAndNextval) {
    Query find(erp, SqlLines({"Select u##pt_part", " from qad.pt_mstr",
                              " where u##pt_part = :UProduktId"}));
    find.SetParam("UProduktId", "ŚRUBA-8");
    find.Open();
    ASSERT_FALSE(find.Eof());
    EXPECT_EQ(find.FieldByName("u##pt_part").ToString(), "ŚRUBA-8");

    Query insert(erp, "insert into qadx.x7ln_mstr(x7ln_id, u##x7ln_app)"
                      " values(qadx.x7ln_mstr_seq.nextval, :u##x7ln_app)");
    // The nextval expression is not counted as a parameter, so :u##x7ln_app is the only one.
    ASSERT_EQ(insert.Params().Count(), 1u);
    for (const char* app : {"first", "second"}) {
        // ParamByName gives an assignable parameter, so a value can be set without SetParam.
        insert.ParamByName("u##x7ln_app") = app;
        EXPECT_EQ(insert.Execute(), 1);
    }
    Query rows(erp, "select x7ln_id, u##x7ln_app from qadx.x7ln_mstr order by x7ln_id");
    rows.Open();
    ASSERT_EQ(rows.RecordCount(), 2);
    // The counter started at 0, so the two inserts take 1 and 2.
    EXPECT_EQ(rows.FieldByName("x7ln_id").ToInt(), 1);
    rows.Next();
    EXPECT_EQ(rows.FieldByName("x7ln_id").ToInt(), 2);
    EXPECT_EQ(rows.FieldByName("u##x7ln_app").ToString(), "second");

    // A sequence that does not exist is an error of the statement.
    EXPECT_THROW(erp.Execute("select qadx.no_such_seq.nextval"), DbError);
    // A rolled back transaction hands the number out again.
    erp.BeginTransaction();
    erp.Execute("select qadx.x7ln_mstr_seq.nextval");
    erp.Rollback();
    Query next(erp, "select qadx.x7ln_mstr_seq.nextval as v");
    next.Open();
    // The two inserts used 1 and 2. The read inside the rolled back transaction took 3 and gave it
    // back, so this read yields 3 again.
    EXPECT_EQ(next.FieldByName("v").ToInt(), 3);
}

TEST_F(Embedded, RegisteredProcedureRunsByName) {
    crm.RegisterProcedure("dba.CodeProdInfo_PFA", [](Connection& c, ParamList& params) {
        Query q(c, "insert into dbo.ORDER_DETAIL(ORD_ID, QTY) values(:DokumentID, :TypUI)");
        q.SetParam("DokumentID", params.ByName("DokumentID"));
        q.SetParam("TypUI", params.ByName("TypUI"));
        q.Execute();
    });
    // The procedure is found whatever the letter case of its name: DBA.codeprodinfo_pfa runs the
    // handler registered as dba.CodeProdInfo_PFA.
    StoredProc proc(crm, "DBA.codeprodinfo_pfa");
    // The handler reads TypUI and DokumentID by name, whether they were added through AddParam or
    // through SetParam.
    proc.AddParam("TypUI") = 100;
    proc.SetParam("DokumentID", 42);
    proc.ExecProc();
    Query q(crm, "select ORD_ID, QTY from dbo.ORDER_DETAIL");
    q.Open();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.FieldByName("ORD_ID").ToInt(), 42);
    EXPECT_EQ(q.FieldByName("QTY").ToInt(), 100);

    // Another name drops the parameters; an unknown procedure fails.
    proc.SetProcedureName("dba.DecodeProdInfo_DefTemp_FA");
    EXPECT_EQ(proc.Params().Count(), 0u);
    EXPECT_THROW(proc.ParamByName("TypUI"), DbError);
    try {
        proc.ExecProc();
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.Kind(), DbErrorKind::Other);
        // The error must name the procedure that was not found.
        EXPECT_NE(std::string(e.what()).find("DecodeProdInfo_DefTemp_FA"), std::string::npos);
    }
}

TEST_F(Embedded, TransactionAcrossSchemasIsAtomic) {
    crm.BeginTransaction();
    crm.Execute("insert into dba.TOWAR3 values(2, 'P-2', 'Nit')");
    crm.Execute("insert into dbo.ORDER_DETAIL(ORD_ID) values(2)");
    crm.Rollback();
    EXPECT_EQ(test::CountRows(crm, "dba.TOWAR3"), 1);
    EXPECT_EQ(test::CountRows(crm, "dbo.ORDER_DETAIL"), 0);

    // A process killed inside such a transaction leaves neither write; the
    // transaction it committed before stays whole.
    const std::string cs = crm.ConnectionString();
    // The connection string is kept so the child and the later reopen reach the same file. crm is
    // closed first so the parent holds no open connection across the fork.
    crm.Close();
    // The child writes one byte to this pipe after its uncommitted inserts. The parent kills it
    // only after reading that byte, so the kill always lands inside the second transaction.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Connection c;
        c.Open(cs, dir.Path());
        c.BeginTransaction();
        c.Execute("insert into dba.TOWAR3 values(3, 'P-3', 'Wkręt')");
        c.Execute("insert into dbo.ORDER_DETAIL(ORD_ID) values(3)");
        c.Commit();
        c.BeginTransaction();
        c.Execute("insert into dba.TOWAR3 values(4, 'P-4', 'Kołek')");
        c.Execute("insert into dbo.ORDER_DETAIL(ORD_ID) values(4)");
        (void)!write(ready[1], "x", 1);
        pause(); // killed here, inside the transaction
        // Reached only if pause returns. _exit ends the child without running the rest of the test
        // as the parent does.
        _exit(1);
    }
    char signal = 0;
    ASSERT_EQ(read(ready[0], &signal, 1), 1);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    crm.Open(cs, dir.Path());
    // Row 1 comes from the fixture and row 3 from the committed transaction. Row 4, killed
    // mid-transaction, and row 2, rolled back, are absent.
    EXPECT_EQ(Column(crm, "select TO3_ID from dba.TOWAR3 order by 1"),
              (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(Column(crm, "select ORD_ID from dbo.ORDER_DETAIL"), std::vector<std::string>{"3"});
}

TEST_F(Embedded, ACommitOfOneRowIsOneFlush) {
    Query insert(crm, "insert into dbo.ORDER_DETAIL(ORD_ID) values(:Id)");
    // The first commit into a fresh WAL flushes its header too.
    insert.Execute();
    // The counter is read after the first commit, so the WAL header's flush is not counted.
    const uint64_t before = EmbeddedFlushCount();
    constexpr int Commits = 5;
    for (int i = 0; i < Commits; ++i) {
        crm.BeginTransaction();
        insert.SetParam("Id", i);
        insert.Execute();
        crm.Commit();
    }
    // Five one-row commits give exactly five flushes: one per commit, none per statement.
    EXPECT_EQ(EmbeddedFlushCount() - before, static_cast<uint64_t>(Commits));
    // A rolled back transaction flushes nothing.
    crm.BeginTransaction();
    insert.Execute();
    crm.Rollback();
    EXPECT_EQ(EmbeddedFlushCount() - before, static_cast<uint64_t>(Commits));
}

TEST_F(Embedded, LockTimeOutsHaveTheirKindAndReadersDoNotWait) {
    Connection other;
    other.Open(crm.ConnectionString(), dir.Path());
    // The writer here waits 5 s by default; 100 ms is enough to see it give up.
    crm.Execute("PRAGMA busy_timeout = 100");
    // other holds the write lock from here until its Commit.
    other.BeginTransaction();
    other.Execute("insert into dba.TOWAR3 values(5, 'P-5', 'Podkładka')");

    // Readers see the last commit at once, without waiting for the writer.
    EXPECT_EQ(test::CountRows(crm, "dba.TOWAR3"), 1);
    // A second writer times out, every time, with the lock's kind.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            // The write lock is taken at BeginTransaction, which is why the timeout is expected
            // here rather than at a later write.
            crm.BeginTransaction();
            ADD_FAILURE() << "began past another writer";
            crm.Rollback();
        } catch (const DbError& e) {
            EXPECT_EQ(e.Kind(), DbErrorKind::LockTimeout) << e.what();
            EXPECT_NE(std::string(e.what()).find("zablokowana"), std::string::npos) << e.what();
            // The message names the wait, here the 100 ms set above.
            EXPECT_NE(std::string(e.what()).find("100 ms"), std::string::npos) << e.what();
        }
        // A failed begin leaves no transaction open, so the second attempt starts from the same
        // state.
        EXPECT_FALSE(crm.InTransaction());
        try {
            // An insert outside a transaction also needs the write lock and times out the same
            // way.
            crm.Execute("insert into dbo.ORDER_DETAIL(ORD_ID) values(5)");
            ADD_FAILURE() << "wrote past another writer";
        } catch (const DbError& e) {
            EXPECT_EQ(e.Kind(), DbErrorKind::LockTimeout) << e.what();
        }
    }
    other.Commit();
    crm.BeginTransaction();
    crm.Execute("insert into dbo.ORDER_DETAIL(ORD_ID) values(5)");
    crm.Commit();
    // TOWAR3 now holds the fixture's row 1 and row 5.
    EXPECT_EQ(test::CountRows(crm, "dba.TOWAR3"), 2);

    // With its own timeout, a writer waits for a short transaction instead of failing.
    crm.Execute("PRAGMA busy_timeout = 5000");
    other.BeginTransaction();
    other.Execute("insert into dba.TOWAR3 values(6, 'P-6', 'Zawleczka')");
    // other commits after 200 ms from a second thread, well within crm's 5000 ms wait. crm's
    // insert therefore waits and then succeeds.
    std::thread holder([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        other.Commit();
    });
    EXPECT_NO_THROW(crm.Execute("insert into dba.TOWAR3 values(7, 'P-7', 'Nakrętka')"));
    holder.join();
    // The four rows are 1, 5, 6 and 7.
    EXPECT_EQ(test::CountRows(crm, "dba.TOWAR3"), 4);
}

TEST_F(Embedded, AMissingOrForeignFileFailsTheOpenAndIsNamed) {
    const fs::path base = dir.Path();
    // 4096 bytes of x make a file that is not an SQLite database.
    test::WriteFileBytes(dir / "db" / "JUNK.sqlite", std::string(4096, 'x'));
    {
        // This file is a valid SQLite database made without the embedded layer, so it has no
        // sys.schemas table.
        sqlite3* plain = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "db" / "PLAIN.sqlite").c_str(), &plain), SQLITE_OK);
        sqlite3_exec(plain, "CREATE TABLE t(x)", nullptr, nullptr, nullptr);
        sqlite3_close(plain);
    }
    // A folder named after the catalog is not taken as the database, so the absent EMPTY.sqlite is
    // what gets reported.
    fs::create_directories(dir / "db" / "EMPTY");
    struct Case {
        std::string ConnectionString;
        std::string Named; // what the message names
    };
    // Each message must name what was sought: the absent file, the missing folder, the empty
    // Initial Catalog key, the file that is not a database, or the sys.schemas table a plain
    // SQLite file lacks.
    const Case cases[] = {
        {EmbeddedConnectionString("db", "NOPE"), (dir / "db" / "NOPE.sqlite").string()},
        {EmbeddedConnectionString("db", "EMPTY"), (dir / "db" / "EMPTY.sqlite").string()},
        {EmbeddedConnectionString("nowhere", "CRM"), (dir / "nowhere").string()},
        {EmbeddedConnectionString("db", ""), "Initial Catalog"},
        {EmbeddedConnectionString("db", "JUNK"), (dir / "db" / "JUNK.sqlite").string()},
        {EmbeddedConnectionString("db", "PLAIN"), "sys.schemas"},
    };
    for (const Case& c : cases) {
        Connection conn;
        try {
            conn.Open(c.ConnectionString, base);
            ADD_FAILURE() << c.ConnectionString << " opened";
        } catch (const DbError& e) {
            EXPECT_EQ(e.Kind(), DbErrorKind::ConnectionFailed) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.Named), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).find("syntax error"), std::string::npos) << e.what();
        }
        EXPECT_FALSE(conn.Connected());
        // A connection whose Open failed refuses statements with a DbError.
        EXPECT_THROW(conn.Execute("select 1"), DbError);
    }
    // A failed Open must not create the file or the folder it did not find.
    EXPECT_FALSE(fs::exists(dir / "db" / "NOPE.sqlite"));
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
}

TEST_F(Embedded, DamagedPagesAreReportedWithTheFile) {
    crm.Execute("CREATE TABLE dbo.Big(Id INT PRIMARY KEY, Text NVARCHAR(200))");
    crm.BeginTransaction();
    Query insert(crm, "insert into Big values(:Id, :Text)");
    // 400 rows of 150 characters make the file larger than 16 pages of 4096 bytes, which is
    // checked before the damage.
    for (int i = 0; i < 400; ++i) {
        insert.SetParam("Id", i);
        insert.SetParam("Text", std::string(150, static_cast<char>('a' + i % 26)));
        insert.Execute();
    }
    crm.Commit();
    crm.Close();
    erp.Close();
    // Everything after the first pages (which hold the schema) turns to noise.
    const fs::path file = dir / "db" / "CRM.sqlite";
    std::string bytes = test::ReadFileBytes(file);
    ASSERT_GT(bytes.size(), 16u * 4096);
    // From page 8 on, every byte is overwritten with a pattern that changes with its offset.
    for (size_t i = 8 * 4096; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(0x5A ^ (i & 0xFF));
    test::WriteFileBytes(file, bytes);
    try {
        // The failure may come at Open or at the read; either way the message must name the file.
        crm.Open(EmbeddedConnectionString(dir / "db", "CRM"), {});
        Query all(crm, "select count(*), max(length(Text)) from Big");
        all.Open();
        ADD_FAILURE() << "read damaged pages";
    } catch (const DbError& e) {
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
}

TEST_F(Embedded, CreatingADatabaseGuardsExistingSchemas) {
    crm.Close();
    // Creating an existing schema again, even spelled in other letter case, throws unless
    // replacement is asked for.
    EXPECT_THROW(CreateEmbeddedDatabase(dir / "db", "CRM", {{"DBA", {}}}), DbError);
    // With the trailing true, dba is replaced by an empty schema, since no scripts are given.
    CreateEmbeddedDatabase(dir / "db", "CRM", {{"dba", {}}}, true);
    crm.Open(EmbeddedConnectionString(dir / "db", "CRM"), {});
    EXPECT_THROW(test::CountRows(crm, "dba.TOWAR3"), DbError); // a fresh, empty schema
    EXPECT_EQ(test::CountRows(crm, "dbo.ORDER_DETAIL"), 0);    // the other one untouched
    EXPECT_EQ(Column(crm, "select name from sys.schemas"),
              (std::vector<std::string>{"dba", "dbo"}));

    // A new schema joins an existing database.
    CreateEmbeddedDatabase(
        dir / "db", "CRM",
        {{"dbx", {test::WriteScript(dir, "dbx.sql", "CREATE TABLE T(x INT);")}}});
    // The connection opened before the new schema was added sees it without reopening.
    EXPECT_EQ(test::CountRows(crm, "dbx.T"), 0);

    // A failing script leaves nothing: no new database file, no new schema.
    auto bad = test::WriteScript(dir, "bad.sql", "CREATE TABLE A(x INTEGER); CREATE TABLE A(y);");
    // The second script creates A twice and fails after dbe's script has run. This is tried both
    // for a new database and for an existing one, and neither may keep the file or dbe.
    for (const char* catalog : {"NEW", "CRM"}) {
        try {
            CreateEmbeddedDatabase(
                dir / "db", catalog,
                {{"dbe", {test::WriteScript(dir, "ok.sql", "CREATE TABLE B(x);")}},
                 {"dbf", {bad}}});
            FAIL() << catalog;
        } catch (const DbError& e) {
            // The error must name the script that failed.
            EXPECT_NE(std::string(e.what()).find("bad.sql"), std::string::npos) << e.what();
        }
    }
    EXPECT_FALSE(fs::exists(dir / "db" / "NEW.sqlite"));
    EXPECT_EQ(Column(crm, "select name from sys.schemas"),
              (std::vector<std::string>{"dba", "dbo", "dbx"}));
}

} // namespace
