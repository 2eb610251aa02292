// The recording wrapper: what it records of a posting's calls, and the
// failures it injects.

#include "AutomationFactories.h"

#include <gtest/gtest.h>

#include <chrono>

namespace pelmora::test {
namespace {

using exchange::TErpAutomationError;

class RecordingAutomationTest : public ::testing::Test {
protected:
    RecordingAutomationTest() : recording_(factory_.Automation(), std::chrono::milliseconds(0)) {}

    // The start of a posting, as far as the session's SET text.
    void OpenSession() {
        // Each call makes a new application, which restarts the #n numbering of objects in the
        // log, as LabelsCountPerApplication checks.
        app_ = recording_.CreateApplication("/opt/erp");
        app_->LockApp(513, 5000);
        login_ = app_->Login(ErpOperator, ErpPassword, ErpCompany);
        session_ = login_->CreateSession();
        if (session_->Connection()->State() == 0)
            session_->Connection()->Open();
        session_->Login()->PushBackConnection(session_->Connection(), 0);
        // The trailing space is kept in the recorded text.
        session_->Connection()->Execute("SET ARITHABORT ON ");
    }

    StandInFactory factory_;
    erp::TRecordingAutomation recording_;
    std::unique_ptr<exchange::TErpApplication> app_;
    std::shared_ptr<exchange::TErpLogin> login_;
    std::shared_ptr<exchange::TErpSession> session_;
};

TEST_F(RecordingAutomationTest, RecordsEveryCallWithItsArgumentsAndLabels) {
    OpenSession();
    auto doc = session_->CreateObject("CDN.DokumentyHaMag")->AddNew();
    doc->Numerator()->PutRecord(
        "DefinicjaDokumentu",
        session_->CreateObject("CDN.DefinicjeDokumentow")->Item("DDf_Symbol='RO'"));
    doc->Put("TypDokumentu", core::Variant(308));
    doc->Put("Termin", core::Variant::Null());
    auto element = doc->Elementy()->AddNew();
    element->PutRecord("Towar", session_->CreateObject("CDN.Towary")->Item("Twr_TwrId=3001"));
    // The second argument appears as Null in the log, not as true.
    session_->CreateObject("CDN.Kontrahenci", true);
    EXPECT_THROW(doc->ID(), TErpAutomationError); // recorded, then raised by the stand-in
    // SaveWait returns the zero-millisecond wait given in the fixture constructor, and the query
    // itself is logged as Automation.SaveWait().
    EXPECT_EQ(recording_.SaveWait(), std::chrono::milliseconds(0));
    app_->UnlockApp();
    EXPECT_EQ(recording_.Log().Texts(),
              (std::vector<std::string>{
                  "Automation.CreateApplication(/opt/erp)",
                  "Application.LockApp(513, 5000)",
                  "Application.Login(ADMIN, tajne, Firma Testowa)",
                  "Login.CreateSession()",
                  "Session.Connection()",
                  "Connection.State()",
                  "Session.Connection()",
                  "Connection.Open()",
                  "Session.Login()",
                  "Session.Connection()",
                  "SessionLogin.PushBackConnection(Connection, 0)",
                  "Session.Connection()",
                  "Connection.Execute(SET ARITHABORT ON )",
                  "Session.CreateObject(CDN.DokumentyHaMag)",
                  "CDN.DokumentyHaMag.AddNew()",
                  "CDN.DokumentyHaMag#1.Numerator()",
                  "Session.CreateObject(CDN.DefinicjeDokumentow)",
                  "CDN.DefinicjeDokumentow.Item(DDf_Symbol='RO')",
                  "CDN.DokumentyHaMag#1.Numerator.PutRecord(DefinicjaDokumentu, "
                  "CDN.DefinicjeDokumentow[DDf_Symbol='RO'])",
                  "CDN.DokumentyHaMag#1.Put(TypDokumentu, 308)",
                  "CDN.DokumentyHaMag#1.Put(Termin, Null)",
                  "CDN.DokumentyHaMag#1.Elementy()",
                  "CDN.DokumentyHaMag#1.Elementy.AddNew()",
                  "Session.CreateObject(CDN.Towary)",
                  "CDN.Towary.Item(Twr_TwrId=3001)",
                  "CDN.DokumentyHaMag#1.Elementy#1.PutRecord(Towar, CDN.Towary[Twr_TwrId=3001])",
                  "Session.CreateObject(CDN.Kontrahenci, Null)",
                  "CDN.DokumentyHaMag#1.ID()",
                  "Automation.SaveWait()",
                  "Application.UnlockApp()",
              }));
    // Each session_->Connection() call in OpenSession is logged on its own: the ones for State,
    // Open, PushBackConnection and Execute make 4.
    EXPECT_EQ(recording_.Log().Count("Session.Connection"), 4);
}

TEST_F(RecordingAutomationTest, InjectedFailuresRaiseWithoutReachingTheErp) {
    recording_.Log().FailOn("Session.Save", "Błąd zapisu (wstrzyknięty)");
    recording_.Log().FailOn("Application.Login", "Zła licencja", 1);
    auto app = recording_.CreateApplication("/opt/erp");
    try {
        app->Login(ErpOperator, ErpPassword, ErpCompany);
        FAIL() << "no failure";
    } catch (const TErpAutomationError& e) {
        EXPECT_STREQ(e.what(), "Zła licencja");
    }
    OpenSession(); // the second login goes through
    auto doc = session_->CreateObject("CDN.DokumentyHaMag")->AddNew();
    EXPECT_THROW(session_->Save(), TErpAutomationError);
    db::Query rows(factory_.Database(), "select count(*) from CDN.TraNag");
    rows.Open();
    EXPECT_EQ(rows.Field(0).ToInt(), 0);
    EXPECT_EQ(recording_.Log().Count("Session.Save"), 1);
    // 2: the failed Login above and the one in OpenSession; injected calls are logged like real
    // ones.
    EXPECT_EQ(recording_.Log().Count("Application.Login"), 2);
    // Failures are used up: the next Save reaches the stand-in, which refuses
    // the empty document on its own.
    EXPECT_THROW(session_->Save(), TErpAutomationError);
    EXPECT_EQ(recording_.Log().Count("Session.Save"), 2);
}

TEST_F(RecordingAutomationTest, LabelsCountPerApplication) {
    OpenSession();
    session_->CreateObject("CDN.ZapisyKB")->AddNew();
    session_->CreateObject("CDN.ZapisyKB")->AddNew()->Numerator();
    // The first AddNew took #1 even though nothing was called on it, so labels count objects
    // created, not objects used.
    EXPECT_EQ(recording_.Log().Texts().back(), "CDN.ZapisyKB#2.Numerator()");
    OpenSession(); // a new application: a new posting
    session_->CreateObject("CDN.ZapisyKB")->AddNew()->Numerator();
    // The count restarted at #1 under the new application.
    EXPECT_EQ(recording_.Log().Texts().back(), "CDN.ZapisyKB#1.Numerator()");
}

} // namespace
} // namespace pelmora::test
