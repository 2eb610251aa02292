// A value longer than its column is refused on the embedded backend as SQL
// Server refuses it: INSERT, UPDATE, INSERT ... SELECT and UPDATE ... FROM
// fail with SQL Server's truncation message naming the table and the column,
// and change nothing; a value of exactly the column's length is stored, and
// (MAX), TEXT and NTEXT take any length.

#include "DbTestSupport.h"

#include "core/Text.h"
#include "db/DbError.h"
#include "db/EmbeddedDatabase.h"
#include "db/Query.h"

#include <gtest/gtest.h>

using namespace pelmora;
using namespace pelmora::db;

namespace {

class ColumnLength : public testing::Test {
protected:
    void SetUp() override {
        CreateEmbeddedDatabase(
            dir / "db", "CRM",
            {{"dba",
              {test::WriteScript(
                  dir, "dba.sql",
                  "CREATE TABLE Limits(Id INT PRIMARY KEY, C CHAR(3), V VARCHAR(3),"
                  " NC NCHAR(3) NOT NULL DEFAULT 'x', NV NVARCHAR ( 3 ) COLLATE NOCASE,"
                  " B VARBINARY(3), VM NVARCHAR(MAX), T TEXT, NT NTEXT, BM VARBINARY(MAX));"
                  "ALTER TABLE Limits ADD Extra NVARCHAR(3);"
                  "CREATE TABLE Source(Id INT PRIMARY KEY, Val NVARCHAR(MAX));")}},
             {"dbo",
              {test::WriteScript(dir, "dbo.sql",
                                 "CREATE TABLE Firmy(Id INT PRIMARY KEY,"
                                 " [Nazwa firmy] NVARCHAR(3) -- short on purpose\n);")}}});
        crm.Open(EmbeddedConnectionString("db", "CRM"), dir.Path());
    }

    // One value of a query.
    core::Variant Value(const std::string& sql) {
        Query q(crm, sql);
        q.Open();
        return q.Field(0);
    }

    test::TempDir dir;
    Connection crm;
};

// {T} the table, {A} its name without schema, {C} the column, {V} the value;
// the select forms take the values of Source's rows up to {N}.
struct Form {
    const char* Name;
    const char* Sql;
};
const Form Forms[] = {
    {"insert", "insert into {T}(Id, {C}) values(2, {V})"},
    {"update", "update {T} set {C} = {V} where Id = 1"},
    {"insert-select",
     "insert into {T}(Id, {C}) select 10 + Id, Val from dba.Source where Id <= {N}"},
    {"update-from", "update {T} set {C} = s.Val from dba.Source s where s.Id = {N} and {A}.Id = 1"},
};

std::string Fill(std::string sql, const std::vector<std::pair<const char*, std::string>>& with) {
    for (const auto& [key, value] : with)
        sql = core::ReplaceAll(sql, key, value);
    return sql;
}

TEST_F(ColumnLength, LongerValuesAreRefusedNamingTableAndColumn) {
    struct Case {
        const char* Table;
        const char* Column; // as written in statements
        const char* Named;  // as the message names it
        const char* Fits;   // a value of exactly the column's length
        const char* TooLong;
    };
    const Case cases[] = {
        {"dba.Limits", "C", "C", "'ąęł'", "'ąęłó'"},
        {"dba.Limits", "V", "V", "'abc'", "'abcd'"},
        {"dba.Limits", "V", "V", "'ab '", "'ab  '"}, // counted as stored, blanks too
        {"dba.Limits", "NC", "NC", "'Łód'", "'Łódź'"},
        {"dba.Limits", "NV", "NV", "'ŻÓŁ'", "'ŻÓŁW'"},
        {"dba.Limits", "Extra", "Extra", "'abc'", "'abcd'"},
        {"dba.Limits", "B", "B", "X'010203'", "X'01020304'"},
        {"Firmy", "[Nazwa firmy]", "Nazwa firmy", "'ABC'", "'ABCD'"},
    };
    for (const Case& c : cases) {
        for (const Form& f : Forms) {
            const std::string table = c.Table;
            const std::string alias = table.substr(table.find('.') + 1);
            SCOPED_TRACE(table + "." + c.Column + " " + c.TooLong + ", " + f.Name);
            crm.Execute(Fill("delete from {T}; insert into {T}(Id) values(1);"
                             "delete from dba.Source; insert into dba.Source values(1, {F});"
                             "insert into dba.Source values(2, {L})",
                             {{"{T}", table}, {"{F}", c.Fits}, {"{L}", c.TooLong}}));
            const std::string rows = Fill("select count(*) from {T}", {{"{T}", table}});
            const std::string stored = Fill("select count(*) from {T} where {C} = {F}",
                                            {{"{T}", table}, {"{C}", c.Column}, {"{F}", c.Fits}});

            try {
                crm.Execute(Fill(f.Sql, {{"{T}", table},
                                         {"{A}", alias},
                                         {"{C}", c.Column},
                                         {"{V}", c.TooLong},
                                         {"{N}", "2"}}));
                ADD_FAILURE() << "the longer value was stored";
            } catch (const DbError& e) {
                EXPECT_EQ(std::string(e.what()),
                          std::string("String or binary data would be truncated in table 'CRM.") +
                              (alias == table ? "dbo." : "") + table + "', column '" + c.Named +
                              "'.");
            }
            // Nothing changed, not even the fitting row of the same INSERT ... SELECT.
            EXPECT_EQ(Value(rows).ToInt(), 1);
            EXPECT_EQ(Value(stored).ToInt(), 0);

            crm.Execute(Fill(f.Sql, {{"{T}", table},
                                     {"{A}", alias},
                                     {"{C}", c.Column},
                                     {"{V}", c.Fits},
                                     {"{N}", "1"}}));
            EXPECT_EQ(Value(stored).ToInt(), 1);
        }
    }
}

TEST_F(ColumnLength, MaxTextAndNtextTakeAnyLength) {
    Query insert(crm,
                 "insert into dba.Limits(Id, VM, T, NT, BM) values(1, :Big, :Big, :Big, :Big)");
    insert.SetParam("Big", std::string(3'000'000, 'x'));
    insert.Execute();
    EXPECT_EQ(
        Value("select length(VM) + length(T) + length(NT) + length(BM) from dba.Limits").ToInt(),
        12'000'000);
}

} // namespace
