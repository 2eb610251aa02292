// The deployed ObjectRules.xml against the driver's build table and the
// deployed style sheets, the customer queue run by the driver from it, as the
// Start action runs it, and the rules file and sheets checked at start-up.

#include "customers/CustomerTransfer.h"

#include "app/ProcessingRun.h"
#include "app/Queue.h"
#include "core/Log.h"
#include "core/StylesheetCache.h"
#include "core/TransformationObject.h"
#include "core/XMLSerializer.h"
#include "exchange/QueueObjectRules.h"
#include "objects/warehouse/CRMDokumentMagEXIDObject.h"
#include "objects/warehouse/ERPDokumentMagEXIDObject.h"
#include "support/FamilyFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sys/stat.h>

using namespace pelmora;

namespace {

// The tests below read the rules file and style sheets straight from the source tree's deploy
// folder; only the RulesAtStartup fixture works on an installed copy.
const std::filesystem::path DeployDir = std::filesystem::path(PELMORA_SOURCE_DIR) / "deploy";
const std::filesystem::path DeployedRules = DeployDir / "ObjectRules.xml";

// The entry's rules, read as the driver reads them.
void ReadEntry(const std::string& entry, exchange::TQueueObjectRules& rules) {
    // A fresh serializer re-reads the whole rules file on each call; both checks are EXPECT, so on
    // a failed load the caller goes on with whatever `rules` already holds and its own checks then
    // report the empty names.
    auto serializer = core::CreateProgramSerializer(nullptr);
    EXPECT_TRUE(serializer->LoadFromFile(DeployedRules.string()));
    EXPECT_NE(serializer->LoadObject(&rules, entry), nullptr) << entry;
}

std::string ObjectNameOf(const std::string& entry) {
    exchange::TQueueObjectRules rules;
    ReadEntry(entry, rules);
    return rules.ObjectName;
}

} // namespace

TEST(DeployedObjectRules, EveryQueueHasItsNamesAndNoMarkIsPartOfAnother) {
    std::vector<std::string> marks;
    std::set<std::string> entries;
    for (const app::TQueueBuildRow& row : app::QueueBuildTable()) {
        // Several build rows can share one rules entry; the set skips repeats so each entry is
        // checked and contributes its marks only once.
        if (!entries.insert(row.RulesEntry).second)
            continue;
        exchange::TQueueObjectRules r;
        ReadEntry(row.RulesEntry, r);
        EXPECT_FALSE(r.ObjectName.empty()) << row.RulesEntry;
        // The customer entry is checked only for its object name and adds no marks, since it has
        // no file names to compare.
        if (std::string(row.RulesEntry) == "ERP_StanMagazynowy") {
            // The customer queue passes no files.
            EXPECT_EQ(r.ObjectName, "Klienci");
            continue;
        }
        // The queue class decides the direction: a TC2M queue loads the CRM-side file and saves
        // the ERP-side one, any other queue the reverse, and the sheet is chosen the same way.
        const bool crmToErp = std::string(row.QueueClass).starts_with("TC2M");
        const std::string source = crmToErp ? r.CRMLoadName : r.ERPLoadName;
        const std::string target = crmToErp ? r.ERPSaveName : r.CRMSaveName;
        const std::string sheet = crmToErp ? r.TransCRMtoERPName : r.TransERPtoCRMName;
        EXPECT_FALSE(source.empty() || target.empty()) << row.RulesEntry;
        EXPECT_TRUE(sheet.ends_with(".xsl")) << row.RulesEntry;
        marks.push_back(source);
        marks.push_back(target);
    }
    // Marks are told apart by address, not by text, so two equal marks from different entries also
    // fail: `find` then returns 0. For example, a mark "ERP_X" beside "ERP_X2" fails because the
    // first is found inside the second.
    for (const std::string& a : marks)
        for (const std::string& b : marks)
            if (&a != &b) {
                EXPECT_EQ(b.find(a), std::string::npos) << a << " in " << b;
            }
    // The driver stamps the registry after these two by their object names.
    EXPECT_EQ(ObjectNameOf("ERP_WydanieZMagazynu"), "ERP_WydanieZMagazynu");
    EXPECT_EQ(ObjectNameOf("ERP_PrzesuniecieMM"), "ERP_PrzesuniecieMM");
}

// `pelmora-cli setup` installs every sheet of the deployment folder: each
// sheet a rule names must be there, or its kind could never run.
TEST(DeployedObjectRules, EveryStyleSheetTheRulesNameIsDeployed) {
    // Unlike the test above, this one does not skip repeated entries, and it also covers the
    // customer entry; comparing against an empty list makes a failure print the missing sheet
    // names.
    for (const app::TQueueBuildRow& row : app::QueueBuildTable()) {
        exchange::TQueueObjectRules r;
        ReadEntry(row.RulesEntry, r);
        EXPECT_EQ(r.MissingStyleSheets(DeployDir), std::vector<std::string>{}) << row.RulesEntry;
    }
}

// The warehouse feedback sheets turn the ERP-side file of each kind into the
// CRM-side object with every property it reads.
TEST(DeployedObjectRules, TheWarehouseFeedbackSheetsCarryEveryPropertyTheCrmSideReads) {
    using objects::warehouse::TCRMDokumentMagEXIDObject;
    using objects::warehouse::TERPDokumentMagEXIDObject;
    // The work folder, log and sheet cache are shared by all three kinds, so each kind's files
    // must have distinct names, which the entry name in the load and save names gives them.
    test::TempDir work;
    core::TLog log;
    core::TStylesheetCache cache;
    for (const auto& [entry, kind] :
         {std::pair{"ERP_EXID_WydanieZMagazynu", exchange::dmWydanieZMagazynu},
          std::pair{"ERP_EXID_Reklamacja", exchange::dmReklamacja},
          std::pair{"ERP_EXID_Zatowarowanie", exchange::dmZatowarowanie}}) {
        exchange::TQueueObjectRules rules;
        ReadEntry(entry, rules);
        TERPDokumentMagEXIDObject erp;
        erp.DokumentMag = kind;
        erp.KolejkaId = 7;
        // The entry name in the ERP id makes each kind's value distinct, so the check on EXID
        // below shows it came from this kind's file and not from an earlier one.
        erp.ID = std::string("NR/7/") + entry;
        erp.FakturaID = "812";
        // The transformation reads `source` from the work folder and writes `target` there, taking
        // the sheet named by the rules from the deploy folder.
        const std::string source = rules.ERPLoadName + "__{1}.xml";
        const std::string target = rules.CRMSaveName + "__{1}.xml";
        auto s = core::CreateProgramSerializer(nullptr);
        s->SaveObject(&erp, erp.ClassName());
        ASSERT_TRUE(s->SaveToFile((work.Path() / source).string()));

        core::TTransformationObject t(log, work.Path(), DeployDir, cache);
        t.SourceName = source;
        t.TargetName = target;
        t.StyleSheetName = rules.TransERPtoCRMName;
        ASSERT_TRUE(t.Transform()) << entry;

        // The CRM side must find the ERP id in EXID, the same kind and invoice id, and an empty ID
        // of its own.
        TCRMDokumentMagEXIDObject crm;
        crm.XmlFilePath = (work.Path() / target).string();
        ASSERT_TRUE(crm.LoadFromXML()) << entry;
        EXPECT_EQ(crm.DokumentMag, kind) << entry;
        EXPECT_EQ(crm.EXID.ToString(), std::string("NR/7/") + entry);
        EXPECT_EQ(crm.FakturaID.ToString(), "812") << entry;
        EXPECT_TRUE(crm.ID.IsEmpty()) << entry;
    }
}

// The installation's rules file and sheets as start-up sees them.
class RulesAtStartup : public ::testing::Test {
protected:
    // An ASSERT in SetUp stops the test before its body runs, so no test runs without an installed
    // deployment.
    void SetUp() override { ASSERT_TRUE(inst_.InstallDeployment()); }
    std::filesystem::path Rules() const { return inst_.Path("XML") / "ObjectRules.xml"; }
    std::filesystem::path Sheets() const { return inst_.Path("Transformacje"); }
    // Keeps only error-level texts, in log order, so tests can compare them exactly or by
    // position.
    static std::vector<std::string> Errors(app::TDM_Main& dm) {
        std::vector<std::string> out;
        for (const core::LogEntry& e : dm.Log().Entries())
            if (e.Level == core::LogLevel::Error)
                out.push_back(e.Text);
        return out;
    }
    // Builds the exact text the program logs for a missing sheet, including its CRLF line breaks
    // and the indent before the folder.
    static std::string Missing(const std::string& sheet, const std::string& object,
                               const std::string& entry, const std::string& dir) {
        return "Brak arkusza transformacji " + sheet + " obiektu " + object + " (zasady " + entry +
               ") w katalogu:\r\n   " + dir + "\r\nPrzetwarzanie obiektu wyłączone";
    }
    test::TestInstallation inst_;
};

// A missing sheet is reported at start-up, not at the first file; Start stays
// enabled, and a run leaves out only that kind (with the same entry again)
// while the others run.
TEST_F(RulesAtStartup, AMissingStyleSheetDisablesOnlyItsKind) {
    // The sheet is removed before the program modules are built, because the sheets are checked
    // when the modules start.
    std::filesystem::remove(Sheets() / "ERPtoCRM_Naleznosc.xsl");
    app::ProgramModules modules;
    app::TDM_Main& dm = modules.Main();
    const std::string error =
        Missing("ERPtoCRM_Naleznosc.xsl", "Należności", "ERP_Naleznosc", Sheets().string());
    EXPECT_EQ(Errors(dm), std::vector<std::string>{error});
    EXPECT_TRUE(dm.ConnectionsReady);

    // A run must add exactly one log entry, the same error again, and build only the customer
    // queue out of the two kinds requested.
    const size_t before = dm.Log().Entries().size();
    app::TQueue queue(dm);
    queue.ObjectList = app::ERP_Naleznosc | app::ERP_Klient;
    ASSERT_TRUE(queue.BuildQueues());
    ASSERT_EQ(queue.Queues.size(), 1u);
    EXPECT_EQ(queue.Queues[0]->Rules.ObjectName, "Klienci");
    EXPECT_EQ(dm.Log().Entries().size(), before + 1);
    EXPECT_EQ(dm.Log().Entries().back().Text, error);
}

// A rules file that is no regular file is never opened (a FIFO would hold the
// program); one that is not XML is named with its line. Either is reported at
// start-up, and a run processes nothing, as without the file.
TEST_F(RulesAtStartup, ARulesFileThatCannotBeReadIsReportedWithItsCause) {
    const std::string path = Rules().string();
    const std::string head =
        "Błąd odczytu pliku konfiguracyjnego zasad przetwarzania:\r\n   " + path + "\r\n   ";
    // Both expected texts are prefixes checked with `starts_with`, since the rest of each message
    // (such as the parser's detail after the line number) is not fixed here.
    const struct {
        const char* Name;
        std::function<void()> Make;
        std::string StartupError; // its start
        std::string RunError;     // its start
    } cases[] = {
        {"fifo", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
         head + "Nie można odczytać pliku " + path + ": nie jest zwykłym plikiem (kolejka FIFO)",
         "Plik konfiguracyjny zasad przetwarzania nie jest zwykłym plikiem (kolejka FIFO):\r\n   " +
             path},
        {"not XML",
         [&] { test::WriteFileBytes(path, "<?xml version=\"1.0\"?>\n<classes>\n<class"); },
         head + "Plik " + path + " nie jest poprawnym dokumentem XML: wiersz 3: ", head + "Plik "},
        {"property twice",
         [&] {
             test::WriteFileBytes(
                 path, "<?xml version=\"1.0\"?><classes>"
                       "<class classname=\"TQueueObjectRules\" name=\"ERP_StanMagazynowy\">"
                       "<properties><property name=\"ObjectName\" type=\"String\">A</property>"
                       "<property name=\"ObjectName\" type=\"String\">B</property>"
                       "</properties></class></classes>");
         },
         head +
             "Właściwość \"ObjectName\" występuje więcej niż raz w obiekcie ERP_StanMagazynowy "
             "pliku " +
             path,
         head + "Właściwość \"ObjectName\""},
    };
    // The file is removed first because `mkfifo` fails when the path already exists, and the "not
    // XML" and "property twice" cases must not write into a FIFO left by an earlier case.
    for (const auto& c : cases) {
        std::filesystem::remove(Rules());
        c.Make();
        app::ProgramModules modules;
        app::TDM_Main& dm = modules.Main();
        EXPECT_TRUE(dm.ConnectionsReady) << c.Name;
        const std::vector<std::string> startup = Errors(dm);
        ASSERT_EQ(startup.size(), 1u) << c.Name;
        EXPECT_TRUE(startup[0].starts_with(c.StartupError)) << c.Name << ": " << startup[0];

        app::TQueue queue(dm);
        queue.ObjectList = app::ERP_Klient;
        queue.BuildQueues();
        EXPECT_TRUE(queue.Queues.empty()) << c.Name;
        const std::vector<std::string> all = Errors(dm);
        // Errors are counted over the whole log: one at start-up plus two from the run, except the
        // FIFO case, whose run adds one; `all[1]` is the run's first error either way.
        ASSERT_EQ(all.size(), 3u - (std::string(c.Name) == "fifo" ? 1u : 0u)) << c.Name;
        EXPECT_TRUE(all[1].starts_with(c.RunError)) << c.Name << ": " << all[1];
    }
}

class CustomerRun : public test::CustomerTransfer {};

TEST_F(CustomerRun, TheDriverBuildsTheCustomerQueueFromTheRulesEntry) {
    // The last field, 7, is the id the ERP contractor is read back under below.
    test::CrmCustomer c{"{CUS-1}", "Salon Meblowy Jaworski", "Katowice", "40-098", "ul. Mariacka",
                        "15",      "645-101-66-32",          7};
    Add(c);
    // The contractor matches the customer except for a NIP with its last two digits swapped, so
    // the run has one difference to carry over.
    test::ErpContractor k = test::SameAs(c);
    k.NipE = "645-101-66-23";
    Add(k);
    // Only the customer kind is switched on, so the single processed item must be this customer.
    Dm().Przelaczniki().SwitchesFromObjectList(app::ERP_Klient);

    const app::ProcessingRunResult result = app::RunProcessing(Dm());
    EXPECT_TRUE(result.Succeeded()) << result.ErrorEntries;
    EXPECT_EQ(result.ProcessedItems, 1);
    EXPECT_EQ(Contractor(7), test::SameAs(c));
    const std::vector<std::string> events = Entries(core::LogLevel::Event);
    // The event text is matched whole, CRLF breaks included, so any change to the counts or the
    // wording fails the test.
    EXPECT_NE(std::find(events.begin(), events.end(),
                        "Przetworzono obiekt: Klienci\r\n"
                        "Liczba wszystkich elementów obiektu: 1\r\n"
                        "Liczba przetworzonych elementów obiektu: 1\r\n"
                        "Liczba nieprzetworzonych elementów obiektu: 0"),
              events.end());
}
