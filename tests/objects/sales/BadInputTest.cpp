// Bad input on the road into the ERP: each case gets its message, the item
// counts as failed, the ERP holds nothing of it (no half-posted document) and
// its exchange file stays for a later run; the ERP is released every time.
// And a posting cut short after the ERP saved the document is finished by
// the next run, not repeated.

#include "SalesFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace pelmora;
using core::LogLevel;
using exchange::zsFaktura;
using exchange::zsKasaPrzyjela;
using exchange::zsZamowienie;
using test::sales::CrmLine;
using test::sales::CrmOrder;
using test::sales::CrmPayment;
using test::sales::Guid;

namespace {

class SalesBadInputTest : public test::SalesPostingFixture {
protected:
    // Sums the ERP's document headers, cash entries and settlements, so a zero means no part of a
    // failed item reached any of those three places, whichever kind the item was.
    int ErpRecords() { return Count(Erp(), "CDN.TraNag") + CashEntries() + Settlements(); }
};

// One way to spoil an otherwise valid document: Change edits the order or payment before it is
// added, Kind decides which of the two is added and which run takes it, and Message is matched as
// a part of an error entry.
struct BadCase {
    const char* Name;
    exchange::t_zlecenie_sp Kind;
    std::function<void(CrmOrder&, CrmPayment&)> Change;
    const char* Message; // a part of the error entry
};

TEST_F(SalesBadInputTest, EachCaseFailsWithItsMessageAndLeavesItsFileAndNothingInTheErp) {
    // A customer the CRM has and the ERP lacks; the contractor case points its order at this GUID,
    // so the order is read but the ERP's save of it fails.
    Exec(Crm(), "insert into dbo.CUSTOMER (CUS_GUID, CUS_LONG_NAME) values "
                "('{A0000000-0000-0000-0000-000000000009}', 'Klient nieznany w ERP')");
    Exec(Crm(), "insert into dbo.CUSTOMER_ORGANIZATION values "
                "('{A0000000-0000-0000-0000-000000000009}', 1, 1999)");
    const BadCase cases[] = {
        {"payment form", zsZamowienie, [](CrmOrder& o, CrmPayment&) { o.Payment = 16; },
         "W systemie Optima brak formy płatności \"Za pobraniem\""},
        {"warehouse", zsFaktura,
         [](CrmOrder& o, CrmPayment&) {
             o.TaskType = 2;
             o.Rep = 7;
         },
         "W systemie Optima brak magazynu o symbolu id=7"},
        {"cash report", zsKasaPrzyjela, [](CrmOrder&, CrmPayment& p) { p.Date = "2027-02-10"; },
         "W systemie Optima brak rejestru o nazwie id=Kasa PH1\n\rlub rejestr istnieje ale nie "
         "wystepuje w nim żaden aktualny raport dla daty realizacji 2027-02-10"},
        {"contractor", zsZamowienie,
         [](CrmOrder& o, CrmPayment&) { o.Customer = "{A0000000-0000-0000-0000-000000000009}"; },
         "Bład zapisu dokumentu o numerze "},
        {"product", zsFaktura,
         [](CrmOrder& o, CrmPayment&) {
             o.TaskType = 2;
             o.Lines.push_back(CrmLine{599, 1, 1, 0});
         },
         "Błąd podczas dodwania produktu id=2999"},
    };
    // Pre-incremented twice per case, so each case gets documents of its own: the first case uses
    // 31 for its order and 32 for its payment, the second 33 and 34, and so on.
    int n = 30;
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Files kept by the previous case are removed first, so the TargetFiles() count of 1 below
        // refers to this case's file alone.
        for (const std::string& f : WorkFiles())
            std::filesystem::remove(WorkDir() / f);
        CrmOrder o{Guid(++n), "DOK/" + std::to_string(n) + "/2026"};
        CrmPayment p{Guid(++n), "KP/" + std::to_string(n) + "/2026"};
        c.Change(o, p);
        // Only one of the two documents is added, so each run finds exactly one item.
        if (c.Kind == zsKasaPrzyjela)
            Add(p);
        else
            Add(o);
        // The log position and the cleared call record limit the printed errors, back() and the
        // Session.Save count to this case's run.
        const size_t from = EntryCount();
        Calls().Clear();
        // One item, none processed, one failed, the same triple every bad case must give.
        EXPECT_EQ(Run(c.Kind), (Outcome{1, 0, 1}));
        EXPECT_TRUE(LoggedPart(LogLevel::Error, c.Message))
            << ::testing::PrintToString(Errors(from));
        EXPECT_EQ(ErpRecords(), 0);
        EXPECT_EQ(TargetFiles(), 1);
        // The last ERP call is the unlock whichever step failed, and no Session.Save means nothing
        // was committed.
        EXPECT_EQ(Calls().Texts().back(), "Application.UnlockApp()");
        EXPECT_EQ(Calls().Count("Session.Save"), 0);
    }
}

TEST_F(SalesBadInputTest, AWrongLoginFailsAndReleasesTheErp) {
    CrmOrder o{Guid(41), "ZAM/41/2026"};
    Add(o);
    // A wrong password makes the login fail before any document is built, yet the ERP must still
    // be released and the file kept.
    Dm().ErpOperatorPassword = "złe hasło";
    EXPECT_EQ(Run(zsZamowienie), (Outcome{1, 0, 1}));
    EXPECT_TRUE(Logged(LogLevel::Error, "Blad logowania do systemu Optima"));
    EXPECT_EQ(Calls().Texts().back(), "Application.UnlockApp()");
    EXPECT_EQ(ErpRecords(), 0);
    EXPECT_EQ(TargetFiles(), 1);
}

TEST_F(SalesBadInputTest, AMalformedExchangeFileFailsAndStays) {
    const std::string name = "C2M_Zamowienie_ERP__{0BADF11E-0000-0000-0000-000000000001}.xml";
    // The file is cut off inside its first element so it cannot be parsed; it must stay under its
    // own name.
    std::ofstream(WorkDir() / name) << "<classes><class classname=\"TERPZlecenieSPObject\"";
    EXPECT_EQ(Run(zsZamowienie), (Outcome{1, 0, 1}));
    EXPECT_TRUE(LoggedPart(LogLevel::Error, "Nie można odczytać pliku wymiany " + name));
    EXPECT_EQ(WorkFiles(), std::vector<std::string>{name});
    EXPECT_EQ(ErpRecords(), 0);
}

// A run stopped after the ERP saved the document and before the rest of the
// posting (here: the number write-back fails once) leaves the document in
// the ERP and the file in the work directory; the next run finishes that
// document instead of posting it again.
TEST_F(SalesBadInputTest, APostingCutShortAfterTheSaveIsFinishedNotRepeated) {
    CrmOrder order{Guid(51), "ZAM/51/2026"};
    Add(order);
    CrmOrder invoice{Guid(52), "FA/52/2026"};
    invoice.TaskType = 2;
    Add(invoice);
    CrmPayment p{Guid(53), "KP/53/2026"};
    p.DueName = "FA/52/2026";
    Add(p);
    // Failing only the updates lets the save's inserts through while the later updates fail, so
    // each of the three items ends with its record in the ERP and its file in the work directory.
    FailStatements(Erp(), "CDN.TraNag", "update");
    FailStatements(Erp(), "CDN.BnkZapisy", "update");
    EXPECT_EQ(Run(zsZamowienie), (Outcome{1, 0, 1}));
    EXPECT_EQ(Run(zsFaktura), (Outcome{1, 0, 1}));
    EXPECT_EQ(Run(zsKasaPrzyjela), (Outcome{1, 0, 1}));
    EXPECT_TRUE(LoggedPart(LogLevel::Error, "Błąd zmiany numeru ZAM/51/2026 w systemie ERP"));
    EXPECT_EQ(ErpDocuments(308), 1);
    EXPECT_EQ(ErpDocuments(302), 1);
    EXPECT_EQ(CashEntries(), 1);
    EXPECT_EQ(TargetFiles(), 3);

    RestoreStatements();
    const size_t from = EntryCount();
    // After the statements are restored each run finds its document already in the ERP, logs that
    // at Info level instead of posting again, and finishes the item; the three such entries are
    // counted below.
    EXPECT_EQ(Run(zsZamowienie), (Outcome{1, 1, 0}));
    EXPECT_EQ(Run(zsFaktura), (Outcome{1, 1, 0}));
    EXPECT_EQ(Run(zsKasaPrzyjela), (Outcome{1, 1, 0}));
    EXPECT_TRUE(Errors(from).empty()) << ::testing::PrintToString(Errors(from));
    const auto infos = Entries(LogLevel::Info, from);
    EXPECT_EQ(std::count_if(infos.begin(), infos.end(),
                            [](const std::string& t) {
                                return t.find("jest już w systemie Optima") != std::string::npos;
                            }),
              3);
    // The invoice keeps the CRM number as its full number, while the order gets the ERP's own full
    // number and holds the CRM number in TrN_NumerObcy.
    EXPECT_EQ(Rows(Erp(), "select TrN_TypDokumentu, TrN_NumerObcy, TrN_NumerPelny from CDN.TraNag "
                          "where TrN_TypDokumentu in (302, 308) order by TrN_TypDokumentu"),
              (std::vector<std::string>{"302|FA/52/2026|FA/52/2026", "308|ZAM/51/2026|RO/1/2026"}));
    EXPECT_EQ(ErpDocuments(306), 1);
    EXPECT_EQ(Rows(Erp(), "select BZp_NumerPelny from CDN.BnkZapisy"),
              std::vector<std::string>{"KP/53/2026"});
    EXPECT_EQ(Settlements(), 1);
    EXPECT_EQ(TargetFiles(), 0);
}

} // namespace
