/*
 * Stores one product from the exchange file in the CRM. SaveToDB opens one transaction on the CRM
 * connection, and StoreAll runs inside it: it saves every unit, then the product, then each
 * product-unit pair carrying the product's ID. StoreProduct checks the required fields and finds
 * or creates the producer and the brand, taking new identifiers through TakeId. It then resolves
 * the units and the VAT rate and updates the product found by EXID, or inserts a new one. A new
 * product then gets its VAT row, a place at the end of every sort list and of group
 * NewProductGroup, and a message with stock rows for each active representative. Each step logs
 * its refusal and returns false, which ends the chain; an exception reaching SaveToDB is logged
 * there with the database's text.
 */
#include "objects/products/CRMProductObject.h"

#include "core/ClassBuilder.h"
#include "core/Log.h"
#include "core/Text.h"
#include "db/QueryHelpers.h"
#include "exchange/DocumentObject.h"
#include "exchange/SharedOperations.h"
#include "objects/products/DM_Produkt.h"
#include "objects/products/ProductsSupport.h"

#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pelmora::objects::products {

namespace {

// The head of the product's messages: its ID and EXID as they stand.
constexpr const char* MsgHead = "Produkt CRMID=\"%s\" ERPID=\"%s\" ";
// Each failure text starts with CR LF so it follows MsgHead on a line of its own; Fail puts the
// head in front of it.
constexpr const char* MsgNoExid =
    "\r\nPole \"EXID\" nie moze byc puste\r\nProdukt nie został dodany";
constexpr const char* MsgNoName =
    "\r\nPole \"Nazwa\" nie moze byc puste\r\nProdukt nie został dodany";
constexpr const char* MsgNoDescription =
    "\r\nPole \"Opis\" nie moze byc puste\r\nProdukt nie został dodany";
constexpr const char* MsgNoBaseUnit =
    "\r\nPole \"Jednostka_podstawowaEXID\" nie moze byc puste\r\nProdukt nie został dodany";
constexpr const char* MsgNoDefaultUnit =
    "\r\nPole \"Jednostka_domyslnaEXID\" nie moze byc puste\r\nProdukt nie został dodany";
constexpr const char* MsgNoVat =
    "\r\nPole \"FStawka_VAT\" nie moze byc puste\r\nProdukt nie został dodany";
constexpr const char* MsgUnitNotFound =
    "\r\nNie znaleziono jednostki o nazwie %s\r\nProdukt nie został dodany.";
// A VAT rate the dictionary does not have (or not as an active entry).
constexpr const char* MsgVatNotFound =
    "\r\nNie znaleziono stawki VAT o EXID %s w słowniku\r\nProdukt nie został dodany.";
constexpr const char* MsgUpdateFailed =
    "\r\nBłąd podczas uaktualniania produktu\r\nProdukt nie został uaktualniania";
constexpr const char* MsgInsertFailed =
    "\r\nBłąd podczas dodawania nowego produktu\r\nProdukt nie został dodany";
constexpr const char* MsgVatRowFailed =
    "\r\nBłąd podczas dodwania nowego produktu do Towar3_VAT\r\nProdukt nie został dodany";
constexpr const char* MsgSortListFailed =
    "\r\nBłąd podczas dodwania nowego produktu do SORT_TOW\r\nProdukt nie został dodany do %s";
constexpr const char* MsgGroupFailed =
    "\r\nBłąd podczas dodwania nowego produktu do GT3_T3\r\nProdukt nie został dodany";
constexpr const char* MsgMessageFailed = "\r\nBłąd podczas tworzenia wiadomości "
                                         "SMS\r\nWiadomość o nowym produkcie nie została utowrzona";
constexpr const char* MsgStockFailed =
    "\r\nBłąd podczas zakładania stanu magazynowego dla nowego produktu.";
constexpr const char* MsgLinkFailed =
    "\r\nBłąd podczas wysyłania wiadomości SMS po dodaniu nowego produktu.";
// A failure no step reported (the database refused a look-up, say): its cause.
constexpr const char* MsgDatabaseFailed = "\r\nBłąd bazy danych: %s\r\nProdukt nie został dodany";

// Messages of the producer and brand steps (placeholder: the table's name).
constexpr const char* MsgNoRange =
    "Błąd podczas pobierania zakresu dla tabeli %s\r\nProdukt nie został prztworzony";
constexpr const char* MsgRangeNotMoved =
    "Błąd podczas zmiany zakresu dla tabeli %s\r\nProdukt nie został przetworzony";
// The names put into MsgNoRange and MsgRangeNotMoved by the producer and the brand step.
constexpr const char* ProducerTable = "TOWAR1";
constexpr const char* BrandTable = "TOWAR2";
// Placeholders in this and the three texts below: the name first, then the new identifier.
constexpr const char* MsgProducerAdded = "Wygenerowano nowego producenta o nazwie=%s CRM ID=%d ";
constexpr const char* MsgProducerFailed = "Błąd podczas generowania nowego producenta o nazwie=%s "
                                          "CRM ID=%d \r\nProdukt nie został uaktualniony";
constexpr const char* MsgBrandAdded = "Wygenerowano nową markę o nazwie=%s CRM ID=%d ";
constexpr const char* MsgBrandFailed = "Błąd podczas generowania nowej marki o nazwie=%s CRM "
                                       "ID=%d \r\nProdukt nie został uaktualniony";
// The product's or the message's range.
constexpr const char* MsgNoProductRange = "Błąd pobierania zakresu dla tabeli produkt.";

// Names that stand in for an empty producer or brand.
constexpr const char* DefaultProducer = "Domyślny";
constexpr const char* DefaultBrand = "Domyślna";

// The message to the representatives.
constexpr const char* MessageSubject = "Nowy produkt";
// Formatted in Announce with the producer, the brand, the name and the EXID, in that order.
constexpr const char* MessageText =
    "Dodano nowy produkt: \r\n  Producent : %s; Marka : %s\r\n  Nazwa : %s; ERP ID : %s";

// The first column of a one-row aggregate as an integer; 0 for NULL.
int MaxOrZero(db::Query& query, std::initializer_list<db::TParamValue> params) {
    // Closing first lets the same query object serve every call, with its parameters bound anew
    // each time.
    query.Close();
    db::BindParams(query, params);
    query.Open();
    // A result with no row reads as Null, so an empty result and a NULL maximum both give 0. For
    // example, an empty SRT_T3 list gives 0, and the caller's last + 1 makes the first position 1.
    const core::Variant value = query.Eof() ? core::Variant::Null() : query.Field(0);
    query.Close();
    return value.IsUnassigned() ? 0 : value.ToInt();
}

// Executes `query` with `params`; true when it ran, false (the cause in the
// log) when the database refused it.
bool Execute(db::Query& query, std::initializer_list<db::TParamValue> params, core::TLog& log,
             const std::function<void()>& reportFailure) {
    // Only std::exception is caught. reportFailure logs the step's own message before
    // LogFailureCause adds the database's cause, so the log reads step first, then reason.
    try {
        db::ExecuteWith(query, params);
        return true;
    } catch (const std::exception& e) {
        reportFailure();
        LogFailureCause(log, e);
        return false;
    }
}

} // namespace

// Built once, on the first call: the published Properties plus the Jednostki collection registered
// as the child object of that name.
const core::TClassInfo& TCRMProductObject::StaticClass() {
    using T = TCRMProductObject;
    static const core::TClassInfo info =
        core::TClassBuilder<T>().Apply(T::Properties).Object("Jednostki", &T::Jednostki);
    return info;
}

bool TCRMProductObject::Fail(const char* text, std::initializer_list<core::Variant> args) {
    // The head uses ID and EXID as they stand at the time of the call, so the ID shown is whatever
    // the last step assigned. text is formatted on its own with args, so its placeholders take
    // args from the first.
    Log().AddError(core::Format(MsgHead, {ID, EXID}) + core::Format(text, args));
    return false;
}

// Reads the lower bound of the range owned by RangeOwner and passes it to SetIdRangeMin. id
// receives the value only when both calls succeed; on NoRange or NotMoved it keeps what it held.
TCRMProductObject::TTake TCRMProductObject::TakeId(int table, int& id) {
    exchange::TSharedOperations& shared = Shared();
    int next = 0;
    if (!shared.GetIdRange(table, shared.RangeOwner, next))
        return TTake::NoRange;
    if (!shared.SetIdRangeMin(table, shared.RangeOwner, next))
        return TTake::NotMoved;
    id = next;
    return TTake::Taken;
}

bool TCRMProductObject::SaveToDB() {
    try {
        // The store bundles the shared operations, the log and the data module for every step. It
        // is built inside the try, so an exception while building it is logged below as well.
        const TUnitStore store{Shared(), Log(), Module<TDM_Produkt>()};
        return db::InTransaction(*Connection, [this, &store] { return StoreAll(store); });
    } catch (const std::exception& e) {
        // Trim strips the whitespace around the database's text before it goes into
        // MsgDatabaseFailed.
        return Fail(MsgDatabaseFailed, {core::Trim(e.what())});
    }
}

bool TCRMProductObject::StoreAll(const TUnitStore& store) {
    // First pass: each unit is stored before the product, so the look-ups by EXID in StoreProduct
    // and Announce can find the units this file brings. The first unit that fails stops
    // everything.
    for (int i = 0; i < Jednostki.Count(); ++i)
        if (!Jednostki.Items(i)->SaveUnit(store))
            return false;
    if (!StoreProduct(store))
        return false;
    // Second pass: the pairs need the product's ID, which is known only after StoreProduct.
    // ID.ToInt() is written into each unit before SaveProductUnit.
    for (int i = 0; i < Jednostki.Count(); ++i) {
        TJednostkiCollectionItem& unit = *Jednostki.Items(i);
        unit.ProductId = ID.ToInt();
        if (!unit.SaveProductUnit(store))
            return false;
    }
    return true;
}

bool TCRMProductObject::StoreProduct(const TUnitStore& store) {
    using exchange::IsEmptyValue;
    // An empty EXID, name or description ends the product. Empty brand and producer names are
    // replaced by the defaults, so the look-ups below always have a name.
    if (IsEmptyValue(EXID))
        return Fail(MsgNoExid);
    if (IsEmptyValue(Nazwa_marki))
        Nazwa_marki = DefaultBrand;
    if (IsEmptyValue(Nazwa_producenta))
        Nazwa_producenta = DefaultProducer;
    if (IsEmptyValue(Nazwa))
        return Fail(MsgNoName);
    if (IsEmptyValue(Opis))
        return Fail(MsgNoDescription);
    // The unit and VAT identifiers are only checked for being unassigned, not for being empty as
    // the fields above are.
    if (Jednostka_podstawowaEXID.IsUnassigned())
        return Fail(MsgNoBaseUnit);
    if (Jednostka_domyslnaEXID.IsUnassigned())
        return Fail(MsgNoDefaultUnit);
    if (StawkaVatEXID.IsUnassigned())
        return Fail(MsgNoVat);

    TDM_Produkt& dm = store.Module;
    core::TLog& log = store.Log;

    // The producer, found by name or created.
    int producer = 0;
    // Producers are matched by name alone; when several rows share the name, the first row's
    // TO1_ID is taken.
    if (const auto found =
            db::FirstFieldValue(dm.Q_FindTowar1, {{"Nazwa", Nazwa_producenta}}, "TO1_ID")) {
        producer = found->ToInt();
    } else {
        // Either range failure ends the product with the table's name in the log; the switch
        // covers all three outcomes of TTake.
        switch (TakeId(ProducerRangeTable, producer)) {
        case TTake::NoRange:
            log.AddError(core::Format(MsgNoRange, {ProducerTable}));
            return false;
        case TTake::NotMoved:
            log.AddError(core::Format(MsgRangeNotMoved, {ProducerTable}));
            return false;
        case TTake::Taken:
            break;
        }
        ID = producer;
        // A new producer gets an empty EXID, its name as description, sort 1 and both flags set to
        // 1; the event is logged only after the insert succeeds.
        if (!Execute(
                dm.Q_InsertTowar1,
                {{"TO1_ID", producer},
                 {"TO1_EXID", std::string()},
                 {"TO1_NAZWA", Nazwa_producenta},
                 {"TO1_OPIS", Nazwa_producenta},
                 {"TO1_SORT", 1},
                 {"TO1_AKTYW", 1},
                 {"TO1_ZAMAWIALNY", 1}},
                log, [&] {
                    log.AddError(core::Format(MsgProducerFailed, {Nazwa_producenta, producer}));
                }))
            return false;
        log.AddEvent(core::Format(MsgProducerAdded, {Nazwa_producenta, producer}));
    }

    // The brand, found by name under the producer or created.
    int brand = 0;
    // Brands are matched by name within the chosen producer, so the same brand name under another
    // producer is a different row and gets created.
    if (const auto found = db::FirstFieldValue(
            dm.Q_FindTowar2, {{"Nazwa", Nazwa_marki}, {"Towar1Id", producer}}, "TO2_ID")) {
        brand = found->ToInt();
    } else {
        switch (TakeId(BrandRangeTable, brand)) {
        case TTake::NoRange:
            log.AddError(core::Format(MsgNoRange, {BrandTable}));
            return false;
        case TTake::NotMoved:
            log.AddError(core::Format(MsgRangeNotMoved, {BrandTable}));
            return false;
        case TTake::Taken:
            break;
        }
        ID = brand;
        // A new brand is inserted under the producer found or created above, with the same
        // defaults as a new producer.
        if (!Execute(dm.Q_InsertTowar2,
                     {{"TO2_ID", brand},
                      {"TO2_ID_TO1", producer},
                      {"TO2_EXID", std::string()},
                      {"TO2_NAZWA", Nazwa_marki},
                      {"TO2_OPIS", Nazwa_marki},
                      {"TO2_SORT", 1},
                      {"TO2_AKTYW", 1},
                      {"TO2_ZAMAWIALNY", 1}},
                     log, [&] {
                         log.AddError(core::Format(MsgBrandFailed, {Nazwa_marki, brand}));
                     }))
            return false;
        log.AddEvent(core::Format(MsgBrandAdded, {Nazwa_marki, brand}));
    }

    // The base and the default unit, and the VAT rate.
    int baseUnit = 0, defaultUnit = 0, vat = 0;
    // The units are resolved by EXID through the shared look-up. The base unit is checked first,
    // so when both are missing only its EXID is logged.
    if (!store.Shared.UnitIdByExid(Jednostka_podstawowaEXID.ToString(), baseUnit))
        return Fail(MsgUnitNotFound, {Jednostka_podstawowaEXID});
    if (!store.Shared.UnitIdByExid(Jednostka_domyslnaEXID.ToString(), defaultUnit))
        return Fail(MsgUnitNotFound, {Jednostka_domyslnaEXID});
    // The VAT rate is looked up by EXID in dictionary category VatCategory, and its dictionary
    // identifier goes into TO3_SLO_ST_VAT.
    if (!store.Shared.DictionaryIdByExid(VatCategory, StawkaVatEXID.ToString(), vat))
        return Fail(MsgVatNotFound, {StawkaVatEXID});

    // The product is matched by EXID. A row found here switches to the update path, which skips
    // the product range, the sort default and the links.
    const auto existing = db::FirstFieldValue(dm.Q_FindTowar3, {{"EXID", EXID}}, "TO3_ID");
    if (existing) {
        // An existing product keeps its active flag and gets no new links.
        ID = existing->ToInt();
        if (!Execute(dm.Q_Upd_Produkt,
                     {{"TO3_ID", ID},
                      {"TO3_ID_TO2", brand},
                      {"TO3_NAZWA", Nazwa},
                      {"TO3_OPIS", Opis},
                      {"TO3_SORT", Sort},
                      {"TO3_EXID", EXID},
                      {"TO3_ZAMAWIALNY", Zamawialny},
                      {"TO3_PROMOCYJNY", Promocyjny},
                      {"TO3_ID_JEDN_PODST", baseUnit},
                      {"TO3_ID_JEDN_DOMYSL", defaultUnit},
                      {"TO3_SLO_ST_VAT", vat}},
                     log, [&] { Fail(MsgUpdateFailed); }))
            return false;
        // An existing product still has its VAT row stored, or brought up to date.
        return StoreVatRow(store);
    }

    int product = 0;
    // Any outcome but Taken logs the same text, with no table name in it.
    if (TakeId(ProductRangeTable, product) != TTake::Taken) {
        log.AddError(MsgNoProductRange);
        return false;
    }
    ID = product;
    // Without a position of its own the product takes the largest present
    // (not one above it).
    if (Sort.IsUnassigned())
        Sort = MaxOrZero(dm.Q_Sort, {});
    // Aktywny is written only here, on insert.
    if (!Execute(dm.Q_Ins_Produkt,
                 {{"TO3_ID", ID},
                  {"TO3_ID_TO2", brand},
                  {"TO3_NAZWA", Nazwa},
                  {"TO3_OPIS", Opis},
                  {"TO3_SORT", Sort},
                  {"TO3_EXID", EXID},
                  {"TO3_ZAMAWIALNY", Zamawialny},
                  {"TO3_PROMOCYJNY", Promocyjny},
                  {"TO3_ID_JEDN_PODST", baseUnit},
                  {"TO3_ID_JEDN_DOMYSL", defaultUnit},
                  {"TO3_SLO_ST_VAT", vat},
                  {"TO3_AKTYW", Aktywny}},
                 log, [&] { Fail(MsgInsertFailed); }))
        return false;
    // Short-circuit: the first step that fails stops the rest. For example, a failed sort-list
    // insert leaves no group row and no message.
    return StoreVatRow(store) && AddToSortLists(store) && AddToGroup(store) && Announce(store);
}

bool TCRMProductObject::StoreVatRow(const TUnitStore& store) {
    TDM_Produkt& dm = store.Module;
    // An unassigned PWKiU becomes an empty string, and this one value is used both for the
    // comparison and for the statements.
    const core::Variant sww = PWKiU.IsUnassigned() ? core::Variant(std::string()) : PWKiU;
    db::Query& find = dm.Q_FindTowar3Vat;
    find.Close();
    find.SetParam("TowarID", ID);
    find.Open();
    const bool exists = !find.Eof();
    // A row whose VAT3_SWW already equals the value is left untouched and counts as stored.
    const bool same = exists && SameStoredValue(find.FieldByName("VAT3_SWW"), sww);
    find.Close();
    if (same)
        return true;
    const auto failed = [this] { Fail(MsgVatRowFailed); };
    // An existing row has only VAT3_SWW updated; a new row gets number 1 and rate 0.
    if (exists)
        return Execute(dm.Q_Upd_Towar3Vat, {{"VAT3_SWW", sww}, {"VAT3_ID_T3", ID}}, store.Log,
                       failed);
    return Execute(dm.Q_Ins_Towar3Vat,
                   {{"VAT3_ID_T3", ID}, {"VAT3_NR", 1}, {"VAT3_SWW", sww}, {"VAT3_STAWKA", 0}},
                   store.Log, failed);
}

bool TCRMProductObject::AddToSortLists(const TUnitStore& store) {
    TDM_Produkt& dm = store.Module;
    // The lists first, so that the statements below do not run inside the walk.
    std::vector<std::pair<core::Variant, core::Variant>> lists; // SRT_ID, SRT_NAZWA
    db::Query& all = dm.Q_SORT_TOW;
    all.Close();
    all.Open();
    for (; !all.Eof(); all.Next())
        lists.emplace_back(all.FieldByName("SRT_ID"), all.FieldByName("SRT_NAZWA"));
    all.Close();
    // Each list gets the product one past its largest position: a list whose largest ST3_SORT is 7
    // gets 8, and an empty list gets 1. The list's name goes into the failure message.
    for (const auto& [list, name] : lists) {
        const int last = MaxOrZero(dm.Q_Max_SRT_T3, {{"ST3_ID_SRT", list}});
        if (!Execute(dm.Q_Ins_SRT_T3,
                     {{"ST3_ID_SRT", list}, {"ST3_ID_T3", ID}, {"ST3_SORT", last + 1}}, store.Log,
                     [&] { Fail(MsgSortListFailed, {name}); }))
            return false;
    }
    return true;
}

bool TCRMProductObject::AddToGroup(const TUnitStore& store) {
    TDM_Produkt& dm = store.Module;
    // The same rule holds for the group: one past its largest GTT_SORT, or 1 when the group is
    // empty.
    const int last = MaxOrZero(dm.Q_Max_GT3_T3, {{"GTT_ID_GRUPA_T3", NewProductGroup}});
    return Execute(
        dm.Q_Ins_GT3_T3,
        {{"GTT_ID_GRUPA_T3", NewProductGroup}, {"GTT_ID_T3", ID}, {"GTT_SORT", last + 1}},
        store.Log, [this] { Fail(MsgGroupFailed); });
}

bool TCRMProductObject::Announce(const TUnitStore& store) {
    TDM_Produkt& dm = store.Module;
    int message = 0;
    // The message's identifier comes from its own range; a failure here logs the same text as a
    // failure of the product's range.
    if (TakeId(MessageRangeTable, message) != TTake::Taken) {
        store.Log.AddError(MsgNoProductRange);
        return false;
    }
    // The range owner is the message's author. The text names the producer, the brand, the name
    // and the EXID.
    if (!Execute(dm.Q_Ins_SMS,
                 {{"SMS_ID", message},
                  {"SMS_TEMAT", MessageSubject},
                  {"SMS_ID_AUTOR", store.Shared.RangeOwner},
                  {"SMS_TRESC",
                   core::Format(MessageText, {Nazwa_producenta, Nazwa_marki, Nazwa, EXID})}},
                 store.Log, [this] { Fail(MsgMessageFailed); }))
        return false;

    // The active representatives first, so that the statements below do not
    // run inside the walk.
    std::vector<core::Variant> reps;
    db::Query& active = dm.Q_REP;
    active.Close();
    active.Open();
    for (; !active.Eof(); active.Next())
        reps.push_back(active.FieldByName("REP_ID"));
    active.Close();

    // For each representative: a link to the message, then one empty stock row per unit in the
    // file. Units are resolved again by EXID, and a missing one fails the product with no later
    // rows stored.
    for (const core::Variant& rep : reps) {
        if (!Execute(dm.Q_Ins_SMS_REP, {{"SMSR_ID_REP", rep}, {"SMSR_ID_SMS", message}}, store.Log,
                     [this] { Fail(MsgLinkFailed); }))
            return false;
        for (int i = 0; i < Jednostki.Count(); ++i) {
            const TJednostkiCollectionItem& unit = *Jednostki.Items(i);
            int unitId = 0;
            if (!store.Shared.UnitIdByExid(unit.EXID.ToString(), unitId))
                return Fail(MsgUnitNotFound, {unit.EXID});
            if (!Execute(dm.Q_Ins_StanRep,
                         {{"TST_ID_TOW3", ID},
                          {"TST_ID_REP", rep},
                          {"TST_ID_JEDN", unitId},
                          {"TST_STAN_MAG", 0},
                          {"TST_STAN_MAG1", 0}},
                         store.Log, [this] { Fail(MsgStockFailed); }))
                return false;
        }
    }
    return true;
}

} // namespace pelmora::objects::products
