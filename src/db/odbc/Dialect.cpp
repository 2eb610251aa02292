/*
 * String functions that adapt the program's SQL and connection settings to ODBC drivers.
 * ToPositional relies on the shared tokenizer, so colons inside strings, quoted names and comments
 * are left alone. CallText builds the call escape whose placeholders bind in parameter order.
 * SqlServerConnectionString builds key=value pairs through OdbcValue. DescribeTarget reads such a
 * string back for messages and never reads UID or PWD.
 */
#include "db/odbc/Dialect.h"

#include "core/Text.h"
#include "db/ConnectionString.h"
#include "db/SqlLexer.h"

namespace pelmora::db::odbc {

PositionalSql ToPositional(std::string_view sql) {
    PositionalSql out;
    out.Sql.reserve(sql.size());
    for (const SqlToken& t : TokenizeSql(sql)) {
        if (t.Kind == SqlTokenKind::Param) {
            // Example: "A = :Id or B = :id" becomes "A = ? or B = ?" with Names {Id, id}. Every
            // occurrence gets its own placeholder, unlike ParamNamesOf.
            out.Sql += '?';
            out.Names.emplace_back(t.Name);
        } else {
            out.Sql += t.Text;
        }
    }
    return out;
}

std::string CallText(std::string_view name, size_t count) {
    // Example: CallText("P", 2) gives "{call P(?, ?)}", and CallText("P", 0) gives "{call P}".
    std::string text = "{call " + std::string(name);
    if (count > 0) {
        text += '(';
        for (size_t i = 0; i < count; ++i)
            text += i == 0 ? "?" : ", ?";
        text += ')';
    }
    return text + "}";
}

std::string OdbcValue(std::string_view value) {
    // Example: "a;b}" needs braces and becomes "{a;b}}}". A blank at either end also forces
    // braces, while an empty value stays as it stands.
    bool braces = value.find_first_of(";{}") != std::string_view::npos ||
                  (!value.empty() && (value.front() == ' ' || value.back() == ' '));
    if (!braces)
        return std::string(value);
    return "{" + core::ReplaceAll(value, "}", "}}") + "}";
}

bool IsFreeTds(std::string_view driver) {
    // The test ignores case, so it matches "FreeTDS" itself or any driver text containing
    // "tdsodbc", such as a library file name.
    std::string upper = core::UpperCase(driver);
    return upper == "FREETDS" || upper.find("TDSODBC") != std::string::npos;
}

std::string SqlServerConnectionString(std::string_view driver, std::string_view dataSource,
                                      std::string_view database, std::string_view user,
                                      std::string_view password) {
    std::string text = "Driver=" + OdbcValue(driver) + ";";
    // Example: with FreeTDS, " srv , 1433 " gives Server=srv;Port=1433;, and a value without a
    // comma gives no Port key. Other drivers get "srv , 1433" with only its ends trimmed.
    std::string server = core::Trim(dataSource);
    if (IsFreeTds(driver)) {
        // SQL Server's "host,port" is two keys for FreeTDS; "host\instance" stays.
        size_t comma = server.find(',');
        std::string port;
        if (comma != std::string::npos) {
            port = core::Trim(server.substr(comma + 1));
            server = core::Trim(server.substr(0, comma));
        }
        text += "Server=" + OdbcValue(server) + ";";
        if (!port.empty())
            text += "Port=" + OdbcValue(port) + ";";
    } else {
        text += "Server=" + OdbcValue(server) + ";";
    }
    text += "Database=" + OdbcValue(database) + ";UID=" + OdbcValue(user) +
            ";PWD=" + OdbcValue(password) + ";";
    // The FreeTDS test is repeated so that ClientCharset comes after the database and login keys.
    if (IsFreeTds(driver))
        text += "ClientCharset=UTF-8;";
    return text;
}

std::string DescribeTarget(std::string_view odbcConnectionString) {
    const ConnectionString keys(odbcConnectionString);
    const std::string server = core::Trim(keys.Get("Server"));
    const std::string dsn = core::Trim(keys.Get("DSN"));
    // Server is preferred over DSN, and with neither the head is generic. Details are added only
    // when their keys are non-empty, joined by ", " inside one pair of parentheses.
    std::string head = !server.empty() ? "z serwerem " + server
                       : !dsn.empty()  ? "ze źródłem danych ODBC " + dsn
                                       : std::string("z bazą danych");
    std::vector<std::string> details;
    if (const std::string port = core::Trim(keys.Get("Port")); !port.empty())
        details.push_back("port " + port);
    if (const std::string database = core::Trim(keys.Get("Database")); !database.empty())
        details.push_back("baza " + database);
    if (const std::string driver = core::Trim(keys.Get("Driver")); !driver.empty())
        details.push_back("sterownik ODBC " + driver);
    if (details.empty())
        return head;
    head += " (";
    for (size_t i = 0; i < details.size(); ++i)
        head += (i == 0 ? "" : ", ") + details[i];
    return head + ")";
}

} // namespace pelmora::db::odbc
