#include "erp/StandInObjects.h"

#include "db/DbError.h"
#include "db/Query.h"

#include <algorithm>
#include <cctype>

namespace pelmora::erp {

using exchange::TErpAutomationError;

namespace {

// NOTE: the tables and key columns of deploy/schema/erp/CDN*.sql.
const TCollectionKind CollectionKinds[] = {
    {"CDN.Kontrahenci", "CDN.Kontrahenci", "Knt_KntId"},
    {"CDN.FormyPlatnosci", "CDN.FormyPlatnosci", "FPl_FPlId"},
    {"CDN.DefinicjeDokumentow", "CDN.DefDokum", "DDf_DDfID"},
    {"CDN.Towary", "CDN.Towary", "Twr_TwrId"},
    {"CDN.DokumentyHaMag", "CDN.TraNag", "TrN_TrNID"},
    {"CDN.ZapisyKB", "CDN.BnkZapisy", "BZp_BZpID"},
    {"CDN.Rachunki", "CDN.BnkRachunki", "BRa_BRaID"},
    {"CDN.RaportyKB", "CDN.BnkRaporty", "BRp_BRpID"},
    {"CDN.RozliczeniaKB", "CDN.BnkRozliczenia", "BRo_BRoID"},
    {"CDN.ZdarzeniaKB", "CDN.BnkZdarzenia", "BZd_BZdId"},
};

// The properties of each kind of new record; a value property unless it
// names the collection whose records it takes.
struct TPropertyRule {
    // FindProperty matches Kind and Name together, so a name such as DataDok or IdCRM is a
    // separate rule for each kind.
    TRecordKind Kind;
    const char* Name;
    const char* RecordOf; // ProgID of the record it takes; null: a value
};
// Found and Settlement records have no rule here, so every Put or PutRecord on them raises as an
// unknown property.
const TPropertyRule PropertyRules[] = {
    {TRecordKind::Document, "Rodzaj", nullptr},
    {TRecordKind::Document, "TypDokumentu", nullptr},
    {TRecordKind::Document, "MagazynZrodlowyID", nullptr},
    {TRecordKind::Document, "DataDok", nullptr},
    {TRecordKind::Document, "DataWys", nullptr},
    {TRecordKind::Document, "Termin", nullptr},
    {TRecordKind::Document, "Bufor", nullptr},
    {TRecordKind::Document, "Opis", nullptr},
    {TRecordKind::Document, "IdCRM", nullptr},
    {TRecordKind::Document, "NumerObcy", nullptr},
    {TRecordKind::Document, "Podmiot", "CDN.Kontrahenci"},
    {TRecordKind::Document, "Odbiorca", "CDN.Kontrahenci"},
    {TRecordKind::Document, "FormaPlatnosci", "CDN.FormyPlatnosci"},
    {TRecordKind::Element, "Cena0", nullptr},
    {TRecordKind::Element, "IloscJM", nullptr},
    {TRecordKind::Element, "Rabat", nullptr},
    {TRecordKind::Element, "LpPow", nullptr},
    {TRecordKind::Element, "Lp", nullptr},
    {TRecordKind::Element, "Towar", "CDN.Towary"},
    {TRecordKind::CashEntry, "DataDok", nullptr},
    {TRecordKind::CashEntry, "Kwota", nullptr},
    {TRecordKind::CashEntry, "Kierunek", nullptr},
    {TRecordKind::CashEntry, "Opis", nullptr},
    {TRecordKind::CashEntry, "IdCRM", nullptr},
    {TRecordKind::CashEntry, "NumerObcy", nullptr},
    {TRecordKind::CashEntry, "Podmiot", "CDN.Kontrahenci"},
    {TRecordKind::CashEntry, "Rachunek", "CDN.Rachunki"},
    {TRecordKind::CashEntry, "RaportKB", "CDN.RaportyKB"},
    {TRecordKind::Attribute, "Kod", nullptr},
    {TRecordKind::Attribute, "Wartosc", nullptr},
    {TRecordKind::Numerator, "Rejestr", nullptr},
    {TRecordKind::Numerator, "DefinicjaDokumentu", "CDN.DefinicjeDokumentow"},
};

const TPropertyRule* FindProperty(TRecordKind kind, std::string_view name) {
    // Compares in upper case, so "cena0" finds the rule Cena0.
    const std::string upper = Upper(name);
    for (const TPropertyRule& rule : PropertyRules)
        if (rule.Kind == kind && Upper(rule.Name) == upper)
            return &rule;
    return nullptr;
}

std::string KindText(TRecordKind kind) {
    // Gives the Polish noun used in error messages; the return after the switch covers a value
    // outside the enumeration.
    switch (kind) {
    case TRecordKind::Found:
        return "rekord";
    case TRecordKind::Document:
        return "dokument";
    case TRecordKind::Element:
        return "element dokumentu";
    case TRecordKind::CashEntry:
        return "zapis kasowy";
    case TRecordKind::Settlement:
        return "rozliczenie";
    case TRecordKind::Numerator:
        return "numerator";
    case TRecordKind::Attribute:
        return "atrybut";
    }
    return "rekord";
}

std::string Trim(std::string_view text) {
    // Moves both ends inward past white space; an all-blank text gives an empty string.
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1])))
        --e;
    return std::string(text.substr(b, e - b));
}

bool IsIdentifier(std::string_view text) {
    // Item pastes the column name into SQL text, so only letters, digits and underscores are let
    // through, and the name may not start with a digit. A dotted, bracketed or quoted name is
    // refused.
    if (text.empty() || std::isdigit(static_cast<unsigned char>(text[0])))
        return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

// The value of a filter: a quoted text ('' stands for '), a whole number, or
// a plain text.
core::Variant FilterValue(const std::string& text, std::string_view filter) {
    // A value in quotes is text, with '' read as one quote: 'O''B' gives O'B.
    if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') {
        std::string out;
        for (size_t i = 1; i + 1 < text.size(); ++i) {
            out += text[i];
            if (text[i] == '\'' && i + 2 < text.size() && text[i + 1] == '\'')
                ++i;
        }
        return core::Variant(out);
    }
    // Only an unquoted empty value is refused; '' in quotes gives an empty text.
    if (text.empty())
        Raise("Nieprawidłowy filtr \"" + std::string(filter) + "\": brak wartości");
    // Digits with an optional leading minus make a number; a lone minus stays text.
    const bool number =
        std::all_of(text.begin() + (text[0] == '-' ? 1 : 0), text.end(),
                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) &&
        text != "-";
    // Text shorter than 19 characters always fits in int64, so stoll cannot overflow here. A
    // longer digit string is passed as text.
    if (number && text.size() < 19)
        return core::Variant(static_cast<int64_t>(std::stoll(text)));
    return core::Variant(text);
}

// A text of SET options: each statement "SET <option> <value>".
bool IsSetText(std::string_view statement) {
    // Splits on semicolons and skips empty pieces, so "set nocount on ; SET XACT_ABORT ON;"
    // passes. A text of only blanks or semicolons fails, and so does one with any piece that does
    // not begin with SET and a space.
    bool any = false;
    size_t start = 0;
    // The loop runs once more with start equal to the size, so the piece after the last semicolon
    // is read; start = end + 1 then ends it.
    while (start <= statement.size()) {
        size_t end = statement.find(';', start);
        if (end == std::string_view::npos)
            end = statement.size();
        const std::string part = Upper(Trim(statement.substr(start, end - start)));
        start = end + 1;
        if (part.empty())
            continue;
        if (part.rfind("SET ", 0) != 0)
            return false;
        any = true;
    }
    return any;
}

// Checks each SET statement: a known option and a value it takes.
void CheckSetText(std::string_view statement) {
    // Options that take only ON or OFF; any other option except DEADLOCK_PRIORITY is refused.
    static const char* const OnOffOptions[] = {"ANSI_NULLS",
                                               "ANSI_PADDING",
                                               "ANSI_WARNINGS",
                                               "ARITHABORT",
                                               "NOCOUNT",
                                               "CONCAT_NULL_YIELDS_NULL",
                                               "QUOTED_IDENTIFIER",
                                               "NUMERIC_ROUNDABORT",
                                               "XACT_ABORT",
                                               "ANSI_NULL_DFLT_ON",
                                               "IMPLICIT_TRANSACTIONS"};
    size_t start = 0;
    while (start <= statement.size()) {
        size_t end = statement.find(';', start);
        if (end == std::string_view::npos)
            end = statement.size();
        const std::string part = Upper(Trim(statement.substr(start, end - start)));
        start = end + 1;
        if (part.empty())
            continue;
        // Only called on text that IsSetText accepted, so every non-empty piece begins with "SET "
        // and its first four characters can be dropped.
        std::string rest = Trim(std::string_view(part).substr(4));
        // The option ends at the first space and the trimmed rest is its value: SET NOCOUNT ON
        // gives NOCOUNT and ON, while SET NOCOUNT alone gives an empty value, which fails.
        const size_t blank = rest.find(' ');
        const std::string option = rest.substr(0, blank);
        const std::string value = blank == std::string::npos ? "" : Trim(rest.substr(blank));
        bool ok = false;
        // DEADLOCK_PRIORITY takes LOW, NORMAL, HIGH or digits with an optional leading minus.
        if (option == "DEADLOCK_PRIORITY")
            ok = value == "LOW" || value == "NORMAL" || value == "HIGH" ||
                 (!value.empty() &&
                  std::all_of(value.begin() + (value[0] == '-'), value.end(),
                              [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }));
        else if (std::find_if(std::begin(OnOffOptions), std::end(OnOffOptions),
                              [&](const char* o) { return option == o; }) != std::end(OnOffOptions))
            ok = value == "ON" || value == "OFF";
        // One bad piece raises for the whole text, naming that piece in upper case.
        if (!ok)
            Raise("Nieprawidłowa instrukcja SET: " + part);
    }
}

} // namespace

void Raise(const std::string& message) {
    throw TErpAutomationError(message);
}

std::string Upper(std::string_view text) {
    // Upper-cases byte by byte with std::toupper. This is the key form for properties, fields and
    // ProgIDs throughout the file.
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

const TCollectionKind* FindCollectionKind(std::string_view progId) {
    // The match ignores letter case but returns the table entry, so a collection always carries
    // the table's spelling of the ProgID, which AddNew and the record checks compare exactly.
    const std::string upper = Upper(progId);
    for (const TCollectionKind& kind : CollectionKinds)
        if (Upper(kind.ProgId) == upper)
            return &kind;
    return nullptr;
}

// ---- Records.

TStandInRecord::TStandInRecord(TRecordKind kind, std::shared_ptr<TStandInSession> session,
                               const TCollectionKind* collection)
    : kind_(kind), session_(session), collection_(collection) {}

std::shared_ptr<TStandInSession> TStandInRecord::Session() const {
    // Records hold their session only weakly; once it is gone, every step that needs it raises and
    // names the record's kind.
    auto session = session_.lock();
    if (!session)
        Raise("Sesja, w której utworzono " + KindText(kind_) + ", została zamknięta");
    return session;
}

void TStandInRecord::CheckWritable(std::string_view property) const {
    // Found rows are read-only, and a new record becomes fixed once it has a Key.
    if (kind_ == TRecordKind::Found)
        Raise("Rekord " + std::string(collection_ ? collection_->ProgId : "") +
              " jest tylko do odczytu (" + std::string(property) + ")");
    if (Key)
        Raise("Rekord został już zapisany; nie można zmienić właściwości " + std::string(property));
}

void TStandInRecord::Put(std::string_view property, const core::Variant& value) {
    // The checks run in order: an unknown name, then an object property given a plain value, then
    // writability.
    const TPropertyRule* rule = FindProperty(kind_, property);
    if (!rule)
        Raise("Obiekt " + KindText(kind_) + " nie ma właściwości " + std::string(property));
    if (rule->RecordOf)
        Raise("Właściwość " + std::string(property) + " przyjmuje obiekt, nie wartość");
    CheckWritable(property);
    // Stored under the rule's upper-cased name, so any spelling of a property overwrites the same
    // entry.
    Values[Upper(rule->Name)] = value;
}

void TStandInRecord::PutRecord(std::string_view property,
                               std::shared_ptr<exchange::TErpRecord> value) {
    const TPropertyRule* rule = FindProperty(kind_, property);
    if (!rule)
        Raise("Obiekt " + KindText(kind_) + " nie ma właściwości " + std::string(property));
    if (!rule->RecordOf)
        Raise("Właściwość " + std::string(property) + " przyjmuje wartość, nie obiekt");
    CheckWritable(property);
    auto record = std::dynamic_pointer_cast<TStandInRecord>(value);
    if (!record)
        Raise("Właściwość " + std::string(property) + ": brak obiektu");
    // The value must be a found row of exactly the collection the rule names; Towar, for example,
    // takes only an Item of CDN.Towary and never a new record.
    if (record->Kind() != TRecordKind::Found || !record->Collection() ||
        Upper(record->Collection()->ProgId) != Upper(rule->RecordOf))
        Raise("Właściwość " + std::string(property) + " przyjmuje obiekt " + rule->RecordOf);
    // Compares the two session pointers; if either session is closed, Session() raises first.
    if (record->Session() != Session())
        Raise("Obiekt właściwości " + std::string(property) + " należy do innej sesji");
    Records[Upper(rule->Name)] = std::move(record);
}

std::shared_ptr<exchange::TErpRecord> TStandInRecord::Numerator() {
    if (kind_ != TRecordKind::Document && kind_ != TRecordKind::CashEntry)
        Raise("Obiekt " + KindText(kind_) + " nie ma numeratora");
    // Made on the first request and kept, so repeated calls return the same numerator with its
    // Rejestr and DefinicjaDokumentu values.
    if (!NumeratorRecord)
        NumeratorRecord =
            std::make_shared<TStandInRecord>(TRecordKind::Numerator, Session(), nullptr);
    return NumeratorRecord;
}

std::shared_ptr<exchange::TErpCollection> TStandInRecord::Elementy() {
    if (kind_ != TRecordKind::Document)
        Raise("Obiekt " + KindText(kind_) + " nie ma elementów");
    // Created once per document and tied to it by a raw pointer, so its AddNew appends to this
    // record's ElementRecords.
    if (!elements_)
        elements_ = std::make_shared<TStandInCollection>(Session(), nullptr, this);
    return elements_;
}

std::shared_ptr<exchange::TErpCollection> TStandInRecord::Atrybuty() {
    if (kind_ != TRecordKind::Document && kind_ != TRecordKind::CashEntry)
        Raise("Obiekt " + KindText(kind_) + " nie ma atrybutów");
    // Works like Elementy for documents and cash entries, but its children are of kind Attribute
    // and go to AttributeRecords.
    if (!attributes_)
        attributes_ = std::make_shared<TStandInCollection>(Session(), nullptr, this,
                                                           TRecordKind::Attribute);
    return attributes_;
}

core::Variant TStandInRecord::ID() {
    // Key stays empty until the record is found by Item or given one on saving.
    if (!Key)
        Raise("Obiekt " + KindText(kind_) + " nie został jeszcze zapisany: brak ID");
    return core::Variant(*Key);
}

std::string TStandInRecord::Symbol() {
    // Only an account found in CDN.Rachunki has a symbol, read from its BRa_Symbol column.
    if (kind_ != TRecordKind::Found || !collection_ ||
        std::string_view(collection_->ProgId) != "CDN.Rachunki")
        Raise("Obiekt " + KindText(kind_) + " nie ma symbolu");
    return Field("BRa_Symbol").ToString();
}

void TStandInRecord::UstawDokumentyKB(std::shared_ptr<exchange::TErpRecord> entry,
                                      std::shared_ptr<exchange::TErpRecord> event, int mode) {
    if (kind_ != TRecordKind::Settlement)
        Raise("Obiekt " + KindText(kind_) + " nie rozlicza dokumentów");
    // Once the settlement has a Key, its pairing can no longer change.
    CheckWritable("UstawDokumentyKB");
    auto e = std::dynamic_pointer_cast<TStandInRecord>(entry);
    auto z = std::dynamic_pointer_cast<TStandInRecord>(event);
    // The entry may be a cash entry new in this session or one found in CDN.ZapisyKB, but the
    // event must be a found row of CDN.ZdarzeniaKB.
    const bool entryOk = e && (e->Kind() == TRecordKind::CashEntry ||
                               (e->Kind() == TRecordKind::Found && e->Collection() &&
                                std::string_view(e->Collection()->ProgId) == "CDN.ZapisyKB"));
    if (!entryOk)
        Raise("UstawDokumentyKB: pierwszy argument nie jest zapisem kasowym");
    if (!z || z->Kind() != TRecordKind::Found || !z->Collection() ||
        std::string_view(z->Collection()->ProgId) != "CDN.ZdarzeniaKB")
        Raise("UstawDokumentyKB: drugi argument nie jest zdarzeniem");
    if (e->Session() != Session() || z->Session() != Session())
        Raise("UstawDokumentyKB: dokumenty należą do innej sesji");
    // Only stored, and mode is not checked; this call writes nothing.
    Entry = std::move(e);
    Event = std::move(z);
    Mode = mode;
}

const core::Variant* TStandInRecord::Value(std::string_view property) const {
    // Null means the property was never Put; the lookup ignores letter case.
    const auto it = Values.find(Upper(property));
    return it == Values.end() ? nullptr : &it->second;
}

TStandInRecord* TStandInRecord::RecordValue(std::string_view property) const {
    const auto it = Records.find(Upper(property));
    return it == Records.end() ? nullptr : it->second.get();
}

const core::Variant& TStandInRecord::Field(std::string_view column) const {
    // Fields hold the columns of a found row under upper-cased names; a missing column raises
    // instead of giving an empty value.
    const auto it = Fields.find(Upper(column));
    if (it == Fields.end())
        Raise("Rekord nie ma pola " + std::string(column));
    return it->second;
}

// ---- Collections.

TStandInCollection::TStandInCollection(std::shared_ptr<TStandInSession> session,
                                       const TCollectionKind* collection, TStandInRecord* document,
                                       TRecordKind childKind)
    : session_(session), keepAlive_(document ? nullptr : session), collection_(collection),
      document_(document), childKind_(childKind) {}

std::shared_ptr<exchange::TErpRecord> TStandInCollection::Item(std::string_view filter) {
    // Only collections made by CreateObject have a table; element and attribute collections refuse
    // a filter.
    if (!collection_)
        Raise(std::string(childKind_ == TRecordKind::Attribute ? "Kolekcja atrybutów"
                                                               : "Kolekcja elementów") +
              " nie wyszukuje po filtrze");
    auto session = session_.lock();
    if (!session)
        Raise("Sesja kolekcji " + std::string(collection_->ProgId) + " została zamknięta");
    // Everything before the first '=' is the column and the rest is the value: "Knt_Kod = 'ABC'"
    // queries CDN.Kontrahenci where Knt_Kod = :Wartosc, with ABC bound.
    const size_t eq = filter.find('=');
    const std::string column = Trim(filter.substr(0, eq == std::string_view::npos ? 0 : eq));
    if (eq == std::string_view::npos || !IsIdentifier(column))
        Raise("Nieprawidłowy filtr \"" + std::string(filter) + "\"");
    const core::Variant value = FilterValue(Trim(filter.substr(eq + 1)), filter);
    // The value goes in as a parameter; only the column name checked by IsIdentifier is pasted
    // into the SQL.
    db::Query query(session->Database(), std::string("select * from ") + collection_->Table +
                                             " where " + column + " = :Wartosc");
    try {
        query.SetParam("Wartosc", value);
        query.Open();
    } catch (const db::DbError& e) {
        Raise("Nieprawidłowy filtr \"" + std::string(filter) + "\" kolekcji " +
              collection_->ProgId + ": " + e.what());
    }
    // Anything but exactly one row raises, and the message tells no row apart from several.
    if (query.RecordCount() != 1)
        Raise(std::string(query.RecordCount() == 0 ? "Nie znaleziono rekordu"
                                                   : "Więcej niż jeden rekord") +
              " kolekcji " + collection_->ProgId + " dla filtra \"" + std::string(filter) + "\"");
    auto record = std::make_shared<TStandInRecord>(TRecordKind::Found, session, collection_);
    // Every column of the row is copied under its upper-cased name, and Key is taken from the
    // collection's key column; a row without that column raises in Field.
    for (int i = 0; i < query.FieldCount(); ++i)
        record->Fields[Upper(query.FieldName(i))] = query.Field(i);
    record->Key = record->Field(collection_->KeyColumn).ToInt64();
    return record;
}

std::shared_ptr<exchange::TErpRecord> TStandInCollection::AddNew() {
    auto session = session_.lock();
    if (!session)
        Raise("Sesja kolekcji została zamknięta");
    // A collection tied to a document adds a child to it, and refuses once the document has a Key,
    // so a saved document's lines and attributes stay fixed.
    if (document_) {
        const bool attribute = childKind_ == TRecordKind::Attribute;
        if (document_->Key)
            Raise(std::string("Dokument został już zapisany; nie można dodać ") +
                  (attribute ? "atrybutu" : "elementu"));
        // The child belongs only to the document's list and has no collection of its own.
        auto child = std::make_shared<TStandInRecord>(childKind_, session, nullptr);
        (attribute ? document_->AttributeRecords : document_->ElementRecords).push_back(child);
        return child;
    }
    // An exact comparison is enough because collection_ is the table entry. Only documents, cash
    // entries and settlements can be added.
    const std::string_view progId = collection_->ProgId;
    TRecordKind kind;
    if (progId == "CDN.DokumentyHaMag")
        kind = TRecordKind::Document;
    else if (progId == "CDN.ZapisyKB")
        kind = TRecordKind::CashEntry;
    else if (progId == "CDN.RozliczeniaKB")
        kind = TRecordKind::Settlement;
    else
        Raise("Kolekcja " + std::string(progId) + " nie dodaje rekordów");
    auto record = std::make_shared<TStandInRecord>(kind, session, collection_);
    // Handed to the session, which holds the records that its Save writes.
    session->Hold(record);
    return record;
}

// ---- Session, connection, login, application.

void TStandInConnection::Execute(std::string_view statement) {
    // A connection refuses every statement until it has been opened.
    if (!open_)
        Raise("Połączenie sesji jest zamknięte");
    // Only a text made entirely of SET pieces is handled here; if SET pieces are mixed with other
    // statements, the whole text goes to the database.
    if (IsSetText(statement)) {
        // Session options of the ERP's server: checked, nothing to do here.
        CheckSetText(statement);
        return;
    }
    try {
        database_.Execute(std::string(statement));
    } catch (const db::DbError& e) {
        // A database error becomes an automation error with the same message.
        Raise(e.what());
    }
}

TStandInSession::TStandInSession(std::shared_ptr<TStandInLogin> login, db::Connection& database)
    : login_(std::move(login)), database_(database),
      connection_(std::make_shared<TStandInConnection>(database)) {}

std::shared_ptr<exchange::TErpLogin> TStandInSession::Login() {
    // Returns the shared login, which the session keeps alive.
    return login_;
}

std::shared_ptr<exchange::TErpCollection> TStandInSession::CreateObject(std::string_view progId,
                                                                        bool /*nullSecond*/) {
    // The second argument is ignored. shared_from_this needs the session to be owned by a
    // shared_ptr, as CreateSession makes it.
    const TCollectionKind* kind = FindCollectionKind(progId);
    if (!kind)
        Raise("Nieznany obiekt automatyzacji: " + std::string(progId));
    // With no document given, the collection keeps its session alive.
    return std::make_shared<TStandInCollection>(shared_from_this(), kind);
}

TStandInLogin::TStandInLogin(const std::string& connectionString) {
    try {
        // Each login opens its own connection; a failure raises the ERP's message for a missing
        // company database.
        database_.Open(connectionString, {});
    } catch (const db::DbError& e) {
        Raise(std::string("Brak połączenia z bazą danych firmy: ") + e.what());
    }
}

std::shared_ptr<exchange::TErpSession> TStandInLogin::CreateSession() {
    // Each session's connection is kept only weakly, so the login does not keep closed sessions'
    // connections alive.
    auto session = std::make_shared<TStandInSession>(shared_from_this(), database_);
    connections_.push_back(session->Connection());
    return session;
}

void TStandInLogin::PushBackConnection(std::shared_ptr<exchange::TErpConnection> connection,
                                       int /*mode*/) {
    // Only ownership is checked and mode is ignored: null or another login's connection raises,
    // and otherwise nothing happens.
    if (!connection)
        Raise("PushBackConnection: brak połączenia");
    // A connection whose entry has expired no longer matches, because its weak entry locks to
    // null.
    const bool ours = std::any_of(connections_.begin(), connections_.end(),
                                  [&](const auto& c) { return c.lock() == connection; });
    if (!ours)
        Raise("PushBackConnection: połączenie nie należy do sesji tego logowania");
}

TStandInApplication::TStandInApplication(std::string connectionString,
                                         std::filesystem::path lockFile)
    : connectionString_(std::move(connectionString)), lock_(std::move(lockFile)) {}

void TStandInApplication::LockApp(int /*mode*/, int waitMs) {
    // Mode is ignored; Acquire waits up to waitMs, and false means another holder kept the lock.
    if (!lock_.Acquire(waitMs))
        Raise("Aplikacja jest zablokowana przez innego klienta (oczekiwano " +
              std::to_string(waitMs) + " ms)");
}

std::shared_ptr<exchange::TErpLogin> TStandInApplication::Login(std::string_view operatorName,
                                                                std::string_view password,
                                                                std::string_view company) {
    // The login's connection is opened before any check, so a missing database raises before a bad
    // password does.
    auto login = std::make_shared<TStandInLogin>(connectionString_);
    bool operatorOk = false, companyOk = false;
    try {
        db::Query ope(
            login->Database(),
            "select Ope_Haslo from CDN.Operatorzy where Ope_Kod = :Kod and Ope_Nieaktywny = 0");
        ope.SetParam("Kod", core::Variant(std::string(operatorName)));
        ope.Open();
        // The operator must be active and the password must match exactly, letter case included;
        // an unknown code and a wrong password give the same message.
        operatorOk = !ope.Eof() && ope.Field(0).ToString() == password;
        db::Query firm(login->Database(),
                       "select Fir_FirID from CDN.Firmy where Fir_Nazwa = :Nazwa");
        firm.SetParam("Nazwa", core::Variant(std::string(company)));
        firm.Open();
        // Any company row with exactly that name passes.
        companyOk = !firm.Eof();
    } catch (const db::DbError& e) {
        Raise(std::string("Błąd logowania: ") + e.what());
    }
    // A bad operator is reported before a missing company.
    if (!operatorOk)
        Raise("Nieprawidłowy operator lub hasło: " + std::string(operatorName));
    if (!companyOk)
        Raise("Brak firmy " + std::string(company));
    return login;
}

void TStandInApplication::UnlockApp() {
    lock_.Release();
}

} // namespace pelmora::erp
