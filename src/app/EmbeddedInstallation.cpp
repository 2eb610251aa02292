/*
 * Finds the deployment and schema folders, turns one database's .sql files into ordered schemas,
 * and hands them to db::CreateEmbeddedDatabase. An environment variable takes precedence;
 * otherwise a search checks beside the source tree and the program file. The CRM and ERP creators
 * differ only in the subfolder passed to CreateFrom. Each folder check uses the error_code
 * overloads, so a path that cannot be examined counts as absent rather than raising.
 */
#include "app/EmbeddedInstallation.h"

#include "db/DbError.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace pelmora::app {

namespace fs = std::filesystem;

namespace {

bool IsDirectory(const fs::path& p) {
    std::error_code ec;
    // A failure to examine the path gives false instead of an exception.
    return fs::is_directory(p, ec);
}

void CreateFrom(const fs::path& dataDir, const std::string& catalog, bool replaceExisting,
                const fs::path& schemaDir, const char* folder) {
    // With no folder given, SchemaDirectory() is asked and may raise db::DbError before any
    // database is created.
    const fs::path root = schemaDir.empty() ? SchemaDirectory() : schemaDir;
    db::CreateEmbeddedDatabase(dataDir, catalog, SchemasIn(root / folder), replaceExisting);
}

} // namespace

namespace {

// <program file's dir>, empty when it cannot be read.
fs::path ProgramFileDirectory() {
    std::error_code ec;
    // This reads the Linux /proc link of the running program; on failure ec is set and an empty
    // path is returned.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

// The first of <source tree>/deploy and <program file's dir>/../share/pelmora
// that holds schema/; empty when none does.
fs::path SearchDeployDirectory() {
    std::vector<fs::path> candidates;
#ifdef PELMORA_SOURCE_DIR
    candidates.push_back(fs::path(PELMORA_SOURCE_DIR) / "deploy");
#endif
    // For example, a program in /opt/pelmora/bin yields the candidate /opt/pelmora/share/pelmora.
    if (const fs::path exeDir = ProgramFileDirectory(); !exeDir.empty())
        candidates.push_back(exeDir.parent_path() / "share" / "pelmora");
    for (const fs::path& c : candidates)
        if (IsDirectory(c / DeploySchemaFolder))
            return c;
    return {};
}

} // namespace

fs::path DeployDirectory() {
    // A set but unusable variable gives an empty path; there is no fallback to the search.
    if (const char* env = std::getenv(DeployDirVariable); env && *env)
        return IsDirectory(env) ? fs::path(env) : fs::path();
    return SearchDeployDirectory();
}

fs::path SchemaDirectory() {
    if (const char* dir = std::getenv(SchemaDirVariable); dir && *dir) {
        // Unlike DeployDirectory, a bad variable here is an error rather than an empty result.
        if (!IsDirectory(dir))
            throw db::DbError(db::DbErrorKind::Other, std::string("Schema folder named by ") +
                                                          SchemaDirVariable +
                                                          " does not exist: " + dir);
        return dir;
    }
    if (const fs::path deploy = SearchDeployDirectory(); !deploy.empty())
        return deploy / DeploySchemaFolder;
    // This is the last fallback: schema/ directly beside the program file.
    if (const fs::path exeDir = ProgramFileDirectory();
        !exeDir.empty() && IsDirectory(exeDir / DeploySchemaFolder))
        return exeDir / DeploySchemaFolder;
    throw db::DbError(db::DbErrorKind::Other, "No folder of database schema files found");
}

std::vector<db::EmbeddedSchema> SchemasIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    // Any iteration error silently ends the loop, so an unreadable folder ends in the "No schema
    // files" error below.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".sql")
            files.push_back(it->path());
    if (files.empty())
        throw db::DbError(db::DbErrorKind::Other, "No schema files in " + folder.string());
    // A file "<schema>.sql" is the schema's base; "<schema>.<family>.sql" adds a
    // family's tables to the same schema and runs after the base, the family
    // files in name order.
    const auto schemaOf = [](const fs::path& f) {
        const std::string stem = f.stem().string();
        // When there is no dot, find gives npos and the whole stem is kept. For example,
        // "dba.products.sql" has the stem "dba.products" and the schema "dba".
        return stem.substr(0, stem.find('.'));
    };
    const auto isBase = [&](const fs::path& f) { return f.stem().string() == schemaOf(f); };
    // For example, dba.sales.sql, app.sql, dba.sql and dba.products.sql sort to app.sql, dba.sql,
    // dba.products.sql, dba.sales.sql.
    std::sort(files.begin(), files.end(), [&](const fs::path& a, const fs::path& b) {
        const std::string sa = schemaOf(a), sb = schemaOf(b);
        if (sa != sb)
            return sa < sb;
        if (isBase(a) != isBase(b))
            return isBase(a);
        return a < b;
    });
    std::vector<db::EmbeddedSchema> schemas;
    for (const fs::path& f : files) {
        // The sort keeps each schema's files adjacent, so a new entry starts only when the name
        // changes.
        if (schemas.empty() || schemas.back().Name != schemaOf(f))
            schemas.push_back({schemaOf(f), {}});
        schemas.back().Scripts.push_back(f);
    }
    return schemas;
}

void CreateEmbeddedCrmDatabase(const fs::path& dataDir, const std::string& catalog,
                               bool replaceExisting, const fs::path& schemaDir) {
    CreateFrom(dataDir, catalog, replaceExisting, schemaDir, CrmSchemaFolder);
}

void CreateEmbeddedErpDatabase(const fs::path& dataDir, const std::string& catalog,
                               bool replaceExisting, const fs::path& schemaDir) {
    CreateFrom(dataDir, catalog, replaceExisting, schemaDir, ErpSchemaFolder);
}

} // namespace pelmora::app
