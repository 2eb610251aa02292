/*
 * Creates TDM_Main (the start-up), runs every family's connection hook on both connections, then
 * creates the family data modules in registry order and registers each one. The destructor unwinds
 * this in reverse.
 */
#include "app/ProgramModules.h"

#include "app/Families.h"
#include "exchange/FamilyRegistry.h"

namespace pelmora::app {

ProgramModules::ProgramModules(const StartupOptions& options)
    : main_(std::make_unique<TDM_Main>(options)) {
    const exchange::TFamilyRegistry& families = ProgramFamilies();
    for (const exchange::ConnectionHook hook : families.ConnectionHooks())
        hook(main_->CRM_Connection, main_->ERP_Connection);
    // modules_ owns each module, while DataModules only refers to it, so removal must precede
    // destruction.
    for (const exchange::DataModuleFactory factory : families.DataModulesInOrder()) {
        modules_.push_back(factory(main_->CRM_Connection, main_->ERP_Connection));
        main_->DataModules.Add(*modules_.back());
    }
}

ProgramModules::~ProgramModules() {
    // Last created, first destroyed; TDM_Main's shutdown comes last.
    while (!modules_.empty()) {
        main_->DataModules.Remove(*modules_.back());
        modules_.back()->CloseQueries();
        modules_.pop_back();
    }
    main_.reset();
}

} // namespace pelmora::app
