// The warehouse identifier feedback on real embedded databases, real files
// and the deployed style sheet: the ERP issue's number reaches every CRM
// warehouse document of the posted invoice, once and idempotently; bad rows
// and files stay where they were with the message that says why; a file
// left by a stop is taken up by the next run; complaints and restocking
// documents collect nothing from the database but still take their files.

#include "app/EmbeddedInstallation.h"
#include "core/Log.h"
#include "exchange/ExchangeContext.h"
#include "objects/warehouse/CRMDokumentMagEXIDObject.h"
#include "objects/warehouse/ERPDokumentMagEXIDObject.h"
#include "objects/warehouse/M2CDokMagEXIDListQueue.h"
#include "support/FamilyFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace pelmora;
using core::LogLevel;
using exchange::dmReklamacja;
using exchange::dmWydanieZMagazynu;
using exchange::dmZatowarowanie;
using objects::warehouse::TCRMDokumentMagEXIDObject;
using objects::warehouse::TERPDokumentMagEXIDObject;
using objects::warehouse::TM2CDokMagEXIDListQueue;

namespace {

// Substrings that pick out exchange files by name: SourceMark matches the ERP-side files an export
// writes, TargetMark the CRM-side files the style sheet produces and the tests write directly.
constexpr const char* SourceMark = "M2C_EXID_WydanieZMagazynu_ERP";
constexpr const char* TargetMark = "M2C_EXID_WydanieZMagazynu_CRM";

// Keeps, in their original order, the names that contain mark anywhere, not only as a prefix; an
// empty list gives an empty result.
std::vector<std::string> FilesWith(const std::vector<std::string>& files, const std::string& mark) {
    std::vector<std::string> out;
    for (const std::string& f : files)
        if (f.find(mark) != std::string::npos)
            out.push_back(f);
    return out;
}

// Seeds the ERP and CRM databases with raw SQL, reads back what the queue changed, and builds
// queues and interface objects bound to the fixture's own connections.
class ExidFeedback : public test::FamilyFixture {
protected:
    // An ERP warehouse issue and its feedback row (Num1: the CRM invoice, or NULL).
    void AddIssue(int id, const std::string& number, int rowId, const std::string& invoice) {
        // The issue number goes into the statement as a quoted literal, so it must hold no single
        // quote.
        Exec(Erp(),
             "insert into CDN.TraNag (TrN_TrNID, TrN_TypDokumentu, TrN_NumerPelny) values (" +
                 std::to_string(id) + ", 306, '" + number + "')");
        // The row's Id_obiektu is the issue id, which is how the queue finds the issue behind a
        // feedback row.
        AddRow(rowId, id, invoice);
    }
    void AddRow(int rowId, int issueId, const std::string& invoice) {
        // The invoice is spliced in unquoted, so callers pass digits or the text NULL, which gives
        // a row with an empty Num1. The type text is the one FeedbackRows counts.
        Exec(Erp(), "insert into dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, Data_operacji, "
                    "Num1) values (" +
                        std::to_string(rowId) + ", " + std::to_string(issueId) +
                        ", 'WydanieZMagazynuEXID', '2026-03-10 12:00:00', " + invoice + ")");
    }
    // A CRM warehouse document of type `type` tied to CRM invoice `invoice`.
    void AddCrmDocument(int id, int type, int invoice) {
        // DMG_DZIECKO holds the invoice the feedback is matched on: in the first test, 4963 with
        // invoice 813 keeps an empty EXID. DMG_FLAGA3 is always 1 here.
        Exec(Crm(), "insert into dba.DOKUMENT_MAG (DMG_ID, DMG_FLAGA2, DMG_FLAGA3, DMG_DZIECKO) "
                    "values (" +
                        std::to_string(id) + ", " + std::to_string(type) + ", 1, " +
                        std::to_string(invoice) + ")");
    }
    // Each row reads "id|exid" in id order; a document with no number ends at the bar, as in
    // "4963|".
    std::vector<std::string> Exids() {
        return Rows(Crm(), "select DMG_ID, DMG_EXID from dba.DOKUMENT_MAG order by DMG_ID");
    }
    // Only feedback rows count, so rows of other types in dbo.Wymiana_Danych never change the
    // result.
    int FeedbackRows() {
        return Count(Erp(), "dbo.Wymiana_Danych", "Typ_obiektu = 'WydanieZMagazynuEXID'");
    }
    // Each call builds a fresh queue, so calling Process on a second queue behaves like a new run.
    // The defaults give the warehouse issue kind with its ERP entry.
    std::unique_ptr<TM2CDokMagEXIDListQueue>
    Queue(exchange::t_dokument_mag kind = dmWydanieZMagazynu,
          const std::string& entry = "ERP_EXID_WydanieZMagazynu") {
        return NewQueue<TM2CDokMagEXIDListQueue>(entry, exchange::zsUnDef, kind);
    }
    // The flag must match the object's side: CRM objects get the CRM connection, ERP objects the
    // ERP one. Both share the environment's object context.
    template <class T> std::unique_ptr<T> New(bool crmSide) {
        auto o = std::make_unique<T>();
        o->Connection = crmSide ? &Crm() : &Erp();
        o->Context = &Environment().ObjectContext();
        return o;
    }
    // A CRM-side feedback file as the style sheet writes it.
    void PutCrmFile(const std::string& name, const std::string& number, const std::string& invoice,
                    exchange::t_dokument_mag kind = dmWydanieZMagazynu) {
        // An empty number or invoice leaves that field unset, so the file lacks it; the failure
        // cases in ACrmFileThatCannotBeAppliedIsReportedAndKept rely on this.
        auto o = New<TCRMDokumentMagEXIDObject>(true);
        o->DokumentMag = kind;
        if (!number.empty())
            o->EXID = number;
        if (!invoice.empty())
            o->FakturaID = invoice;
        PutObjectFile(name, *o);
    }
};

// One feedback row stamps both documents of invoice 812 (types 203 and 205) and leaves 4963 of
// invoice 813 alone. The row is then deleted and no file stays behind.
TEST_F(ExidFeedback, TheIssueNumberReachesEveryDocumentOfTheInvoiceAndTheRowLeaves) {
    AddIssue(58011, "WZ/58011/2026", 58097, "812");
    AddCrmDocument(4961, 203, 812);
    AddCrmDocument(4962, 205, 812);
    AddCrmDocument(4963, 203, 813); // another invoice's
    auto q = Queue();
    q->Process();
    // One row gives one item, however many CRM documents it updates.
    EXPECT_EQ(q->DatabaseItemCount, 1);
    EXPECT_EQ(Dm().Progress().Processed(), 1);
    EXPECT_EQ(Exids(),
              (std::vector<std::string>{"4961|WZ/58011/2026", "4962|WZ/58011/2026", "4963|"}));
    EXPECT_EQ(FeedbackRows(), 0);
    EXPECT_TRUE(WorkFiles().empty());
    EXPECT_TRUE(Errors().empty()) << testing::PrintToString(Errors());
}

// An ERP object filled by hand goes through the deployed style sheet, and the CRM object is read
// back from the target file.
TEST_F(ExidFeedback, AFileKeepsItsKeyThroughTheStyleSheetAndHoldsOnlyKnownProperties) {
    auto o = New<TERPDokumentMagEXIDObject>(false);
    o->DokumentMag = dmWydanieZMagazynu;
    o->KolejkaId = "58097";
    o->ID = "WZ/58011/2026";
    o->FakturaID = "812";
    ASSERT_TRUE(o->LoadFromDB());
    PutObjectFile("M2C_EXID_WydanieZMagazynu_ERP__{A}.xml", *o);
    auto q = Queue();
    const auto trip = RoundTrip(*q, "M2C_EXID_WydanieZMagazynu_ERP__{A}.xml");
    ASSERT_TRUE(trip.Transformed) << testing::PrintToString(Errors());
    // The key is the issue number with an empty first part, not the queue id 58097.
    EXPECT_EQ(trip.SourceKey, (exchange::TItemKey{"", "WZ/58011/2026"}));
    EXPECT_EQ(trip.TargetKey, trip.SourceKey);
    EXPECT_TRUE(trip.UnknownTargetProperties.empty())
        << testing::PrintToString(trip.UnknownTargetProperties);
    auto crm = New<TCRMDokumentMagEXIDObject>(true);
    crm->XmlFilePath = (WorkDir() / trip.TargetFile).string();
    ASSERT_TRUE(crm->LoadFromXML());
    EXPECT_EQ(crm->DokumentMag, dmWydanieZMagazynu);
    EXPECT_EQ(crm->EXID.ToString(), "WZ/58011/2026");
    EXPECT_EQ(crm->FakturaID.ToString(), "812");
}

// Row 58096 points at issue 58099, which does not exist, so it is never collected and the count of
// 1 is row 58098 alone. Neither row is deleted, so both are still counted at the end.
TEST_F(ExidFeedback, RowsWithoutTheirIssueOrInvoiceStayInTheExchangeTable) {
    AddRow(58096, 58099, "812");                     // no such ERP issue: not collected
    AddIssue(58012, "WZ/58012/2026", 58098, "NULL"); // no invoice
    auto q = Queue();
    q->Process();
    EXPECT_EQ(q->DatabaseItemCount, 1);
    EXPECT_EQ(Dm().Progress().Failed(), 1);
    // The message names the queue id and the ERP number, with an empty CRMID, followed by the
    // cause and the outcome, separated by CRLF.
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "Wydanie z magazynu aktualizacja EXID kolejka ID=58098, "
                            "ERPID=WZ/58012/2026, CRMID=\r\nPole \"FakturaID\" nie może być "
                            "puste\r\nDokument wydanie z magazynu nie został załadowany"}));
    EXPECT_EQ(FeedbackRows(), 2);
    EXPECT_TRUE(WorkFiles().empty());
}

// Once the first ERP-side file appears during event pumping, the hook asks the run to stop. This
// leaves one exported file and one untouched row.
TEST_F(ExidFeedback, AStopBetweenExportAndTransformationIsResumedByTheNextRun) {
    AddIssue(58011, "WZ/58011/2026", 58097, "812");
    AddIssue(58013, "WZ/58013/2026", 58099, "814");
    AddCrmDocument(4961, 203, 812);
    AddCrmDocument(4964, 203, 814);
    Pump().OnEvents = [this] {
        if (!FilesWith(WorkFiles(), SourceMark).empty())
            Dm().StopRequested = true;
    };
    Queue()->Process();
    // The hook and the flag are cleared so the next run goes to the end.
    Pump().OnEvents = nullptr;
    Dm().StopRequested = false;
    ASSERT_EQ(FilesWith(WorkFiles(), SourceMark).size(), 1u);
    // One row is left: the exported item's row was already deleted when its file was written.
    EXPECT_EQ(FeedbackRows(), 1);

    // The leftover ERP-side file is read like any other, not a dead end.
    auto q = Queue();
    q->Process();
    EXPECT_EQ(q->DatabaseItemCount, 1);
    // The two items are the remaining row from the database and the leftover file.
    EXPECT_EQ(q->Items.size(), 2u);
    EXPECT_EQ(Dm().Progress().Processed(), 2);
    EXPECT_EQ(Exids(), (std::vector<std::string>{"4961|WZ/58011/2026", "4964|WZ/58013/2026"}));
    EXPECT_EQ(FeedbackRows(), 0);
    EXPECT_TRUE(WorkFiles().empty());
}

TEST_F(ExidFeedback, AFileWhoseRowIsStillPendingGivesWayToTheRow) {
    AddIssue(58011, "WZ/58011/2026", 58097, "812");
    // Making the delete fail leaves both the written file and its row, so the same issue is
    // pending twice.
    AddCrmDocument(4961, 203, 812);
    // The file is written but the row stays (as after a kill between the two).
    FailStatements(Erp(), "Wymiana_Danych", "delete");
    Queue()->Process();
    RestoreStatements();
    EXPECT_EQ(Dm().Progress().Failed(), 1);
    ASSERT_EQ(FilesWith(WorkFiles(), SourceMark).size(), 1u);
    EXPECT_EQ(FeedbackRows(), 1);

    auto q = Queue();
    q->Process();
    // Only one item: the row wins, and the file for the same issue is not imported as well.
    EXPECT_EQ(q->Items.size(), 1u); // the file was dropped for the row
    EXPECT_EQ(Dm().Progress().Processed(), 1);
    EXPECT_EQ(Exids(), (std::vector<std::string>{"4961|WZ/58011/2026"}));
    EXPECT_EQ(FeedbackRows(), 0);
    EXPECT_TRUE(WorkFiles().empty());
}

// Two files carry the same number and invoice. Both succeed, and the second write leaves the same
// values as the first.
TEST_F(ExidFeedback, ApplyingAFeedbackTwiceLeavesTheSameNumbers) {
    AddCrmDocument(4961, 203, 812);
    AddCrmDocument(4962, 205, 812);
    PutCrmFile("M2C_EXID_WydanieZMagazynu_CRM__{1}.xml", "WZ/1/2026", "812");
    PutCrmFile("M2C_EXID_WydanieZMagazynu_CRM__{2}.xml", "WZ/1/2026", "812");
    Queue()->Process();
    EXPECT_EQ(Dm().Progress().Processed(), 2);
    EXPECT_EQ(Exids(), (std::vector<std::string>{"4961|WZ/1/2026", "4962|WZ/1/2026"}));
    EXPECT_TRUE(WorkFiles().empty());
}

// An invoice with no CRM documents updates nothing but still counts as processed, and its file is
// removed.
TEST_F(ExidFeedback, AnInvoiceWithoutDocumentsChangesNothingAndSucceeds) {
    AddCrmDocument(4961, 203, 812);
    PutCrmFile("M2C_EXID_WydanieZMagazynu_CRM__{1}.xml", "WZ/1/2026", "999");
    Queue()->Process();
    EXPECT_EQ(Dm().Progress().Processed(), 1);
    EXPECT_EQ(Exids(), (std::vector<std::string>{"4961|"}));
    EXPECT_TRUE(WorkFiles().empty());
}

// Each case writes one bad file, runs, checks only that run's errors and that the file stays, then
// removes it.
TEST_F(ExidFeedback, ACrmFileThatCannotBeAppliedIsReportedAndKept) {
    AddCrmDocument(4961, 203, 812);
    struct Case {
        const char* Name;
        std::string Number, Invoice;
        std::string Message;
    };
    const std::vector<Case> cases = {
        {"no invoice", "WZ/1/2026", "",
         "Wydanie z magazynu aktualizacja EXID CRMID=, ERPID=WZ/1/2026\r\nPole \"FakturaID\" nie "
         "może być puste\r\nDokument wydanie z magazynu nie został uaktualniony"},
        {"no number", "", "812",
         "Wydanie z magazynu aktualizacja EXID CRMID=, ERPID=\r\nPole \"EXID\" nie może być "
         "puste\r\nDokument wydanie z magazynu nie został uaktualniony"},
        {"an invoice that is no number", "WZ/1/2026", "FA/812",
         "Wydanie z magazynu aktualizacja EXID CRMID=, ERPID=WZ/1/2026\r\nWartość pola "
         "\"FakturaID\" nie jest liczbą całkowitą: \"FA/812\"\r\nDokument wydanie z magazynu nie "
         "został uaktualniony"},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(TargetMark) + "__{" + c.Name + "}.xml";
        PutCrmFile(name, c.Number, c.Invoice);
        // Taking the entry count before the run limits Errors(from) to this case's messages.
        const size_t from = EntryCount();
        Queue()->Process();
        EXPECT_EQ(Errors(from), std::vector<std::string>{c.Message}) << c.Name;
        EXPECT_EQ(WorkFiles(), std::vector<std::string>{name}) << c.Name;
        // Removing the kept file stops it from showing up in the next case's WorkFiles check.
        std::filesystem::remove(WorkDir() / name);
    }
    EXPECT_EQ(Exids(), (std::vector<std::string>{"4961|"}));
}

// The CRM update is made to fail with a database message. The user sees a "no such document"
// error, the database text goes to the Info log, EXID stays empty and the file is kept.
TEST_F(ExidFeedback, AFailedUpdateIsRolledBackReportedAndItsFileKept) {
    AddCrmDocument(4961, 203, 812);
    PutCrmFile("M2C_EXID_WydanieZMagazynu_CRM__{1}.xml", "WZ/1/2026", "812");
    FailStatements(Crm(), "DOKUMENT_MAG", "update", "dokument zablokowany");
    Queue()->Process();
    RestoreStatements();
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "Wydanie z magazynu aktualizacja EXID CRMID=, ERPID=WZ/1/2026\r\nNie "
                            "ma w systemie CRM dokumentu wydanie z magazynu  o ID=\r\nDokument "
                            "wydanie z magazynu nie został uaktualniony"}));
    EXPECT_TRUE(LoggedPart(LogLevel::Info, "dokument zablokowany"));
    EXPECT_EQ(Exids(), (std::vector<std::string>{"4961|"}));
    EXPECT_EQ(WorkFiles().size(), 1u);
    // The failed update leaves no transaction open on the CRM connection.
    EXPECT_FALSE(Crm().InTransaction());
}

// The file carries the same issue as a pending row, so only one item runs and the file is removed
// as well.
TEST_F(ExidFeedback, ACrmFileOfAFeedbackPendingAgainGivesWayToTheDatabase) {
    AddIssue(58011, "WZ/58011/2026", 58097, "812");
    AddCrmDocument(4961, 203, 812);
    PutCrmFile("M2C_EXID_WydanieZMagazynu_CRM__{OLD}.xml", "WZ/58011/2026", "812");
    auto q = Queue();
    q->Process();
    EXPECT_EQ(q->Items.size(), 1u);
    EXPECT_EQ(Dm().Progress().Processed(), 1);
    EXPECT_TRUE(WorkFiles().empty());
}

// The issue's row belongs to neither queue, so both kinds collect nothing from the database and
// only import their own file. Document 4962 receives the number of each run in turn.
TEST_F(ExidFeedback, ComplaintsAndRestockingsCollectNothingFromTheDatabaseButTakeTheirFiles) {
    AddIssue(58011, "WZ/58011/2026", 58097, "812"); // an issue's row: not theirs
    AddCrmDocument(4962, 205, 812);
    for (const auto& [kind, entry, word] :
         {std::tuple{dmReklamacja, "ERP_EXID_Reklamacja", "reklamacja "},
          std::tuple{dmZatowarowanie, "ERP_EXID_Zatowarowanie", "zatowarowanie "}}) {
        const size_t from = EntryCount();
        auto q = Queue(kind, entry);
        // The file is named with the queue's own CRMSaveName so the queue takes it as its kind's
        // target file.
        const std::string file = std::string(q->Rules.CRMSaveName) + "__{1}.xml";
        PutCrmFile(file, std::string("NR/") + entry, "812", kind);
        // The kind's style sheet is not needed for a target file.
        q->Process();
        EXPECT_EQ(q->DatabaseItemCount, 0) << entry;
        // A count of 1 in each iteration shows that the progress figures describe the latest run
        // only.
        EXPECT_EQ(Dm().Progress().Processed(), 1) << entry;
        EXPECT_TRUE(LoggedPart(LogLevel::Info, std::string("dokumentów typu ") + word)) << entry;
        EXPECT_TRUE(Errors(from).empty()) << testing::PrintToString(Errors(from));
        EXPECT_EQ(
            Scalar(Crm(), "select DMG_EXID from dba.DOKUMENT_MAG where DMG_ID = 4962").ToString(),
            std::string("NR/") + entry);
    }
    // The issue's feedback row is still there after both kinds have run.
    EXPECT_EQ(FeedbackRows(), 1);
}

// SaveToDB on the ERP object throws a named error; SaveToXML and LoadFromDB throw on the CRM
// object. An ERP load without DokumentMag does not throw but returns false and logs two lines.
TEST_F(ExidFeedback, TheObjectsRefuseTheOperationsTheyDoNotHave) {
    try {
        New<TERPDokumentMagEXIDObject>(false)->SaveToDB();
        FAIL();
    } catch (const exchange::EInterfaceObjectError& e) {
        EXPECT_STREQ(e.what(),
                     "Funkcja TERPDokumentMagEXIDObject.SaveToDB nie jest zaimplementowana");
    }
    EXPECT_THROW(New<TCRMDokumentMagEXIDObject>(true)->SaveToXML(),
                 exchange::EInterfaceObjectError);
    EXPECT_THROW(New<TCRMDokumentMagEXIDObject>(true)->LoadFromDB(),
                 exchange::EInterfaceObjectError);
    // An ERP object without its kind.
    auto o = New<TERPDokumentMagEXIDObject>(false);
    o->KolejkaId = "1";
    EXPECT_FALSE(o->LoadFromDB());
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Typ \"DokumentMag\" musi być określony\r\n"
                                                  "Dokument nie został dodany/załadowany"}));
}

} // namespace
