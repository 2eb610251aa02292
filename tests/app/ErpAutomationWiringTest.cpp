// Start-up gives the program the ERP's automation: the stand-in where the ERP
// database is embedded, none where the ERP is reached through ODBC; and the
// wait after each save from the INI file.

#include "support/TestInstallation.h"

#include "app/DM_Main.h"
#include "core/Log.h"

#include <gtest/gtest.h>

using namespace pelmora;
using pelmora::test::TestInstallation;

namespace {

bool Warned(app::TDM_Main& dm, const std::string& part) {
    for (const core::LogEntry& e : dm.Log().Entries())
        if (e.Level == core::LogLevel::Warning && e.Text.find(part) != std::string::npos)
            return true;
    return false;
}

TEST(ErpAutomationWiring, EmbeddedErpGetsTheStandInWithTheConfiguredWait) {
    struct Case {
        const char* Value; // Optima_CzekaniePoZapisie; null: key absent
        int WaitMs;
        bool Warning;
    };
    for (const Case& c : {Case{nullptr, 0, false}, Case{"3000", 3000, false},
                          Case{" 250 ", 250, false}, Case{"trzy", 0, true}, Case{"-5", 0, true}}) {
        TestInstallation inst;
        if (c.Value) {
            inst.Set("OPTIMA", "Optima_CzekaniePoZapisie", c.Value);
            inst.WriteIni();
        }
        app::TDM_Main dm;
        ASSERT_TRUE(dm.ConnectionsReady);
        ASSERT_NE(dm.ErpAutomation, nullptr);
        EXPECT_EQ(dm.ErpAutomation->SaveWait(), std::chrono::milliseconds(c.WaitMs))
            << (c.Value ? c.Value : "(none)");
        EXPECT_EQ(Warned(dm, "Optima_CzekaniePoZapisie"), c.Warning);
        // It works on the program's ERP database: the application is there.
        EXPECT_NO_THROW(dm.ErpAutomation->CreateApplication(dm.ErpInstallDir));
    }
}

TEST(ErpAutomationWiring, ErpThroughOdbcHasNoAutomation) {
    TestInstallation inst;
    inst.Set("OPTIMA", "Optima_Serwer_Bazy", "127.0.0.1,1");
    inst.Set("OPTIMA", "Optima_SterownikBazy", "BrakTakiegoSterownika");
    inst.WriteIni();
    app::TDM_Main dm;
    EXPECT_FALSE(dm.ConnectionsReady);
    EXPECT_EQ(dm.ErpAutomation, nullptr);
}

} // namespace
