#pragma once
// A data module holds the named queries of one object family (its Parts'
// statements under their names) on the program's two connections. The
// program creates the modules at start-up in a fixed order, after the main
// data module, and destroys them in the reverse order at shutdown; each
// closes its queries when destroyed. Exchange objects find their family's
// module through their context (TDataModules::Get).

#include <map>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>

namespace pelmora::exchange {

class TDataModule {
public:
    virtual ~TDataModule() = default;
    // Closes every query of the module.
    virtual void CloseQueries() = 0;
};

// The program's data modules by class: one module per class.
class TDataModules {
public:
    // Registers `module` under its own class; it must outlive this registry's use.
    void Add(TDataModule& module) { modules_[std::type_index(typeid(module))] = &module; }
    void Remove(TDataModule& module) { modules_.erase(std::type_index(typeid(module))); }
    void Clear() { modules_.clear(); }

    // The module of class M; null when none is registered.
    template <class M> M* Find() const {
        const auto it = modules_.find(std::type_index(typeid(M)));
        return it == modules_.end() ? nullptr : static_cast<M*>(it->second);
    }
    // The module of class M; raises std::logic_error when none is registered.
    template <class M> M& Get() const {
        if (M* module = Find<M>())
            return *module;
        throw std::logic_error(std::string("Data module not created: ") + typeid(M).name());
    }

private:
    std::map<std::type_index, TDataModule*> modules_; // not owned
};

} // namespace pelmora::exchange
