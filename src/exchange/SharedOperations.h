#pragma once
// The database operations that more than one object kind needs: translating
// identifiers between the two systems (a CRM record with an ERP counterpart
// keeps the ERP's identifier in a column ending in _EXID), allocating CRM keys
// from the CRM's identifier ranges, the CRM's system registry, marking CRM
// documents as transferred, the ERP's exchange table Wymiana_Danych, the
// existence checks of the ERP's warehouse interface, a few value conversions
// and the stored-procedure components of document positions. Each works
// through a named query with a fixed SQL text (SharedQueries.h), closed and
// bound afresh on every call.
//
// The main data module owns one instance (it derives from this class, so the
// operations keep their names there); exchange objects reach it through their
// context.

#include "core/DateTime.h"
#include "core/XMLSerializer.h"
#include "exchange/DocumentKinds.h"
#include "exchange/ProdInfoProcedures.h"

#include <exception>
#include <memory>
#include <string>

namespace pelmora::core {
class TLog;
}
namespace pelmora::db {
class Connection;
}

namespace pelmora::exchange {

struct TSharedQueries;

// Kinds of the feedback rows AddExidToQueue writes into the exchange table
// (the value is the entry type number, the name the Typ_obiektu text).
enum class TExidEntryType : int {
    ZlecenieEXID = 0,         // "ZlecenieEXID": an order
    FakturaEXID = 1,          // "FakturaEXID": an invoice
    WplataGotowkiEXID = 2,    // "WplataGotowkiEXID": a cash receipt
    WydanieZMagazynuEXID = 3, // "WydanieZMagazynuEXID": a warehouse issue
};
// The Typ_obiektu text of an entry type; empty for a value outside the list.
std::string ExidEntryTypeText(TExidEntryType type);

class TSharedOperations {
public:
    // On the two connections, logging into `log`; all three must outlive this.
    TSharedOperations(db::Connection& crm, db::Connection& erp, core::TLog& log);
    virtual ~TSharedOperations();
    TSharedOperations(const TSharedOperations&) = delete;
    TSharedOperations& operator=(const TSharedOperations&) = delete;

    // All answer true on success; "not found" is a plain false without a log
    // entry. Unless stated, a database failure is not caught and reaches the
    // caller as db::DbError (a conversion failure as core::ConvertError).

    // A new serializer with the settings of every exchange file: well-formatted,
    // "ISO-8859-2", options {soRecreateCollectionItems}, special classes
    // {scTCollection}. The caller owns it.
    std::unique_ptr<core::TXMLSerializer> CreateSerializer();

    // Sales rep whose identifier ranges the program uses; always 0.
    int RangeOwner = 0;

    // Identifier ranges in dba.Zakres (CRM). GetIdRange: true when the range
    // of (table, rep) is usable (ZAK_Min < ZAK_Max, both present), next :=
    // ZAK_Min; no row: false. SetIdRangeMin stores value + 1 as ZAK_Min; a
    // failure is caught and gives false.
    bool GetIdRange(int table, int rep, int& next);
    bool SetIdRangeMin(int table, int rep, int value);
    // The next identifier of `table` from RangeOwner's range, creating the range
    // (0, table, 0, 100000) when there is none. Runs in a transaction of the CRM
    // connection unless one is active. Every failure is caught and logged
    // ("Bład pobierania zakresu dla  tabeli %d"): false.
    bool NextId(int table, int& id);

    // A new GUID in registry form: braces, upper-case hexadecimal, 38 characters.
    bool NewFileGuid(std::string& text);

    // The CRM's system registry (dba.SYS_REGISTRY). Reading: no row gives
    // false; a value that does not convert raises. WriteRegistryValue only
    // updates (a missing name changes nothing and answers true); a failure is
    // caught and gives false.
    bool ReadRegistryInt(const std::string& name, int& value);
    bool ReadRegistryDate(const std::string& name, core::TDateTime& value);
    bool WriteRegistryValue(const std::string& name, const std::string& value);

    // Rounds to two decimals (12,3466 -> 12,35; 1234 stays 1234); a conversion
    // failure is caught: false, value unchanged.
    bool RoundMoney(double& value);
    // The value with "." as decimal separator, shortest general form, up to 15
    // significant digits; zero gives "0.00". A value that cannot be formatted
    // gives "" and the error "Problem z konwersją separatora wartości typu Double".
    bool FloatToDotText(double value, std::string& text);
    // The same as a value ("" when it cannot be formatted, the error logged).
    std::string DotText(double value);

    // Identifier translations between the CRM and the ERP (CRM connection).
    // A found row whose EXID is null gives "" and true (RepExidById: false).
    bool RepExidById(int repId, std::string& exid);
    bool RepIdByExid(const std::string& exid, int& repId);
    bool ProductExidById(int productId, std::string& exid);
    bool ProductIdByExid(const std::string& exid, int& productId);
    bool UnitExidById(int unitId, std::string& exid);
    bool UnitIdByExid(const std::string& exid, int& unitId);
    bool CustomerExidById(int customerId, std::string& exid);
    bool CustomerIdByExid(const std::string& exid, int& customerId);
    bool PayerExidById(int payerId, std::string& exid);
    bool PayerIdByExid(const std::string& exid, int& payerId);
    bool SupplierExidById(int supplierId, std::string& exid);
    // An empty EXID, or one not found, answers with the registry value
    // "dostawca_domyslny" (false when that is missing).
    bool SupplierIdByExid(const std::string& exid, int& supplierId);
    bool DictionaryIdByName(int categoryId, const std::string& name, int& dictionaryId);
    bool DictionaryExidById(int dictionaryId, std::string& exid);
    // Active entries of the category whose upper-cased EXID equals `exid` as
    // given (so only an upper-case EXID can match).
    bool DictionaryIdByExid(int categoryId, const std::string& exid, int& dictionaryId);
    // The fixed CRM status list: 1 otwarty, 2 skasowany, 3 zaakceptowany,
    // 4 wydrukowany, 5 anulowany (whole, exact names).
    bool StatusIdByName(const std::string& name, int& statusId);
    bool StatusNameById(int statusId, std::string& name);

    // Document state in the CRM. MarkSalesDocumentExported sets the status 3 of
    // an order or invoice (dbo.ORDER_HEADER) or a cash receipt (dbo.PAYMENT);
    // other kinds: nothing, true. SetWarehouseDocumentState sets DMG_FLAGA3 of
    // the document (id, kind code). Failures are caught and logged ("Błąd
    // podczas zapisywania stanu wymiany danych z systemem dla dokumentu o
    // ID=%d"): false.
    bool MarkSalesDocumentExported(const std::string& documentGuid, t_zlecenie_sp kind);
    bool SetWarehouseDocumentState(int state, int documentId, int kindCode);

    // The ERP's exchange table dbo.Wymiana_Danych. DeleteQueueEntry removes
    // one row (a failure is caught: false). AddExidToQueue inserts a feedback
    // row with the key max(id) + 1, the server's current time, Num1 := crmId
    // and Num2 := extra (null when empty), in a transaction of the ERP
    // connection unless one is active; failures are caught and logged ("Blad
    // dodawania EXID do kolejki wymiany danych. ..."): false.
    bool DeleteQueueEntry(int entryId);
    bool AddExidToQueue(int objectId, int crmId, const std::string& extra, TExidEntryType type);

    // Existence checks in the ERP's schema qad, on the upper-cased text.
    bool ErpProductExists(const std::string& productId);
    bool ErpCustomerExists(const std::string& customerId);
    bool ErpAgentExists(const std::string& agent);

    // The stored-procedure components of document positions (CRM connection).
    TProdInfoProcedures& ProdInfo() { return *prodInfo_; }

    // The shared queries, for tests and diagnostics.
    TSharedQueries& Queries() { return *queries_; }
    // Closes every query of the shared operations.
    void CloseSharedQueries();

protected:
    // The database's own words for a failure just reported, as an info entry.
    void LogFailureCause(const std::exception& e);

private:
    db::Connection& crm_;
    db::Connection& erp_;
    core::TLog& sharedLog_;
    std::unique_ptr<TSharedQueries> queries_;        // on the two connections above
    std::unique_ptr<TProdInfoProcedures> prodInfo_; // on the CRM connection
};

} // namespace pelmora::exchange
