#pragma once
// What an object family brings to the program: its data module, created at
// start-up in its place of the fixed order, and its queue classes, which the
// driver builds by class name from its build table. Each family has one
// registration function that adds both (Families.cpp in app calls them, one
// line per family):
//
//   void RegisterSalesFamily(exchange::TFamilyRegistry& r) {
//       r.AddDataModule(exchange::TModuleSlot::ZlecenieSP, &MakeDataModule<TDM_ZlecenieSP>);
//       r.AddQueue("TC2MZlecenieSPListQueue", &exchange::MakeQueue<TC2MZlecenieSPListQueue>);
//   }

#include "exchange/DataModule.h"
#include "exchange/ObjectListQueue.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora::db {
class Connection;
}

namespace pelmora::exchange {

// Places of the data modules in the order start-up creates them, after the
// main data module (shutdown destroys them in the reverse order).
enum class TModuleSlot : int {
    Produkt = 1,
    StanMagazyn = 2,
    ZlecenieSP = 3,
    DokumentMag = 4,
    Cennik = 5,
    Klient = 6,
    Naleznosc = 7,
};

// Creates a family's data module on the program's CRM and ERP connections.
using DataModuleFactory = std::unique_ptr<TDataModule> (*)(db::Connection& crm,
                                                           db::Connection& erp);

// The factory of data module M (constructible from the two connections).
template <class M>
std::unique_ptr<TDataModule> MakeDataModule(db::Connection& crm, db::Connection& erp) {
    return std::make_unique<M>(crm, erp);
}

// Run once start-up has opened the connections (whether or not it
// succeeded): the stand-ins of what lies outside the program (the CRM's
// stored procedures on an embedded CRM database, say) set themselves up here.
using ConnectionHook = void (*)(db::Connection& crm, db::Connection& erp);

class TFamilyRegistry {
public:
    void AddConnectionHook(ConnectionHook hook) { hooks_.push_back(hook); }
    const std::vector<ConnectionHook>& ConnectionHooks() const { return hooks_; }

    // One module per slot; a second one for the same slot replaces the first.
    void AddDataModule(TModuleSlot slot, DataModuleFactory factory) {
        modules_[static_cast<int>(slot)] = factory;
    }
    void AddQueue(std::string queueClass, QueueFactory factory) {
        queues_[std::move(queueClass)] = factory;
    }

    // The data module factories in start-up order.
    std::vector<DataModuleFactory> DataModulesInOrder() const {
        std::vector<DataModuleFactory> out;
        for (const auto& [slot, factory] : modules_)
            out.push_back(factory);
        return out;
    }
    // The factory of a queue class (exact name); null when no family brings it.
    QueueFactory FindQueue(std::string_view queueClass) const {
        const auto it = queues_.find(std::string(queueClass));
        return it == queues_.end() ? nullptr : it->second;
    }

private:
    std::map<int, DataModuleFactory> modules_;   // by slot
    std::map<std::string, QueueFactory> queues_; // by queue class name
    std::vector<ConnectionHook> hooks_;          // in registration order
};

} // namespace pelmora::exchange
