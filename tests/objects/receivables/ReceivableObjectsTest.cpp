// The two receivable objects on real embedded databases: what the ERP object
// reads and writes for a settled invoice or correction, and how the CRM
// object marks the CRM document as paid, skips documents of other systems
// and refuses what it cannot apply, leaving nothing half-written.

#include "ReceivablesFixture.h"

#include "core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

using namespace pelmora;
using core::LogLevel;
using exchange::zsFaktura;
using exchange::zsKorektaFaktury;
using exchange::zsUnDef;

namespace {

// Adds nothing to the fixture, so each TEST_F below gets the receivables fixture's databases,
// helpers and error log under its own suite name.
class ReceivableObjects : public test::ReceivablesFixture {};

// ---- ERP side.

TEST_F(ReceivableObjects,
       TheErpObjectReadsTheKindAndFullNumberAndDeletesItsRowOnceTheFileIsWritten) {
    // One settled document per case. Correction decides both the document id and how
    // AddErpDocument stores it; Kind and Number are what the object must read back.
    struct Case {
        bool Correction;
        exchange::t_zlecenie_sp Kind;
        const char* Number;
    };
    for (const Case c :
         {Case{false, zsFaktura, "FP/15/2009"}, Case{true, zsKorektaFaktury, "FPK/16/2009"}}) {
        // The invoice is 58001 and the correction 58002. Their queue rows get id + 100, for
        // example 58101 for the invoice, so queue ids and document ids stay apart.
        const int id = c.Correction ? 58002 : 58001;
        AddErpDocument(id, c.Number, c.Correction);
        AddSettlement(id + 100, id);
        auto o = NewErp();
        o->KolejkaId = std::to_string(id + 100);
        o->KlientId = "0";
        o->Numer = std::to_string(id);
        o->XmlFilePath =
            (WorkDir() / (std::string("M2C_Naleznosc_ERP__") + c.Number[1] + ".xml")).string();
        // On failure the collected errors are printed, since LoadFromDB reports only a bool.
        ASSERT_TRUE(o->LoadFromDB()) << testing::PrintToString(Errors());
        EXPECT_EQ(o->ZlecenieSP, c.Kind);
        EXPECT_EQ(o->Numer.ToString(), c.Number);
        EXPECT_EQ(o->FakturaId.ToString(), std::to_string(id));
        // The queue row is checked after SaveToXML: a successful export is what takes the row out
        // of the exchange table.
        ASSERT_TRUE(o->SaveToXML());
        EXPECT_EQ(Count(Erp(), "dbo.Wymiana_Danych", "Id = " + std::to_string(id + 100)), 0);

        // The file: the kind by name, the number, "0" for the customer, no positions.
        auto back = NewErp();
        back->XmlFilePath = o->XmlFilePath;
        ASSERT_TRUE(back->LoadFromXML());
        EXPECT_EQ(back->ZlecenieSP, c.Kind);
        EXPECT_EQ(back->Numer.ToString(), c.Number);
        EXPECT_EQ(back->KlientId.ToString(), "0");
        EXPECT_EQ(back->Pozycje.Count(), 0);
        // Unassigned, not merely empty: the ERP side never fills the CRM key.
        EXPECT_TRUE(back->FakturaEXID.IsUnassigned());
    }
    EXPECT_TRUE(Errors().empty()) << testing::PrintToString(Errors());
}

// The settlement points at document 58099, which is never added, so the load must fail and the
// queue row must survive for a later run.
TEST_F(ReceivableObjects, ASettledDocumentTheErpDoesNotHaveIsReportedAndItsRowStays) {
    AddSettlement(58196, 58099);
    auto o = NewErp();
    o->KolejkaId = "58196";
    o->KlientId = "0";
    o->Numer = "58099";
    o->XmlFilePath = (WorkDir() / "M2C_Naleznosc_ERP__{X}.xml").string();
    EXPECT_FALSE(o->LoadFromDB());
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "Rozliczenie kolejka ID=58196, Nr dokumentu ERPID=58099 \r\nNie "
                            "znaleziono zaksięgowanego dokumentu sprzedaży dla przetwarzanego "
                            "rozliczenia\r\nRozliczenie nie zostało załadowane"}));
    // A failed load deletes nothing.
    EXPECT_EQ(Settlements(), 1);
}

// No KolejkaId is set, so the load is refused. The message still names the correction kind and
// shows the empty queue id as "ID=".
TEST_F(ReceivableObjects, TheErpObjectNeedsItsQueueEntry) {
    AddErpDocument(58001, "FP/58001/2026", true);
    auto o = NewErp();
    o->Numer = "58001";
    EXPECT_FALSE(o->LoadFromDB());
    EXPECT_EQ(Errors(),
              (std::vector<std::string>{
                  "Faktura korygująca kolejka ID=, Nr dokumentu ERPID=58001 \r\nPole "
                  "\"KolejkaId\" nie może być puste\r\nRozliczenie nie zostało załadowane"}));
}

TEST_F(ReceivableObjects, ARowThatCannotBeDeletedFailsTheExportAndStays) {
    AddErpDocument(58001, "FP/58001/2026");
    AddSettlement(58101, 58001);
    auto o = NewErp();
    o->KolejkaId = "58101";
    o->KlientId = "0";
    o->Numer = "58001";
    o->XmlFilePath = (WorkDir() / "M2C_Naleznosc_ERP__{D}.xml").string();
    ASSERT_TRUE(o->LoadFromDB());
    // Deletes on the exchange table now fail, so the file step cannot remove the row.
    // RestoreStatements runs before the checks so that Settlements() can query normally.
    FailStatements(Erp(), "Wymiana_Danych", "delete");
    EXPECT_FALSE(o->SaveToXML());
    RestoreStatements();
    EXPECT_EQ(Settlements(), 1);
    EXPECT_TRUE(LoggedPart(LogLevel::Error, "kolejka ID=58101 z tabeli wymiany danych"));
}

// Each object supports only its own direction. The unsupported calls throw EInterfaceObjectError
// rather than return false.
TEST_F(ReceivableObjects, TheErpObjectWritesNoDatabaseAndTheCrmObjectNoFile) {
    EXPECT_THROW(NewErp()->SaveToDB(), exchange::EInterfaceObjectError);
    try {
        NewCrm()->SaveToXML();
        // Reached only if SaveToXML returned without throwing.
        FAIL();
    } catch (const exchange::EInterfaceObjectError& e) {
        EXPECT_STREQ(e.what(), "Funkcja TCRMNaleznoscObject.SaveToXML nie jest zaimplementowana");
    }
    EXPECT_THROW(NewCrm()->LoadFromDB(), exchange::EInterfaceObjectError);
}

// ---- CRM side.

TEST_F(ReceivableObjects, OnlyNumbersOfTheMobileSystemMarkTheirDocumentsAsPaid) {
    // Handled numbers get the paid flag. The others are skipped with SaveToDB still true and one
    // logged error. fp/ and ph/ are skipped while FP/ and PH/ (next test) are handled, so the
    // number check is case-sensitive.
    struct Case {
        const char* Number;
        bool Handled;
    };
    // Pre-incremented, so the five cases use documents 5801 to 5805.
    int id = 5800;
    for (const Case c :
         {Case{"FP/15/2009", true}, Case{"ZPHU/7/2009", true}, Case{"FS/15/2009", false},
          Case{"fp/15/2009", false}, Case{"ph/1/2009", false}}) {
        AddCrmDocument(++id, c.Number);
        // Marks the log position so Errors(from) holds only this case's entries.
        const size_t from = EntryCount();
        EXPECT_TRUE(CrmReceivable(c.Number)->SaveToDB()) << c.Number;
        EXPECT_EQ(PaidFlag(id), c.Handled ? "1" : "0") << c.Number;
        const std::vector<std::string> expected =
            c.Handled ? std::vector<std::string>{}
                      : std::vector<std::string>{std::string("Naleznosc do faktury ") + c.Number +
                                                 " została pominieta w przytwazaniu - jej "
                                                 "zawartośc nie dotyczy systemu mobilnego"};
        EXPECT_EQ(Errors(from), expected) << c.Number;
    }
}

// Both CRM documents carry the number FP/1/2026 and differ only in the third argument. The kind of
// the receivable decides which one is marked.
TEST_F(ReceivableObjects, ACorrectionMarksOnlyTheCorrectionAndAnInvoiceOnlyTheInvoice) {
    AddCrmDocument(5801, "FP/1/2026", 104);
    AddCrmDocument(5802, "FP/1/2026", 106);
    auto correction = CrmReceivable("FP/1/2026", zsKorektaFaktury);
    ASSERT_TRUE(correction->SaveToDB());
    // The matched CRM id is written back into the object on success.
    EXPECT_EQ(correction->FakturaId.ToString(), "5802");
    EXPECT_EQ(correction->StatusPlatnosci.ToString(), "1");
    EXPECT_EQ(PaidFlag(5801), "0");
    EXPECT_EQ(PaidFlag(5802), "1");
    ASSERT_TRUE(CrmReceivable("FP/1/2026", zsFaktura)->SaveToDB());
    EXPECT_EQ(PaidFlag(5801), "1");
}

// Saving twice leaves one row with the flag at 1 and logs no error.
TEST_F(ReceivableObjects, MarkingAPaidDocumentAgainChangesNothing) {
    AddCrmDocument(5801, "PH/1/2026");
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(CrmReceivable("PH/1/2026")->SaveToDB());
    EXPECT_EQ(Rows(Crm(), "select ZSP_ID, ZSP_FLAGA7 from dba.ZLECENIE_SP"),
              (std::vector<std::string>{"5801|1"}));
    EXPECT_TRUE(Errors().empty());
}

// Each case spoils one field of an otherwise valid receivable. SaveToDB must fail with exactly
// that message, leave the flag at 0 and leave no transaction open.
TEST_F(ReceivableObjects, WhatTheCrmObjectCannotApplyIsReportedAndNothingIsWritten) {
    AddCrmDocument(5801, "FP/1/2026");
    struct Case {
        const char* Name;
        std::function<void(objects::receivables::TCRMNaleznoscObject&)> Spoil;
        std::string Message;
    };
    // zsUnDef and zsKasaPrzyjela get the same message: of the kinds tried here, only the invoice
    // and correction kinds are accepted.
    const std::vector<Case> cases = {
        {"no kind", [](auto& o) { o.ZlecenieSP = zsUnDef; },
         "Typ \"ZlecenieSP\" musi być określony\r\nRozliczenie nie zostało dodane"},
        {"a cash entry", [](auto& o) { o.ZlecenieSP = exchange::zsKasaPrzyjela; },
         "Typ \"ZlecenieSP\" musi być określony\r\nRozliczenie nie zostało dodane"},
        {"no FakturaEXID", [](auto& o) { o.FakturaEXID = core::Variant(); },
         "Faktura CRMID= ERPID= \r\nPole \"FakturaEXID\" nie może być puste\r\nRozliczenie nie "
         "zostało dodane"},
        // A file that lost its number is refused, not skipped (and deleted).
        {"no Numer", [](auto& o) { o.Numer = core::Variant(); },
         "Faktura CRMID= ERPID=FP/1/2026 \r\nPole \"Numer\" nie może być puste\r\nRozliczenie nie "
         "zostało dodane"},
        {"no CRM invoice",
         [](auto& o) {
             // Number and EXID both point at a document the CRM does not have.
             o.Numer = "FP/2/2026";
             o.FakturaEXID = "FP/2/2026";
         },
         "Faktura CRMID= ERPID=FP/2/2026 \r\nNie znaleziono faktury o EXID "
         "FP/2/2026\r\nRozliczenie "
         "nie zostało dodane"},
        {"an invoice number under the correction kind",
         [](auto& o) { o.ZlecenieSP = zsKorektaFaktury; },
         "Faktura korygująca CRMID= ERPID=FP/1/2026 \r\nNie znaleziono faktury o EXID "
         "FP/1/2026\r\nRozliczenie nie zostało dodane"},
    };
    for (const Case& c : cases) {
        auto o = CrmReceivable("FP/1/2026");
        c.Spoil(*o);
        // Taken after spoiling and before the save, so only the save's messages count.
        const size_t from = EntryCount();
        EXPECT_FALSE(o->SaveToDB()) << c.Name;
        EXPECT_EQ(Errors(from), std::vector<std::string>{c.Message}) << c.Name;
        EXPECT_EQ(PaidFlag(5801), "0") << c.Name;
        // Whichever check refuses, no transaction is left open.
        EXPECT_FALSE(Crm().InTransaction()) << c.Name;
    }
}

TEST_F(ReceivableObjects, AFailedUpdateIsReportedWithItsCauseAndRolledBack) {
    AddCrmDocument(5801, "FP/1/2026");
    // The injected cause text goes only to the info log. The error keeps a fixed message, as the
    // checks below show.
    FailStatements(Crm(), "ZLECENIE_SP", "update", "tabela zablokowana");
    EXPECT_FALSE(CrmReceivable("FP/1/2026")->SaveToDB());
    RestoreStatements();
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "Faktura CRMID= ERPID=FP/1/2026 \r\nBłąd podczas uaktualniania "
                            "rozliczenia faktury\r\nRozliczenie nie zostało zaktualizowane"}));
    EXPECT_TRUE(LoggedPart(LogLevel::Info, "tabela zablokowana"));
    EXPECT_EQ(PaidFlag(5801), "0");
    // The failed update is rolled back and the transaction closed, so the flag is still 0.
    EXPECT_FALSE(Crm().InTransaction());
}

} // namespace
