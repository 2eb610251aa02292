#pragma once
// The main data module: both database connections, the log, the directory
// settings, the ERP login values, the three run flags and the shared
// operations (exchange/SharedOperations.h, whose names it keeps). Creating it
// runs the program's start-up, destroying it the shutdown. One instance
// exists while the program runs (DM_Main()); nothing below the application
// layer reaches it: queues get a run environment, exchange objects a context.

#include "app/Przelaczniki.h"
#include "app/Settings.h"
#include "app/SettingsFile.h"
#include "core/DateTime.h"
#include "core/Log.h"
#include "core/Progress.h"
#include "db/Connection.h"
#include "erp/StandInAutomation.h"
#include "exchange/DataModule.h"
#include "exchange/ExchangeContext.h"
#include "exchange/SharedOperations.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace pelmora::core {
class EventPump;
class LogView;
class ProgressView;
} // namespace pelmora::core

namespace pelmora::app {

// Environment variable naming the program directory in place of the
// directory of the program file.
inline constexpr const char* ProgramHomeVariable = "PELMORA_HOME";

// The directory named by PELMORA_HOME when it is set and not empty, otherwise
// the directory of the running program file; absolute, without a trailing
// separator.
std::string ProgramDirectory();

// Server, database, user and password of one database, from the INI file.
struct DatabaseLogin {
    std::string Server;
    std::string Database;
    std::string User;
    std::string Password;
};

// "Provider=SQLOLEDB.1;Password=...;Persist Security Info=True;User ID=...;
// Initial Catalog=...;Data Source=...", the values copied as they stand.
std::string BuildConnectionString(const DatabaseLogin& login);

using exchange::TExidEntryType;

// What a front end hands to the start-up.
struct StartupOptions {
    core::LogView* LogView = nullptr;           // draws the log; null for none
    core::ProgressView* ProgressView = nullptr; // shows the progress; null for none
    core::EventPump* EventPump = nullptr;       // processes pending events; null for none
    std::vector<std::string> Parameters;        // command-line parameters, without the program
};

// The connections and the log of the main data module, made before the
// shared operations that work on them.
class TDM_MainResources {
public:
    TDM_MainResources();

    // CRM database; closed unless start-up opened it.
    db::Connection CRM_Connection;
    // ERP database; closed unless start-up opened it.
    db::Connection ERP_Connection;

protected:
    // The moment of start-up: it names the log file and stands in the start entry.
    core::TDateTime started_;
    std::unique_ptr<core::TLog> log_;
};

class TDM_Main : public TDM_MainResources, public exchange::TSharedOperations {
public:
    // The start-up sequence: every failure gets its error entry and clears
    // ConnectionsReady; nothing is raised.
    explicit TDM_Main(const StartupOptions& options = {});
    // The shutdown sequence: the end entry, the log destroyed, the queries closed.
    ~TDM_Main();
    TDM_Main(const TDM_Main&) = delete;
    TDM_Main& operator=(const TDM_Main&) = delete;

    // Directory of the program (see ProgramDirectory()).
    std::string ProgramDir;
    // Full path of Pelmora.ini in ProgramDir.
    std::filesystem::path IniPath;
    // The four directories; null when the INI file is missing.
    std::unique_ptr<TSettings> Settings;

    // Section Tomba: the CRM connection values.
    DatabaseLogin CrmLogin;
    // Section OPTIMA: the ERP connection values.
    DatabaseLogin ErpLogin;
    // ODBC driver of each database on the ODBC backend; empty: the layer's default.
    std::string CrmOdbcDriver;
    std::string ErpOdbcDriver;
    // Connection strings built from the values above (start-up step of the connections).
    std::string CrmConnectionString;
    std::string ErpConnectionString;

    // Section OPTIMA: the ERP's COM login.
    std::string ErpOperator;         // Uzytkownik
    std::string ErpOperatorPassword; // Haslo
    std::string ErpCompany;          // Firma
    std::string ErpInstallDir;       // Optima_Sciezka: made current before the COM login
    // Optima_CzekaniePoZapisie: milliseconds a posting waits after each save;
    // empty: what the automation asks for (its SaveWait()).
    std::string ErpSaveWait;

    // True unless some start-up step failed; only ever goes from true to false.
    bool ConnectionsReady = true;
    // A run is going on (the main window sets and clears it).
    bool RunInProgress = false;
    // The operator asked the run to stop (the main window sets it).
    bool StopRequested = false;

    // The command-line parameters given to start-up.
    std::vector<std::string> Parameters;

    // The log; exists from the first start-up step to the shutdown.
    core::TLog& Log() { return *log_; }
    // The progress display of a run.
    core::TProgress& Progress() { return *progress_; }

    // Hands control to the front end's event processing (no-op without a pump).
    void ProcessEvents();
    // The events pump in use; null for none.
    core::EventPump* EventPump() const { return eventPump_; }

    // What the window's show handler does with the log: starts the log file in
    // the settings' LogDir; nothing when there are no settings.
    void StartLogFile();

    // The run configuration; exists from start-up on, with its defaults
    // until ApplyStartupConfiguration gives it its start-up values.
    TSettingsFile& SettingsFile() { return *settingsFile_; }
    const TSettingsFile& SettingsFile() const { return *settingsFile_; }

    // The object switches; exist from start-up on.
    TPrzelaczniki& Przelaczniki() { return *przelaczniki_; }
    const TPrzelaczniki& Przelaczniki() const { return *przelaczniki_; }

    // The start-up steps, each true on success (run by the constructor).
    bool CheckIniFile();
    bool ReadIniFile();
    // Without a command-line parameter the run configuration's WorkDirectory
    // becomes the settings' DefaultSubDirWork; with one, the file it names is
    // loaded ("Błąd ładowania pliku konfiguracyjnego o nazwie %s" when that
    // fails). The switches get their load mode and states here.
    bool ApplyStartupConfiguration();
    // Reads ObjectRules.xml once and checks that the transformation directory
    // holds every style sheet the rules of the build table name. Each problem
    // is an error entry: a rules file that is no regular file or cannot be
    // read (path and cause), a missing sheet (sheet, object and entry). It
    // never fails the start-up: a run leaves out only the kinds whose sheets
    // are missing, with the same entry, and the others run. Silent while the
    // settings' directories or the rules file are missing (reported elsewhere).
    void CheckObjectRules();

    // The family data modules by class (ProgramModules fills it); exchange
    // objects find theirs here through their context.
    exchange::TDataModules DataModules;
    // The ERP's automation for postings into the ERP; null where the ERP
    // offers none. Not owned.
    exchange::TErpAutomation* ErpAutomation = nullptr;

private:
    // Where the ERP database is embedded, the ERP's automation is its
    // stand-in, made once the ERP connection is open.
    void CreateErpAutomation();
    std::unique_ptr<erp::TErpStandIn> standIn_;

    void Startup(const StartupOptions& options);
    bool OpenConnections();
    void CloseQueries();

    std::unique_ptr<core::TProgress> progress_;
    std::unique_ptr<TSettingsFile> settingsFile_;
    // Created with the module, so they exist whichever start-up step ends it.
    std::unique_ptr<TPrzelaczniki> przelaczniki_ = std::make_unique<TPrzelaczniki>();
    core::EventPump* eventPump_ = nullptr;     // not owned
};

// The one TDM_Main of the program; raises std::logic_error when none exists.
TDM_Main& DM_Main();
// True while a TDM_Main exists.
bool DM_MainExists();

} // namespace pelmora::app
