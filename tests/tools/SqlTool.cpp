// pelmora-sql INSTALLATION CATALOG SQL
// Runs one statement on an embedded database of an installation laid out by
// `pelmora-cli setup` (INSTALLATION/db/CATALOG) through the program's own
// database layer, so the statement is written as the program writes its own
// (schema.table names); prints the rows, their columns joined by " | ".
// For scripts/demo and for looking into a test installation.

#include "db/Connection.h"
#include "db/EmbeddedDatabase.h"
#include "db/Query.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: pelmora-sql INSTALLATION CATALOG SQL\n");
        return 2;
    }
    using namespace pelmora;
    const std::filesystem::path dir = argv[1];
    try {
        db::Connection connection;
        connection.Open(db::EmbeddedConnectionString(dir / "db", argv[2]), dir);
        db::Query query(connection, argv[3]);
        const std::string sql = argv[3];
        if (sql.find_first_not_of(" \t\r\n") != std::string::npos &&
            (sql.substr(sql.find_first_not_of(" \t\r\n"), 6) == "select" ||
             sql.substr(sql.find_first_not_of(" \t\r\n"), 6) == "SELECT")) {
            query.Open();
            for (; !query.Eof(); query.Next()) {
                std::string row;
                for (int i = 0; i < query.FieldCount(); ++i)
                    row += (i ? " | " : "") + query.Field(i).ToString();
                std::printf("%s\n", row.c_str());
            }
        } else {
            std::printf("%lld\n", static_cast<long long>(query.Execute()));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pelmora-sql: %s\n", e.what());
        return 1;
    }
    return 0;
}
