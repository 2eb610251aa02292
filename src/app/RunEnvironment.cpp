/*
 * Adapts the main data module to the queue environment: the constructor fills the exchange context
 * once from TDM_Main's log, data modules, ERP automation and operator login, while every other
 * member forwards each call to the main module when it is made, so the stop flag, work directory
 * and settings are read live.
 */
#include "app/RunEnvironment.h"

#include "app/DM_Main.h"

namespace pelmora::app {

TRunEnvironment::TRunEnvironment(TDM_Main& main) : main_(main) {
    context_.Shared = &main;
    context_.Log = &main.Log();
    context_.Modules = &main.DataModules;
    context_.Automation = main.ErpAutomation;
    context_.ErpLogin = {main.ErpOperator, main.ErpOperatorPassword, main.ErpCompany,
                         main.ErpInstallDir};
}

core::TLog& TRunEnvironment::Log() {
    return main_.Log();
}

core::TProgress& TRunEnvironment::Progress() {
    return main_.Progress();
}

void TRunEnvironment::ProcessEvents() {
    main_.ProcessEvents();
}

bool TRunEnvironment::StopRequested() const {
    return main_.StopRequested;
}

std::filesystem::path TRunEnvironment::WorkDirectory() const {
    return std::filesystem::path(main_.SettingsFile().WorkDirectory);
}

// Without loaded settings this answers an empty path rather than failing.
std::filesystem::path TRunEnvironment::TransformationDirectory() const {
    return main_.Settings ? std::filesystem::path(main_.Settings->TransforSubDir)
                          : std::filesystem::path();
}

bool TRunEnvironment::NewFileGuid(std::string& text) {
    return main_.NewFileGuid(text);
}

} // namespace pelmora::app
