/*
 * Builds the unit queue's work items. CollectFromDatabase walks the pending products of
 * QueryOPTIMAJM. For each product, AppendUnitsOf reads the alternative units through
 * Q_ERP_Optima_ProduktJM and appends one item per unit, copying the product's part from ReadRow.
 * The key methods then join the stages of an item: ItemKey upper-cases its fields, SetExportKeys
 * copies them into the ERP object, and SourceKey and TargetKey read the matching fields of the ERP
 * and CRM objects.
 */
#include "objects/products/M2CJednostkaListQueue.h"

#include "core/Log.h"
#include "core/Text.h"
#include "db/Query.h"
#include "exchange/ExchangeContext.h"
#include "objects/products/DM_Produkt.h"
#include "objects/products/M2CProduktListQueue.h"

#include <exception>
#include <memory>

namespace pelmora::objects::products {

namespace {

// NOTE: the collection's log lines, as ObjectListQueue.cpp writes them for
// every other queue.
constexpr const char* MsgDatabaseStart = "Rozpoczęcie zbierania obiektów z bazy danych";
constexpr const char* MsgDatabaseEnd = "Zakończenie zbierania obiektów z bazy danych";
constexpr const char* MsgDatabaseFailed = "Błąd zbierania obiektów z bazy danych:\r\n   %s";

} // namespace

// The module is looked up in the context on every call rather than kept.
TDM_Produkt& TM2CJednostkaListQueue::Module() const {
    return ObjectContext().Modules->Get<TDM_Produkt>();
}

db::Query* TM2CJednostkaListQueue::SelectQuery() {
    return &Module().QueryOPTIMAJM;
}

void TM2CJednostkaListQueue::ReadRow(const db::Query& row, RObiektJednostka& item) {
    // Every item carries the same constant queue id.
    item.QueueId = std::string(ConstantQueueId);
    item.Unit = row.FieldByName("Twr_JM").ToString();
    item.AltUnit.clear();
    item.ProductId = row.FieldByName("Twr_TwrId").ToString();
}

void TM2CJednostkaListQueue::AppendUnitsOf(const db::Query& products) {
    // The product's fields are read once and copied into each of its unit items.
    RObiektJednostka product;
    ReadRow(products, product);
    db::Query& units = Module().Q_ERP_Optima_ProduktJM;
    units.Close();
    units.SetParam("ProduktId", products.FieldByName("Twr_TwrId"));
    units.Open();
    // A product whose units query returns no rows appends nothing.
    for (; !units.Eof(); units.Next()) {
        auto item = std::make_unique<RObiektJednostka>(product);
        // Each new item is marked as coming from the database stage.
        item->Stage = exchange::StageDatabase;
        item->AltUnit = units.FieldByName("TwJ_JM").ToString();
        const core::Variant& factor = units.FieldByName("TwJ_Przelicznik");
        // A NULL factor leaves Przelicznik unassigned rather than zero.
        if (!factor.IsNull())
            item->Przelicznik = core::Variant(factor.ToDouble());
        Items.push_back(std::move(item));
    }
    units.Close();
}

bool TM2CJednostkaListQueue::CollectFromDatabase(db::Query& query) {
    Log().AddInfo(MsgDatabaseStart);
    try {
        query.Close();
        query.Open();
        while (!query.Eof()) {
            AppendUnitsOf(query);
            query.Next();
            // Events are processed after each product, so a stop request is seen between products;
            // stopping closes the query and returns false without the count and end lines.
            ProcessEvents();
            if (StopRequested()) {
                query.Close();
                return false;
            }
        }
        query.Close();
    } catch (const std::exception& e) {
        // An exception from either query closes the products query and logs its trimmed text;
        // DatabaseItemCount is not updated.
        query.Close();
        Log().AddError(core::Format(MsgDatabaseFailed, {core::Trim(e.what())}));
        return false;
    }
    // Counts items, one per alternative unit, not the products read: two products with three and
    // zero units give 3.
    DatabaseItemCount = static_cast<int>(Items.size());
    Log().AddInfo(core::Format(exchange::ItemCountText, {DatabaseItemCount}));
    Log().AddInfo(MsgDatabaseEnd);
    return true;
}

exchange::TItemKey TM2CJednostkaListQueue::ItemKey(const RObiektJednostka& item) const {
    return {core::UpperCase(item.Unit), core::UpperCase(item.AltUnit),
            core::UpperCase(item.ProductId)};
}

void TM2CJednostkaListQueue::SetExportKeys(const RObiektJednostka& item,
                                           TERPJednostkaObject& source) {
    source.KolejkaId = item.QueueId;
    source.Jednostka = item.Unit;
    source.JednostkaAlt = item.AltUnit;
    source.Produkt = item.ProductId;
    source.Przelicznik = item.Przelicznik;
}

exchange::TItemKey TM2CJednostkaListQueue::SourceKey(const TERPJednostkaObject& source) const {
    return {source.Jednostka.ToString(), source.JednostkaAlt.ToString(), source.Produkt.ToString()};
}

exchange::TItemKey TM2CJednostkaListQueue::TargetKey(const TCRMJednostkaObject& target) const {
    return {target.JednostkaSymbol.ToString(), target.JednostkaAlt.ToString(),
            target.ProduktEXID.ToString()};
}

} // namespace pelmora::objects::products
