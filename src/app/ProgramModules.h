#pragma once
// The data modules of the program: TDM_Main first, whose creation is the
// start-up, then the family modules in their fixed order (TDM_Produkt,
// TDM_StanMagazyn, TDM_ZlecenieSP, TDM_DokumentMag, TDM_Cennik, TDM_Klient,
// TDM_Naleznosc, as far as this build's families bring them); destroyed in
// the reverse order, TDM_Main last, whose destruction is the shutdown. Each
// family module is registered in TDM_Main's DataModules while it exists.

#include "app/DM_Main.h"
#include "exchange/DataModule.h"

#include <memory>
#include <vector>

namespace pelmora::app {

class ProgramModules {
public:
    explicit ProgramModules(const StartupOptions& options = {});
    ~ProgramModules();
    ProgramModules(const ProgramModules&) = delete;
    ProgramModules& operator=(const ProgramModules&) = delete;

    TDM_Main& Main() { return *main_; }
    // The family module of class M; raises std::logic_error when this build has none.
    template <class M> M& Module() { return main_->DataModules.Get<M>(); }

private:
    std::unique_ptr<TDM_Main> main_;
    std::vector<std::unique_ptr<exchange::TDataModule>> modules_; // in creation order
};

} // namespace pelmora::app
