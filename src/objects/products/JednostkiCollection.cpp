/*
 * Stores the units of a CRM product in two passes on the product module's statements. SaveUnit
 * finds a unit by EXID and either inserts it with an identifier from range table 21 or updates it
 * when a stored column differs. SaveProductUnit links the found unit to ProductId by inserting or
 * rewriting the product-unit row. Both passes leave Id holding the stored unit's identifier and
 * set their changed flag. Statement and range failures are logged and return false, while failures
 * of the look-up itself go up to the caller.
 */
#include "objects/products/JednostkiCollection.h"

#include "core/ClassBuilder.h"
#include "core/Log.h"
#include "core/Text.h"
#include "db/Query.h"
#include "exchange/SharedOperations.h"
#include "objects/products/DM_Produkt.h"
#include "objects/products/ProductsSupport.h"

#include <exception>

namespace pelmora::objects::products {

namespace {

// Placeholders of the head: the item's Id and EXID.
constexpr const char* MsgHead = "Produkt CRMID=%s ERPID=%s ";
constexpr const char* MsgNoRange = "\r\nBłąd pobierania zakresu dla tabeli jednostka";
constexpr const char* MsgInsertUnit =
    "\r\nBłąd podczas dodawania nowej jednostki\r\nProdukt nie został dodany";
constexpr const char* MsgUpdateUnit =
    "\r\nBłąd podczas modyfikacji jednostki\r\nProdukt nie został dodany";
constexpr const char* MsgInsertRow =
    "\r\nBłąd podczas dodawania nowej jednostki dla produktu.\r\nJednostka nie została dodana";
constexpr const char* MsgUpdateRow =
    "\r\nBłąd podczas modyfikacji jednostki dla produktu\r\nJednostka nie została dodana";

// A stored integer column as an integer value (NULL stays NULL), so that the
// text "1" of a file equals the stored 1.
core::Variant AsInteger(const core::Variant& stored) {
    // Only SaveUnit uses this, for JED_AKTYW; other columns are compared as stored.
    return stored.IsUnassigned() ? stored : core::Variant(stored.ToInt64());
}

// The unit of EXID in the open query `find`: true when there is one.
bool FindUnit(db::Query& find, const core::Variant& exid) {
    // Closing first drops the row of an earlier item, since both passes reuse this one query.
    find.Close();
    find.SetParam("EXID", exid.ToString());
    find.Open();
    return !find.Eof();
}

} // namespace

// The seven file properties are registered by name; ProductId and the two changed flags are not
// among them.
const core::TClassInfo& TJednostkiCollectionItem::StaticClass() {
    using T = TJednostkiCollectionItem;
    static const core::TClassInfo info = core::TClassBuilder<T>()
                                             .Variant("Id", &T::Id)
                                             .Variant("EXID", &T::EXID)
                                             .Variant("Nazwa", &T::Nazwa)
                                             .Variant("Opis", &T::Opis)
                                             .Variant("Aktywna", &T::Aktywna)
                                             .Variant("Przelicznik", &T::Przelicznik)
                                             .Variant("KodKreskowy", &T::KodKreskowy);
    return info;
}

const core::TClassInfo& TJednostkiCollection::StaticClass() {
    static const core::TClassInfo info = core::TClassBuilder<TJednostkiCollection>();
    return info;
}

// The head shows Id as it stands when the failure happens, so an insert failure already shows the
// newly taken identifier.
bool TJednostkiCollectionItem::Fail(const TUnitStore& store, const char* text) const {
    store.Log.AddError(core::Format(MsgHead, {Id, EXID}) + text);
    return false;
}

bool TJednostkiCollectionItem::SaveUnit(const TUnitStore& store) {
    db::Query& find = store.Module.Q_FindJednostka_byEXID;
    // The guard closes the look-up on every way out, including the early returns and an exception
    // raised by FindUnit.
    struct CloseAgain {
        db::Query& Query;
        ~CloseAgain() { Query.Close(); }
    } closeAgain{find};

    if (!FindUnit(find, EXID)) {
        // A new unit: its identifier from range table 21, which is never
        // created here.
        int next = 0;
        bool taken = false;
        try {
            // Both range calls must return true for the identifier to be used; if either returns
            // false, nothing is inserted.
            const int owner = store.Shared.RangeOwner;
            taken = store.Shared.GetIdRange(UnitRangeTable, owner, next) &&
                    store.Shared.SetIdRangeMin(UnitRangeTable, owner, next);
        } catch (const std::exception& e) {
            // The range message is logged first, then the exception goes to LogFailureCause as a
            // separate entry.
            Fail(store, MsgNoRange);
            LogFailureCause(store.Log, e);
            return false;
        }
        if (!taken)
            return Fail(store, MsgNoRange);
        // Id takes the new identifier before the insert runs, so it stays set even when the insert
        // fails.
        Id = next;
        try {
            db::Query& insert = store.Module.Q_Ins_Jednostka;
            insert.Close();
            insert.SetParam("JED_ID", Id);
            insert.SetParam("JED_EXID", EXID);
            insert.SetParam("JED_NAZWA", Nazwa);
            insert.SetParam("JED_OPIS", Opis);
            insert.SetParam("JED_AKTYW", Aktywna);
            insert.Execute();
        } catch (const std::exception& e) {
            Fail(store, MsgInsertUnit);
            LogFailureCause(store.Log, e);
            return false;
        }
        // A newly inserted unit always counts as changed.
        UnitChanged = true;
        return true;
    }

    // Id takes the stored JED_ID, so the log and the second pass use the CRM identifier.
    Id = find.FieldByName("JED_ID");
    // Przelicznik and KodKreskowy take no part here; the bar code belongs to the product-unit row
    // that the second pass compares.
    UnitChanged = !SameStoredValue(find.FieldByName("JED_EXID"), EXID) ||
                  !SameStoredValue(find.FieldByName("JED_NAZWA"), Nazwa) ||
                  !SameStoredValue(find.FieldByName("JED_OPIS"), Opis) ||
                  !SameStoredValue(AsInteger(find.FieldByName("JED_AKTYW")), Aktywna);
    // With no difference, no statement runs and UnitChanged stays false.
    if (!UnitChanged)
        return true;
    try {
        db::Query& update = store.Module.Q_Upd_Jednostka;
        update.Close();
        update.SetParam("JED_EXID", EXID);
        update.SetParam("JED_NAZWA", Nazwa);
        update.SetParam("JED_OPIS", Opis);
        update.SetParam("JED_AKTYW", Aktywna);
        // The found JED_ID is the update's key; the four other columns are all rewritten, even the
        // ones that did not differ.
        update.SetParam("JED_ID", Id);
        update.Execute();
    } catch (const std::exception& e) {
        Fail(store, MsgUpdateUnit);
        LogFailureCause(store.Log, e);
        return false;
    }
    return true;
}

bool TJednostkiCollectionItem::SaveProductUnit(const TUnitStore& store) {
    db::Query& find = store.Module.Q_FindJednostka_byEXID;
    struct CloseAgain {
        db::Query& Query;
        ~CloseAgain() { Query.Close(); }
    } closeAgain{find};
    // An EXID with no stored unit returns true without writing anything, so the product's save
    // goes on.
    if (!FindUnit(find, EXID))
        return true; // nothing to link
    Id = find.FieldByName("JED_ID");
    // Closed as soon as Id is read; the guard closes it again on return.
    find.Close();

    db::Query& row = store.Module.Q_FindProduktJednostka;
    row.Close();
    row.SetParam("TowarID", ProductId);
    row.SetParam("JednostkaId", Id);
    row.Open();
    const bool exists = !row.Eof();
    // Only the bar code is compared, and a missing row always counts as changed.
    ProductUnitChanged = !exists || !SameStoredValue(row.FieldByName("TJD_BARCODE"), KodKreskowy);
    row.Close();
    if (exists && !ProductUnitChanged)
        return true;

    // One binding serves both statements; only the choice between update and insert depends on
    // whether the row exists.
    db::Query& statement =
        exists ? store.Module.Q_Upd_ProduktJednostka : store.Module.Q_Ins_ProduktJednostka;
    try {
        statement.Close();
        // The product's units are always active on the product.
        BindProductUnitRow(statement, ProductId, Id.ToInt(), KodKreskowy, 1);
        statement.Execute();
    } catch (const std::exception& e) {
        Fail(store, exists ? MsgUpdateRow : MsgInsertRow);
        LogFailureCause(store.Log, e);
        return false;
    }
    return true;
}

} // namespace pelmora::objects::products
