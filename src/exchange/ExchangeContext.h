#pragma once
// What an exchange object reaches outside itself: the shared operations (the
// lookups, ranges, registry and exchange-table helpers of the main data
// module), the log, the family data modules and the ERP's automation. The
// queue sets it on every object it creates, beside the connection; family
// code calls no global.

#include <string>

namespace pelmora::core {
class TLog;
}

namespace pelmora::exchange {

class TSharedOperations;
class TDataModules;
class TErpAutomation; // the ERP's automation (ErpAutomation.h)

// The ERP operator's login to the ERP's automation (section OPTIMA of the
// settings: Uzytkownik, Haslo, Firma, Optima_Sciezka).
struct TErpLoginValues {
    std::string Operator;
    std::string Password;
    std::string Company;
    std::string InstallDir; // the ERP's program directory, current while the automation starts
};

struct TExchangeContext {
    TSharedOperations* Shared = nullptr; // not owned
    core::TLog* Log = nullptr;           // not owned
    const TDataModules* Modules = nullptr; // not owned
    // Null where the ERP offers no automation (an ERP reached through ODBC).
    TErpAutomation* Automation = nullptr; // not owned
    // What a posting logs into the automation with.
    TErpLoginValues ErpLogin;
};

} // namespace pelmora::exchange
