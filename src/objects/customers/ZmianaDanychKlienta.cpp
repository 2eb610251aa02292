/*
 * Builds the text of the comparison query: one select that joins the CRM's customer, address and
 * organization tables to the ERP's contractors, with each database named by a bracketed name. The
 * database names come from the Initial Catalog of the two connection strings, trimmed. Each
 * compared pair is written with COLLATE DATABASE_DEFAULT on both sides, and a row is kept when any
 * pair differs.
 */
#include "objects/customers/ZmianaDanychKlienta.h"

#include "core/Text.h"
#include "db/ConnectionString.h"
#include "db/Query.h"

namespace pelmora::objects::customers {

namespace {

// One side of a comparison, in the database's default collation.
std::string Side(const std::string& expression) {
    // Both sides get the same collation, so columns from two databases with different collations
    // can be compared.
    return expression + " COLLATE DATABASE_DEFAULT";
}

// The comparison: a customer is selected when any of its values differs from
// its contractor's; a comparison with a NULL side is not true.
std::string ComparisonSql(const std::string& crmDatabase, const std::string& erpDatabase) {
    const std::string crm = QuotedDatabaseName(crmDatabase) + ".";
    const std::string erp = QuotedDatabaseName(erpDatabase) + ".";
    auto differs = [](const std::string& crmColumn, const std::string& erpColumn) {
        // For example, differs("ADR_CITY", "Knt_Miasto") gives "ADR_CITY COLLATE DATABASE_DEFAULT
        // <> Knt_Miasto COLLATE DATABASE_DEFAULT".
        return Side(crmColumn) + " <> " + Side(erpColumn);
    };
    // The CRM name is compared with the ERP's two name columns joined, matching how
    // SplitKontrahentName divides it between them.
    const std::string lines[] = {
        "select CUS_GUID, Knt_KntId, CUS_LONG_NAME, ADR_CITY, ADR_POSTALCODE, ADR_STREET,"
        " ADR_HOUSENUMBER, CUS_TAX_NUMBER",
        "from " + crm + "dbo.CUSTOMER",
        "inner join " + crm + "dbo.ADDRESS on ADR_GUID_CUS = CUS_GUID",
        "inner join " + crm + "dbo.CUSTOMER_ORGANIZATION on CUS_GUID = CUO_GUID_CUS",
        "inner join " + erp + "cdn.Kontrahenci on Knt_KntId = CUO_EXID_CUS",
        "where " + differs("ADR_CITY", "Knt_Miasto"),
        "or " + differs("ADR_POSTALCODE", "Knt_KodPocztowy"),
        "or " + differs("ADR_STREET", "Knt_Ulica"),
        "or " + differs("ADR_HOUSENUMBER", "Knt_NrDomu"),
        "or " + differs("CUS_LONG_NAME", "(Knt_Nazwa1+Knt_Nazwa2)"),
        "or " + differs("CUS_TAX_NUMBER", "Knt_NipE"),
    };
    std::string sql;
    for (const std::string& line : lines) {
        // Lines are joined with newlines, with none before the first line or after the last.
        if (!sql.empty())
            sql += '\n';
        sql += line;
    }
    return sql;
}

} // namespace

std::string QuotedDatabaseName(const std::string& name) {
    // For example, "a]b" gives "[a]]b]".
    return "[" + core::ReplaceAll(name, "]", "]]") + "]";
}

std::string ZmianaDanychKlientaSql(const std::string& crmDatabase, const std::string& erpDatabase) {
    return ComparisonSql(crmDatabase, erpDatabase);
}

void SetZmianaDanychKlientaSql(db::Query& query, const std::string& crmConnectionString,
                               const std::string& erpConnectionString) {
    // The databases the connections open (as db::Connection reads the strings).
    const std::string crm =
        core::Trim(db::ConnectionString(crmConnectionString).Get("Initial Catalog"));
    const std::string erp =
        core::Trim(db::ConnectionString(erpConnectionString).Get("Initial Catalog"));
    query.SetSql(ZmianaDanychKlientaSql(crm, erp));
}

} // namespace pelmora::objects::customers
