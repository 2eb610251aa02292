#pragma once
// The ERP's automation, as the posting of sales documents uses it: an
// application object that is locked and logged into, a session whose records
// reach the ERP database only through Save, collections that find one record
// by a filter or add a new one, and the members of documents, elements, cash
// entries, accounts and settlements. The members and their arguments are
// those of the ERP's own automation; every call may raise TErpAutomationError,
// as the automation raises its exceptions.
//
// An implementation is the stand-in on the embedded ERP database (src/erp/),
// or a bridge to the real ERP where one exists. Every implementation passes
// the automation conformance suite (tests/erp/).

#include "core/Variant.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pelmora::exchange {

// An exception raised by the automation; what() is the ERP's own message.
class TErpAutomationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TErpCollection;

// One record of the automation: a contractor, product, document definition,
// payment form, cash account or report, bank event, sales document, element,
// cash entry, settlement, or a document's numbering object. A member the
// record does not have raises, as a call to an unknown member does.
class TErpRecord {
public:
    virtual ~TErpRecord() = default;
    // Property put of a value ("Rodzaj", "TypDokumentu", "DataDok", "Kwota", "Rejestr" ...).
    virtual void Put(std::string_view property, const core::Variant& value) = 0;
    // Property put of a record ("Podmiot", "Towar", "DefinicjaDokumentu", "RaportKB" ...).
    virtual void PutRecord(std::string_view property, std::shared_ptr<TErpRecord> value) = 0;
    // The numbering object of a sales document or cash entry.
    virtual std::shared_ptr<TErpRecord> Numerator() = 0;
    // The element collection of a sales document.
    virtual std::shared_ptr<TErpCollection> Elementy() = 0;
    // The attribute collection of a sales document or cash entry: AddNew
    // gives an attribute ("Kod": the code of an attribute the ERP defines,
    // "Wartosc": its text), saved with the document in the same Save.
    virtual std::shared_ptr<TErpCollection> Atrybuty() = 0;
    // After the session's Save, the database key of the created record
    // (TrN_TrNID of a document, BZp_BZpID of a cash entry); before it raises.
    virtual core::Variant ID() = 0;
    // The symbol of a cash account.
    virtual std::string Symbol() = 0;
    // Settlement: pairs a cash entry with a payment event (`mode` 1 as posted).
    virtual void UstawDokumentyKB(std::shared_ptr<TErpRecord> entry,
                                  std::shared_ptr<TErpRecord> event, int mode) = 0;
};

// A collection bound to a session ("CDN.Kontrahenci", "CDN.DokumentyHaMag" ...).
class TErpCollection {
public:
    virtual ~TErpCollection() = default;
    // The one record matching `filter` ("Knt_KntID=12"); raises when none does.
    virtual std::shared_ptr<TErpRecord> Item(std::string_view filter) = 0;
    // A new record, saved with its session.
    virtual std::shared_ptr<TErpRecord> AddNew() = 0;
};

// The database connection of a session.
class TErpConnection {
public:
    virtual ~TErpConnection() = default;
    virtual int State() = 0; // 0 when closed
    virtual void Open() = 0;
    virtual void Execute(std::string_view statement) = 0;
};

class TErpSession;

// A login to the ERP.
class TErpLogin {
public:
    virtual ~TErpLogin() = default;
    virtual std::shared_ptr<TErpSession> CreateSession() = 0;
    // Hands a session's connection back to the login.
    virtual void PushBackConnection(std::shared_ptr<TErpConnection> connection, int mode) = 0;
};

class TErpSession {
public:
    virtual ~TErpSession() = default;
    virtual std::shared_ptr<TErpConnection> Connection() = 0;
    // The session's own login object.
    virtual std::shared_ptr<TErpLogin> Login() = 0;
    // The collection of a ProgID; `nullSecond` is the Null second argument
    // that some collections are created with.
    virtual std::shared_ptr<TErpCollection> CreateObject(std::string_view progId,
                                                         bool nullSecond = false) = 0;
    // Saves every record created in the session, all or none.
    virtual void Save() = 0;
};

// The application object ("CDNBASE.Application").
class TErpApplication {
public:
    virtual ~TErpApplication() = default;
    // Locks the ERP application for this client; `mode` 513, `waitMs` 5000 as posted.
    virtual void LockApp(int mode, int waitMs) = 0;
    // Raises on a bad operator, password or company.
    virtual std::shared_ptr<TErpLogin> Login(std::string_view operatorName,
                                             std::string_view password,
                                             std::string_view company) = 0;
    virtual void UnlockApp() = 0;
};

// The entry point: creates application objects.
class TErpAutomation {
public:
    virtual ~TErpAutomation() = default;
    // A new application object, created with `installDir` as the current
    // directory; raises when the automation is not there.
    virtual std::unique_ptr<TErpApplication> CreateApplication(
        const std::filesystem::path& installDir) = 0;
    // How long a posting waits after each Save for the ERP to finish its own
    // work (the warehouse issue of an invoice): 3 s for the real ERP, none for
    // an implementation that finishes it inside Save.
    virtual std::chrono::milliseconds SaveWait() const = 0;
};

} // namespace pelmora::exchange
