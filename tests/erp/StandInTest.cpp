// What only the stand-in has: its database (the numbers the program writes
// back into saved documents, as the ERP's server-side logic keeps them), the
// way the program finds it, and the demo installation's ERP data.

#include "AutomationFactories.h"

#include "db/DbError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace pelmora::test {
namespace {

std::string First(db::Connection& database, const std::string& sql) {
    db::Query q(database, sql);
    q.Open();
    return q.Eof() ? std::string("<none>") : q.Field(0).ToString();
}

// Posts an invoice (FA) or a cash receipt (KP) through the stand-in; its ID.
std::string Post(StandInFactory& f, bool invoice) {
    // Each call opens its own application on the factory's installation; the lock is taken before
    // the login and released only after Save, so the whole post runs under it.
    auto app = f.Automation().CreateApplication(f.InstallDir());
    app->LockApp(513, 5000);
    auto session = app->Login(ErpOperator, ErpPassword, ErpCompany)->CreateSession();
    auto defs = session->CreateObject("CDN.DefinicjeDokumentow");
    std::shared_ptr<exchange::TErpRecord> record;
    if (invoice) {
        // The invoice gets one element, one unit of good 3001 at 12,50, sold to contractor 1001
        // from warehouse 2; the test below expects its gross total back as 15,38.
        record = session->CreateObject("CDN.DokumentyHaMag")->AddNew();
        record->Numerator()->PutRecord("DefinicjaDokumentu", defs->Item("DDf_Symbol='FA'"));
        record->Put("TypDokumentu", core::Variant(302));
        record->Put("MagazynZrodlowyID", core::Variant(2));
        record->PutRecord("Podmiot",
                          session->CreateObject("CDN.Kontrahenci")->Item("Knt_KntID=1001"));
        auto element = record->Elementy()->AddNew();
        element->PutRecord("Towar", session->CreateObject("CDN.Towary")->Item("Twr_TwrId=3001"));
        element->Put("IloscJM", core::Variant(1));
        element->Put("Cena0", core::Variant("12,50"));
    } else {
        record = session->CreateObject("CDN.ZapisyKB")->AddNew();
        record->Numerator()->PutRecord("DefinicjaDokumentu", defs->Item("DDf_Symbol='KP'"));
        record->PutRecord("Rachunek", session->CreateObject("CDN.Rachunki")->Item("BRa_BRaID=2"));
        record->PutRecord("RaportKB", session->CreateObject("CDN.RaportyKB")->Item("BRp_BRpID=3"));
        record->Put("DataDok", core::Variant("2026-03-10"));
        record->Put("Kwota", core::Variant(15.375)); // the ERP keeps whole grosze: 15.38
    }
    session->Save();
    app->UnlockApp();
    // Read after Save and UnlockApp; the callers splice this text straight into their SQL as the
    // document's key.
    return record->ID().ToString();
}

// Both documents are posted before any write-back, so the invoice starts with its FA number and
// the receipt with its KP number; the checks then follow what the write-back statements do to the
// full numbers.
TEST(StandIn, FullNumbersFollowTheNumbersWrittenBack) {
    StandInFactory f;
    const std::string invoice = Post(f, true);
    const std::string cash = Post(f, false);
    EXPECT_EQ(
        First(f.Database(), "select TrN_RazemBrutto from CDN.TraNag where TrN_TrNID = " + invoice),
        "15,38");
    EXPECT_EQ(First(f.Database(), "select BZp_Kwota from CDN.BnkZapisy where BZp_BZpID = " + cash),
              "15,38");
    // The program's write-back statements, as they are run.
    db::Query faktura(f.Database(), "update cdn.tranag set trn_numerString=:NumerString, "
                                    "trn_numernr=:Numer where trn_trnid=:DokumentID");
    // NumerString carries a placeholder and Numer its value: "FV/@numer/2009" with 15 must read
    // back as the full number FV/15/2009, which the select by Trn_numerPelny below checks.
    faktura.SetParam("NumerString", core::Variant("FV/@numer/2009"));
    faktura.SetParam("Numer", core::Variant("15"));
    faktura.SetParam("DokumentID", core::Variant(invoice));
    faktura.Execute();
    db::Query kp(f.Database(), "update cdn.bnkzapisy set bzp_numerstring =:NumerString, "
                               "bzp_numernr=:Numer where bzp_bzpid=:DokumentID;");
    // The cash statement's placeholder is "@numerS": "KP/@numerS/2009" with 7 gives the full
    // number KP/7/2009.
    kp.SetParam("NumerString", core::Variant("KP/@numerS/2009"));
    kp.SetParam("Numer", core::Variant("7"));
    kp.SetParam("DokumentID", core::Variant(cash));
    kp.Execute();
    EXPECT_EQ(
        First(f.Database(), "select Trn_trnId from cdn.tranag where Trn_numerPelny = 'FV/15/2009'"),
        invoice);
    EXPECT_EQ(First(f.Database(),
                    "select bzp_bzpid from cdn.bnkzapisy where bzp_numerpelny = 'KP/7/2009'"),
              cash);
    // The issue keeps its own number; the ERP numbers the next invoice in its
    // own series, which the written-back number has left; a second invoice
    // cannot take the written-back number.
    EXPECT_EQ(
        First(f.Database(), "select TrN_NumerPelny from CDN.TraNag where TrN_FaId = " + invoice),
        "WZ/1/2026");
    const std::string second = Post(f, true);
    faktura.SetParam("DokumentID", core::Variant(second));
    EXPECT_THROW(faktura.Execute(), db::DbError);
    // The second invoice gets FA/1/2026: the first invoice has left the FA series, so that series'
    // first number is free again.
    EXPECT_EQ(
        First(f.Database(), "select TrN_NumerPelny from CDN.TraNag where TrN_TrNID = " + second),
        "FA/1/2026");
}

// The same company name is passed twice; the count at the end expects a single CDN.Firmy row for
// it.
TEST(StandIn, AddErpLoginLetsTheInstallationsLoginIn) {
    StandInFactory f;
    erp::AddErpLogin(f.Database(), "ADMIN", "nowe", "Firma Druga");
    erp::AddErpLogin(f.Database(), "KASJER", "kasa", "Firma Druga"); // the company once
    auto app = f.Automation().CreateApplication(f.InstallDir());
    EXPECT_NO_THROW(app->Login("ADMIN", "nowe", "Firma Druga"));
    // KASJER was added with Firma Druga, yet the test expects its login into Firma Testowa to
    // succeed as well.
    EXPECT_NO_THROW(app->Login("KASJER", "kasa", "Firma Testowa"));
    // A password that was not added for ADMIN must make Login throw TErpAutomationError.
    EXPECT_THROW(app->Login("ADMIN", "tajne", "Firma Testowa"), exchange::TErpAutomationError);
    EXPECT_EQ(First(f.Database(), "select count(*) from CDN.Firmy where Fir_Nazwa = 'Firma Druga'"),
              "1");
}

TEST(StandIn, ProgramFindsItOnAnEmbeddedErpDatabaseOnly) {
    auto standIn = erp::TErpStandIn::ForConnection(
        "Provider=SQLOLEDB.1;Password=;Persist Security Info=True;User ID=sa;Initial "
        "Catalog=ERP;Data Source=sqlite:db",
        "/opt/pelmora");
    ASSERT_NE(standIn, nullptr);
    EXPECT_EQ(standIn->LockFile(), std::filesystem::path("/opt/pelmora/db/ERP.applock"));
    EXPECT_EQ(standIn->SaveWait(), std::chrono::milliseconds(0));
    // CreateApplication is expected to fail for /opt/erp, a path under which this test creates no
    // database.
    EXPECT_THROW(standIn->CreateApplication("/opt/erp"), exchange::TErpAutomationError);
    EXPECT_EQ(erp::TErpStandIn::ForConnection(
                  "Provider=SQLOLEDB.1;Password=x;Persist Security Info=True;User ID=sa;Initial "
                  "Catalog=ERP;Data Source=SERWER\\OPTIMA",
                  "/opt/pelmora"),
              nullptr);
}

// The demo installation's ERP database: the login of deploy/Pelmora.ini and
// the master data the sales demo posts against.
TEST(StandIn, DemoErpDatabaseHasTheSalesMasterData) {
    // The database is built in a temporary db folder, then filled by running each file of
    // deploy/demo/erp as one SQL batch.
    TempDir temp;
    const auto dir = temp.Path() / "db";
    app::CreateEmbeddedErpDatabase(dir, "ERP");
    db::Connection database;
    database.Open(db::EmbeddedConnectionString(dir, "ERP"), {});
    std::vector<std::filesystem::path> files;
    for (const auto& e :
         std::filesystem::directory_iterator(app::DeployDirectory() / "demo" / "erp"))
        files.push_back(e.path());
    // directory_iterator has no set order; sorting the paths runs the files in name order, so a
    // file can rely on what earlier-named files created.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        // Read in binary so the SQL text reaches Execute byte for byte, with no newline
        // translation.
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        database.Execute(text.str());
    }
    erp::TErpStandIn standIn(dir, "ERP");
    auto app = standIn.CreateApplication(temp.Path());
    auto session = app->Login("ADMIN", "", "DEMO")->CreateSession();
    // The nine warehouses of the invoices' Magazyn codes and warehouse 1 of orders.
    for (int id : {1, 2, 3, 4, 5, 6, 7, 8, 19, 20})
        EXPECT_EQ(First(database, "select count(*) from CDN.Magazyny where Mag_MagId = " +
                                      std::to_string(id)),
                  "1")
            << id;
    for (const char* symbol : {"RO", "FA", "KP", "WZ"})
        EXPECT_NO_THROW(session->CreateObject("CDN.DefinicjeDokumentow")
                            ->Item(std::string("DDf_Symbol='") + symbol + "'"));
    // The names must match exactly, including case and the Polish letters, since the select
    // compares with =.
    for (const char* form : {"Gotówka", "Przelew", "gotówka_termin"})
        EXPECT_EQ(First(database,
                        std::string("select count(*) from CDN.FormyPlatnosci where FPl_Nazwa = '") +
                            form + "'"),
                  "1");
    // A report of every rep's register for a day of 2026; Kasa PH7 none in 2027.
    const char* reports = "select count(*) from cdn.bnkRaporty inner join cdn.bnkrachunki on "
                          "bra_braid = brp_braid where bra_nazwa = '%s' and brp_datadok <= '%s' "
                          "and brp_datazam >= '%s'";
    // Fills the register name and the day twice into the template: a report counts when its
    // brp_datadok is on or before the day and its brp_datazam on or after it. The 400-byte buffer
    // holds the template with these short names.
    auto count = [&](const std::string& reg, const std::string& day) {
        char sql[400];
        std::snprintf(sql, sizeof sql, reports, reg.c_str(), day.c_str(), day.c_str());
        return First(database, sql);
    };
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(count("Kasa PH" + std::to_string(i), "2026-03-15"), "1") << i;
    // Kasa PH1's report still covers 2027-02-28 while Kasa PH7's does not, so the same day gives 1
    // and 0.
    EXPECT_EQ(count("Kasa PH1", "2027-02-28"), "1");
    EXPECT_EQ(count("Kasa PH7", "2027-02-28"), "0");
}

} // namespace
} // namespace pelmora::test
