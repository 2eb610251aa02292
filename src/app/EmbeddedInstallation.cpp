#include "app/EmbeddedInstallation.h"

#include "core/Text.h"
#include "db/DbError.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace pelmora::app {

namespace fs = std::filesystem;

namespace {

bool IsDirectory(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

void CreateFrom(const fs::path& dataDir, const std::string& catalog, bool replaceExisting,
                const fs::path& schemaDir, const char* folder) {
    const fs::path root = schemaDir.empty() ? SchemaDirectory() : schemaDir;
    db::CreateEmbeddedDatabase(dataDir, catalog, SchemasIn(root / folder), replaceExisting);
}

} // namespace

namespace {

// <program file's dir>, empty when it cannot be read.
fs::path ProgramFileDirectory() {
    std::error_code ec;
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
    if (const fs::path exeDir = ProgramFileDirectory(); !exeDir.empty())
        candidates.push_back(exeDir.parent_path() / "share" / "pelmora");
    for (const fs::path& c : candidates)
        if (IsDirectory(c / DeploySchemaFolder))
            return c;
    return {};
}

} // namespace

fs::path DeployDirectory() {
    if (const char* env = std::getenv(DeployDirVariable); env && *env)
        return IsDirectory(env) ? fs::path(env) : fs::path();
    return SearchDeployDirectory();
}

fs::path SchemaDirectory() {
    if (const char* dir = std::getenv(SchemaDirVariable); dir && *dir) {
        if (!IsDirectory(dir))
            throw db::DbError(db::DbErrorKind::Other, std::string("Schema folder named by ") +
                                                          SchemaDirVariable +
                                                          " does not exist: " + dir);
        return dir;
    }
    if (const fs::path deploy = SearchDeployDirectory(); !deploy.empty())
        return deploy / DeploySchemaFolder;
    if (const fs::path exeDir = ProgramFileDirectory();
        !exeDir.empty() && IsDirectory(exeDir / DeploySchemaFolder))
        return exeDir / DeploySchemaFolder;
    throw db::DbError(db::DbErrorKind::Other, "No folder of database schema files found");
}

std::vector<db::EmbeddedSchema> SchemasIn(const fs::path& folder) {
    struct File {
        fs::path Path;
        std::string Stem;   // "dba", "dba.sales"
        std::string Schema; // "dba"
    };
    std::vector<File> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError) || it->path().extension() != ".sql")
            continue;
        const std::string stem = it->path().stem().string();
        const std::string schema = stem.substr(0, stem.find('.'));
        if (!schema.empty())
            files.push_back({it->path(), stem, schema});
    }
    if (files.empty())
        throw db::DbError(db::DbErrorKind::Other, "No schema files in " + folder.string());
    // By name without ".sql", so "dba.sql" runs before "dba.sales.sql"; letter
    // case aside, as schema names are.
    std::sort(files.begin(), files.end(), [](const File& a, const File& b) {
        const std::string ua = core::UpperCase(a.Stem), ub = core::UpperCase(b.Stem);
        return ua != ub ? ua < ub : a.Stem < b.Stem;
    });
    std::vector<db::EmbeddedSchema> schemas;
    for (const File& f : files) {
        auto same = std::find_if(schemas.begin(), schemas.end(), [&f](const db::EmbeddedSchema& s) {
            return core::SameText(s.Name, f.Schema);
        });
        if (same == schemas.end())
            schemas.push_back({f.Schema, {f.Path}});
        else
            same->Scripts.push_back(f.Path);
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
