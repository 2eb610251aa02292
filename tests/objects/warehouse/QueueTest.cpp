// The two warehouse queues as the driver builds them, on real databases,
// real files and the deployed style sheets: what they collect, what marks a
// document as transferred, the key round trip through each style sheet, and
// a file that outlived the write it carried.

#include "WarehouseFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace pelmora;
using core::LogLevel;
using objects::warehouse::TC2MDokMagListQueue;
using objects::warehouse::TM2CDokMagListQueue;
using test::warehouse::CrmDocument;
using test::warehouse::CrmLine;
using test::warehouse::ErpDocument;
using test::warehouse::ErpLine;

namespace {

// Builds warehouse queues through the fixture and reduces each run to its progress counters.
class WarehouseQueueTest : public test::WarehouseFixture {
protected:
    // The defaulted == compares all three counters, so one expectation checks a whole run.
    struct Outcome {
        int Total = 0, Processed = 0, Failed = 0;
        bool operator==(const Outcome&) const = default;
    };
    // Counters are read right after Process. The tests expect figures for this run alone, for
    // example {1, 0, 1} on a rerun.
    template <class Q> Outcome Run(Q& q) {
        q.Process();
        return {Dm().Progress().Total(), Dm().Progress().Processed(), Dm().Progress().Failed()};
    }
    Outcome RunMoves() {
        auto q = NewM2C("ERP_PrzesuniecieMM", exchange::dmPrzyjecieMM);
        return Run(*q);
    }
    Outcome RunIssuesFromErp() {
        auto q = NewM2C("ERP_WydanieZMagazynu", exchange::dmWydanieZMagazynu);
        return Run(*q);
    }
    Outcome RunToErp(const std::string& entry, exchange::t_dokument_mag kind) {
        auto q = NewC2M(entry, kind);
        return Run(*q);
    }
    // Move: number "MM/<id>/…", from warehouse 1 to 2 by default, with two lines of 5 and 2
    // pieces.
    ErpDocument Move(int id, int source = 1, int target = 2) {
        ErpDocument d;
        d.Id = id;
        d.Number = "MM/" + std::to_string(id) + "/2026";
        d.SourceWarehouse = source;
        d.TargetWarehouse = target;
        d.Lines = {ErpLine{2001, 5, "szt"}, ErpLine{2002, 2, "szt"}};
        return d;
    }
    // An ERP document of type 306 for customer 1001 by default, with one line of quantity -4.
    ErpDocument ErpIssue(int id, const std::string& customer = "1001") {
        ErpDocument d;
        d.Id = id;
        d.Type = 306;
        d.Number = "WZ/" + std::to_string(id) + "/2026";
        d.Customer = customer;
        d.Lines = {ErpLine{2003, -4, "szt"}};
        return d;
    }
    // Defaults to status 3 and organisation 1, with number "D/<id>/A12" and two lines.
    CrmDocument CrmDoc(int id, int kind, int status = 3, int organisation = 1) {
        CrmDocument d;
        d.Id = id;
        d.Kind = kind;
        d.Number = "D/" + std::to_string(id) + "/A12";
        d.Status = status;
        d.Organisation = organisation;
        d.Lines = {CrmLine{104, 6}, CrmLine{105, 1, 0, 30, 3}};
        return d;
    }
    // DMG_FLAGA3 as text: "1" once the document has been sent to the ERP, "0" before.
    std::string Sent(int id) {
        return Scalar(Crm(), "select DMG_FLAGA3 from dba.DOKUMENT_MAG where DMG_ID = " +
                                 std::to_string(id))
            .ToString();
    }
};

// Move 403 runs between warehouses 2 and 3 and fails; rows 10 and 11 are of other types and must
// survive.
TEST_F(WarehouseQueueTest, MovesReachTheCrmAndLeaveOnlyTheirOwnExchangeRows) {
    Add(Move(401), 1);
    Add(Move(402, 3, 1), 2);
    Add(Move(403, 2, 3), 3); // touches no main warehouse
    Exec(Erp(), "insert into dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu) values (10, 401, "
                "'PRODUKT'), (11, 402, 'WydanieZMagazynuEXID')");
    // Three moves are collected: two are written, and 403 fails.
    EXPECT_EQ(RunMoves(), (Outcome{3, 2, 1}));
    EXPECT_EQ(Rows(Crm(), "select DMG_EXID, DMG_FLAGA2, DMG_ID_REP1 from dba.DOKUMENT_MAG "
                          "order by DMG_EXID"),
              (std::vector<std::string>{"401|201|71", "402|202|72"}));
    // Id 3 is the row added with Move(403): a failed read keeps its row and writes no file.
    EXPECT_EQ(Rows(Erp(), "select Id from dbo.Wymiana_Danych order by Id"),
              (std::vector<std::string>{"3", "10", "11"}))
        << "the move that could not be read stays pending, with no file";
    EXPECT_TRUE(WorkFiles().empty());

    // Run after run it fails again, with the same message.
    const size_t from = EntryCount();
    // The rerun collects only the remaining row and reports the same three-part message.
    EXPECT_EQ(RunMoves(), (Outcome{1, 0, 1}));
    EXPECT_EQ(Errors(from), std::vector<std::string>{
                                "Przesunięcie międzymagazynowe ERP ID=403 \r\nDokument nie "
                                "dotyczy magazynu głównego A01\r\nDokument przesunięcie "
                                "międzymagazynowe nie został załadowany"});
}

// With the registry entry missing, nothing is collected and a leftover CRM-side file is left as it
// is. A value that is not a date also stops collection. Only a date lets both issues through.
TEST_F(WarehouseQueueTest, IssuesFromTheErpWaitForTheExchangeDateInTheRegistry) {
    Add(ErpIssue(501), 1);
    Add(ErpIssue(502, "1099"), 2); // a customer the CRM does not know
    Exec(Crm(), "delete from dba.SYS_REGISTRY where RES_ENTRY_NAME = "
                "'interfejs_wymiana_dokument_wz'");
    PutObjectFile("M2C_WydanieZMagazynu_CRM__{LEFT}.xml", *NewCrm());
    EXPECT_EQ(RunIssuesFromErp(), (Outcome{0, 0, 0}));
    EXPECT_TRUE(Logged(LogLevel::Error, "Brak wpisu \"interfejs_wymiana_dokument_wz\" w rejestrze "
                                        "systemu CRM: wydania z magazynu nie są zbierane z "
                                        "systemu ERP"));
    EXPECT_EQ(WorkFiles().size(), 1u) << "the leftover file is not touched";
    std::filesystem::remove(WorkDir() / "M2C_WydanieZMagazynu_CRM__{LEFT}.xml");

    Exec(Crm(), "insert into dba.SYS_REGISTRY values ('interfejs_wymiana_dokument_wz', 'wczoraj')");
    EXPECT_EQ(RunIssuesFromErp(), (Outcome{0, 0, 0}));
    EXPECT_TRUE(LoggedPart(LogLevel::Error, "Wpis \"interfejs_wymiana_dokument_wz\" w rejestrze "
                                            "systemu CRM nie zawiera daty"));

    Exec(Crm(), "update dba.SYS_REGISTRY set RES_ENTRY_VALUE = '2026-03-01' where RES_ENTRY_NAME "
                "= 'interfejs_wymiana_dokument_wz'");
    // Issue 502 names customer 1099, unknown to the CRM, so it fails on import. Its row is still
    // gone and its CRM-side file is kept.
    EXPECT_EQ(RunIssuesFromErp(), (Outcome{2, 1, 1}));
    EXPECT_EQ(Rows(Crm(), "select DMG_EXID, DMG_DOK_NAZWA, DMG_ID_KLIENT, DMG_FLAGA1, DMG_FLAGA3 "
                          "from dba.DOKUMENT_MAG"),
              std::vector<std::string>{"501|WZ/501/2026|501|3|1"});
    EXPECT_EQ(DecodedPositions(1000), std::vector<std::string>{"103|4|0|0|1|23|0"});
    EXPECT_EQ(Count(Erp(), "dbo.Wymiana_Danych"), 0);
    EXPECT_TRUE(LoggedPart(LogLevel::Error, "Nie znaleziono klienta o EXID 1099"));
    ASSERT_EQ(WorkFiles().size(), 1u);
    EXPECT_TRUE(WorkFiles()[0].starts_with("M2C_WydanieZMagazynu_CRM__"));
}

// An old ERP-side file for issue 510, with a different number, gives way to the pending row. The
// CRM gets the freshly exported number and the old file is removed.
TEST_F(WarehouseQueueTest, AnIssuePendingAgainIsExportedAfreshAndItsOldFileDropped) {
    Add(ErpIssue(510), 1);
    auto source = NewErp();
    source->DokumentMag = exchange::dmWydanieZMagazynu;
    source->ID = "510";
    source->Numer = "stary plik";
    PutObjectFile("M2C_WydanieZMagazynu_ERP__{OLD}.xml", *source);
    EXPECT_EQ(RunIssuesFromErp(), (Outcome{1, 1, 0}));
    EXPECT_EQ(Rows(Crm(), "select DMG_DOK_NAZWA from dba.DOKUMENT_MAG"),
              std::vector<std::string>{"WZ/510/2026"});
    EXPECT_TRUE(WorkFiles().empty());
}

// Statuses 3 and 4 are sent, status 1 waits, and organisation 2 is never sent. Types 205 and 206
// go through their own entries into the same staging table.
TEST_F(WarehouseQueueTest, CrmDocumentsOfTheParentInStatusThreeOrFourAreSentOnce) {
    Add(CrmDoc(2101, 203, 3));
    Add(CrmDoc(2102, 203, 4));
    Add(CrmDoc(2103, 203, 1));       // open: not yet
    Add(CrmDoc(2104, 203, 3, 2));    // a daughter organisation's: never
    Add(CrmDoc(2105, 205, 3));       // a complaint
    CrmDocument restocking = CrmDoc(2106, 206, 4);
    restocking.Customer = "";
    Add(restocking);
    EXPECT_EQ(RunToErp("CRM_WydanieZMagazynu", exchange::dmWydanieZMagazynu), (Outcome{2, 2, 0}));
    EXPECT_EQ(RunToErp("CRM_Reklamacja", exchange::dmReklamacja), (Outcome{1, 1, 0}));
    EXPECT_EQ(RunToErp("CRM_Zatowarowanie", exchange::dmZatowarowanie), (Outcome{1, 1, 0}));
    EXPECT_EQ(Rows(Erp(), "select x7ln_nbr, x7ln_type, x7ln_key1, x7ln_key3 from qadx.x7ln_mstr "
                          "order by x7ln_nbr"),
              (std::vector<std::string>{"2101|WZM|2101|D/2101/A12", "2102|WZM|2102|D/2102/A12",
                                        "2105|REK|2105|D/2105/A12", "2106|PMM|2106|D/2106/A12"}));
    EXPECT_EQ(StagedLines(2105), (std::vector<std::string>{"1|H;A12;1001;1001",
                                                           "2|C;Reklamacja towaru",
                                                           "3|B;2004;6;szt", "4|B;2005;1;opak"}));
    // The restocking has no customer, so its header holds only the agent.
    EXPECT_EQ(StagedLines(2106)[0], "1|H;A12");
    EXPECT_EQ(Scalar(Erp(), "select x7ln_date from qadx.x7ln_mstr where x7ln_nbr = 2105").ToString(),
              "2026-03-12")
        << "the completion date of the CRM document";
    for (const int id : {2101, 2102, 2105, 2106})
        EXPECT_EQ(Sent(id), "1") << id;
    EXPECT_EQ(Sent(2103), "0");
    EXPECT_EQ(Sent(2104), "0");
    EXPECT_TRUE(WorkFiles().empty());

    // Once sent, never collected again; an open one once its status allows it.
    Exec(Crm(), "update dba.DOKUMENT_MAG set DMG_FLAGA1 = 3 where DMG_ID = 2103");
    EXPECT_EQ(RunToErp("CRM_WydanieZMagazynu", exchange::dmWydanieZMagazynu), (Outcome{1, 1, 0}));
    EXPECT_EQ(StagedRecords(), 5);
}

// Rep 71 maps to agent M07, which the ERP lacks. The document is already marked sent because its
// kept file now carries it. Later runs retry that file until the agent exists.
TEST_F(WarehouseQueueTest, ACrmDocumentTheErpRefusesKeepsItsFileAndFailsEveryRun) {
    CrmDocument d = CrmDoc(2201, 203);
    d.Rep = 71; // agent M07: not one of the ERP's agents
    Add(d);
    EXPECT_EQ(RunToErp("CRM_WydanieZMagazynu", exchange::dmWydanieZMagazynu), (Outcome{1, 0, 1}));
    EXPECT_TRUE(LoggedPart(LogLevel::Error, "Nie znaleziono agenta o ID M07"));
    EXPECT_EQ(Sent(2201), "1") << "its file carries it now";
    ASSERT_EQ(WorkFiles().size(), 1u);
    EXPECT_TRUE(WorkFiles()[0].starts_with("C2M_WydanieZMagazynu_ERP__"));
    EXPECT_EQ(RunToErp("CRM_WydanieZMagazynu", exchange::dmWydanieZMagazynu), (Outcome{1, 0, 1}));

    // Once the ERP knows the agent, the kept file goes through.
    Exec(Erp(), "insert into qad.sp_mstr values ('M07', 'M07')");
    EXPECT_EQ(RunToErp("CRM_WydanieZMagazynu", exchange::dmWydanieZMagazynu), (Outcome{1, 1, 0}));
    EXPECT_EQ(StagedLines(2201)[0], "1|H;M07;1001;1001");
    EXPECT_TRUE(WorkFiles().empty());
}

TEST_F(WarehouseQueueTest, AMalformedFileIsNamedInTheLogFailsAndStays) {
    const std::string name = "C2M_Reklamacja_ERP__{ZEPSUTY}.xml";
    {
        // A truncated XML document, written byte for byte, that the parser rejects.
        std::ofstream out(WorkDir() / name, std::ios::binary);
        out << "<?xml version=\"1.0\"?><classes><class classname=\"TERPDokumentMagObject\"";
    }
    EXPECT_EQ(RunToErp("CRM_Reklamacja", exchange::dmReklamacja), (Outcome{1, 0, 1}));
    // The cause (the parser's words) follows on the next line.
    EXPECT_TRUE(LoggedPart(LogLevel::Error,
                           "Nie można odczytać pliku wymiany " + name +
                               ": plik nie jest poprawnym dokumentem XML albo jego wartości "
                               "nie pasują do pól dokumentu:\r\n   "));
    EXPECT_EQ(WorkFiles(), std::vector<std::string>{name});
    EXPECT_EQ(StagedRecords(), 0);
}

// Each queue is driven step by step, and its target file is copied before the import and put back
// afterwards. This recreates a file that survived its own write, once for a CRM complaint and once
// for an ERP issue.
TEST_F(WarehouseQueueTest, ATargetFileThatOutlivedItsWriteCompletesWithoutWritingTwice) {
    // A run stopped after the write and before the target file was removed:
    // the next run meets that file again.
    Add(CrmDoc(2301, 205));
    auto q = NewC2M("CRM_Reklamacja", exchange::dmReklamacja);
    ASSERT_TRUE(q->CollectItems());
    ASSERT_EQ(q->Items.size(), 1u);
    ASSERT_TRUE(q->ExportSource(*q->Items[0]));
    const std::string sourceFile = q->Items[0]->FileName;
    ASSERT_TRUE(q->TransformSource(*q->Items[0]));
    std::filesystem::remove(WorkDir() / sourceFile); // as the queue does after the transformation
    const std::filesystem::path target = WorkDir() / q->Items[0]->FileName;
    // One copy path serves both halves, because the first rename moves the copy away.
    const std::filesystem::path copy = WorkDir() / "kopia.bin";
    std::filesystem::copy_file(target, copy);
    ASSERT_TRUE(q->ImportTarget(*q->Items[0]));
    std::filesystem::rename(copy, target);

    Add(ErpIssue(2302), 1);
    auto m = NewM2C("ERP_WydanieZMagazynu", exchange::dmWydanieZMagazynu);
    ASSERT_TRUE(m->CollectItems());
    ASSERT_TRUE(m->ExportSource(*m->Items[0]));
    const std::string erpSourceFile = m->Items[0]->FileName;
    ASSERT_TRUE(m->TransformSource(*m->Items[0]));
    std::filesystem::remove(WorkDir() / erpSourceFile);
    const std::filesystem::path crmTarget = WorkDir() / m->Items[0]->FileName;
    std::filesystem::copy_file(crmTarget, copy);
    ASSERT_TRUE(m->ImportTarget(*m->Items[0]));
    std::filesystem::rename(copy, crmTarget);

    const size_t from = EntryCount();
    // Both reruns succeed with no errors and write nothing twice: one staged record with four
    // lines, and a single CRM document for 2302.
    EXPECT_EQ(RunToErp("CRM_Reklamacja", exchange::dmReklamacja), (Outcome{1, 1, 0}));
    EXPECT_EQ(RunIssuesFromErp(), (Outcome{1, 1, 0}));
    EXPECT_TRUE(Errors(from).empty()) << testing::PrintToString(Errors(from));
    EXPECT_EQ(StagedRecords(), 1);
    EXPECT_EQ(StagedLineRows(), 4);
    EXPECT_EQ(CrmDocuments("DMG_EXID = '2302'"), 1);
    EXPECT_TRUE(WorkFiles().empty());
}

// For each of the five entries, one collected document goes through export and its style sheet.
// The key must survive unchanged, no property may be unknown to the target, and the target file
// must load with its lines intact.
TEST_F(WarehouseQueueTest, KeysSurviveEveryStyleSheetAndNoPropertyIsLostOnTheWay) {
    Add(Move(601), 1);
    ErpDocument issue = ErpIssue(602);
    issue.Invoice = "9001";
    Add(issue, 2);
    Add(CrmDoc(2401, 203));
    Add(CrmDoc(2402, 205));
    Add(CrmDoc(2403, 206));
    struct Case {
        std::string Entry;
        exchange::t_dokument_mag Kind;
        bool ErpToCrm;
        std::string Id;
    };
    const Case cases[] = {
        {"ERP_PrzesuniecieMM", exchange::dmPrzyjecieMM, true, "601"},
        {"ERP_WydanieZMagazynu", exchange::dmWydanieZMagazynu, true, "602"},
        {"CRM_WydanieZMagazynu", exchange::dmWydanieZMagazynu, false, "2401"},
        {"CRM_Reklamacja", exchange::dmReklamacja, false, "2402"},
        {"CRM_Zatowarowanie", exchange::dmZatowarowanie, false, "2403"},
    };
    for (const Case& c : cases) {
        // Held as the base queue type so that both directions share one loop body.
        std::unique_ptr<exchange::TExchangeListQueue> q;
        if (c.ErpToCrm)
            q = NewM2C(c.Entry, c.Kind);
        else
            q = NewC2M(c.Entry, c.Kind);
        // Each entry collects exactly one item: the move row, the issue row, or the CRM document
        // of its type.
        ASSERT_TRUE(q->CollectItems()) << c.Entry;
        ASSERT_EQ(q->Items.size(), 1u) << c.Entry;
        ASSERT_TRUE(q->ExportSource(*q->Items[0])) << c.Entry;
        const KeyRoundTrip r = RoundTrip(*q, q->Items[0]->FileName);
        ASSERT_TRUE(r.Transformed) << c.Entry;
        EXPECT_EQ(r.SourceKey, exchange::TItemKey{c.Id}) << c.Entry;
        EXPECT_EQ(r.TargetKey, r.SourceKey) << c.Entry;
        EXPECT_TRUE(r.UnknownTargetProperties.empty())
            << c.Entry << ": " << testing::PrintToString(r.UnknownTargetProperties);
        // The target file carries the document whole.
        auto target = q->NewStageObject(exchange::StageTargetFile);
        target->XmlFilePath = (WorkDir() / r.TargetFile).string();
        ASSERT_TRUE(target->LoadFromXML());
        if (c.ErpToCrm) {
            // The cast relies on an ERP-to-CRM queue's target stage object being the CRM document
            // object; the else branch relies on the ERP one.
            auto& d = static_cast<objects::warehouse::TCRMDokumentMagObject&>(*target);
            // Moves carry two lines and issues one; the number prefix tells the two ERP kinds
            // apart.
            EXPECT_EQ(d.Pozycje.Count(), c.Kind == exchange::dmPrzyjecieMM ? 2 : 1);
            EXPECT_EQ(d.Numer.ToString().substr(0, 2), c.Kind == exchange::dmPrzyjecieMM ? "MM" : "WZ");
            EXPECT_FALSE(d.Pozycje.Items(0)->StawkaVatEXID.IsUnassigned());
        } else {
            auto& d = static_cast<objects::warehouse::TERPDokumentMagObject&>(*target);
            EXPECT_EQ(d.KolejkaId.ToString(), c.Id);
            EXPECT_EQ(d.AgentId.ToString(), "A12");
            EXPECT_EQ(d.Pozycje.Count(), 2);
            EXPECT_EQ(d.Pozycje.Items(1)->JednostkaName.ToString(), "opak");
        }
        // Clearing the work directory means the next case sees only its own files.
        for (const std::string& f : WorkFiles())
            std::filesystem::remove(WorkDir() / f);
    }
}

} // namespace
