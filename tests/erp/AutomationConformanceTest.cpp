// What every implementation of the ERP's automation must do, as the posting
// of sales documents relies on it: run once per implementation (factories in
// AutomationFactories.h).

#include "AutomationFactories.h"

#include "core/DateTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace pelmora::test {
namespace {

using exchange::TErpApplication;
using exchange::TErpAutomationError;
using exchange::TErpCollection;
using exchange::TErpLogin;
using exchange::TErpRecord;
using exchange::TErpSession;

// The SET text a posting runs on its session's connection.
constexpr const char* SetText =
    "SET ANSI_NULLS ON; SET ANSI_PADDING ON; SET ANSI_WARNINGS ON; SET ARITHABORT ON; SET "
    "CONCAT_NULL_YIELDS_NULL ON; SET QUOTED_IDENTIFIER ON; SET NUMERIC_ROUNDABORT OFF; SET "
    "DEADLOCK_PRIORITY HIGH ";

// One element of a document: product, quantity, unit price, discount.
struct Line {
    // Matched against Twr_TwrId of CDN.Towary.
    int Product;
    double Quantity;
    double Price;
    // A percentage off Price: 20.00 with 10 is stored as TrE_CenaW 18 in
    // OrderIsSavedNumberedAndTotalled.
    double Discount;
};

// The fixture is shared by every implementation. Factory supplies the automation, its install
// directory and the database that Rows reads directly. gtest builds one fixture, and so one
// factory_, for each test.
template <class Factory> class AutomationConformance : public ::testing::Test {
protected:
    // An application locked and logged in, with a session ready as a posting has it.
    struct Opened {
        // App is owned here alone, so resetting it destroys the application, which releases its
        // lock, as SaveIsAllOrNone relies on.
        std::unique_ptr<TErpApplication> App;
        std::shared_ptr<TErpLogin> Login;
        std::shared_ptr<TErpSession> Session;
    };

    // The order matters. The lock comes before login; the connection must be open before Execute,
    // which raises on a closed connection. PushBackConnection takes only this session's own
    // connection. Tests that open twice unlock or reset the first application before this runs
    // again, since LockApp here waits at most 5000 ms.
    Opened Open() {
        Opened o;
        o.App = factory_.Automation().CreateApplication(factory_.InstallDir());
        // The second argument is a wait in milliseconds: LockApp(513, 100) is measured to take at
        // least 100 ms before it raises.
        o.App->LockApp(513, 5000);
        o.Login = o.App->Login(ErpOperator, ErpPassword, ErpCompany);
        o.Session = o.Login->CreateSession();
        auto connection = o.Session->Connection();
        // A State of 0 means closed, as ConnectionTakesTheSetTextOnceOpen checks, so an already
        // open connection is not opened again.
        if (connection->State() == 0)
            connection->Open();
        o.Session->Login()->PushBackConnection(o.Session->Connection(), 0);
        o.Session->Connection()->Execute(SetText);
        return o;
    }

    // A new order (308, RO) or invoice (302, FA) of contractor 1001 with `lines`.
    std::shared_ptr<TErpRecord> NewDocument(TErpSession& session, int type,
                                            const std::vector<Line>& lines,
                                            const std::string& date = "03-15-2026") {
        // Type 308 selects definition RO and warehouse 1; anything else selects FA and warehouse
        // 2. Contractor 1001 and payment form 2 are fixed. Lines are numbered from 0 in Lp and
        // LpPow, and the saved rows show TrE_Lp 1 and 2 for them.
        auto doc = session.CreateObject("CDN.DokumentyHaMag")->AddNew();
        auto definitions = session.CreateObject("CDN.DefinicjeDokumentow");
        // The saved full number follows this definition's symbol, e.g. RO for 308, with a counter
        // per definition.
        doc->Numerator()->PutRecord(
            "DefinicjaDokumentu",
            definitions->Item(type == 308 ? "DDf_Symbol='RO'" : "DDf_Symbol='FA'"));
        // Rodzaj must agree with the type: 308 gives "308000"; SaveIsAllOrNone shows an order with
        // "302000" being refused at Save.
        doc->Put("Rodzaj", core::Variant(std::to_string(type * 1000)));
        doc->Put("TypDokumentu", core::Variant(type));
        doc->Put("MagazynZrodlowyID", core::Variant(type == 308 ? 1 : 2));
        doc->PutRecord("Podmiot",
                       session.CreateObject("CDN.Kontrahenci", true)->Item("Knt_KntID=1001"));
        doc->Put("DataDok", core::Variant(date));
        doc->Put("DataWys", core::Variant(date));
        doc->PutRecord("FormaPlatnosci",
                       session.CreateObject("CDN.FormyPlatnosci", true)->Item("FPl_FPlId=2"));
        doc->Put("Termin", core::Variant("2026-03-29"));
        // Fetched once and reused for each line's lookup by product id.
        auto products = session.CreateObject("CDN.Towary");
        int i = 0;
        for (const Line& l : lines) {
            auto element = doc->Elementy()->AddNew();
            element->PutRecord("Towar", products->Item("Twr_TwrId=" + std::to_string(l.Product)));
            element->Put("Cena0", core::Variant(l.Price));
            element->Put("IloscJM", core::Variant(l.Quantity));
            element->Put("Rabat", core::Variant(l.Discount));
            element->Put("LpPow", core::Variant(i));
            element->Put("Lp", core::Variant(i));
            ++i;
        }
        return doc;
    }

    // A new cash receipt in account `account`, report `report`.
    std::shared_ptr<TErpRecord> NewCashReceipt(TErpSession& session, int account, int report,
                                               double amount, core::TDateTime date) {
        // Account 1 has the symbol KPH1, so its receipts are numbered KP/1/KPH1/... . Report and
        // date must fit the account, otherwise Save raises, as
        // CashReceiptGoesIntoItsRegisterAndReport checks.
        auto entry = session.CreateObject("CDN.ZapisyKB")->AddNew();
        entry->Numerator()->PutRecord(
            "DefinicjaDokumentu",
            session.CreateObject("CDN.DefinicjeDokumentow")->Item("DDf_Symbol='KP'"));
        auto acc =
            session.CreateObject("CDN.Rachunki")->Item("BRa_BRaID=" + std::to_string(account));
        entry->PutRecord("Rachunek", acc);
        // The register is the account's Symbol, read from the record just found.
        entry->Numerator()->Put("Rejestr", core::Variant(acc->Symbol()));
        entry->PutRecord(
            "RaportKB",
            session.CreateObject("CDN.RaportyKB")->Item("BRp_BRpID=" + std::to_string(report)));
        entry->Put("DataDok", core::Variant::FromDate(date));
        entry->Put("Kwota", core::Variant(amount));
        // Stored as BZp_Kierunek 1.
        entry->Put("Kierunek", core::Variant(1));
        entry->PutRecord("Podmiot",
                         session.CreateObject("CDN.Kontrahenci", true)->Item("Knt_KntID=1001"));
        return entry;
    }

    // Reads the database directly, past the automation, joining each row's fields with '|'. The
    // values print through Variant::ToString, so the expected rows show decimal commas and no
    // trailing zeros (47 and 53,76), and an empty column as nothing between separators.
    std::vector<std::string> Rows(const std::string& sql) {
        db::Query q(factory_.Database(), sql);
        q.Open();
        std::vector<std::string> out;
        for (; !q.Eof(); q.Next()) {
            std::string row;
            for (int i = 0; i < q.FieldCount(); ++i)
                row += (i ? "|" : "") + q.Field(i).ToString();
            out.push_back(row);
        }
        return out;
    }
    // The default 1=1 lets one text serve both filtered and unfiltered counts. at(0) raises if the
    // query returned no row.
    int Count(const std::string& table, const std::string& where = "1=1") {
        return std::stoi(Rows("select count(*) from " + table + " where " + where).at(0));
    }

    Factory factory_;
};

// The tests below are registered by name further down and then instantiated once per factory.
TYPED_TEST_SUITE_P(AutomationConformance);

// Each case uses a new, unlocked application, so Login needs no LockApp. Success returns a login
// and every refusal raises TErpAutomationError: wrong or empty password, unknown operator, another
// company, or an operator the case marks inactive.
TYPED_TEST_P(AutomationConformance, LoginChecksOperatorPasswordAndCompany) {
    struct Case {
        const char* Operator;
        const char* Password;
        const char* Company;
        bool Ok;
    };
    const Case cases[] = {
        {"ADMIN", "tajne", "Firma Testowa", true},
        {"ADMIN", "zle", "Firma Testowa", false},
        {"ADMIN", "", "Firma Testowa", false},
        {"NIKT", "tajne", "Firma Testowa", false},
        {"ADMIN", "tajne", "Inna Firma", false},
        {"STARY", "tajne", "Firma Testowa", false}, // inactive operator
    };
    for (const Case& c : cases) {
        auto app = this->factory_.Automation().CreateApplication(this->factory_.InstallDir());
        if (c.Ok)
            EXPECT_NE(app->Login(c.Operator, c.Password, c.Company), nullptr);
        else
            EXPECT_THROW(app->Login(c.Operator, c.Password, c.Company), TErpAutomationError)
                << c.Operator << "/" << c.Password << "/" << c.Company;
    }
}

// Two applications in one process compete for the same lock. A short wait fails only after the
// full wait has passed. Both UnlockApp and destroying the holder free the lock, and the first
// application can take it again.
TYPED_TEST_P(AutomationConformance, LockAppExcludesAnotherClientUntilUnlocked) {
    auto first = this->factory_.Automation().CreateApplication(this->factory_.InstallDir());
    auto second = this->factory_.Automation().CreateApplication(this->factory_.InstallDir());
    first->LockApp(513, 5000);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(second->LockApp(513, 100), TErpAutomationError);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    first->UnlockApp();
    EXPECT_NO_THROW(second->LockApp(513, 100));
    second.reset(); // destruction releases
    EXPECT_NO_THROW(first->LockApp(513, 100));
}

// The child takes the lock and signals through the pipe. The parent reads that byte first, so its
// 50 ms attempt surely meets a held lock. The 5000 ms attempt succeeds once the child unlocks
// after 400 ms.
TYPED_TEST_P(AutomationConformance, LockAppWaitsForAnotherProcess) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto app = this->factory_.Automation().CreateApplication(this->factory_.InstallDir());
        app->LockApp(513, 5000);
        (void)!write(ready[1], "x", 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        app->UnlockApp();
        // _exit leaves without running atexit handlers or static destructors, so the child does
        // not run the test framework's shutdown.
        _exit(0);
    }
    char byte;
    // Blocks until the child holds the lock.
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    auto app = this->factory_.Automation().CreateApplication(this->factory_.InstallDir());
    EXPECT_THROW(app->LockApp(513, 50), TErpAutomationError);
    EXPECT_NO_THROW(app->LockApp(513, 5000)); // the child lets go within the wait
    int status = 0;
    // Reaps the child so it is not left as a zombie.
    waitpid(child, &status, 0);
    close(ready[0]);
    close(ready[1]);
}

// Every listed prog id gives a collection, with case ignored, as cdn.kontrahenci shows. An
// unlisted one and the empty string raise.
TYPED_TEST_P(AutomationConformance, SessionKnowsThePostingsProgIdsOnly) {
    auto o = this->Open();
    for (const char* progId :
         {"CDN.Kontrahenci", "CDN.FormyPlatnosci", "CDN.DefinicjeDokumentow", "CDN.Towary",
          "CDN.DokumentyHaMag", "CDN.ZapisyKB", "CDN.Rachunki", "CDN.RaportyKB",
          "CDN.RozliczeniaKB", "CDN.ZdarzeniaKB", "cdn.kontrahenci"})
        EXPECT_NE(o.Session->CreateObject(progId), nullptr) << progId;
    EXPECT_THROW(o.Session->CreateObject("CDN.Pracownicy"), TErpAutomationError);
    EXPECT_THROW(o.Session->CreateObject(""), TErpAutomationError);
}

// A new session's connection is closed (State 0) and refuses SET text until opened. It also
// rejects an unknown SET option, so Execute checks the text it gets.
TYPED_TEST_P(AutomationConformance, ConnectionTakesTheSetTextOnceOpen) {
    auto app = this->factory_.Automation().CreateApplication(this->factory_.InstallDir());
    auto session = app->Login(ErpOperator, ErpPassword, ErpCompany)->CreateSession();
    auto connection = session->Connection();
    EXPECT_EQ(connection->State(), 0);
    EXPECT_THROW(connection->Execute(SetText), TErpAutomationError);
    connection->Open();
    EXPECT_NE(connection->State(), 0);
    EXPECT_NO_THROW(connection->Execute(SetText));
    EXPECT_THROW(connection->Execute("SET NIEZNANA_OPCJA ON"), TErpAutomationError);
    EXPECT_NO_THROW(session->Login()->PushBackConnection(session->Connection(), 0));
    auto other = app->Login(ErpOperator, ErpPassword, ErpCompany)->CreateSession();
    // A connection from another login's session is refused.
    EXPECT_THROW(session->Login()->PushBackConnection(other->Connection(), 0), TErpAutomationError);
}

// Item must match exactly one record. No match, two matches (Gdańsk), an empty value, an unknown
// column or a filter with a second statement all raise. Text comparison is case-sensitive, so 'ro'
// finds nothing. A found record is read-only: Put raises.
TYPED_TEST_P(AutomationConformance, ItemFindsExactlyOneRecord) {
    auto o = this->Open();
    struct Case {
        const char* ProgId;
        const char* Filter;
        bool Found;
    };
    const Case cases[] = {
        {"CDN.Kontrahenci", "Knt_KntID=1001", true},
        {"CDN.Kontrahenci", "Knt_KntID=9999", false},      // none
        {"CDN.Kontrahenci", "Knt_KntID=", false},          // no value (an empty id)
        {"CDN.Kontrahenci", "Knt_Miasto='Gdańsk'", false}, // two
        {"CDN.Kontrahenci", "Knt_Miasto='Kraków'", true},
        {"CDN.Kontrahenci", "Knt_Nieznana=1", false}, // no such column
        {"CDN.Kontrahenci", "Knt_KntID=1001; drop table x", false},
        {"CDN.DefinicjeDokumentow", "DDf_Symbol='RO'", true},
        {"CDN.DefinicjeDokumentow", "DDf_Symbol='ro'", false},
        {"CDN.FormyPlatnosci", "FPl_FPlId=2", true},
        {"CDN.Towary", "Twr_TwrId=3001", true},
        {"CDN.Rachunki", "BRa_BRaID=1", true},
        {"CDN.RaportyKB", "BRp_BRpID=2", true},
    };
    for (const Case& c : cases) {
        auto collection = o.Session->CreateObject(c.ProgId);
        if (c.Found)
            EXPECT_NE(collection->Item(c.Filter), nullptr) << c.Filter;
        else
            EXPECT_THROW(collection->Item(c.Filter), TErpAutomationError) << c.Filter;
    }
    auto account = o.Session->CreateObject("CDN.Rachunki")->Item("BRa_BRaID=1");
    EXPECT_EQ(account->Symbol(), "KPH1");
    EXPECT_EQ(account->ID().ToInt(), 1);
    EXPECT_THROW(account->Put("BRa_Symbol", core::Variant("X")), TErpAutomationError);
}

TYPED_TEST_P(AutomationConformance, OrderIsSavedNumberedAndTotalled) {
    auto o = this->Open();
    auto order = this->NewDocument(*o.Session, 308, {{3001, 2, 10.00, 0}, {3002, 1.5, 20.00, 10}});
    order->Put("Bufor", core::Variant(1));
    // A record has no ID until Save writes it.
    EXPECT_THROW(order->ID(), TErpAutomationError);
    // Unknown members are refused at Put, not at Save.
    EXPECT_THROW(order->Put("Nieznana", core::Variant(1)), TErpAutomationError);
    EXPECT_EQ(this->Count("CDN.TraNag"), 0); // nothing before Save
    // Save writes every pending record of the session in one go; the count above was 0 before it.
    o.Session->Save();
    const int id = order->ID().ToInt();
    // 2 x 10.00 at 23 %: 20.00 / 24.60; 1.5 x 18.00 at 8 %: 27.00 / 29.16.
    EXPECT_EQ(this->Rows("select TrN_TypDokumentu, TrN_NumerPelny, TrN_NumerString, TrN_NumerNr, "
                         "TrN_Bufor, TrN_PodID, TrN_MagZrdId, TrN_FPlId, TrN_RazemNetto, "
                         "TrN_RazemBrutto from CDN.TraNag where TrN_TrNID = " +
                         std::to_string(id)),
              std::vector<std::string>{"308|RO/1/2026|RO/@numer/2026|1|1|1001|1|2|47|53,76"});
    EXPECT_EQ(this->Rows("select TrE_Lp, TrE_TwrId, TrE_Jm, TrE_CenaW, TrE_Stawka, "
                         "TrE_WartoscBrutto from CDN.TraElem where TrE_TrNId = " +
                         std::to_string(id) + " order by TrE_Lp"),
              (std::vector<std::string>{"1|3001|opak.|10|23|24,6", "2|3002|kg|18|8|29,16"}));
    // No issue and no payment event for an order; the next order is number 2.
    EXPECT_EQ(this->Count("CDN.TraNag", "TrN_TypDokumentu = 306"), 0);
    EXPECT_EQ(this->Count("CDN.BnkZdarzenia"), 0);
    // The counter of definition RO advances per saved order, so this one is number 2.
    auto next = this->NewDocument(*o.Session, 308, {{3001, 1, 5, 0}});
    o.Session->Save();
    EXPECT_EQ(this->Rows("select TrN_NumerPelny from CDN.TraNag where TrN_TrNID = " +
                         next->ID().ToString()),
              std::vector<std::string>{"RO/2/2026"});
    o.App->UnlockApp();
}

TYPED_TEST_P(AutomationConformance, InvoiceBringsItsIssueAndPaymentEvent) {
    auto o = this->Open();
    auto invoice = this->NewDocument(*o.Session, 302, {{3001, 3, 10.00, 0}, {3002, 2, 5.00, 0}});
    o.Session->Save();
    const std::string id = invoice->ID().ToString();
    // 30.00 / 36.90 + 10.00 / 10.80.
    EXPECT_EQ(this->Rows("select TrN_NumerPelny, TrN_RazemNetto, TrN_RazemBrutto from CDN.TraNag "
                         "where TrN_TrNID = " +
                         id),
              std::vector<std::string>{"FA/1/2026|40|47,7"});
    const auto issue = this->Rows("select TrN_TrNID, TrN_NumerPelny, TrN_MagZrdId, TrN_PodID from "
                                  "CDN.TraNag where TrN_TypDokumentu = 306 and TrN_FaId = " +
                                  id);
    ASSERT_EQ(issue.size(), 1u);
    // Drops the leading id, whose value differs between runs, and compares the rest.
    EXPECT_EQ(issue[0].substr(issue[0].find('|') + 1), "WZ/1/2026|2|1001");
    const std::string issueId = issue[0].substr(0, issue[0].find('|'));
    EXPECT_EQ(this->Rows("select TrE_TwrId, TrE_Ilosc from CDN.TraElem where TrE_TrNId = " +
                         issueId + " order by TrE_Lp"),
              (std::vector<std::string>{"3001|-3", "3002|-2"}));
    EXPECT_EQ(this->Rows("select BZd_DokumentTyp, BZd_NumerPelny, BZd_Kwota, BZd_KwotaRozliczona "
                         "from CDN.BnkZdarzenia where BZd_DokumentID = " +
                         id),
              std::vector<std::string>{"1|FA/1/2026|47,7|0"});
}

// The second invoice names warehouse 99, which does not exist. Save raises and neither invoice,
// element nor event is written, and the good one still has no ID. Each later attempt opens anew
// after the lock is freed. The final count shows that neither refused document left a header.
TYPED_TEST_P(AutomationConformance, SaveIsAllOrNone) {
    auto o = this->Open();
    auto good = this->NewDocument(*o.Session, 302, {{3001, 1, 10, 0}});
    auto bad = this->NewDocument(*o.Session, 302, {{3001, 1, 10, 0}});
    bad->Put("MagazynZrodlowyID", core::Variant(99)); // no such warehouse
    EXPECT_THROW(o.Session->Save(), TErpAutomationError);
    EXPECT_EQ(this->Count("CDN.TraNag"), 0);
    EXPECT_EQ(this->Count("CDN.TraElem"), 0);
    EXPECT_EQ(this->Count("CDN.BnkZdarzenia"), 0);
    EXPECT_THROW(good->ID(), TErpAutomationError);
    o.App->UnlockApp();
    // A document the ERP refuses: no element, a wrong kind.
    auto o2 = this->Open();
    auto empty = this->NewDocument(*o2.Session, 308, {});
    EXPECT_THROW(o2.Session->Save(), TErpAutomationError);
    o2.App.reset(); // releases the lock
    auto o3 = this->Open();
    auto wrong = this->NewDocument(*o3.Session, 308, {{3001, 1, 1, 0}});
    wrong->Put("Rodzaj", core::Variant("302000"));
    EXPECT_THROW(o3.Session->Save(), TErpAutomationError);
    EXPECT_EQ(this->Count("CDN.TraNag"), 0);
}

// Account 1 (KPH1) with report 2 numbers the receipt KP/1/KPH1/... . The failing cases each run in
// a fresh opening after the previous one is unlocked. The final count of 1 shows that none of them
// wrote a receipt.
TYPED_TEST_P(AutomationConformance, CashReceiptGoesIntoItsRegisterAndReport) {
    auto o = this->Open();
    auto entry = this->NewCashReceipt(*o.Session, 1, 2, 47.70, core::EncodeDate(2026, 3, 15));
    o.Session->Save();
    EXPECT_EQ(
        this->Rows("select BZp_BRaID, BZp_BRpID, BZp_NumerPelny, BZp_NumerString, "
                   "BZp_NumerNr, BZp_Kwota, BZp_Kierunek from CDN.BnkZapisy where BZp_BZpID = " +
                   entry->ID().ToString()),
        std::vector<std::string>{"1|2|KP/1/KPH1/2026|KP/@numerS/KPH1/2026|1|47,7|1"});
    o.App->UnlockApp();
    // A report of another account, a date outside the report, a closed report.
    struct Case {
        // Account and Report are ids, looked up by NewCashReceipt.
        int Account, Report;
        core::TDateTime Date;
    };
    for (const Case& c :
         {Case{1, 3, core::EncodeDate(2026, 3, 15)}, Case{1, 1, core::EncodeDate(2026, 3, 15)},
          Case{1, 4, core::EncodeDate(2026, 4, 2)}}) {
        auto s = this->Open();
        this->NewCashReceipt(*s.Session, c.Account, c.Report, 10, c.Date);
        EXPECT_THROW(s.Session->Save(), TErpAutomationError) << c.Report;
        s.App->UnlockApp();
    }
    EXPECT_EQ(this->Count("CDN.BnkZapisy"), 1);
}

// The invoice is 100.00 plus 23 % = 123.00, and its payment event is found through the database. A
// receipt of 100.00 settles 100 with the event still open. A receipt of 50.00 settles only the 23
// left, which closes the event. It also writes one ROZLICZONA row with the invoice id and leaves
// two settlements.
TYPED_TEST_P(AutomationConformance, SettlementPaysTheInvoicesEvent) {
    auto o = this->Open();
    auto invoice = this->NewDocument(*o.Session, 302, {{3001, 1, 100.00, 0}}); // 123.00
    o.Session->Save();
    const std::string invoiceId = invoice->ID().ToString();
    const std::string eventId =
        this->Rows("select BZd_BZdId from CDN.BnkZdarzenia where BZd_DokumentID = " + invoiceId)
            .at(0);
    // Part payment: 100.00 of 123.00; nothing is settled in full yet.
    auto part = this->NewCashReceipt(*o.Session, 1, 2, 100.00, core::EncodeDate(2026, 3, 20));
    o.Session->Save();
    // Captures o by reference. Each call links the receipt's entry to the invoice's event through
    // a new settlement and saves at once.
    auto settle = [&](const std::shared_ptr<TErpRecord>& cash) {
        auto session = o.Session;
        auto settlement = session->CreateObject("CDN.RozliczeniaKB")->AddNew();
        auto event = session->CreateObject("CDN.ZdarzeniaKB", true)->Item("BZd_BZdID=" + eventId);
        auto entry =
            session->CreateObject("CDN.ZapisyKB")->Item("BZp_BZpID=" + cash->ID().ToString());
        settlement->UstawDokumentyKB(entry, event, 1);
        session->Save();
    };
    settle(part);
    EXPECT_EQ(this->Rows("select BZd_KwotaRozliczona, BZd_Rozliczono from CDN.BnkZdarzenia where "
                         "BZd_BZdId = " +
                         eventId),
              std::vector<std::string>{"100|0"});
    EXPECT_EQ(this->Count("dbo.Wymiana_Danych", "Typ_obiektu = 'ROZLICZONA'"), 0);
    // The rest (50.00 paid, 23.00 settled): the invoice is paid in full.
    auto rest = this->NewCashReceipt(*o.Session, 1, 2, 50.00, core::EncodeDate(2026, 3, 21));
    o.Session->Save();
    settle(rest);
    EXPECT_EQ(this->Rows("select BZd_KwotaRozliczona, BZd_Rozliczono from CDN.BnkZdarzenia where "
                         "BZd_BZdId = " +
                         eventId),
              std::vector<std::string>{"123|1"});
    EXPECT_EQ(this->Rows("select BZp_KwotaRozliczona from CDN.BnkZapisy where BZp_BZpID = " +
                         rest->ID().ToString()),
              std::vector<std::string>{"23"});
    EXPECT_EQ(
        this->Rows("select Id_obiektu from dbo.Wymiana_Danych where Typ_obiektu = 'ROZLICZONA'"),
        std::vector<std::string>{invoiceId});
    EXPECT_EQ(this->Count("CDN.BnkRozliczenia"), 2);
    // Nothing left to settle: raises, nothing written.
    EXPECT_THROW(settle(rest), TErpAutomationError);
    EXPECT_EQ(this->Count("CDN.BnkRozliczenia"), 2);
    EXPECT_EQ(this->Count("dbo.Wymiana_Danych", "Typ_obiektu = 'ROZLICZONA'"), 1);
}

// IdCRM may be a number or a text of digits; it lands in Num1 under a type name per record kind,
// in save order. A record without it writes no row, and neither does the invoice's issue, so there
// are exactly three rows.
TYPED_TEST_P(AutomationConformance, FeedbackRowsCarryTheCrmIdentifier) {
    auto o = this->Open();
    auto order = this->NewDocument(*o.Session, 308, {{3001, 1, 1, 0}});
    order->Put("IdCRM", core::Variant(41));
    auto invoice = this->NewDocument(*o.Session, 302, {{3001, 1, 1, 0}});
    invoice->Put("IdCRM", core::Variant("42"));
    auto cash = this->NewCashReceipt(*o.Session, 2, 3, 5, core::EncodeDate(2026, 3, 3));
    cash->Put("IdCRM", core::Variant(43));
    auto silent = this->NewDocument(*o.Session, 308, {{3001, 1, 1, 0}}); // no CRM identifier
    o.Session->Save();
    o.App->UnlockApp();
    EXPECT_EQ(
        this->Rows("select Typ_obiektu, Id_obiektu, Num1 from dbo.Wymiana_Danych order by Id"),
        (std::vector<std::string>{"ZlecenieEXID|" + order->ID().ToString() + "|41",
                                  "FakturaEXID|" + invoice->ID().ToString() + "|42",
                                  "WplataGotowkiEXID|" + cash->ID().ToString() + "|43"}));
    // A CRM identifier that is not a whole number saves nothing.
    auto s = this->Open();
    auto doc = this->NewDocument(*s.Session, 308, {{3001, 1, 1, 0}});
    // Not a whole number, so the save of this session raises.
    doc->Put("IdCRM", core::Variant("{7A0C}"));
    EXPECT_THROW(s.Session->Save(), TErpAutomationError);
    // The two orders saved earlier (41 and the silent one); the refused one added nothing.
    EXPECT_EQ(this->Count("CDN.TraNag", "TrN_TypDokumentu = 308"), 2);
}

// Each misuse raises TErpAutomationError: a record of the wrong kind, a value where a record
// belongs or the reverse, or a member the kind lacks. Others are collection methods on records
// without them, a settlement with wrong parties, AddNew on a read-only collection, and Item on
// elements. A record from another session is refused too.
TYPED_TEST_P(AutomationConformance, RecordsTakeOnlyTheirOwnMembers) {
    auto o = this->Open();
    auto& session = *o.Session;
    auto doc = session.CreateObject("CDN.DokumentyHaMag")->AddNew();
    auto product = session.CreateObject("CDN.Towary")->Item("Twr_TwrId=3001");
    auto contractor = session.CreateObject("CDN.Kontrahenci", true)->Item("Knt_KntID=1001");
    auto settlement = session.CreateObject("CDN.RozliczeniaKB")->AddNew();
    auto element = doc->Elementy()->AddNew();
    // Held as callables so one loop checks each and reports its index.
    const std::function<void()> wrong[] = {
        [&] { doc->PutRecord("Podmiot", product); },              // a product as the buyer
        [&] { doc->Put("Podmiot", core::Variant(1001)); },        // a value where a record belongs
        [&] { doc->PutRecord("Rodzaj", contractor); },            // a record where a value belongs
        [&] { element->Put("Rodzaj", core::Variant("308000")); }, // not an element's member
        [&] { contractor->Numerator(); },
        [&] { contractor->Elementy(); },
        [&] { doc->Symbol(); },
        [&] { doc->UstawDokumentyKB(doc, doc, 1); },
        [&] { settlement->UstawDokumentyKB(doc, contractor, 1); },
        [&] { session.CreateObject("CDN.Kontrahenci")->AddNew(); },
        [&] { doc->Elementy()->Item("Lp=1"); },
    };
    for (size_t i = 0; i < std::size(wrong); ++i)
        EXPECT_THROW(wrong[i](), TErpAutomationError) << "case " << i;
    // A record of another session is not taken either.
    o.App->UnlockApp();
    auto other = this->Open();
    EXPECT_THROW(
        doc->PutRecord("Podmiot",
                       other.Session->CreateObject("CDN.Kontrahenci")->Item("Knt_KntID=1001")),
        TErpAutomationError);
}

// The foreign number is stored on the order, the invoice and the cash entry, and each query
// returns exactly the one record it was put on.
TYPED_TEST_P(AutomationConformance, ForeignNumberIsSavedWithTheRecord) {
    auto o = this->Open();
    auto order = this->NewDocument(*o.Session, 308, {{3001, 1, 1, 0}});
    order->Put("NumerObcy", core::Variant("ZAM/7/2026"));
    auto invoice = this->NewDocument(*o.Session, 302, {{3001, 1, 1, 0}});
    invoice->Put("NumerObcy", core::Variant("FA/8/2026"));
    auto cash = this->NewCashReceipt(*o.Session, 2, 3, 5, core::EncodeDate(2026, 3, 3));
    cash->Put("NumerObcy", core::Variant("KP/9/2026"));
    o.Session->Save();
    EXPECT_EQ(this->Rows("select TrN_TrNID from CDN.TraNag where TrN_NumerObcy = 'ZAM/7/2026'"),
              std::vector<std::string>{order->ID().ToString()});
    EXPECT_EQ(this->Rows("select TrN_TrNID from CDN.TraNag where TrN_NumerObcy = 'FA/8/2026'"),
              std::vector<std::string>{invoice->ID().ToString()}); // not its issue
    EXPECT_EQ(this->Rows("select BZp_BZpID from CDN.BnkZapisy where BZp_NumerObcy = 'KP/9/2026'"),
              std::vector<std::string>{cash->ID().ToString()});
}

// An attribute is saved in CDN.DokAtrybuty tied to its owner's column, DAt_TrNID for a document
// and DAt_BZpID for a cash entry, with the other column left empty. Its Kod must match a DeA_Kod
// of CDN.DefAtrybuty.
TYPED_TEST_P(AutomationConformance, AttributesAreSavedWithTheirRecordUnderADefinedCode) {
    auto o = this->Open();
    auto order = this->NewDocument(*o.Session, 308, {{3001, 1, 1, 0}});
    auto key = order->Atrybuty()->AddNew();
    key->Put("Kod", core::Variant("ID_CRM"));
    key->Put("Wartosc", core::Variant("{0000-A}"));
    auto cash = this->NewCashReceipt(*o.Session, 2, 3, 5, core::EncodeDate(2026, 3, 3));
    auto cashKey = cash->Atrybuty()->AddNew();
    cashKey->Put("Kod", core::Variant("ID_CRM"));
    cashKey->Put("Wartosc", core::Variant("{0000-B}"));
    o.Session->Save();
    EXPECT_EQ(this->Rows("select a.DAt_TrNID, a.DAt_BZpID, a.DAt_WartoscTxt from CDN.DokAtrybuty a "
                         "join CDN.DefAtrybuty d on d.DeA_DeAId = a.DAt_DeAID where d.DeA_Kod = "
                         "'ID_CRM' order by a.DAt_WartoscTxt"),
              (std::vector<std::string>{order->ID().ToString() + "||{0000-A}",
                                        "|" + cash->ID().ToString() + "|{0000-B}"}));
    // A code the ERP does not define: the save raises and writes nothing;
    // an attribute has no other members, and a found record takes none.
    auto other = this->NewDocument(*o.Session, 308, {{3001, 1, 1, 0}});
    auto unknown = other->Atrybuty()->AddNew();
    unknown->Put("Kod", core::Variant("NIEZNANY"));
    EXPECT_THROW(o.Session->Save(), exchange::TErpAutomationError);
    // Still only the first order: the document carrying the unknown code was not written.
    EXPECT_EQ(this->Rows("select count(*) from CDN.TraNag where TrN_TypDokumentu = 308"),
              std::vector<std::string>{"1"});
    // An attribute takes no members beyond Kod and Wartosc.
    EXPECT_THROW(unknown->Put("Cena0", core::Variant(1)), exchange::TErpAutomationError);
    auto contractor = o.Session->CreateObject("CDN.Kontrahenci", true)->Item("Knt_KntID=1001");
    // A found record offers no Atrybuty collection.
    EXPECT_THROW(contractor->Atrybuty(), exchange::TErpAutomationError);
}

// Every TYPED_TEST_P of the suite must be named here; gtest reports a test left out.
REGISTER_TYPED_TEST_SUITE_P(AutomationConformance, LoginChecksOperatorPasswordAndCompany,
                            LockAppExcludesAnotherClientUntilUnlocked,
                            LockAppWaitsForAnotherProcess, SessionKnowsThePostingsProgIdsOnly,
                            ConnectionTakesTheSetTextOnceOpen, ItemFindsExactlyOneRecord,
                            OrderIsSavedNumberedAndTotalled, InvoiceBringsItsIssueAndPaymentEvent,
                            SaveIsAllOrNone, CashReceiptGoesIntoItsRegisterAndReport,
                            SettlementPaysTheInvoicesEvent, FeedbackRowsCarryTheCrmIdentifier,
                            RecordsTakeOnlyTheirOwnMembers, ForeignNumberIsSavedWithTheRecord,
                            AttributesAreSavedWithTheirRecordUnderADefinedCode);

// Each instantiation runs the whole suite with its factory, and its first argument prefixes the
// test names.
INSTANTIATE_TYPED_TEST_SUITE_P(StandIn, AutomationConformance, StandInFactory);
INSTANTIATE_TYPED_TEST_SUITE_P(Recording, AutomationConformance, RecordingFactory);

} // namespace
} // namespace pelmora::test
