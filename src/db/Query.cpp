/*
 * Query binds a SQL text to a Connection. Its parameter list is taken from the names in the text,
 * and the statement is prepared on first use and prepared again whenever the connection's
 * generation changes. Open runs the statement and buffers every row in memory behind a row cursor;
 * Execute runs it without a result. Close only drops the buffered rows and keeps the prepared
 * statement.
 */
#include "db/Query.h"

#include "core/Text.h"
#include "db/Backend.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/SqlLexer.h"

namespace pelmora::db {

// Puts line feeds between lines, with none at the end: {"SELECT 1", "FROM t"} gives "SELECT
// 1\nFROM t". An empty line at the start adds nothing and no separator.
std::string SqlLines(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (std::string_view line : lines) {
        if (!text.empty())
            text += '\n';
        text += line;
    }
    return text;
}

Query::Query(Connection& connection, std::string sql) : connection_(&connection) {
    SetSql(std::move(sql));
}

Query::~Query() = default;

// The parameters are rebuilt from the new text. A name that stays keeps its value and the rest are
// dropped: old :a=1 and :b=2 with new :a and :c give a=1 and a fresh c.
void Query::SetSql(std::string sql) {
    Close();
    statement_.reset();
    sql_ = std::move(sql);
    ParamList params;
    for (const std::string& name : ParamNamesOf(sql_)) {
        core::Variant& value = params.Add(name);
        if (const core::Variant* old = params_.Find(name))
            value = *old;
    }
    params_ = std::move(params);
}

core::Variant& Query::ParamByName(std::string_view name) {
    return params_.ByName(name);
}

void Query::SetParam(std::string_view name, const core::Variant& value) {
    params_.ByName(name) = value;
}

StatementBackend& Query::Prepared() {
    // Asking for the session first makes a closed connection throw before the statement is
    // touched.
    SessionBackend& session = connection_->Session();
    if (!statement_ || statementGeneration_ != connection_->Generation()) {
        // If Prepare throws, statement_ stays empty and the next call tries again.
        statement_.reset();
        statement_ = session.Prepare(sql_);
        statementGeneration_ = connection_->Generation();
    }
    return *statement_;
}

void Query::Open() {
    Close();
    ResultSet result;
    // Rows go into a local first, so a failed run leaves the query closed with no partial result.
    connection_->Counted([&] { Prepared().Run(params_, &result); });
    result_ = std::move(result);
    row_ = 0;
    active_ = true;
}

void Query::Close() {
    active_ = false;
    result_ = ResultSet();
    row_ = 0;
}

void Query::First() {
    if (!active_)
        throw DbError(DbErrorKind::Other, "Query is closed");
    row_ = 0;
}

void Query::Next() {
    if (!active_)
        throw DbError(DbErrorKind::Other, "Query is closed");
    // At the end Next does nothing, so row_ never goes past the row count.
    if (row_ < result_.Rows.size())
        ++row_;
}

bool Query::Eof() const {
    // A closed query counts as Eof, so reading loops stop.
    return !active_ || row_ >= result_.Rows.size();
}

int Query::RecordCount() const {
    return active_ ? static_cast<int>(result_.Rows.size()) : 0;
}

// Does not check active_; after Close the result is empty, so this returns 0.
int Query::FieldCount() const {
    return static_cast<int>(result_.Columns.size());
}

const std::string& Query::FieldName(int index) const {
    if (index < 0 || index >= FieldCount())
        throw DbError(DbErrorKind::Other, "Field index out of range");
    return result_.Columns[static_cast<size_t>(index)];
}

void Query::CheckRow() const {
    if (!active_)
        throw DbError(DbErrorKind::Other, "Query is closed");
    if (row_ >= result_.Rows.size())
        throw DbError(DbErrorKind::Other, "No current row");
}

const core::Variant& Query::Field(int index) const {
    CheckRow();
    if (index < 0 || index >= FieldCount())
        throw DbError(DbErrorKind::Other, "Field index out of range");
    return result_.Rows[row_][static_cast<size_t>(index)];
}

bool Query::HasField(std::string_view name) const {
    for (const std::string& column : result_.Columns)
        if (core::SameText(column, name))
            return true;
    return false;
}

// The column is looked up before the row check. A known column with no current row raises "No
// current row"; on a closed query, which has no columns, the error is "Query is closed".
const core::Variant& Query::FieldByName(std::string_view name) const {
    for (size_t i = 0; i < result_.Columns.size(); ++i)
        if (core::SameText(result_.Columns[i], name)) {
            CheckRow();
            return result_.Rows[row_][i];
        }
    if (!active_)
        throw DbError(DbErrorKind::Other, "Query is closed");
    throw DbError(DbErrorKind::Other, "Field '" + std::string(name) + "' not found");
}

int64_t Query::Execute() {
    Close();
    return connection_->Counted([&] { return Prepared().Run(params_, nullptr); });
}

} // namespace pelmora::db
