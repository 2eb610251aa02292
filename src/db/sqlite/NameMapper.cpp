/*
 * Rewrites the table, index, trigger and sequence names of T-SQL text into the names SQLite
 * stores. Mapper tokenizes the text once, and Run walks the tokens, copying trivia and symbols and
 * passing each name chain to Name. Name uses the slot_ that the preceding keyword set in Keyword
 * to treat the chain as a table reference, an index or trigger name, or part of an expression.
 * Tables resolve through the NameResolver: a default-schema name keeps its text, another schema's
 * becomes a quoted stored name plus an alias, and another catalog's is prefixed with its database.
 * Statement state resets at each ';', while created_ spans the whole text.
 */
#include "db/sqlite/NameMapper.h"

#include "core/Text.h"
#include "db/DbError.h"
#include "db/SqlLexer.h"
#include "db/sqlite/Keywords.h"

#include <algorithm>
#include <optional>
#include <set>

namespace pelmora::db::sqlite {

NameResolver::~NameResolver() = default;

namespace {

// Index of an empty part, as in CATALOG..object.
constexpr size_t NoToken = static_cast<size_t>(-1);

// Doubles embedded quotes: a"b becomes "a""b".
std::string QuoteName(std::string_view name) {
    return "\"" + core::ReplaceAll(name, "\"", "\"\"") + "\"";
}

// Doubles embedded apostrophes: O'Neil becomes 'O''Neil'.
std::string QuoteText(std::string_view text) {
    return "'" + core::ReplaceAll(text, "'", "''") + "'";
}

bool IsNamePart(const SqlToken& t) {
    return t.Kind == SqlTokenKind::Word || t.Kind == SqlTokenKind::QuotedName;
}

bool IsDefaultSchema(std::string_view schema) {
    return core::SameText(schema, DefaultSchemaName);
}

// A dotted name as written: the token of each part (NoToken for the empty
// middle of a..b), the last one possibly "*".
struct Chain {
    size_t Begin = 0;
    size_t End = 0; // one past the last token
    std::vector<size_t> Parts;
    bool Star = false;
};

// Joins only adjacent tokens, so whitespace or a comment ends the chain. For example, s.t.* gives
// Parts {s, t, *} with Star set, and cat..t gives {cat, NoToken, t}.
Chain ReadChain(const std::vector<SqlToken>& t, size_t i) {
    Chain c;
    c.Begin = i;
    c.Parts.push_back(i);
    size_t j = i + 1;
    while (j + 1 < t.size() && IsSymbol(t[j], '.')) {
        if (IsNamePart(t[j + 1])) {
            c.Parts.push_back(j + 1);
            j += 2;
        } else if (IsSymbol(t[j + 1], '*')) {
            c.Parts.push_back(j + 1);
            c.Star = true;
            j += 2;
            break;
        } else if (IsSymbol(t[j + 1], '.')) {
            // Advances past one dot only, so the second dot is read as the next separator.
            c.Parts.push_back(NoToken);
            j += 1;
        } else {
            break;
        }
    }
    // A trailing "a.." is no empty part: the dots stay outside the name.
    while (c.Parts.back() == NoToken) {
        c.Parts.pop_back();
        --j;
    }
    c.End = j;
    return c;
}

class Mapper {
public:
    // The default schema is kept in the resolver's own spelling of a known schema, or as given
    // when no schema matches.
    Mapper(std::string_view sql, NameResolver& resolver)
        : t_(TokenizeSql(sql)), r_(resolver),
          defaultSchema_(OwnSchema(resolver.DefaultSchema()).value_or(resolver.DefaultSchema())) {}

    std::string Run();

private:
    // What a name at the current place is.
    enum class Slot {
        None,    // a value, column or alias
        Source,  // a table after FROM, JOIN or UPDATE: may take an alias
        Target,  // a table after INTO, TABLE, VIEW, REFERENCES or an index's ON
        Created, // the table or view a CREATE makes
        Index,   // the name of an index
        Trigger, // the name of a trigger
    };

    // A table reference as SQLite reads it.
    struct Resolved {
        std::string Text;   // the reference
        std::string Alias;  // the alias a Source needs (empty: none)
        std::string Stored; // the stored name
        std::string Key;    // database and stored name, upper case: the table's identity
        std::string Schema; // the schema it lies in
    };

    // Returns t_.size() when only trivia remains.
    size_t NextSignificant(size_t i) const {
        while (i < t_.size() && IsTrivia(t_[i]))
            ++i;
        return i;
    }
    std::string Part(const Chain& c, size_t k) const {
        return c.Parts[k] == NoToken ? std::string() : Unquoted(t_[c.Parts[k]]);
    }
    std::string PartText(const Chain& c, size_t k) const {
        return c.Parts[k] == NoToken ? std::string() : std::string(t_[c.Parts[k]].Text);
    }
    // Reproduces the chain exactly as written, with its quotes and dots.
    std::string Written(const Chain& c) const {
        std::string text;
        for (size_t i = c.Begin; i < c.End; ++i)
            text += t_[i].Text;
        return text;
    }

    std::optional<std::string> OwnSchema(const std::string& name);
    // Names created earlier in this same text count before the resolver knows of them. This lets a
    // later statement use a table that an earlier one creates.
    bool Exists(const std::string& stored) {
        return created_.count(core::UpperCase(stored)) != 0 || r_.HasObject(stored);
    }
    std::string LookUpSchema(const std::string& object);
    [[noreturn]] void NoSchema(const std::string& schema, const Chain& c) const;
    Resolved Local(const std::string& schema, const Chain& c, size_t objectPart) const;
    Resolved Foreign(const Chain& c, size_t objectPart);
    std::optional<Resolved> ResolveTable(const Chain& c, bool create);
    std::optional<std::string> MapExpression(const Chain& c);
    bool HasAliasAfter(size_t i) const;

    size_t Name(size_t i);
    size_t Keyword(size_t i);
    void TableName(const Chain& c);
    void IndexName(const Chain& c);
    std::optional<std::string> IndexTableSchema(size_t from);
    bool DropsUpdateFrom(size_t from, size_t& resume);
    void EndStatement();

    const std::vector<SqlToken> t_;
    NameResolver& r_;
    const std::string defaultSchema_;
    std::string out_;
    std::set<std::string> created_; // upper-case stored names this text creates

    // State of the current statement.
    std::string verb_;                  // its first word, upper case
    bool asWritten_ = false;            // PRAGMA, ATTACH, DETACH: left alone
    std::vector<bool> fromList_{false}; // per parenthesis level: inside a FROM list
    Slot slot_ = Slot::None;
    std::string previousWord_;            // the previous significant token when a word, upper case
    bool updateTargetNext_ = false;       // the next Source is the UPDATE's target
    std::string updateTarget_;            // Key of the UPDATE's target
    bool tableOnNext_ = false;            // the next ON names an index's or trigger's table
    std::optional<std::string> onSchema_; // where that table is when unqualified
};

// Returns the canonical spelling of a schema. The default and system schemas are recognized even
// when Schemas() does not list them.
std::optional<std::string> Mapper::OwnSchema(const std::string& name) {
    if (IsDefaultSchema(name))
        return std::string(DefaultSchemaName);
    if (core::SameText(name, SystemSchemaName))
        return std::string(SystemSchemaName);
    for (const std::string& s : r_.Schemas())
        if (core::SameText(s, name))
            return s;
    return std::nullopt;
}

// Search order: the connection's default schema, then DefaultSchemaName, then the others sorted
// case-insensitively, so schemas b and A are tried as A, b. The first schema holding the object
// wins; when none holds it, the default schema is used.
std::string Mapper::LookUpSchema(const std::string& object) {
    std::vector<std::string> order{defaultSchema_, DefaultSchemaName};
    std::vector<std::string> others = r_.Schemas();
    std::sort(others.begin(), others.end(), [](const std::string& a, const std::string& b) {
        return core::UpperCase(a) < core::UpperCase(b);
    });
    order.insert(order.end(), others.begin(), others.end());
    for (const std::string& s : order)
        if (Exists(StoredName(s, object)))
            return s;
    return defaultSchema_;
}

void Mapper::NoSchema(const std::string& schema, const Chain& c) const {
    throw DbError(DbErrorKind::Other, "Baza danych " + r_.Describe() + " nie ma schematu " +
                                          schema + " (nazwa " + Written(c) + ")");
}

// For schema s and object t, Text is "s.t" quoted, Alias is t, and Key is MAIN.S.T. The alias
// keeps t.column references working. A default-schema table keeps its written text and needs no
// alias.
Mapper::Resolved Mapper::Local(const std::string& schema, const Chain& c, size_t objectPart) const {
    Resolved r;
    r.Schema = schema;
    r.Stored = StoredName(schema, Part(c, objectPart));
    r.Key = "MAIN." + core::UpperCase(r.Stored);
    if (IsDefaultSchema(schema)) {
        r.Text = PartText(c, objectPart); // as written, quotes and all
    } else {
        r.Text = QuoteName(r.Stored);
        r.Alias = PartText(c, objectPart);
    }
    return r;
}

// An empty schema part, as in cat..t, means the default schema. The resolver maps the catalog and
// schema to an attached database, and Key is prefixed with that database so it differs from a
// local table's.
Mapper::Resolved Mapper::Foreign(const Chain& c, size_t objectPart) {
    const std::string schema = Part(c, 1).empty() ? std::string(DefaultSchemaName) : Part(c, 1);
    const ForeignSchema f = r_.OtherCatalog(Part(c, 0), schema, Written(c));
    Resolved r;
    r.Schema = f.Schema;
    r.Stored = StoredName(f.Schema, Part(c, objectPart));
    r.Key = core::UpperCase(f.Database) + "." + core::UpperCase(r.Stored);
    if (IsDefaultSchema(f.Schema)) {
        r.Text = QuoteName(f.Database) + "." + PartText(c, objectPart);
    } else {
        r.Text = QuoteName(f.Database) + "." + QuoteName(r.Stored);
        r.Alias = PartText(c, objectPart);
    }
    return r;
}

// Cases by number of parts: 1 is resolved by lookup, or placed in the default schema when being
// created. 2 is schema.object, or a database prefix left as written, or an error. 3 is this
// catalog, a database prefix left as written, or another catalog. nullopt means the chain is
// copied unchanged.
std::optional<Mapper::Resolved> Mapper::ResolveTable(const Chain& c, bool create) {
    if (c.Star || c.Parts[0] == NoToken)
        return std::nullopt;
    switch (c.Parts.size()) {
    case 1:
        return Local(create ? defaultSchema_ : LookUpSchema(Part(c, 0)), c, 0);
    case 2: {
        if (std::optional<std::string> s = OwnSchema(Part(c, 0)))
            return Local(*s, c, 1);
        if (r_.IsDatabaseName(Part(c, 0)))
            return std::nullopt;
        // NoSchema never returns, so case 2 never falls into case 3.
        NoSchema(Part(c, 0), c);
    }
    case 3: {
        if (core::SameText(Part(c, 0), r_.Catalog())) {
            const std::string schema =
                Part(c, 1).empty() ? std::string(DefaultSchemaName) : Part(c, 1);
            std::optional<std::string> s = OwnSchema(schema);
            if (!s)
                NoSchema(schema, c);
            return Local(*s, c, 2);
        }
        if (r_.IsDatabaseName(Part(c, 0)))
            return std::nullopt;
        return Foreign(c, 2);
    }
    default:
        return std::nullopt;
    }
}

// Maps chains inside expressions. For a non-default schema s, s.seq.nextval becomes
// NEXTVAL('s.seq'), schema.table becomes the quoted stored name, and a leading database name or a
// single part is left unchanged.
std::optional<std::string> Mapper::MapExpression(const Chain& c) {
    const size_t n = c.Parts.size();
    if (n < 2 || c.Parts[0] == NoToken || r_.IsDatabaseName(Part(c, 0)))
        return std::nullopt;
    if (n == 3 && !c.Star && IsWord(t_[c.Parts[2]], "nextval")) {
        std::optional<std::string> s = OwnSchema(Part(c, 0));
        if (!s)
            NoSchema(Part(c, 0), c);
        return "NEXTVAL(" + QuoteText(StoredName(*s, Part(c, 1))) + ")";
    }
    const bool own = core::SameText(Part(c, 0), r_.Catalog());
    if (n == 2) {
        if (std::optional<std::string> s = OwnSchema(Part(c, 0)); s && !c.Star)
            return Local(*s, c, 1).Text;
        // Something like alias.column is not a schema, so it is copied unchanged.
        return std::nullopt;
    }
    if (n == 3) {
        // schema.table.column: the table is exposed under its own name.
        if (OwnSchema(Part(c, 0)))
            return PartText(c, 1) + "." + PartText(c, 2);
        if (c.Star)
            return std::nullopt;
        std::optional<Resolved> r = ResolveTable(c, false);
        return r ? std::optional<std::string>(r->Text) : std::nullopt;
    }
    if (n == 4 && !IsWord(t_[c.Parts[3]], "nextval")) {
        // CATALOG.schema.table.column, after the database has been reached.
        if (!own)
            Foreign(c, 2);
        return PartText(c, 2) + "." + PartText(c, 3);
    }
    return std::nullopt;
}

// A quoted name, AS, or any non-reserved word counts as an alias, so TableName adds none of its
// own.
bool Mapper::HasAliasAfter(size_t i) const {
    const size_t k = NextSignificant(i);
    if (k >= t_.size())
        return false;
    if (t_[k].Kind == SqlTokenKind::QuotedName)
        return true;
    if (t_[k].Kind != SqlTokenKind::Word)
        return false;
    return IsWord(t_[k], "AS") || !IsReservedWord(t_[k].Text);
}

// Parentheses open a level, so a subquery's FROM does not mark the outer list. Within a FROM list,
// a comma makes the next name a Source again.
std::string Mapper::Run() {
    size_t i = 0;
    while (i < t_.size()) {
        const SqlToken& tok = t_[i];
        if (IsTrivia(tok)) {
            out_ += tok.Text;
            ++i;
            continue;
        }
        if (verb_.empty() && tok.Kind == SqlTokenKind::Word) {
            verb_ = core::UpperCase(tok.Text);
            asWritten_ = verb_ == "PRAGMA" || verb_ == "ATTACH" || verb_ == "DETACH";
        }
        if (IsSymbol(tok, ';')) {
            out_ += tok.Text;
            EndStatement();
            ++i;
            continue;
        }
        if (asWritten_) {
            out_ += tok.Text;
            ++i;
            continue;
        }
        if (IsNamePart(tok)) {
            i = Name(i);
            continue;
        }
        if (IsSymbol(tok, '(')) {
            fromList_.push_back(false);
            slot_ = Slot::None;
        } else if (IsSymbol(tok, ')')) {
            // The bottom level is never popped, so fromList_.back() stays valid even after an
            // unmatched ')'.
            if (fromList_.size() > 1)
                fromList_.pop_back();
            slot_ = Slot::None;
        } else if (IsSymbol(tok, ',')) {
            slot_ = fromList_.back() ? Slot::Source : Slot::None;
        } else {
            slot_ = Slot::None;
        }
        // A symbol clears the previous word, so "ON (" cannot later make UPDATE read as a
        // foreign-key action.
        previousWord_.clear();
        out_ += tok.Text;
        ++i;
    }
    return std::move(out_);
}

// Reserved words go to Keyword. Any other chain is handled by the current slot, which is then
// reset, so only the first name after a keyword is taken as a table.
size_t Mapper::Name(size_t i) {
    if (t_[i].Kind == SqlTokenKind::Word && IsReservedWord(t_[i].Text))
        return Keyword(i);
    const Chain c = ReadChain(t_, i);
    switch (slot_) {
    case Slot::Source:
    case Slot::Target:
    case Slot::Created:
        TableName(c);
        break;
    case Slot::Index:
    case Slot::Trigger:
        IndexName(c);
        break;
    case Slot::None:
        if (std::optional<std::string> mapped = MapExpression(c))
            out_ += *mapped;
        else
            out_ += Written(c);
        break;
    }
    slot_ = Slot::None;
    previousWord_ = c.Parts.size() == 1 && t_[i].Kind == SqlTokenKind::Word
                        ? core::UpperCase(t_[i].Text)
                        : std::string();
    return c.End;
}

size_t Mapper::Keyword(size_t i) {
    const std::string k = core::UpperCase(t_[i].Text);
    // Top level means no parenthesis is open in this statement.
    const bool topLevel = fromList_.size() == 1;
    if (k == "FROM") {
        size_t resume = 0;
        // Only a top-level FROM of an UPDATE whose target is already known can be removed.
        if (verb_ == "UPDATE" && topLevel && !updateTarget_.empty() && DropsUpdateFrom(i, resume))
            return resume;
        fromList_.back() = true;
        slot_ = Slot::Source;
    } else if (k == "JOIN") {
        slot_ = Slot::Source;
    } else if (k == "UPDATE") {
        // ON UPDATE of a foreign key, BEFORE/AFTER/INSTEAD OF UPDATE of a
        // trigger name no table.
        slot_ = previousWord_ == "ON" || previousWord_ == "BEFORE" || previousWord_ == "AFTER" ||
                        previousWord_ == "OF"
                    ? Slot::None
                    : Slot::Source;
        // Only the statement's opening UPDATE at top level marks the next table as the target that
        // a later FROM is compared with.
        updateTargetNext_ = slot_ == Slot::Source && verb_ == "UPDATE" && topLevel;
    } else if (k == "INTO" || k == "REFERENCES") {
        slot_ = Slot::Target;
    } else if (k == "TABLE" || k == "VIEW") {
        slot_ = verb_ == "CREATE" ? Slot::Created : Slot::Target;
    } else if (k == "INDEX" || k == "TRIGGER") {
        slot_ = verb_ != "CREATE" && verb_ != "DROP" ? Slot::None
                : k == "INDEX"                       ? Slot::Index
                                                     : Slot::Trigger;
    } else if (k == "ON") {
        // ON names a table only right after the name of an index or trigger being created; a
        // join's ON is followed by an expression.
        slot_ = tableOnNext_ ? Slot::Target : Slot::None;
        tableOnNext_ = false;
    } else if (k == "IF" || k == "NOT" || k == "EXISTS") {
        // IF [NOT] EXISTS between TABLE, INDEX or TRIGGER and the name.
        if (slot_ == Slot::Source)
            slot_ = Slot::None;
    } else {
        // These words close the FROM list at the current level, so a later comma no longer
        // introduces a table.
        if (k == "WHERE" || k == "GROUP" || k == "ORDER" || k == "HAVING" || k == "UNION" ||
            k == "EXCEPT" || k == "INTERSECT" || k == "LIMIT" || k == "SET" || k == "VALUES" ||
            k == "SELECT" || k == "WINDOW" || k == "RETURNING")
            fromList_.back() = false;
        slot_ = Slot::None;
    }
    previousWord_ = k;
    out_ += t_[i].Text;
    return i + 1;
}

void Mapper::TableName(const Chain& c) {
    // Copied because the alias check below must use the slot this name was read in.
    const Slot slot = slot_;
    std::optional<Resolved> r;
    // After CREATE TRIGGER s.x, the unqualified table after ON is placed in schema s.
    if (onSchema_ && slot == Slot::Target && c.Parts.size() == 1 && !c.Star)
        r = Local(*onSchema_, c, 0);
    else
        r = ResolveTable(c, slot == Slot::Created);
    if (slot == Slot::Target)
        onSchema_.reset();
    if (!r) {
        out_ += Written(c);
        updateTargetNext_ = false;
        return;
    }
    out_ += r->Text;
    if (slot == Slot::Created)
        created_.insert(core::UpperCase(r->Stored));
    if (updateTargetNext_) {
        updateTarget_ = r->Key;
        updateTargetNext_ = false;
    }
    // FROM t2, where t2 lies in schema s, becomes FROM "s.t2" AS t2, unless an alias is already
    // written.
    if (slot == Slot::Source && !r->Alias.empty() && !HasAliasAfter(c.End))
        out_ += " AS " + r->Alias;
}

// Looks ahead from the index name to its ON, stopping at '(', ';' or BEGIN. For example, CREATE
// INDEX ix ON s.t(c) gives s, so the index is stored as s.ix.
std::optional<std::string> Mapper::IndexTableSchema(size_t from) {
    for (size_t k = NextSignificant(from); k < t_.size(); k = NextSignificant(k + 1)) {
        if (IsSymbol(t_[k], '(') || IsSymbol(t_[k], ';') || IsWord(t_[k], "BEGIN"))
            break;
        if (!IsWord(t_[k], "ON"))
            continue;
        const size_t table = NextSignificant(k + 1);
        if (table >= t_.size() || !IsNamePart(t_[table]))
            break;
        std::optional<Resolved> r = ResolveTable(ReadChain(t_, table), false);
        return r ? std::optional<std::string>(r->Schema) : std::nullopt;
    }
    return std::nullopt;
}

void Mapper::IndexName(const Chain& c) {
    // An index or trigger lies in the schema of its table; SQLite's form
    // schema.name ON table puts the table in that schema too.
    const bool trigger = slot_ == Slot::Trigger;
    std::optional<std::string> schema;
    size_t objectPart = 0;
    // Two parts with a known schema name the object in that schema; an unknown first part leaves
    // the name as written.
    if (c.Parts.size() == 2 && !c.Star && c.Parts[0] != NoToken) {
        schema = OwnSchema(Part(c, 0));
        objectPart = 1;
        if (schema && trigger)
            onSchema_ = schema;
    } else if (c.Parts.size() == 1) {
        if (verb_ == "CREATE") {
            schema = IndexTableSchema(c.End).value_or(defaultSchema_);
        } else {
            schema = LookUpSchema(Part(c, 0));
        }
    }
    // Only a CREATE makes the following ON name a table, as DROP INDEX has none.
    tableOnNext_ = verb_ == "CREATE";
    if (!schema) {
        out_ += Written(c);
        return;
    }
    const std::string stored = StoredName(*schema, Part(c, objectPart));
    out_ += IsDefaultSchema(*schema) ? PartText(c, objectPart) : QuoteName(stored);
    if (verb_ == "CREATE")
        created_.insert(core::UpperCase(stored));
}

// Applies to UPDATE t SET ... FROM t WHERE ...: FROM t is removed when the FROM resolves to the
// same Key as the target and only WHERE, ';' or the end follows. An alias or a join keeps the
// FROM.
bool Mapper::DropsUpdateFrom(size_t from, size_t& resume) {
    const size_t k = NextSignificant(from + 1);
    if (k >= t_.size() || !IsNamePart(t_[k]) ||
        (t_[k].Kind == SqlTokenKind::Word && IsReservedWord(t_[k].Text)))
        return false;
    const Chain c = ReadChain(t_, k);
    std::optional<Resolved> r = ResolveTable(c, false);
    if (!r || r->Key != updateTarget_)
        return false;
    const size_t after = NextSignificant(c.End);
    if (after < t_.size() && !IsSymbol(t_[after], ';') && !IsWord(t_[after], "WHERE"))
        return false;
    // FROM and the name go; what follows them stays.
    resume = c.End;
    return true;
}

// created_ is kept, so tables created by earlier statements of the text stay known.
void Mapper::EndStatement() {
    verb_.clear();
    asWritten_ = false;
    fromList_.assign(1, false);
    slot_ = Slot::None;
    previousWord_.clear();
    updateTargetNext_ = false;
    updateTarget_.clear();
    tableOnNext_ = false;
    onSchema_.reset();
}

} // namespace

// Default-schema objects keep their bare name; others become schema.object, so ("s", "t") gives
// "s.t".
std::string StoredName(const std::string& schema, const std::string& object) {
    return IsDefaultSchema(schema) ? object : schema + "." + object;
}

// A new Mapper for each call, so created_ covers only this one text.
std::string MapNames(std::string_view sql, NameResolver& resolver) {
    return Mapper(sql, resolver).Run();
}

} // namespace pelmora::db::sqlite
