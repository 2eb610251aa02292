// The processing driver: the build table, the rules file, the run loop with
// its stop and date stamps, and the work-directory lock against a second
// process.
#include "ExchangeFixture.h"

#include "app/ProcessingRun.h"

#include "app/Families.h"
#include "app/Queue.h"
#include "exchange/FamilyRegistry.h"
#include "app/WorkDirectoryLock.h"
#include "core/SystemFormats.h"

#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

using namespace pelmora;
using core::LogLevel;

namespace {

// What one Process call of a recording queue saw.
struct ProcessCall {
    std::string ObjectName;
    exchange::t_zlecenie_sp DocumentKind;
    exchange::t_dokument_mag WarehouseKind;
};

// A queue that records its calls; it requests a stop when its object name is StopIn.
class TRecordingQueue : public exchange::TObjectListQueue {
public:
    using TObjectListQueue::TObjectListQueue;
    // Static, so queues that the driver makes through the factory, and that the test never holds,
    // all record into one shared list; SetUp clears it before each test.
    static inline std::vector<ProcessCall> Calls;
    static inline std::string StopIn;
    // The run's stop flag (the main data module's), set by the test.
    static inline bool* StopFlagPtr = nullptr;

    // Records the rules' object name and the kinds the driver gave this queue.
    // StartElementProgress(0) reports no elements, so the driver's summary for it counts 0
    // everywhere, as Summary expects.
    void Process() override {
        Calls.push_back({Rules.ObjectName, DocumentKind, WarehouseKind});
        Progress().StartElementProgress(0);
        // The stop flag is set after recording, so the queue that requests the stop still appears
        // in Calls.
        if (Rules.ObjectName == StopIn)
            *StopFlagPtr = true;
    }
};

// The same for a queue that passes no exchange files (as the customer queue).
class TRecordingFilelessQueue : public TRecordingQueue {
public:
    using TRecordingQueue::TRecordingQueue;
    // With false the driver may run this queue even when the work directory is missing, as the
    // last DriverTest shows.
    bool UsesWorkDirectory() const override { return false; }
};

// The driver with the tests' classes in place of the build's.
class TTestDriver : public app::TQueue {
public:
    using TQueue::TQueue;
    std::map<std::string, exchange::QueueFactory> Classes; // by queue class name

protected:
    // Looks the row's queue class up in Classes; a class not in the map gives nullptr, and that
    // row builds no queue in the tests below.
    exchange::QueueFactory FactoryOf(const app::TQueueBuildRow& row) const override {
        auto it = Classes.find(row.QueueClass);
        return it == Classes.end() ? nullptr : it->second;
    }
};

constexpr exchange::QueueFactory Recording = &exchange::MakeQueue<TRecordingQueue>;

class DriverTest : public test::ExchangeFixture {
protected:
    // Resets the shared recording state, and points StopFlagPtr at the data module's StopRequested
    // so a recording queue can stop the run in progress.
    void SetUp() override {
        ExchangeFixture::SetUp();
        TRecordingQueue::Calls.clear();
        TRecordingQueue::StopIn.clear();
        TRecordingQueue::StopFlagPtr = &Dm().StopRequested;
    }
    // Gives "(none)" when no row exists, so a missing registry entry is told apart from one with
    // an empty value.
    std::string RegistryValue(const std::string& name) {
        db::Query q(Dm().CRM_Connection,
                    "select RES_ENTRY_VALUE from dba.SYS_REGISTRY where RES_ENTRY_NAME = :N");
        q.SetParam("N", name);
        q.Open();
        return q.Eof() ? "(none)" : q.FieldByName("RES_ENTRY_VALUE").ToString();
    }
    std::vector<std::string> CalledNames() const {
        std::vector<std::string> out;
        for (const ProcessCall& c : TRecordingQueue::Calls)
            out.push_back(c.ObjectName);
        return out;
    }
    // The event text the driver logs after each queue, with CRLF line breaks and, for a recording
    // queue, zero in all three counts.
    static std::string Summary(const std::string& name) {
        return "Przetworzono obiekt: " + name +
               "\r\nLiczba wszystkich elementów obiektu: 0\r\nLiczba przetworzonych elementów "
               "obiektu: 0\r\nLiczba nieprzetworzonych elementów obiektu: 0";
    }
};

// The ERP_Faktura bit builds two queues of one class: invoices with zsFaktura and corrections with
// zsKorektaFaktury. The lowercase "erp_fakturakorygujaca" shows the lookup of entry names ignores
// case.
TEST_F(DriverTest, InvoiceBitBuildsTwoQueuesEachWithItsOwnEntry) {
    WriteRules({{"ERP_Faktura", "Faktury z ERP", "ERP_FA", "CRM_FA"},
                {"erp_fakturakorygujaca", "Korekty z ERP", "ERP_FK", "CRM_FK"}});
    TTestDriver driver(Dm());
    driver.Classes["TM2CZlecenieSPListQueue"] = Recording;
    driver.ObjectList = app::ERP_Faktura;
    ASSERT_TRUE(driver.BuildQueues());
    EXPECT_EQ(driver.RulesFilePath, RulesPath().string());
    ASSERT_EQ(driver.Queues.size(), 2u);
    const exchange::TObjectListQueue& invoices = *driver.Queues[0];
    const exchange::TObjectListQueue& corrections = *driver.Queues[1];
    EXPECT_EQ(invoices.Rules.ObjectName, "Faktury z ERP");
    EXPECT_EQ(invoices.Rules.ERPLoadName, "ERP_FA");
    EXPECT_EQ(invoices.DocumentKind, exchange::zsFaktura);
    EXPECT_EQ(corrections.Rules.ObjectName, "Korekty z ERP") << "entry names ignore case";
    EXPECT_EQ(corrections.Rules.CRMSaveName, "CRM_FK");
    EXPECT_EQ(corrections.DocumentKind, exchange::zsKorektaFaktury);
    for (const auto& q : driver.Queues) {
        EXPECT_EQ(q->CrmConnection, &Dm().CRM_Connection);
        EXPECT_EQ(q->ErpConnection, &Dm().ERP_Connection);
        EXPECT_EQ(q->WarehouseKind, exchange::dmUnDef);
        EXPECT_NE(q->StyleSheets, nullptr);
    }

    // The next run rereads the file.
    WriteRules({{"ERP_Faktura", "Faktury zmienione"}, {"ERP_FakturaKorygujaca", "Korekty"}});
    TTestDriver next(Dm());
    next.Classes = driver.Classes;
    next.ObjectList = app::ERP_Faktura;
    next.Run();
    EXPECT_EQ(CalledNames(), (std::vector<std::string>{"Faktury zmienione", "Korekty"}));
}

TEST_F(DriverTest, MissingRulesFileRunsNoQueue) {
    // With no rules file Run logs one error and builds nothing. The object bar is given 3
    // beforehand, so a count of 0 afterwards comes from the run itself.
    std::filesystem::remove(RulesPath());
    TTestDriver driver(Dm());
    driver.Classes["TM2CZlecenieSPListQueue"] = Recording;
    driver.ObjectList = app::ERP_Faktura;
    Dm().Progress().StartObjectProgress(3);
    driver.Run();
    EXPECT_TRUE(driver.Queues.empty());
    EXPECT_TRUE(TRecordingQueue::Calls.empty());
    EXPECT_EQ(Entries(LogLevel::Error),
              std::vector<std::string>{"Brak pliku konfiguracyjnego zasad przetwarzania:\r\n   " +
                                       RulesPath().string() +
                                       "\r\nPrzetwarzanie danych przerwane."});
    EXPECT_EQ(Dm().Progress().QueueCount(), 0) << "the object bar gets no steps";
}

// CRM_Zamowienie has an entry with an empty name and CRM_Faktura has none; each gets its own
// error, in bit order, while CRM_KasaPrzyjela still runs with zsKasaPrzyjela.
TEST_F(DriverTest, EntryWithoutObjectNameLeavesOnlyItsQueueOut) {
    WriteRules({{"CRM_Zamowienie", ""}, {"CRM_KasaPrzyjela", "Kasa"}}); // no CRM_Faktura
    TTestDriver driver(Dm());
    driver.Classes["TC2MZlecenieSPListQueue"] = Recording;
    driver.ObjectList = app::CRM_Zamowienie | app::CRM_Faktura | app::CRM_KasaPrzyjela;
    driver.Run();
    const std::string tail =
        " w pliku konfiguracyjnym " + RulesPath().string() + "\r\nPrzetwarzanie obiektu przerwane";
    EXPECT_EQ(Entries(LogLevel::Error),
              (std::vector<std::string>{"Brak parametrów obiektu CRM_Zamowienie" + tail,
                                        "Brak parametrów obiektu CRM_Faktura" + tail}));
    ASSERT_EQ(TRecordingQueue::Calls.size(), 1u);
    EXPECT_EQ(TRecordingQueue::Calls[0].ObjectName, "Kasa");
    EXPECT_EQ(TRecordingQueue::Calls[0].DocumentKind, exchange::zsKasaPrzyjela);
}

// The ERP_WydanieZMagazynu bit builds two queues, EXID invoices first; the stop comes in the
// second. Its summary is still logged just before the stop warning, and the wz date stays
// 2000-01-01.
TEST_F(DriverTest, StopDuringTheLastQueueLogsItsSummaryAndTheWarning) {
    CrmSql("insert into dba.SYS_REGISTRY values ('interfejs_wymiana_dokument_wz', '2000-01-01')");
    WriteRules(
        {{"ERP_EXID_Faktura", "EXID faktur"}, {"ERP_WydanieZMagazynu", "ERP_WydanieZMagazynu"}});
    TTestDriver driver(Dm());
    driver.Classes["TM2CZlecenieSPEXIDListQueue"] = Recording;
    driver.Classes["TM2CDokMagListQueue"] = Recording;
    driver.ObjectList = app::ERP_WydanieZMagazynu;
    TRecordingQueue::StopIn = "ERP_WydanieZMagazynu";
    driver.Run();

    ASSERT_EQ(TRecordingQueue::Calls.size(), 2u);
    EXPECT_EQ(TRecordingQueue::Calls[1].WarehouseKind, exchange::dmWydanieZMagazynu);
    const auto& entries = Dm().Log().Entries();
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries[entries.size() - 2].Text, Summary("ERP_WydanieZMagazynu"));
    EXPECT_EQ(entries.back().Level, LogLevel::Warning);
    EXPECT_EQ(entries.back().Text, "Proces przetwarzania przerwany");
    EXPECT_TRUE(Logged(LogLevel::Event, Summary("EXID faktur")));
    EXPECT_EQ(RegistryValue("interfejs_wymiana_dokument_wz"), "2000-01-01")
        << "no date stamp for the stopped queue";
}

// A run stamps the wz date only for a queue whose object name is exactly "ERP_WydanieZMagazynu",
// and the mm date only for "ERP_PrzesuniecieMM". In the first case "erp_przesuniecieMM" differs in
// case, so mm stays; in the second the EXID queue's name stamps mm and "Wydania" leaves wz.
TEST_F(DriverTest, DateStampOnlyForTheExactObjectNames) {
    const std::string today = core::DateToStr(core::Now());
    struct Case {
        const char* Name;
        std::vector<test::RulesEntry> Rules;
        std::string Wz, Mm; // the registry values after the run
    };
    const Case cases[] = {
        {"exact and other case",
         {{"ERP_EXID_Faktura", "Faktury EXID"},
          {"ERP_WydanieZMagazynu", "ERP_WydanieZMagazynu"},
          {"ERP_PrzesuniecieMM", "erp_przesuniecieMM"}},
         today,
         "2000-01-01"},
        {"by object name, not by entry",
         {{"ERP_EXID_Faktura", "ERP_PrzesuniecieMM"},
          {"ERP_WydanieZMagazynu", "Wydania"},
          {"ERP_PrzesuniecieMM", "Przesunięcia"}},
         "2000-01-01",
         today},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        CrmSql("delete from dba.SYS_REGISTRY");
        CrmSql("insert into dba.SYS_REGISTRY values ('interfejs_wymiana_dokument_wz', '2000-01-01')");
        CrmSql("insert into dba.SYS_REGISTRY values ('interfejs_wymiana_dokument_mm', '2000-01-01')");
        WriteRules(c.Rules);
        TTestDriver driver(Dm());
        driver.Classes["TM2CZlecenieSPEXIDListQueue"] = Recording;
        driver.Classes["TM2CDokMagListQueue"] = Recording;
        driver.ObjectList = app::ERP_WydanieZMagazynu | app::ERP_PrzesuniecieMM;
        driver.Run();
        // Two queues from the WydanieZMagazynu bit and one from the PrzesuniecieMM bit. Calls is
        // shared, so it is cleared before the next case.
        EXPECT_EQ(TRecordingQueue::Calls.size(), 3u);
        TRecordingQueue::Calls.clear();
        EXPECT_EQ(RegistryValue("interfejs_wymiana_dokument_wz"), c.Wz);
        EXPECT_EQ(RegistryValue("interfejs_wymiana_dokument_mm"), c.Mm);
    }
    // A missing registry entry is not created, and nothing is reported.
    CrmSql("delete from dba.SYS_REGISTRY");
    // Called on a driver that built no queues, straight against an empty registry table.
    app::TQueue(Dm()).StampExchangeDate("ERP_WydanieZMagazynu");
    EXPECT_EQ(RegistryValue("interfejs_wymiana_dokument_wz"), "(none)");
    EXPECT_TRUE(Entries(LogLevel::Error).empty());
}

TEST_F(DriverTest, RowsWithoutAQueueClassInThisBuildSaySo) {
    WriteRules({});
    // Bits of no row: a run without queues.
    app::TQueue none(Dm());
    // None of these bits selects a row of the table, so nothing is built and there are no info
    // entries or progress steps.
    none.ObjectList = app::ERP_Cennik | app::ERP_StanMagazynowy | app::ERP_FakturaKorygujaca;
    none.Run();
    EXPECT_TRUE(none.Queues.empty());
    EXPECT_TRUE(Entries(LogLevel::Info).empty());
    EXPECT_EQ(Dm().Progress().QueueCount(), 0);

    // Every row of the table, as this build has it.
    app::TQueue all(Dm());
    // Every bit set, so every row is tried with the program's real factories; a row logs the info
    // entry exactly when the program's families lack its queue class.
    all.ObjectList = 0xFFFF;
    ASSERT_TRUE(all.BuildQueues());
    for (const app::TQueueBuildRow& row : app::QueueBuildTable()) {
        const std::string info = std::string("Obiekt ") + row.ObjectListName +
                                 " nie jest obsługiwany w tej wersji programu: brak kolejki " +
                                 row.QueueClass + " (zasady " + row.RulesEntry + ")";
        EXPECT_EQ(Logged(LogLevel::Info, info),
                  app::ProgramFamilies().FindQueue(row.QueueClass) == nullptr)
            << row.RulesEntry;
    }
}

// Each row's Bit must match the bit named by its ObjectListName, and rows must come in exactly
// this order, the order in which queues are built.
TEST(QueueBuildTable, RowsInBuildOrder) {
    std::vector<std::string> got;
    for (const app::TQueueBuildRow& row : app::QueueBuildTable()) {
        EXPECT_EQ(row.Bit, app::ObjectListBit(row.ObjectListName)) << row.RulesEntry;
        got.push_back(row.RulesEntry);
    }
    const std::vector<std::string> expected = {
        "ERP_Produkt",           "ERP_Jednostka",
        "ERP_StanMagazynowy",    "CRM_Zamowienie",
        "CRM_Faktura",           "ERP_Faktura",
        "ERP_FakturaKorygujaca", "CRM_KasaPrzyjela",
        "ERP_Naleznosc",         "ERP_EXID_WydanieZMagazynu",
        "CRM_WydanieZMagazynu",  "ERP_EXID_Faktura",
        "ERP_WydanieZMagazynu",  "ERP_EXID_Zatowarowanie",
        "CRM_Zatowarowanie",     "ERP_PrzesuniecieMM",
        "ERP_EXID_Reklamacja",   "CRM_Reklamacja",
    };
    EXPECT_EQ(got, expected);
}

// ---- The work-directory lock.

// A child process that takes the lock of `dir` and holds it until killed.
class LockHolder {
public:
    // The pipe carries one byte from the child saying whether it took the lock; the parent blocks
    // on read until then, so Locked is known when the constructor returns.
    explicit LockHolder(const std::filesystem::path& dir) {
        int fds[2];
        if (pipe(fds) != 0)
            throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            // The lock lives as long as the child does, and the child never leaves the pause loop,
            // so only a signal ends its hold.
            const app::TWorkDirectoryLock lock(dir);
            const char state = lock.Locked() ? 'L' : 'N';
            (void)!write(fds[1], &state, 1);
            for (;;)
                pause();
        }
        // The parent closes its write end first, so if the child dies without writing, read sees
        // end of file and Locked stays false; the same happens when fork fails.
        close(fds[1]);
        char state = 0;
        Locked = read(fds[0], &state, 1) == 1 && state == 'L';
        close(fds[0]);
    }
    ~LockHolder() { Kill(); }
    // Ends the child abruptly, as a crash would.
    void Kill() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }
    bool Locked = false;

private:
    pid_t pid_ = -1;
};

TEST_F(DriverTest, SecondProcessRunIsRefusedByTheLock) {
    WriteRules({{"ERP_Produkt", "Towary testowe"}});
    AddGood(1, "Młotek");
    // Builds a fresh driver on each call, so the two runs below share nothing but the work
    // directory and the database.
    auto run = [&] {
        TTestDriver driver(Dm());
        driver.Classes["TM2CProduktListQueue"] = &exchange::MakeQueue<test::TM2CTestListQueue>;
        driver.ObjectList = app::ERP_Produkt;
        driver.Run();
    };

    // The holder is writing an exchange file when it is killed.
    const std::string halfWritten = ".~{A1B2C3D4-0000-0000-0000-000000000000}.tmp";
    test::WriteFileBytes(WorkDir() / halfWritten, "<classes><class classname=");
    LockHolder other(WorkDir());
    ASSERT_TRUE(other.Locked);
    run();
    EXPECT_TRUE(std::filesystem::exists(WorkDir() / halfWritten)) << "the holder's file";
    EXPECT_EQ(Entries(LogLevel::Error),
              std::vector<std::string>{
                  "Katalog roboczy jest używany przez inny proces przetwarzania:\r\n   " +
                  Dm().SettingsFile().WorkDirectory + "\r\nPrzetwarzanie danych przerwane."});
    // The good added above is still pending and has not reached the CRM.
    EXPECT_EQ(PendingCount(), 1);
    EXPECT_TRUE(CrmProducts().empty());

    // The holder crashes: the kernel drops its lock, and the next run works.
    other.Kill();
    run();
    EXPECT_FALSE(std::filesystem::exists(WorkDir() / halfWritten));
    EXPECT_TRUE(Logged(LogLevel::Info,
                       "Usunięto niedokończone pliki tymczasowe z katalogu roboczego: 1"));
    EXPECT_EQ(PendingCount(), 0);
    EXPECT_EQ(CrmProducts(), std::vector<std::string>{"1=Młotek"});
    // Taking the lock again from this process succeeds only because the finished run let go of it.
    EXPECT_TRUE(app::TWorkDirectoryLock(WorkDir()).Locked()) << "the run released its lock";
}

TEST_F(DriverTest, RunWithoutAWorkDirectoryRunsOnlyTheQueuesWithoutFiles) {
    WriteRules({{"ERP_Faktura", "Faktury"}, {"ERP_FakturaKorygujaca", "Korekty"},
                {"ERP_StanMagazynowy", "Klienci"}});
    // The work directory now points to a directory that does not exist.
    Dm().SettingsFile().WorkDirectory = (WorkDir() / "brak").string();
    TTestDriver driver(Dm());
    driver.Classes["TM2CZlecenieSPListQueue"] = Recording;
    driver.Classes["TC2M_KlientListQueue"] = &exchange::MakeQueue<TRecordingFilelessQueue>;
    // The ERP_Faktura bit builds invoice and correction queues, which need files and are not
    // called; only the fileless customer queue, "Klienci", runs.
    driver.ObjectList = app::ERP_Faktura | app::ERP_Klient;
    driver.Run();
    EXPECT_EQ(CalledNames(), std::vector<std::string>{"Klienci"});
    EXPECT_EQ(Entries(LogLevel::Error),
              std::vector<std::string>{"Brak katalogu roboczego:\r\n   " +
                                       (WorkDir() / "brak").string() +
                                       "\r\nPrzetwarzanie obiektów wymienianych przez pliki "
                                       "przerwane."});
    // Both queues have their summary; the one that needs files counted nothing.
    EXPECT_TRUE(Logged(LogLevel::Event, Summary("Faktury")));
}

} // namespace

namespace {

// Only the shared fixture, for the tests of the unattended run.
class UnattendedKinds : public test::FamilyFixture {};

} // namespace

// The Start action narrows the configured kinds to the window's switches, so products are dropped
// and no info about them appears. RunKinds keeps both kinds, and the products info appears only
// when the program's families lack TM2CProduktListQueue.
TEST_F(UnattendedKinds, TheUnattendedRunTakesEveryKindItsConfigurationNames) {
    // Products are no kind of the window's switches: the Start action drops
    // them, the unattended program runs them.
    const std::string productsRow =
        "Obiekt ERP_Produkt nie jest obsługiwany w tej wersji programu: brak kolejki ";
    Dm().SettingsFile().ObjectList = app::ERP_Produkt | app::ERP_Klient;
    Dm().Przelaczniki().SwitchesFromObjectList(app::ERP_Klient);
    app::RunProcessing(Dm());
    EXPECT_EQ(Dm().SettingsFile().ObjectList, app::ERP_Klient);
    EXPECT_FALSE(LoggedPart(LogLevel::Info, productsRow));

    const app::ProcessingRunResult result = RunKinds(app::ERP_Produkt | app::ERP_Klient);
    EXPECT_TRUE(result.Started);
    EXPECT_EQ(Dm().SettingsFile().ObjectList, app::ERP_Produkt | app::ERP_Klient);
    EXPECT_EQ(LoggedPart(LogLevel::Info, productsRow),
              app::ProgramFamilies().FindQueue("TM2CProduktListQueue") == nullptr);
}
