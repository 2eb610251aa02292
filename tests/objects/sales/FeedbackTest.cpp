// The sales identifier feedback: ERP feedback rows through the deployed style
// sheet into the CRM documents they name, the messages of the refusals,
// leftover files of interrupted runs, bad input, and one run through the
// driver on the demo installation.

#include "FeedbackFixture.h"

#include "app/EmbeddedInstallation.h"
#include "app/SettingsFile.h"
#include "exchange/InterfaceObject.h"
#include "support/StrictLoad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

using namespace pelmora;
using core::LogLevel;
using objects::sales::TCRMZlecenieEXIDObject;
using objects::sales::TERPZlecenieEXIDObject;

namespace {

// The names of the feedback's exchange files.
constexpr const char* SourcePrefix = "M2C_EXID_Faktura_ERP__";
// Source files hold what the ERP side exported; target files are what the style sheet made of them
// for the CRM side. A target file still on disk after a run marks a feedback the CRM side refused.
constexpr const char* TargetPrefix = "M2C_EXID_Faktura_CRM__";

// These tests drive the queue whole through RunFeedback, or stage by stage (CollectItems,
// ExportSource, TransformSource, ImportTarget) to leave files as an interrupted run would.
class FeedbackTest : public test::FeedbackFixture {
protected:
    // Counts the updates of dba.ZLECENIE_SP made from now on (UpdateCount).
    void CountUpdates() {
        // The table and trigger are temporary, so they exist only on this CRM connection. The
        // trigger adds one row to zsp_updates for each update of a ZLECENIE_SP row. Call this once
        // per test: a second create of the same table would fail.
        Exec(Crm(), "create temp table zsp_updates (n int)");
        Exec(Crm(), "create temp trigger zsp_updated after update on dba.ZLECENIE_SP begin "
                    "insert into zsp_updates values (1); end");
    }
    // Counts every update since CountUpdates, including updates that set a value the row already
    // had.
    int UpdateCount() { return Count(Crm(), "temp.zsp_updates"); }
    // The work files whose names start with `prefix`.
    int FilesStartingWith(const std::string& prefix) {
        const auto files = WorkFiles();
        return static_cast<int>(std::count_if(
            files.begin(), files.end(), [&](const auto& f) { return f.starts_with(prefix); }));
    }
};

// Seven FakturaEXID rows are collected, and the ZlecenieEXID row 35008 is not. Three are
// processed: 3501 (NULL) and 3502 (empty) take the ERP number, and 3504 already holds the same
// number. Four fail: 3503 already has another number, 3599 does not exist, 3507 is an order rather
// than an invoice, and row 35006 has no CRM id.
TEST_F(FeedbackTest, ErpNumbersReachTheirCrmInvoicesOnceAndTheLogSaysWhyTheOthersStay) {
    AddCrmDocument(3501, std::nullopt);
    AddCrmDocument(3502, "");
    AddCrmDocument(3503, "FA/77/2026");
    AddCrmDocument(3504, "FA/104/2026");
    AddCrmDocument(3507, std::nullopt, 102); // an order: no invoice of that id
    AddFeedback(1, 3501, "FA/101/2026");
    AddFeedback(2, 3502, "FA/102/2026");
    AddFeedback(3, 3503, "FA/103/2026");
    AddFeedback(4, 3504, "FA/104/2026");
    AddFeedback(5, 3599, "FA/105/2026");
    AddFeedback(6, std::nullopt, "FA/106/2026");
    AddFeedback(7, 3507, "FA/107/2026");
    // Rows of the other kinds are not the invoices' queue's.
    AddErpDocument(9008, "ZAM/108/2026", 308);
    AddFeedbackRow(35008, 9008, 3501, "ZlecenieEXID");

    EXPECT_EQ(RunFeedback(), (Outcome{7, 3, 4}));
    EXPECT_EQ(CrmExid(3501), "FA/101/2026");
    EXPECT_EQ(CrmExid(3502), "FA/102/2026");
    // The message after << is shown only if the check fails.
    EXPECT_EQ(CrmExid(3503), "FA/77/2026") << "another number is never overwritten";
    EXPECT_EQ(CrmExid(3504), "FA/104/2026");
    EXPECT_EQ(CrmExid(3507), "");
    for (const char* message : {
             "Faktura aktualizacja EXID CRMID=3503, ERPID=FA/103/2026\r\nW systemie CRM "
             "dokumentu faktura  o ID=3503 ma już EXID=FA/77/2026\r\nDokument faktura nie "
             "został uaktualniony",
             "Faktura aktualizacja EXID CRMID=3599, ERPID=FA/105/2026\r\nNie ma w systemie CRM "
             "dokumentu faktura  o ID=3599\r\nDokument faktura nie został uaktualniony",
             "Faktura aktualizacja EXID CRMID=3507, ERPID=FA/107/2026\r\nNie ma w systemie CRM "
             "dokumentu faktura  o ID=3507\r\nDokument faktura nie został uaktualniony",
             "Faktura aktualizacja EXID kolejka ID=35006, ERPID=FA/106/2026, CRMID=\r\nPole "
             "\"EXID\" nie może być puste\r\nDokument faktura nie został załadowany",
         })
        EXPECT_TRUE(Logged(LogLevel::Error, message)) << message;
    // Exactly one error per refusal, so no refusal is logged twice and nothing else is logged as
    // an error.
    EXPECT_EQ(Errors().size(), 4u) << testing::PrintToString(Errors());
    // The rows left the exchange table with their files; the one without
    // its CRM id stays, and so does the order's.
    EXPECT_EQ(Rows(Erp(), "select Id from dbo.Wymiana_Danych order by Id"),
              (std::vector<std::string>{"35006", "35008"}));
    // The three documents refused on the CRM side leave their target files. Row 35006 failed while
    // the ERP object was being loaded, so it produced no file and its row stays.
    EXPECT_EQ(WorkFiles().size(), 3u);
    EXPECT_EQ(FilesStartingWith(TargetPrefix), 3);

    // The next run meets the refused ones again and writes nothing.
    CountUpdates();
    // Errors(from) then counts only what the second run logs.
    const size_t from = EntryCount();
    // Four items: the three leftover target files and the still-pending row 35006, and each fails
    // again.
    EXPECT_EQ(RunFeedback(), (Outcome{4, 0, 4}));
    EXPECT_EQ(Errors(from).size(), 4u);
    EXPECT_EQ(UpdateCount(), 0);
    EXPECT_EQ(CrmExid(3503), "FA/77/2026");
    EXPECT_EQ(WorkFiles().size(), 3u);
}

// The first run performs one update. Rows 35011 and 35012 again name ERP document 9001 and CRM
// 3501, and both count as processed. Because the CRM document already holds that number, the
// update count stays at 1.
TEST_F(FeedbackTest, TheSameFeedbackArrivingAgainIsDoneWithoutAWrite) {
    AddCrmDocument(3501, std::nullopt);
    AddFeedback(1, 3501, "FA/101/2026");
    CountUpdates();
    EXPECT_EQ(RunFeedback(), (Outcome{1, 1, 0}));
    EXPECT_EQ(UpdateCount(), 1);
    // The ERP side leaves the row a second time (and a third, at once).
    AddFeedbackRow(35011, 9001, 3501);
    AddFeedbackRow(35012, 9001, 3501);
    EXPECT_EQ(RunFeedback(), (Outcome{2, 2, 0}));
    EXPECT_EQ(UpdateCount(), 1);
    EXPECT_EQ(CrmExid(3501), "FA/101/2026");
    EXPECT_EQ(PendingRows(), 0);
    EXPECT_TRUE(Errors().empty()) << testing::PrintToString(Errors());
    EXPECT_TRUE(WorkFiles().empty());
}

// One row is followed through each stage. After export, the row is gone and the source file has no
// property the ERP object does not know. The transformation keeps the key (CRM id 3501, ERP number
// FA/101/2026) unchanged, and the target file loads back as a CRM object of the invoice kind.
TEST_F(FeedbackTest, KeysSurviveTheStyleSheetAndNoPropertyIsLostOnTheWay) {
    AddCrmDocument(3501, std::nullopt);
    AddFeedback(1, 3501, "FA/101/2026");
    auto q = NewFeedbackQueue();
    ASSERT_TRUE(q->CollectItems());
    ASSERT_EQ(q->Items.size(), 1u);
    ASSERT_TRUE(q->ExportSource(*q->Items[0]));
    EXPECT_EQ(PendingRows(), 0) << "the row leaves once the file is written";
    const std::string source = q->Items[0]->FileName;
    EXPECT_TRUE(source.starts_with(SourcePrefix));
    TERPZlecenieEXIDObject erp;
    EXPECT_TRUE(test::UnknownProperties(WorkDir() / source, erp).empty());

    const KeyRoundTrip r = RoundTrip(*q, source);
    ASSERT_TRUE(r.Transformed);
    EXPECT_EQ(r.SourceKey, (exchange::TItemKey{"3501", "FA/101/2026"}));
    EXPECT_EQ(r.TargetKey, r.SourceKey);
    EXPECT_TRUE(r.UnknownTargetProperties.empty())
        << testing::PrintToString(r.UnknownTargetProperties);
    auto target = q->NewStageObject(exchange::StageTargetFile);
    target->XmlFilePath = (WorkDir() / r.TargetFile).string();
    ASSERT_TRUE(target->LoadFromXML());
    EXPECT_EQ(static_cast<TCRMZlecenieEXIDObject&>(*target).ZlecenieSP, exchange::zsFaktura);
}

// Item 0 stops after export and keeps only its source file. Items 1 and 2 are transformed and
// their source files deleted. Item 2 is also imported, and its target file is copied away first
// and put back afterwards, as if the run stopped before removing it.
TEST_F(FeedbackTest, AFeedbackInterruptedAtAnyStageCompletesOnceFromItsFile) {
    // Three feedbacks stopped after the export, after the transformation and
    // after the CRM update (before the target file was removed).
    for (int n = 1; n <= 3; ++n) {
        AddCrmDocument(3500 + n, std::nullopt);
        AddFeedback(n, 3500 + n, "FA/10" + std::to_string(n) + "/2026");
    }
    {
        auto q = NewFeedbackQueue();
        ASSERT_TRUE(q->CollectItems());
        ASSERT_EQ(q->Items.size(), 3u);
        for (auto& item : q->Items)
            ASSERT_TRUE(q->ExportSource(*item));
        for (int i : {1, 2}) {
            const std::string source = q->Items[i]->FileName;
            ASSERT_TRUE(q->TransformSource(*q->Items[i]));
            std::filesystem::remove(WorkDir() / source);
        }
        const std::filesystem::path target = WorkDir() / q->Items[2]->FileName;
        std::filesystem::copy_file(target, WorkDir() / "kopia.bin");
        ASSERT_TRUE(q->ImportTarget(*q->Items[2]));
        std::filesystem::rename(WorkDir() / "kopia.bin", target);
    }
    // Every row has left the exchange table, so the next run can only work from the files.
    ASSERT_EQ(PendingRows(), 0);
    ASSERT_EQ(CrmExid(3503), "FA/103/2026");

    CountUpdates();
    // Three items from three files. Only two updates happen, because 3503 already holds
    // FA/103/2026 from the interrupted import.
    EXPECT_EQ(RunFeedback(), (Outcome{3, 3, 0}));
    EXPECT_EQ(CrmExid(3501), "FA/101/2026");
    EXPECT_EQ(CrmExid(3502), "FA/102/2026");
    EXPECT_EQ(UpdateCount(), 2) << "the third was in the CRM already";
    EXPECT_TRUE(Errors().empty()) << testing::PrintToString(Errors());
    EXPECT_TRUE(WorkFiles().empty());
}

// The first queue leaves a source file for row 35001, and then a new row arrives for the same
// document. CollectItems deletes the leftover file and counts only the new row, so one item
// remains and no work file is left before export.
TEST_F(FeedbackTest, AFileWhoseRowIsPendingAgainIsDroppedAndTheRowExportedAfresh) {
    AddCrmDocument(3501, std::nullopt);
    AddFeedback(1, 3501, "FA/101/2026");
    {
        auto q = NewFeedbackQueue();
        ASSERT_TRUE(q->CollectItems());
        ASSERT_TRUE(q->ExportSource(*q->Items[0]));
    }
    AddFeedbackRow(35011, 9001, 3501);
    auto q = NewFeedbackQueue();
    ASSERT_TRUE(q->CollectItems());
    EXPECT_EQ(q->Items.size(), 1u);
    EXPECT_EQ(q->DatabaseItemCount, 1);
    EXPECT_TRUE(WorkFiles().empty());
}

// Four target files in all: one cut-off XML file and three well-formed objects that fail their
// checks. Each is counted as a failed item, and every file stays in the work directory.
TEST_F(FeedbackTest, BadFilesAreRefusedWithTheirCauseAndStay) {
    AddCrmDocument(3501, std::nullopt);
    const std::string malformed = std::string(TargetPrefix) + "{ZEPSUTY}.xml";
    {
        // The inner scope closes the stream, so the file is complete on disk before the queue
        // reads it.
        std::ofstream out(WorkDir() / malformed, std::ios::binary);
        out << "<?xml version=\"1.0\"?><classes><class classname=\"TCRMZlecenieEXIDObject\"";
    }
    struct Case {
        std::string File;
        exchange::t_zlecenie_sp Kind;
        std::string Exid;
        std::string Message;
    };
    const Case cases[] = {
        {"{PUSTY}", exchange::zsFaktura, "",
         "Faktura aktualizacja EXID CRMID=3501, ERPID=\r\nPole \"EXID\" nie może być "
         "puste\r\nDokument faktura nie został uaktualniony"},
        {"{BEZRODZAJU}", exchange::zsUnDef, "FA/101/2026",
         "Typ \"ZlecenieSP\" musi być określony\r\nDokument nie został uaktualniony"},
        // A CRM key of the newer tables (an order's GUID) names no document here.
        {"{GUID}", exchange::zsFaktura, "FA/101/2026",
         "Faktura aktualizacja EXID CRMID={6F9619FF-8B86-D011-B42D-00C04FC964FF}, "
         "ERPID=FA/101/2026\r\nNie ma w systemie CRM dokumentu faktura  o "
         "ID={6F9619FF-8B86-D011-B42D-00C04FC964FF}\r\nDokument faktura nie został uaktualniony"},
    };
    for (const Case& c : cases) {
        TCRMZlecenieEXIDObject o;
        o.ZlecenieSP = c.Kind;
        // Only the {GUID} case uses a non-numeric id; the others name the CRM document 3501 that
        // exists.
        o.ID = c.File == "{GUID}" ? "{6F9619FF-8B86-D011-B42D-00C04FC964FF}" : "3501";
        o.EXID = c.Exid;
        PutObjectFile(TargetPrefix + c.File + ".xml", o);
    }
    EXPECT_EQ(RunFeedback(), (Outcome{4, 0, 4}));
    for (const Case& c : cases)
        EXPECT_TRUE(Logged(LogLevel::Error, c.Message)) << c.Message;
    // The cause (the parser's words) follows on the next line.
    EXPECT_TRUE(LoggedPart(LogLevel::Error,
                           "Nie można odczytać pliku wymiany " + malformed +
                               ": plik nie jest poprawnym dokumentem XML albo jego wartości "
                               "nie pasują do pól dokumentu:\r\n   "));
    // No file reached the CRM document, so its EXID is still NULL (read back as "").
    EXPECT_EQ(CrmExid(3501), "");
    EXPECT_EQ(WorkFiles().size(), 4u);
}

// FailStatements makes updates of ZLECENIE_SP fail with the given text. The error uses the generic
// message, while the database's own text goes to the Info level. The transaction is rolled back
// and the target file kept, so after RestoreStatements the next run completes the feedback from
// that file.
TEST_F(FeedbackTest, AFailedUpdateRollsBackKeepsTheFileAndGoesThroughNextTime) {
    AddCrmDocument(3501, std::nullopt);
    AddFeedback(1, 3501, "FA/101/2026");
    FailStatements(Crm(), "dba.ZLECENIE_SP", "update", "baza danych zablokowana");
    EXPECT_EQ(RunFeedback(), (Outcome{1, 0, 1}));
    EXPECT_TRUE(Logged(LogLevel::Error,
                       "Faktura aktualizacja EXID CRMID=3501, ERPID=FA/101/2026\r\nBłąd podczas "
                       "uaktualniania dokumentu\r\nDokument faktura nie został uaktualniony"));
    EXPECT_TRUE(LoggedPart(LogLevel::Info, "baza danych zablokowana"));
    EXPECT_FALSE(Crm().InTransaction());
    EXPECT_EQ(FilesStartingWith(TargetPrefix), 1);

    RestoreStatements();
    EXPECT_EQ(RunFeedback(), (Outcome{1, 1, 0}));
    EXPECT_EQ(CrmExid(3501), "FA/101/2026");
    EXPECT_TRUE(WorkFiles().empty());
}

// Each case leaves one required field unset: the kind, the queue id, or the ERP id. LoadFromDB
// reports exactly one error, and the message prefix names the kind. The CRM id may be any text
// here, since only the presence of the fields is checked in these cases.
TEST_F(FeedbackTest, TheErpObjectChecksItsRowAndNeitherObjectDoesWhatItCannot) {
    struct Case {
        exchange::t_zlecenie_sp Kind;
        std::string QueueId, Id, Exid;
        std::string Message;
    };
    const Case cases[] = {
        {exchange::zsUnDef, "1", "FA/1", "7",
         "Typ \"ZlecenieSP\" musi być określony\r\nDokument nie został załadowany"},
        {exchange::zsFaktura, "", "FA/1", "7",
         "Faktura aktualizacja EXID kolejka ID=, ERPID=FA/1, CRMID=7\r\nPole \"KolejkaId\" nie "
         "może być puste\r\nDokument faktura nie został załadowany"},
        {exchange::zsKasaPrzyjela, "1", "", "7",
         "Kasa przyjęła aktualizacja EXID kolejka ID=1, ERPID=, CRMID=7\r\nPole \"ID\" nie może "
         "być puste\r\nDokument kasa przyjęła nie został załadowany"},
    };
    for (const Case& c : cases) {
        auto o = New<TERPZlecenieEXIDObject>(false);
        o->ZlecenieSP = c.Kind;
        o->KolejkaId = c.QueueId;
        o->ID = c.Id;
        o->EXID = c.Exid;
        const size_t from = EntryCount();
        EXPECT_FALSE(o->LoadFromDB());
        EXPECT_EQ(Errors(from), std::vector<std::string>{c.Message});
    }
    auto ok = New<TERPZlecenieEXIDObject>(false);
    ok->ZlecenieSP = exchange::zsZamowienie;
    ok->KolejkaId = "1";
    ok->ID = "ZAM/1";
    ok->EXID = "7";
    // All fields are set, so loading succeeds, and MessagePrefix is the line that starts this
    // object's later messages.
    EXPECT_TRUE(ok->LoadFromDB());
    EXPECT_EQ(ok->MessagePrefix,
              "Zamówienie aktualizacja EXID kolejka ID=1, ERPID=ZAM/1, CRMID=7\r\n");

    // An operation that returns instead of throwing EInterfaceObjectError records a failure with
    // the expected text.
    const auto expectRefusal = [](const std::function<void()>& call, const std::string& text) {
        try {
            call();
            ADD_FAILURE() << text;
        } catch (const exchange::EInterfaceObjectError& e) {
            EXPECT_EQ(std::string(e.what()), text);
        }
    };
    auto crm = NewCrm("1", "FA/1");
    expectRefusal([&] { ok->SaveToDB(); },
                  "Funkcja TERPZlecenieEXIDObject.SaveToDB nie jest zaimplementowana");
    expectRefusal([&] { crm->LoadFromDB(); },
                  "Funkcja TCRMZlecenieEXIDObject.LoadFromDB nie jest zaimplementowana");
    expectRefusal([&] { crm->SaveToXML(); },
                  "Funkcja TCRMZlecenieEXIDObject.SaveToXML nie jest zaimplementowana");
}

// Each kind's queue takes only its own row type: ZlecenieEXID for orders and WplataGotowkiEXID for
// cash receipts, whose number comes from BnkZapisy. The correction kind collects nothing, and the
// invoice row 35001 stays pending throughout.
TEST_F(FeedbackTest, OrdersAndCashReceiptsComeByTheirOwnRowsAndNoOtherKindIsServed) {
    AddCrmDocument(3507, std::nullopt, 102);
    AddErpDocument(9008, "ZAM/108/2026", 308);
    AddFeedbackRow(35008, 9008, 3507, "ZlecenieEXID");
    AddCrmDocument(3509, std::nullopt, 105);
    Exec(Erp(), "insert into CDN.BnkZapisy (BZp_BZpID, BZp_BRaID, BZp_BRpID, BZp_NumerPelny, "
                "BZp_Kierunek, BZp_Kwota) values (9109, 1, 1, 'KP/9/KPH1/2026', 1, 49.20)");
    AddFeedbackRow(35009, 9109, 3509, "WplataGotowkiEXID");
    AddFeedback(1, 3507, "FA/101/2026"); // an invoice's row: neither the orders' nor the receipts'

    EXPECT_EQ(RunFeedback(exchange::zsKorektaFaktury), (Outcome{0, 0, 0}));
    EXPECT_EQ(PendingRows(), 3);
    EXPECT_EQ(RunFeedback(exchange::zsZamowienie), (Outcome{1, 1, 0}));
    EXPECT_TRUE(
        Logged(LogLevel::Info, "Rozpoczęcie zbierania obiektów EXID do zamówień z bazy danych"));
    EXPECT_EQ(RunFeedback(exchange::zsKasaPrzyjela), (Outcome{1, 1, 0}));
    EXPECT_EQ(CrmExid(3507), "ZAM/108/2026");
    EXPECT_EQ(CrmExid(3509), "KP/9/KPH1/2026");
    EXPECT_EQ(Rows(Erp(), "select Id from dbo.Wymiana_Danych"), std::vector<std::string>{"35001"});
}

// ---- One run through the driver on the demo installation.

class FeedbackDemoRun : public FeedbackTest {
protected:
    // The demo data is loaded on top of the base setup, and only if that setup succeeded.
    void SetUp() override {
        FeedbackTest::SetUp();
        if (HasFatalFailure())
            return;
        LoadDemoData();
    }
    // Each row reads "id|exid", with a NULL EXID shown as empty.
    std::vector<std::string> DemoInvoices() {
        return Rows(Crm(), "select ZSP_ID, coalesce(ZSP_EXID, '') from dba.ZLECENIE_SP where "
                           "ZSP_ID between 3501 and 3599 order by ZSP_ID");
    }
};

// The invoice numbers are expected back as in the first test, with 3503 keeping its own number.
// Three refusals are logged, and two target files remain. Row 35006 stays pending, and a second
// run neither updates the CRM nor changes the files or rows.
TEST_F(FeedbackDemoRun, TheDriverBringsTheNumbersBackAndExplainsTheThreeRefusals) {
    // The driver builds the feedback queue with the ERP's warehouse issues.
    const app::ProcessingRunResult r = RunKinds(app::ERP_WydanieZMagazynu);
    ASSERT_TRUE(r.Started);
    EXPECT_EQ(DemoInvoices(), (std::vector<std::string>{"3501|FA/101/2026", "3502|FA/102/2026",
                                                        "3503|FA/77/2026", "3504|FA/104/2026"}));
    for (const char* cause :
         {"ma już EXID=FA/77/2026", "Nie ma w systemie CRM dokumentu faktura  o ID=3599",
          "kolejka ID=35006, ERPID=FA/106/2026, CRMID=\r\nPole \"EXID\""})
        EXPECT_TRUE(LoggedPart(LogLevel::Error, cause)) << cause;
    EXPECT_EQ(Rows(Erp(), "select Id from dbo.Wymiana_Danych where Typ_obiektu = 'FakturaEXID'"),
              std::vector<std::string>{"35006"});
    EXPECT_EQ(FilesStartingWith(TargetPrefix), 2);

    // The next run changes nothing.
    CountUpdates();
    RunKinds(app::ERP_WydanieZMagazynu);
    EXPECT_EQ(UpdateCount(), 0);
    EXPECT_EQ(FilesStartingWith(TargetPrefix), 2);
    EXPECT_EQ(Count(Erp(), "dbo.Wymiana_Danych", "Typ_obiektu = 'FakturaEXID'"), 1);
}

} // namespace
