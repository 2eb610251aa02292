/*
 * Stores a product unit sent from the CRM into the ERP within one transaction. Store checks the
 * required fields, resolves the product's and the unit's EXIDs to ERP ids, and then updates the
 * product's unit row if it exists or inserts it otherwise. Each failure is logged as one error
 * made of MessagePrefix (the four ids as received), a message and a closing line, and returns
 * false.
 */
#include "objects/products/CRMJednostkaObject.h"

#include "core/ClassBuilder.h"
#include "core/Log.h"
#include "core/Text.h"
#include "db/QueryHelpers.h"
#include "exchange/DocumentObject.h"
#include "exchange/SharedOperations.h"
#include "objects/products/DM_Produkt.h"
#include "objects/products/ProductsSupport.h"

#include <exception>

namespace pelmora::objects::products {

namespace {

constexpr const char* MsgPrefix =
    "JednostkaId=%s, JednostkaEXID=%s \r\nProduktId=%s, ProduktEXID=%s\r\n";
constexpr const char* ClosingAdded = "Jednostka nie została dodana";
constexpr const char* ClosingUpdated = "Jednostka nie została uaktualniania";
constexpr const char* MsgNoUnitExid = "Pole \"JednostkaEXID\" nie może być puste";
constexpr const char* MsgNoProductExid = "Pole \"ProduktEXID\" nie może być puste";
constexpr const char* MsgNoActive = "Pole \"Aktywna\" nie może być puste";
constexpr const char* MsgNoProduct = "Nie znaleziono ID produktu o EXID %s";
constexpr const char* MsgNoUnit = "Nie znaleziono ID jednostki o EXID %s";
constexpr const char* MsgUpdateFailed = "Błąd podczas uaktualniania jednostki dla produktu";
constexpr const char* MsgInsertFailed = "Błąd podczas dodawania nowej jednostki dla produktu";
// A failure no step reported (the database refused a look-up, say): its cause.
constexpr const char* MsgDatabaseFailed = "Błąd bazy danych: %s";

} // namespace

// The class info is built once, on the first call.
const core::TClassInfo& TCRMJednostkaObject::StaticClass() {
    static const core::TClassInfo info =
        core::TClassBuilder<TCRMJednostkaObject>().Apply(TCRMJednostkaObject::Properties);
    return info;
}

// The prefix, the message and the closing line are formatted together with args as a single text.
// It returns false so that callers can return its result directly.
bool TCRMJednostkaObject::Fail(std::string_view text, std::string_view closing,
                               std::initializer_list<core::Variant> args) {
    Log().AddError(
        core::Format(MessagePrefix + std::string(text) + "\r\n" + std::string(closing), args));
    return false;
}

bool TCRMJednostkaObject::SaveToDB() {
    try {
        // An exception that no step handled, such as a failed look-up, is logged with its trimmed
        // cause and the closing line for an unadded unit.
        return db::InTransaction(*Connection, [this] { return Store(); });
    } catch (const std::exception& e) {
        Log().AddError(MessagePrefix + core::Format(MsgDatabaseFailed, {core::Trim(e.what())}) +
                       "\r\n" + ClosingAdded);
        return false;
    }
}

bool TCRMJednostkaObject::Store() {
    // Set first, so every later message, including one from SaveToDB's handler, carries the ids as
    // they were received.
    MessagePrefix = core::Format(MsgPrefix, {JednostkaId, JednostkaEXID, ProduktId, ProduktEXID});
    if (exchange::IsEmptyValue(JednostkaEXID))
        return Fail(MsgNoUnitExid, ClosingAdded);
    if (exchange::IsEmptyValue(ProduktEXID))
        return Fail(MsgNoProductExid, ClosingAdded);
    // Only an unassigned Aktywna fails this check; any assigned value passes.
    if (Aktywna.IsUnassigned())
        return Fail(MsgNoActive, ClosingAdded);

    exchange::TSharedOperations& shared = Shared();
    int productId = 0;
    if (!shared.ProductIdByExid(ProduktEXID.ToString(), productId))
        return Fail(MsgNoProduct, ClosingAdded, {ProduktEXID});
    // The resolved ids overwrite the fields, but the prefix already holds the received values.
    ProduktId = productId;
    int unitId = 0;
    if (!shared.UnitIdByExid(JednostkaEXID.ToString(), unitId))
        return Fail(MsgNoUnit, ClosingAdded, {JednostkaEXID});
    JednostkaId = unitId;

    TDM_Produkt& dm = Module<TDM_Produkt>();
    // An existing row for this product and unit selects the update; otherwise the insert is used.
    const bool exists =
        db::HasRow(dm.Q_FindProduktJednostka, {{"TowarID", productId}, {"JednostkaId", unitId}});
    db::Query& statement = exists ? dm.Q_Upd_ProduktJednostka : dm.Q_Ins_ProduktJednostka;
    try {
        // The statement is closed, bound and then run.
        statement.Close();
        BindProductUnitRow(statement, productId, unitId, KodKreskowy, Aktywna);
        statement.Execute();
    } catch (const std::exception& e) {
        // The statement's own message is logged first, and its cause follows as a separate entry.
        // The exception is not rethrown, so SaveToDB receives false.
        if (exists)
            Fail(MsgUpdateFailed, ClosingUpdated);
        else
            Fail(MsgInsertFailed, ClosingAdded);
        LogFailureCause(Log(), e);
        return false;
    }
    return true;
}

} // namespace pelmora::objects::products
