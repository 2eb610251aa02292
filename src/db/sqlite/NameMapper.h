#pragma once
// SQL Server's names on an embedded database, which is one SQLite file holding
// all schemas of one database (catalog).
//
// NOTE: the storage names here are those db/EmbeddedDatabase.h documents:
//   - a table, view or index of the schema dbo is stored under its own name,
//     one of any other schema under the name "schema.name", the schema spelt
//     as the database lists it ("dba.Zakres", "CDN.TraNag");
//   - an index or trigger takes the schema of its table (SQLite's
//     CREATE TRIGGER schema.name ... ON table: the table of that schema);
//   - a sequence schema.name is the table stored for schema.name.
//
// The name step, outside strings and comments:
//   - schema.object, where the schema is one of the database (any letter
//     case: cdn.tranag is CDN.TraNag), becomes the stored name; any other
//     two-part name (alias.column, main.sqlite_master) stays;
//   - schema.table.column becomes table.column, as the table is exposed under
//     its own name (see aliases below);
//   - CATALOG.schema.object with the own catalog is schema.object; with
//     another catalog of the data directory it is that database's stored name
//     behind the name the session attached it under; CATALOG..object is
//     CATALOG.dbo.object; CATALOG.schema.table.column is table.column;
//   - an unqualified table name (after FROM, JOIN, UPDATE, INTO, TABLE, VIEW,
//     REFERENCES, and the ON of an index) is looked up in the default schema,
//     then dbo, then the other schemas in name order, and stays in the default
//     schema when none has it; CREATE TABLE and CREATE VIEW put it there;
//   - a table of another schema than dbo named after FROM, JOIN or UPDATE
//     without an alias gets its own name as alias, so `Zakres.ZAK_Min` and
//     `dba.Zakres.ZAK_Min` work as on SQL Server;
//   - schema.name.nextval becomes NEXTVAL('stored name');
//   - UPDATE t SET ... FROM t WHERE ..., where FROM names only the target
//     again, loses its FROM: on SQL Server that names the target rows, on
//     SQLite it would be a second instance of the table.
// Statements beginning with PRAGMA, ATTACH or DETACH stay as written.

#include <string>
#include <string_view>
#include <vector>

namespace pelmora::db::sqlite {

// Where a schema of another database of the data directory is reached.
struct ForeignSchema {
    std::string Database; // the name the session attached that database under
    std::string Schema;   // the schema as that database lists it
};

// What the name step asks about the session a statement runs on.
class NameResolver {
public:
    virtual ~NameResolver();
    // The session's own database name (Initial Catalog).
    virtual const std::string& Catalog() const = 0;
    // The schema of unqualified names: dbo, or a schema script's own schema.
    virtual const std::string& DefaultSchema() const = 0;
    // The schemas of the own database as it lists them (dbo need not be among them).
    virtual const std::vector<std::string>& Schemas() = 0;
    // Whether the own database has a table, view or index of that stored name
    // (any letter case).
    virtual bool HasObject(const std::string& storedName) = 0;
    // Whether SQLite knows `name` as a database of the connection (main, temp
    // or an attached one).
    virtual bool IsDatabaseName(const std::string& name) = 0;
    // Reaches schema `schema` of another database `catalog` of the data
    // directory, attaching it on first use. Raises DbError naming the file
    // when there is no such database or it has no such schema; `written` is
    // the name as the statement gives it, for the message.
    virtual ForeignSchema OtherCatalog(const std::string& catalog, const std::string& schema,
                                       const std::string& written) = 0;
    // The own database for messages: "CRM (plik /dane/CRM.sqlite)".
    virtual std::string Describe() const = 0;
};

// The default schema, whose objects keep their own names.
inline constexpr const char* DefaultSchemaName = "dbo";
// The schema of the database's own lists (sys.schemas).
inline constexpr const char* SystemSchemaName = "sys";

// The name an object of `schema` is stored under (see above).
std::string StoredName(const std::string& schema, const std::string& object);

// Runs the name step over a text of one or more statements. Raises DbError
// for a table named in a schema the database does not have, or in a database
// the data directory does not have.
std::string MapNames(std::string_view sql, NameResolver& resolver);

} // namespace pelmora::db::sqlite
