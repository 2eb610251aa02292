// The queue pattern with the test kind: real embedded databases, real files
// in the work directory and the real style sheet step.
#include "ExchangeFixture.h"

#include "core/TextEncoding.h"
#include "db/EmbeddedDatabase.h"

#include <algorithm>

#include <gtest/gtest.h>

using namespace pelmora;
using core::LogLevel;
using pelmora::test::TERPTestObject;
using pelmora::test::TestSourceName;
using pelmora::test::TestTargetName;

namespace {

// Runs the test kind's queue against the fixture's embedded ERP and CRM databases and work
// directory, and reads the outcome from the manager's progress counters and the log.
class ListQueueTest : public test::ExchangeFixture {
protected:
    // A queue of the test kind run once; the progress counters after it.
    struct Outcome {
        int Total = 0, Processed = 0, Failed = 0;
    };
    // Counters are read after Process returns, so they hold this run's totals; the stop test below
    // expects earlier counts not to carry over.
    Outcome RunQueue(test::TM2CTestListQueue& q) {
        q.Process();
        return {Dm().Progress().Total(), Dm().Progress().Processed(), Dm().Progress().Failed()};
    }
    Outcome RunQueue() {
        auto q = NewTestQueue();
        return RunQueue(*q);
    }
    // rfind from position 0 can only match at the start, so this is a prefix test.
    static bool StartsWith(const std::string& s, const std::string& prefix) {
        return s.rfind(prefix, 0) == 0;
    }
};

// One pending good goes from its ERP row through the source file, the style sheet and the target
// file into a CRM row; afterwards its queue row is gone and both files are deleted.
TEST_F(ListQueueTest, DatabaseItemGoesThroughTheWholeChain) {
    AddGood(12, "Młotek ślusarski");
    const Outcome o = RunQueue();
    EXPECT_EQ(o.Total, 1);
    EXPECT_EQ(o.Processed, 1);
    EXPECT_EQ(o.Failed, 0);
    EXPECT_EQ(CrmProducts(), std::vector<std::string>{"12=Młotek ślusarski"});
    EXPECT_EQ(PendingCount(), 0);
    EXPECT_TRUE(WorkFiles().empty()) << "every file is deleted after its next stage";

    // The collection lines, in order, around the two counts.
    const std::vector<std::string> info = Entries(LogLevel::Info);
    const std::vector<std::string> expected = {
        "Rozpoczęcie zbierania obiektów z bazy danych",
        "Liczba elementów: 1",
        "Zakończenie zbierania obiektów z bazy danych",
        "Rozpoczęcie zbierania obiektów z plików z katalogu roboczego",
        "Liczba elementów: 0",
        "Zakończenie zbierania obiektów z plików z katalogu roboczego",
    };
    EXPECT_EQ(info, expected);
    EXPECT_TRUE(Logged(LogLevel::Event, "Przetwarzany element: 1/1"));
    EXPECT_TRUE(Logged(LogLevel::Event, "Obiekt przetworzony poprawnie"));
}

TEST_F(ListQueueTest, StopAfterExportLeavesTheSourceFileForTheNextRun) {
    AddGood(5, "Klucz");
    AddGood(6, "Wkrętak");
    // AfterSave sets the stop right after the first good's source file is written, so that item is
    // cut short and the second good is never read.
    TERPTestObject::AfterSave = [this] { Dm().StopRequested = true; };
    const Outcome first = RunQueue();
    EXPECT_EQ(first.Total, 2);
    EXPECT_EQ(first.Failed, 1) << "the stopped item counts as not processed";
    EXPECT_EQ(first.Processed, 0);
    EXPECT_TRUE(CrmProducts().empty());
    const std::vector<std::string> left = WorkFiles();
    ASSERT_EQ(left.size(), 1u);
    // A leftover source file is named after the source rule name, then "__{".
    EXPECT_TRUE(StartsWith(left[0], std::string(TestSourceName) + "__{")) << left[0];
    EXPECT_EQ(PendingCount(), 1) << "the second good was never reached";

    // The next run: the file is a stage 1 item, the database is not read for it.
    TERPTestObject::AfterSave = nullptr;
    Dm().StopRequested = false;
    // Clearing the queue table leaves the source file as the only trace, so the second run has no
    // database items.
    ErpSql("delete from CDN.TestKolejka");
    TERPTestObject::LoadFromDBCalls = 0;
    auto q = NewTestQueue();
    const Outcome second = RunQueue(*q);
    // The item comes from the file at the source-file stage, and LoadFromDBCalls 0 shows the ERP
    // table was not read for it.
    EXPECT_EQ(q->DatabaseItemCount, 0);
    ASSERT_EQ(q->Items.size(), 1u);
    EXPECT_EQ(q->Items[0]->Stage, exchange::StageSourceFile);
    EXPECT_EQ(second.Processed, 1);
    EXPECT_EQ(TERPTestObject::LoadFromDBCalls, 0);
    EXPECT_EQ(CrmProducts(), std::vector<std::string>{"5=Klucz"});
    EXPECT_TRUE(WorkFiles().empty());
}

// ForcedNames makes the transformation write to a name where a target file already lies; it
// refuses, the database item fails, and the old file, collected as a target-file item, is
// imported.
TEST_F(ListQueueTest, ExistingTargetFileMakesTheTransformationRefuse) {
    AddGood(7, "Piła");
    // A result of an earlier run, for another good, under the name the
    // transformation is going to use.
    const std::string target = std::string(TestTargetName) + "__{0000-ISTNIEJE}.xml";
    PutTargetFile(target, "99", "Stary wynik");
    auto q = NewTestQueue();
    q->ForcedNames[TestTargetName] = target;
    const Outcome o = RunQueue(*q);

    // Items are in collection order: the database item, then the work-directory file.
    ASSERT_EQ(q->Items.size(), 2u);
    EXPECT_EQ(q->Items[0]->Stage, exchange::StageDatabase);
    EXPECT_EQ(q->Items[1]->Stage, exchange::StageTargetFile);
    EXPECT_EQ(o.Failed, 1);
    EXPECT_EQ(o.Processed, 1) << "the leftover target file is imported after the refusal";
    EXPECT_TRUE(LoggedPart(LogLevel::Error, "W katalogu roboczym znajduje się plik: \r\n  "));
    EXPECT_EQ(CrmProducts(), std::vector<std::string>{"99=Stary wynik"});
    const std::vector<std::string> left = WorkFiles();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(StartsWith(left[0], std::string(TestSourceName) + "__{"))
        << "the source file stays for the next run";
}

// A pending record supersedes leftover files of its key: at collection the source and target files
// of key 3 are deleted, while key 4's file stays and becomes an item.
TEST_F(ListQueueTest, RecordPendingAgainSupersedesItsLeftoverFiles) {
    AddGood(3, "Nowa nazwa");
    const std::string oldSource = std::string(TestSourceName) + "__{A}.xml";
    const std::string oldTarget = std::string(TestTargetName) + "__{B}.xml";
    const std::string otherSource = std::string(TestSourceName) + "__{C}.xml";
    PutSourceFile(oldSource, "3", "Stara nazwa");
    PutTargetFile(oldTarget, "3", "Stara nazwa");
    PutSourceFile(otherSource, "4", "Inny towar");

    auto q = NewTestQueue();
    ASSERT_TRUE(q->CollectItems());
    EXPECT_EQ(q->DatabaseItemCount, 1);
    ASSERT_EQ(q->Items.size(), 2u);
    EXPECT_EQ(q->Items[1]->FileName, otherSource);
    EXPECT_EQ(WorkFiles(), std::vector<std::string>{otherSource})
        << "both files of the pending record are deleted at collection";
    EXPECT_TRUE(Logged(LogLevel::Info, "Liczba elementów: 1"));

    q->Process();
    // Database items run before file items, hence 3 before 4.
    EXPECT_EQ(CrmProducts(), (std::vector<std::string>{"3=Nowa nazwa", "4=Inny towar"}));
}

// Only files whose name starts with a rule name and ends in .xml in any case become items, sorted
// by bytes so {A} precedes {B}; a name with both rule names is logged as an error, a directory as
// a warning, and other names and extensions are left alone.
TEST_F(ListQueueTest, WorkDirectoryEntriesByRuleNameInNameOrder) {
    const std::string both = std::string(TestSourceName) + "_" + TestTargetName + "__{D}.xml";
    PutSourceFile(both, "8", "Oba znaczniki");
    PutSourceFile(std::string(TestSourceName) + "__{B}.xml", "9", "Drugi");
    PutSourceFile(std::string(TestSourceName) + "__{A}.XML", "10", "Wielkie litery");
    PutSourceFile("Inny__{E}.xml", "11", "Obcy plik");
    PutSourceFile(std::string(TestSourceName) + "__{F}.txt", "12", "Nie XML");
    const std::string dir = std::string(TestSourceName) + "__{G}.xml";
    std::filesystem::create_directory(WorkDir() / dir);

    auto q = NewTestQueue();
    ASSERT_TRUE(q->CollectItems());
    std::vector<std::string> got;
    for (const auto& item : q->Items)
        got.push_back(std::to_string(item->Stage) + " " + item->FileName);
    // Byte order of the names; a name with both rule names is no item.
    const std::vector<std::string> expected = {
        "1 " + std::string(TestSourceName) + "__{A}.XML",
        "1 " + std::string(TestSourceName) + "__{B}.xml",
    };
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(LoggedPart(LogLevel::Error, "Nazwa pliku " + both + " w katalogu roboczym "));
    EXPECT_TRUE(LoggedPart(LogLevel::Warning, "Pozycja " + dir + " w katalogu roboczym"));
    // The five files and the directory all remain: collection deletes nothing here.
    EXPECT_EQ(WorkFiles().size(), 6u) << "files of no rule name are never touched";
}

// A name holding both rule names fits no stage, so the file is never read, imported or deleted,
// even when a pending record has its key.
TEST_F(ListQueueTest, FileWithBothRuleNamesIsNeitherReadNorDeleted) {
    const std::string both = std::string(TestSourceName) + "_" + TestTargetName + "__{D}.xml";
    {
        SCOPED_TRACE("no stage takes the file");
        PutSourceFile(both, "8", "Oba znaczniki");
        const Outcome o = RunQueue();
        EXPECT_EQ(o.Total, 0);
        EXPECT_TRUE(CrmProducts().empty());
        EXPECT_EQ(WorkFiles(), std::vector<std::string>{both});
    }
    {
        SCOPED_TRACE("a pending record of its key does not delete it either");
        PutSourceFile(both, "9", "Stara nazwa");
        AddGood(9, "Nowa nazwa");
        auto q = NewTestQueue();
        ASSERT_TRUE(q->CollectItems());
        // Only the database item is collected; the file is no item.
        EXPECT_EQ(q->Items.size(), 1u);
        q->Process();
        EXPECT_EQ(CrmProducts(), std::vector<std::string>{"9=Nowa nazwa"});
        EXPECT_EQ(WorkFiles(), std::vector<std::string>{both});
    }
}

// With CRMSaveName cleared, Process logs the error and stops before exporting or counting
// anything, so the pending good stays and the file is not imported.
TEST_F(ListQueueTest, EmptyRuleNameMatchesNoFileAndTheQueueDoesNotRun) {
    PutSourceFile(std::string(TestSourceName) + "__{A}.xml", "1", "Towar");
    AddGood(2, "Z bazy");
    auto q = NewTestQueue();
    q->Rules.CRMSaveName.clear();
    q->Process();
    EXPECT_TRUE(Logged(LogLevel::Error, "Brak nazw plików wymiany obiektu Towary testowe w pliku "
                                        "konfiguracyjnym\r\nPrzetwarzanie obiektu przerwane"));
    EXPECT_EQ(PendingCount(), 1) << "nothing was exported under an empty name";
    EXPECT_EQ(Dm().Progress().Total(), 0);
}

// A truncated XML file still becomes a source-file item with an empty key; a queue row with an
// empty ID does not match that key, so neither removes the other.
TEST_F(ListQueueTest, MalformedLeftoverFileIsAnItemWithAnEmptyKey) {
    const std::string broken = std::string(TestSourceName) + "__{ZLY}.xml";
    test::WriteFileBytes(WorkDir() / broken, "<classes><class classname=");
    // A database item whose key texts are empty does not supersede it either.
    ErpSql("insert into CDN.TestKolejka (TK_IdObiektu) values ('')");
    auto q = NewTestQueue();
    ASSERT_TRUE(q->CollectItems());
    ASSERT_EQ(q->Items.size(), 2u);
    EXPECT_EQ(q->Items[1]->Stage, exchange::StageSourceFile);
    EXPECT_EQ(q->Items[1]->FileName, broken);

    const Outcome o = RunQueue(*q);
    // Both items fail, and the broken file is kept for a later run.
    EXPECT_EQ(o.Failed, 2);
    EXPECT_EQ(WorkFiles(), std::vector<std::string>{broken}) << "a failed item keeps its file";
}

// RaiseOnLoad makes reading the leftover file throw during collection; the error aborts the whole
// collection, so not even the pending good is exported and the end-of-collection line is not
// logged.
TEST_F(ListQueueTest, LoadFromXmlThatRaisesFailsTheWholeCollection) {
    AddGood(1, "Młotek");
    const std::string leftover = std::string(TestSourceName) + "__{L}.xml";
    PutSourceFile(leftover, "70", "Pozostały");
    TERPTestObject::RaiseOnLoad = true;
    const Outcome o = RunQueue();
    EXPECT_EQ(o.Total, 0) << "no item runs after a failed collection";
    EXPECT_TRUE(LoggedPart(LogLevel::Error, "Błąd odczytu pliku " + leftover +
                                                " podczas zbierania obiektów z katalogu roboczego"));
    EXPECT_FALSE(Logged(LogLevel::Info,
                        "Zakończenie zbierania obiektów z plików z katalogu roboczego"));
    EXPECT_EQ(PendingCount(), 1);
    EXPECT_EQ(WorkFiles(), std::vector<std::string>{leftover});
}

// RoundTrip transforms one source file and reads the result strictly; the key must pass the style
// sheet unchanged and no target property may be unknown.
TEST_F(ListQueueTest, KeyRoundTripThroughTheStyleSheetAndStrictTarget) {
    const std::string source = std::string(TestSourceName) + "__{K}.xml";
    PutSourceFile(source, "77", "Śrubokręt");
    auto q = NewTestQueue();
    const auto trip = RoundTrip(*q, source);
    ASSERT_TRUE(trip.Transformed);
    EXPECT_EQ(trip.SourceKey, exchange::TItemKey{"77"});
    EXPECT_EQ(trip.TargetKey, trip.SourceKey);
    EXPECT_TRUE(trip.UnknownTargetProperties.empty());

    // A style sheet that misspells a property loses its value without a word
    // to the serializer; the strict load names it.
    std::string misspelt = test::TestStyleSheetText;
    // The 12 replaced characters are exactly name="Nazwa", so the element keeps its type attribute
    // under the misspelt name.
    misspelt.replace(misspelt.find("name=\"Nazwa\" type"), 12, "name=\"Nazw\"");
    test::WriteFileBytes(StyleSheetDir() / "Literowka.xsl", misspelt);
    q->Rules.TransERPtoCRMName = "Literowka.xsl";
    const std::string second = std::string(TestSourceName) + "__{M}.xml";
    PutSourceFile(second, "78", "Klucz");
    const auto bad = RoundTrip(*q, second);
    ASSERT_TRUE(bad.Transformed);
    // The strict load names the unknown property as class.property.
    EXPECT_EQ(bad.UnknownTargetProperties, std::vector<std::string>{"TCRMTestObject.Nazw"});
}

// Good 40 has a queue row but no ERP row, so its export fails; the next good and the file item
// still run, giving 3 items, 1 failed, 2 processed.
TEST_F(ListQueueTest, FailedItemDoesNotStopTheQueue) {
    AddPending(40); // no such good: its LoadFromDB fails
    AddGood(41, "Obcęgi");
    PutTargetFile(std::string(TestTargetName) + "__{A}.xml", "42", "Z pliku");
    const Outcome o = RunQueue();
    EXPECT_EQ(o.Total, 3);
    EXPECT_EQ(o.Failed, 1);
    EXPECT_EQ(o.Processed, 2);
    EXPECT_EQ(CrmProducts(), (std::vector<std::string>{"41=Obcęgi", "42=Z pliku"}));
    EXPECT_TRUE(Logged(LogLevel::Event, "Obiekt nieprzetworzony poprawnie"));
    EXPECT_TRUE(WorkFiles().empty()) << "the failed export left no file behind";
}

// The stop is set from the event pump during collection: at its first call while the database rows
// are read, at its third while the work directory is read. Either way nothing is processed, the
// queue rows and the file stay, and Total is 0 although counters were started at 7.
TEST_F(ListQueueTest, StopDuringCollectionProcessesNothing) {
    AddGood(1, "A");
    AddGood(2, "B");
    PutTargetFile(std::string(TestTargetName) + "__{A}.xml", "50", "Plik");
    struct Case {
        const char* Name;
        int StopAtEvent; // the event processing call that sets the stop
    };
    for (const Case& c : {Case{"database rows", 1}, Case{"work-directory files", 3}}) {
        SCOPED_TRACE(c.Name);
        // Reset before each case, since the previous case left the stop set.
        Dm().StopRequested = false;
        Dm().Progress().StartElementProgress(7); // a previous queue's counters
        int calls = 0;
        Pump().OnEvents = [&] {
            if (++calls == c.StopAtEvent)
                Dm().StopRequested = true;
        };
        RunQueue();
        // Cleared so the hook does not fire during the checks.
        Pump().OnEvents = nullptr;
        EXPECT_TRUE(CrmProducts().empty());
        EXPECT_EQ(PendingCount(), 2);
        EXPECT_EQ(WorkFiles().size(), 1u);
        EXPECT_EQ(Dm().Progress().Total(), 0) << "the summary does not repeat older counts";
    }
}

// Dropping the queue table makes the database collection fail; its error ends the queue, so the
// target file waiting in the work directory is not imported either.
TEST_F(ListQueueTest, UnreachableDatabaseEndsTheQueueWithAnError) {
    ErpSql("drop table CDN.TestKolejka");
    PutTargetFile(std::string(TestTargetName) + "__{A}.xml", "60", "Plik");
    RunQueue();
    EXPECT_TRUE(LoggedPart(LogLevel::Error, "Błąd zbierania obiektów z bazy danych:\r\n   "));
    EXPECT_FALSE(Logged(LogLevel::Info, "Zakończenie zbierania obiektów z bazy danych"));
    EXPECT_TRUE(CrmProducts().empty()) << "no file is processed after a failed collection";
}

// A work directory that does not exist aborts the queue, and the pending good is not exported.
TEST_F(ListQueueTest, MissingWorkDirectoryCollectsNothing) {
    AddGood(1, "A");
    Dm().SettingsFile().WorkDirectory = (WorkDir() / "brak").string();
    RunQueue();
    EXPECT_TRUE(Logged(LogLevel::Error, "Brak katalogu roboczego:\r\n   " +
                                            (WorkDir() / "brak").string() +
                                            "\r\nPrzetwarzanie obiektu przerwane"));
    EXPECT_EQ(PendingCount(), 1) << "nothing was exported";
}

} // namespace

namespace {

// With the CRM write lock held, each tried item times out after the 50 ms wait; after
// LockTimeoutsToStop time-outs the queue stops and logs the lock error once, while Total still
// counts all six goods.
TEST_F(ListQueueTest, LockedTargetDatabaseStopsTheQueueAfterAFewTimeOuts) {
    for (int id = 1; id <= 6; ++id)
        AddGood(id, "Towar " + std::to_string(id));
    // Another program holds the CRM database's write lock.
    const auto other = HoldCrmWriteLock();

    const Outcome o = RunQueue();
    EXPECT_EQ(o.Total, 6);
    EXPECT_EQ(o.Failed, exchange::LockTimeoutsToStop);
    EXPECT_EQ(o.Processed, 0);
    const auto errors = Entries(LogLevel::Error);
    ASSERT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const std::string& e) {
                                return e.starts_with("Baza danych jest zablokowana przez inny "
                                                     "proces");
                            }),
              1);
    // The items tried keep their target files; the others wait in the database.
    EXPECT_EQ(WorkFiles().size(), static_cast<size_t>(exchange::LockTimeoutsToStop));
    EXPECT_EQ(PendingCount(), 6 - exchange::LockTimeoutsToStop);

    // The lock goes: the next run does everything, nothing twice.
    other->Rollback();
    EXPECT_EQ(RunQueue().Processed, 6);
    EXPECT_EQ(CrmProducts().size(), 6u);
    EXPECT_TRUE(WorkFiles().empty());
}

} // namespace

namespace {

// Dropping the goods table makes the export's read raise; the error names the export step with the
// source rule name and carries the database message, which mentions TestTowary.
TEST_F(ListQueueTest, AFailureNoObjectReportedIsLoggedWithItsStepAndCause) {
    AddGood(1, "Młotek");
    ErpSql("drop table CDN.TestTowary"); // the export's read raises
    const Outcome o = RunQueue();
    EXPECT_EQ(o.Failed, 1);
    EXPECT_TRUE(LoggedPart(LogLevel::Error, "Błąd eksportu pliku " + std::string(TestSourceName)));
    EXPECT_TRUE(LoggedPart(LogLevel::Error, "TestTowary"));
    EXPECT_EQ(PendingCount(), 1) << "nothing was marked";
}

} // namespace
