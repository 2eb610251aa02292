// The receivable queue on real embedded databases, real files and the
// deployed style sheet: the key round trip and strict load of its files,
// whole runs, what stays where after bad input, resumption after a stop, and
// one run through the driver on the demo installation.

#include "ReceivablesFixture.h"

#include "app/EmbeddedInstallation.h"
#include "app/SettingsFile.h"
#include "core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace pelmora;
using core::LogLevel;

namespace {

// The work files whose names contain `mark`.
std::vector<std::string> FilesWith(const std::vector<std::string>& files, const std::string& mark) {
    std::vector<std::string> out;
    for (const std::string& f : files)
        if (f.find(mark) != std::string::npos)
            out.push_back(f);
    return out;
}

constexpr const char* SourceMark = "M2C_Naleznosc_ERP";
constexpr const char* TargetMark = "M2C_Naleznosc_CRM";

class ReceivableQueue : public test::ReceivablesFixture {
protected:
    // Two settled invoices and a settled correction, with their CRM documents.
    void AddThreeSettlements() {
        AddErpDocument(58001, "FP/58001/2026");
        AddErpDocument(58002, "PH/58002/2026");
        AddErpDocument(58003, "FPK/58003/2026", true);
        AddSettlement(58101, 58001);
        AddSettlement(58102, 58002);
        AddSettlement(58103, 58003);
        AddCrmDocument(5801, "FP/58001/2026");
        AddCrmDocument(5802, "PH/58002/2026");
        AddCrmDocument(5803, "FPK/58003/2026", 106);
    }
    std::vector<std::string> PaidFlags() {
        return Rows(Crm(), "select ZSP_ID, ZSP_FLAGA7 from dba.ZLECENIE_SP order by ZSP_ID");
    }
};

TEST_F(ReceivableQueue, ASettlementFileKeepsItsKeyThroughTheStyleSheetAndHoldsOnlyKnownProperties) {
    AddErpDocument(58003, "FPK/58003/2026", true);
    AddSettlement(58103, 58003);
    auto o = NewErp();
    o->KolejkaId = "58103";
    o->KlientId = "0";
    o->Numer = "58003";
    ASSERT_TRUE(o->LoadFromDB());
    PutObjectFile("M2C_Naleznosc_ERP__{A}.xml", *o);

    auto q = Queue();
    const auto trip = RoundTrip(*q, "M2C_Naleznosc_ERP__{A}.xml");
    ASSERT_TRUE(trip.Transformed) << testing::PrintToString(Errors());
    EXPECT_EQ(trip.SourceKey, (exchange::TItemKey{"0", "FPK/58003/2026"}));
    EXPECT_EQ(trip.TargetKey, trip.SourceKey);
    EXPECT_TRUE(trip.UnknownTargetProperties.empty())
        << testing::PrintToString(trip.UnknownTargetProperties);

    // What the CRM object reads from the file the style sheet made.
    auto crm = NewCrm();
    crm->XmlFilePath = (WorkDir() / trip.TargetFile).string();
    ASSERT_TRUE(crm->LoadFromXML());
    EXPECT_EQ(crm->ZlecenieSP, exchange::zsKorektaFaktury);
    EXPECT_EQ(crm->Numer.ToString(), "FPK/58003/2026");
    EXPECT_EQ(crm->FakturaEXID.ToString(), "FPK/58003/2026");
    EXPECT_TRUE(crm->FakturaId.IsUnassigned());
}

TEST_F(ReceivableQueue, SettledDocumentsBecomePaidOnceAndLeaveTheExchangeTable) {
    AddThreeSettlements();
    AddCrmDocument(5804, "FP/58004/2026"); // not settled
    auto q = Queue();
    q->Process();
    EXPECT_EQ(q->DatabaseItemCount, 3);
    EXPECT_EQ(Dm().Progress().Processed(), 3);
    EXPECT_EQ(PaidFlags(), (std::vector<std::string>{"5801|1", "5802|1", "5803|1", "5804|0"}));
    EXPECT_EQ(Settlements(), 0);
    EXPECT_TRUE(WorkFiles().empty());
    EXPECT_TRUE(Errors().empty()) << testing::PrintToString(Errors());

    // Nothing is left to do.
    auto again = Queue();
    again->Process();
    EXPECT_TRUE(again->Items.empty());
}

TEST_F(ReceivableQueue, BadInputFailsItsItemAndKeepsItsRowOrFile) {
    AddThreeSettlements();
    AddSettlement(58196, 58099);            // a document the ERP does not have
    AddErpDocument(58005, "FP/58005/2026"); // an invoice the CRM does not have
    AddSettlement(58105, 58005);
    AddErpDocument(58006, "FS/58006/2026"); // another system's invoice: skipped
    AddSettlement(58106, 58006);
    auto q = Queue();
    q->Process();
    EXPECT_EQ(Dm().Progress().Processed(), 4);
    EXPECT_EQ(Dm().Progress().Failed(), 2);
    EXPECT_EQ(PaidFlags(), (std::vector<std::string>{"5801|1", "5802|1", "5803|1"}));
    EXPECT_EQ(Rows(Erp(), "select Id from dbo.Wymiana_Danych"),
              (std::vector<std::string>{"58196"}));
    EXPECT_TRUE(LoggedPart(LogLevel::Error, "Nie znaleziono zaksięgowanego dokumentu sprzedaży"));
    EXPECT_TRUE(Logged(LogLevel::Error, "Faktura CRMID= ERPID=FP/58005/2026 \r\nNie znaleziono "
                                        "faktury o EXID FP/58005/2026\r\nRozliczenie nie zostało "
                                        "dodane"));
    EXPECT_TRUE(
        LoggedPart(LogLevel::Error, "Naleznosc do faktury FS/58006/2026 została pominieta"));
    const auto kept = WorkFiles();
    ASSERT_EQ(FilesWith(kept, TargetMark).size(), 1u);
    EXPECT_EQ(kept.size(), 1u);

    // The CRM invoice arrives: the next run takes the kept file, and the
    // settlement the ERP does not have fails again.
    AddCrmDocument(5805, "FP/58005/2026");
    auto next = Queue();
    next->Process();
    EXPECT_EQ(next->DatabaseItemCount, 1);
    EXPECT_EQ(Dm().Progress().Processed(), 1);
    EXPECT_EQ(Dm().Progress().Failed(), 1);
    EXPECT_EQ(PaidFlag(5805), "1");
    EXPECT_TRUE(WorkFiles().empty());
}

TEST_F(ReceivableQueue, AFileWithoutFakturaEXIDIsRefusedAndKept) {
    AddCrmDocument(5801, "FP/1/2026");
    auto o = CrmReceivable("FP/1/2026");
    o->FakturaEXID = core::Variant();
    PutObjectFile("M2C_Naleznosc_CRM__{E}.xml", *o);
    auto q = Queue();
    q->Process();
    EXPECT_EQ(Dm().Progress().Failed(), 1);
    EXPECT_TRUE(LoggedPart(LogLevel::Error, "Pole \"FakturaEXID\" nie może być puste"));
    EXPECT_EQ(PaidFlag(5801), "0");
    EXPECT_EQ(WorkFiles(), (std::vector<std::string>{"M2C_Naleznosc_CRM__{E}.xml"}));
}

TEST_F(ReceivableQueue, AStopAfterTheExportIsResumedFromTheFileWithoutTheDatabase) {
    AddThreeSettlements();
    Pump().OnEvents = [this] {
        if (!FilesWith(WorkFiles(), SourceMark).empty())
            Dm().StopRequested = true;
    };
    Queue()->Process();
    Pump().OnEvents = nullptr;
    Dm().StopRequested = false;
    EXPECT_EQ(FilesWith(WorkFiles(), SourceMark).size(), 1u);
    EXPECT_EQ(Settlements(), 2); // the first one's file is on disk
    EXPECT_EQ(PaidFlag(5801), "0");

    auto q = Queue();
    q->Process();
    EXPECT_EQ(q->DatabaseItemCount, 2);
    EXPECT_EQ(q->Items.size(), 3u);
    EXPECT_EQ(Dm().Progress().Processed(), 3);
    EXPECT_EQ(PaidFlags(), (std::vector<std::string>{"5801|1", "5802|1", "5803|1"}));
    EXPECT_TRUE(WorkFiles().empty());
}

TEST_F(ReceivableQueue, AFileWhoseRowCouldNotBeDeletedIsAppliedBesideItsRowWithoutHarm) {
    AddThreeSettlements();
    // The files are written but the rows stay (as after a kill between the two).
    FailStatements(Erp(), "Wymiana_Danych", "delete");
    Queue()->Process();
    RestoreStatements();
    EXPECT_EQ(Dm().Progress().Failed(), 3);
    EXPECT_EQ(FilesWith(WorkFiles(), SourceMark).size(), 3u);
    EXPECT_EQ(Settlements(), 3);

    // Each settlement now comes twice, from its row and from its file: both
    // apply, and the second changes nothing.
    auto q = Queue();
    q->Process();
    EXPECT_EQ(q->Items.size(), 6u);
    EXPECT_EQ(Dm().Progress().Processed(), 6);
    EXPECT_EQ(PaidFlags(), (std::vector<std::string>{"5801|1", "5802|1", "5803|1"}));
    EXPECT_EQ(Settlements(), 0);
    EXPECT_TRUE(WorkFiles().empty());
}

TEST_F(ReceivableQueue, ALeftoverCrmFileOfASettlementPendingAgainGivesWayToTheDatabase) {
    AddThreeSettlements();
    // A file of settlement 58001 whose key is the one the database gives.
    auto o = CrmReceivable("58001");
    PutObjectFile("M2C_Naleznosc_CRM__{OLD}.xml", *o);
    auto q = Queue();
    q->Process();
    EXPECT_EQ(q->Items.size(), 3u);
    EXPECT_EQ(Dm().Progress().Processed(), 3);
    EXPECT_TRUE(WorkFiles().empty());
}

// ---- The demo installation through the driver.

class ReceivablesDemoRun : public test::ReceivablesFixture {
protected:
    void SetUp() override {
        ReceivablesFixture::SetUp();
        if (HasFatalFailure())
            return;
        LoadDemoData();
    }
};

TEST_F(ReceivablesDemoRun, SettledDemoInvoicesBecomePaidAndTheLogSaysWhyTheOthersStay) {
    const app::ProcessingRunResult r = RunKinds(app::ERP_Naleznosc);
    ASSERT_TRUE(r.Started);
    EXPECT_EQ(r.ProcessedItems, 4);
    EXPECT_EQ(r.FailedItems, 2);
    EXPECT_EQ(
        Rows(Crm(), "select ZSP_ID, ZSP_FLAGA7 from dba.ZLECENIE_SP where ZSP_ID between "
                    "5801 and 5811 order by ZSP_ID"),
        (std::vector<std::string>{"5801|1", "5802|1", "5803|1", "5804|0", "5806|0", "5811|0"}));
    for (const char* cause : {"Nie znaleziono zaksięgowanego dokumentu sprzedaży",
                              "Nie znaleziono faktury o EXID FP/58005/2026",
                              "Naleznosc do faktury FS/58004/2026 została pominieta"})
        EXPECT_TRUE(LoggedPart(LogLevel::Error, cause)) << cause;

    // The next run fails the same two again and marks nothing twice.
    const app::ProcessingRunResult again = RunKinds(app::ERP_Naleznosc);
    EXPECT_EQ(again.ProcessedItems, 0);
    EXPECT_EQ(again.FailedItems, 2);
    EXPECT_EQ(Count(Crm(), "dba.ZLECENIE_SP", "ZSP_FLAGA7 = 1"), 3);
}

TEST_F(ReceivablesDemoRun, TheIssueNumberOfThePostedDemoInvoiceReachesItsWarehouseDocuments) {
    const app::ProcessingRunResult r = RunKinds(app::CRM_WydanieZMagazynu);
    ASSERT_TRUE(r.Started);
    EXPECT_EQ(Rows(Crm(), "select DMG_ID, DMG_EXID from dba.DOKUMENT_MAG where DMG_DZIECKO = 5811 "
                          "order by DMG_ID"),
              (std::vector<std::string>{"4961|WZ/58011/2026", "4962|WZ/58011/2026"}));
    EXPECT_TRUE(LoggedPart(LogLevel::Error, "ERPID=WZ/58012/2026, CRMID=\r\nPole \"FakturaID\" "
                                            "nie może być puste"));
    EXPECT_EQ(Rows(Erp(), "select Id from dbo.Wymiana_Danych where Typ_obiektu = "
                          "'WydanieZMagazynuEXID'"),
              (std::vector<std::string>{"58098"}));
}

} // namespace
