#pragma once
// The objects of the stand-in automation (StandInAutomation.h states what
// they do): records, collections, the session with its connection, the login
// and the application. Internal to src/erp.

#include "core/Variant.h"
#include "db/Connection.h"
#include "erp/AppLock.h"
#include "exchange/ErpAutomation.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora::erp {

class TStandInSession;
class TStandInLogin;

// Raises the automation's error with `message`.
[[noreturn]] void Raise(const std::string& message);
// `text` in upper case (ASCII), for names compared without regard to case.
std::string Upper(std::string_view text);

// What a collection is: its ProgID, its table and key column, and what its
// AddNew makes.
struct TCollectionKind {
    const char* ProgId;    // "CDN.Kontrahenci"
    const char* Table;     // "CDN.Kontrahenci"
    const char* KeyColumn; // "Knt_KntId"
};
// The kind of a ProgID (letter case aside); null for an unknown one.
const TCollectionKind* FindCollectionKind(std::string_view progId);

enum class TRecordKind {
    Found,      // a row found by Item: read-only
    Document,   // a new order or invoice
    Element,    // a new element of a document
    CashEntry,  // a new cash entry
    Settlement, // a new settlement
    Numerator,  // the numbering object of a new document or cash entry
    Attribute,  // a new attribute of a document or cash entry
};

class TStandInCollection;

class TStandInRecord : public exchange::TErpRecord,
                       public std::enable_shared_from_this<TStandInRecord> {
public:
    TStandInRecord(TRecordKind kind, std::shared_ptr<TStandInSession> session,
                   const TCollectionKind* collection);

    void Put(std::string_view property, const core::Variant& value) override;
    void PutRecord(std::string_view property, std::shared_ptr<exchange::TErpRecord> value) override;
    std::shared_ptr<exchange::TErpRecord> Numerator() override;
    std::shared_ptr<exchange::TErpCollection> Elementy() override;
    std::shared_ptr<exchange::TErpCollection> Atrybuty() override;
    core::Variant ID() override;
    std::string Symbol() override;
    void UstawDokumentyKB(std::shared_ptr<exchange::TErpRecord> entry,
                          std::shared_ptr<exchange::TErpRecord> event, int mode) override;

    TRecordKind Kind() const { return kind_; }
    // The collection the record came from (null for elements and numerators).
    const TCollectionKind* Collection() const { return collection_; }
    // The session the record belongs to; raises once the session is gone.
    std::shared_ptr<TStandInSession> Session() const;

    // A found record's columns (upper-case names).
    std::map<std::string, core::Variant> Fields;
    // Values put (upper-case property names).
    std::map<std::string, core::Variant> Values;
    // Records put (upper-case property names).
    std::map<std::string, std::shared_ptr<TStandInRecord>> Records;
    // New records: the key given by Save; found records: their key.
    std::optional<int64_t> Key;
    // Documents and cash entries: the numbering object. Documents: elements.
    std::shared_ptr<TStandInRecord> NumeratorRecord;
    std::vector<std::shared_ptr<TStandInRecord>> ElementRecords;
    // Documents and cash entries: their attributes.
    std::vector<std::shared_ptr<TStandInRecord>> AttributeRecords;
    // Settlements: what UstawDokumentyKB paired.
    std::shared_ptr<TStandInRecord> Entry, Event;
    int Mode = 0;

    // A value put; none when not put.
    const core::Variant* Value(std::string_view property) const;
    // A record put; null when not put.
    TStandInRecord* RecordValue(std::string_view property) const;
    // A found record's column; raises when it has none.
    const core::Variant& Field(std::string_view column) const;

private:
    void CheckWritable(std::string_view property) const;

    TRecordKind kind_;
    std::weak_ptr<TStandInSession> session_; // the session holds its new records
    const TCollectionKind* collection_;
    std::shared_ptr<TStandInCollection> elements_;   // documents: the element collection
    std::shared_ptr<TStandInCollection> attributes_; // documents, cash entries: attributes
};

class TStandInCollection : public exchange::TErpCollection {
public:
    // `collection` null: the elements (`childKind` Element) or attributes
    // (`childKind` Attribute) of `document`.
    TStandInCollection(std::shared_ptr<TStandInSession> session, const TCollectionKind* collection,
                       TStandInRecord* document = nullptr,
                       TRecordKind childKind = TRecordKind::Element);
    std::shared_ptr<exchange::TErpRecord> Item(std::string_view filter) override;
    std::shared_ptr<exchange::TErpRecord> AddNew() override;

private:
    std::weak_ptr<TStandInSession> session_;
    std::shared_ptr<TStandInSession> keepAlive_; // a session's collection keeps it; elements do not
    const TCollectionKind* collection_;
    TStandInRecord* document_; // owns this collection
    TRecordKind childKind_;    // what AddNew makes for `document_`
};

class TStandInConnection : public exchange::TErpConnection {
public:
    explicit TStandInConnection(db::Connection& database) : database_(database) {}
    int State() override { return open_ ? 1 : 0; }
    void Open() override { open_ = true; }
    void Execute(std::string_view statement) override;

private:
    db::Connection& database_;
    bool open_ = false;
};

class TStandInSession : public exchange::TErpSession,
                        public std::enable_shared_from_this<TStandInSession> {
public:
    TStandInSession(std::shared_ptr<TStandInLogin> login, db::Connection& database);
    std::shared_ptr<exchange::TErpConnection> Connection() override { return connection_; }
    std::shared_ptr<exchange::TErpLogin> Login() override;
    std::shared_ptr<exchange::TErpCollection> CreateObject(std::string_view progId,
                                                           bool nullSecond) override;
    void Save() override; // StandInSave.cpp

    db::Connection& Database() { return database_; }
    // New records in the order they were made; Save takes those without a key.
    void Hold(std::shared_ptr<TStandInRecord> record) { held_.push_back(std::move(record)); }

private:
    std::shared_ptr<TStandInLogin> login_;
    db::Connection& database_;
    std::shared_ptr<TStandInConnection> connection_;
    std::vector<std::shared_ptr<TStandInRecord>> held_;
};

class TStandInLogin : public exchange::TErpLogin,
                      public std::enable_shared_from_this<TStandInLogin> {
public:
    // Opens the login's connection on the database.
    explicit TStandInLogin(const std::string& connectionString);
    std::shared_ptr<exchange::TErpSession> CreateSession() override;
    void PushBackConnection(std::shared_ptr<exchange::TErpConnection> connection,
                            int mode) override;
    db::Connection& Database() { return database_; }

private:
    db::Connection database_;
    std::vector<std::weak_ptr<exchange::TErpConnection>> connections_; // of its sessions
};

class TStandInApplication : public exchange::TErpApplication {
public:
    TStandInApplication(std::string connectionString, std::filesystem::path lockFile);
    void LockApp(int mode, int waitMs) override;
    std::shared_ptr<exchange::TErpLogin> Login(std::string_view operatorName,
                                               std::string_view password,
                                               std::string_view company) override;
    void UnlockApp() override;

private:
    std::string connectionString_;
    TAppLock lock_;
};

} // namespace pelmora::erp
