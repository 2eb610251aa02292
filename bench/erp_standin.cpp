// Postings through the ERP automation's stand-in per second: an order of 5
// lines with the whole call sequence of a posting (application, lock, login,
// session, SET text, look-ups, elements, Save, unlock), on a real embedded ERP
// database made from the deployed schema. Beside the rate: the database
// flushes per posting, the time of the login alone (a new connection per
// posting), and the disk's flush latency and plain SQLite commits per second
// measured in the same run, so the share spent waiting for the disk shows.

#include "app/EmbeddedInstallation.h"
#include "db/Connection.h"
#include "db/EmbeddedDatabase.h"
#include "erp/StandInAutomation.h"
#include "support/DiskBaseline.h"
#include "support/TempDir.h"

#include <chrono>
#include <cstdio>
#include <string>

using namespace pelmora;
using Clock = std::chrono::steady_clock;

namespace {

// Postings measured, and lines per order.
constexpr int Postings = 300;
constexpr int Lines = 5;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

void Post(exchange::TErpAutomation& automation) {
    auto app = automation.CreateApplication("/");
    app->LockApp(513, 5000);
    auto login = app->Login("ADMIN", "", "Bench");
    auto session = login->CreateSession();
    if (session->Connection()->State() == 0)
        session->Connection()->Open();
    session->Login()->PushBackConnection(session->Connection(), 0);
    session->Connection()->Execute("SET ARITHABORT ON; SET DEADLOCK_PRIORITY HIGH ");
    auto doc = session->CreateObject("CDN.DokumentyHaMag")->AddNew();
    doc->Numerator()->PutRecord(
        "DefinicjaDokumentu",
        session->CreateObject("CDN.DefinicjeDokumentow")->Item("DDf_Symbol='RO'"));
    doc->Put("Rodzaj", core::Variant("308000"));
    doc->Put("TypDokumentu", core::Variant(308));
    doc->Put("MagazynZrodlowyID", core::Variant(1));
    doc->PutRecord("Podmiot", session->CreateObject("CDN.Kontrahenci", true)->Item("Knt_KntID=1"));
    doc->Put("DataDok", core::Variant("03-15-2026"));
    doc->Put("DataWys", core::Variant("2026-03-20"));
    auto products = session->CreateObject("CDN.Towary");
    for (int i = 0; i < Lines; ++i) {
        auto e = doc->Elementy()->AddNew();
        e->PutRecord("Towar", products->Item("Twr_TwrId=" + std::to_string(i + 1)));
        e->Put("Cena0", core::Variant(10.5 + i));
        e->Put("IloscJM", core::Variant(i + 1));
        e->Put("Rabat", core::Variant(0));
    }
    doc->Put("Bufor", core::Variant(1));
    session->Save();
    (void)doc->ID();
    app->UnlockApp();
}

} // namespace

int main() {
    test::TempDir temp;
    const auto dir = temp.Path() / "db";
    app::CreateEmbeddedErpDatabase(dir, "ERP");
    {
        db::Connection c;
        c.Open(db::EmbeddedConnectionString(dir, "ERP"), {});
        c.Execute("insert into CDN.Firmy (Fir_FirID, Fir_Nazwa) values (1, 'Bench')");
        c.Execute("insert into CDN.Kontrahenci (Knt_KntId, Knt_Nazwa1) values (1, 'Odbiorca')");
        c.Execute("insert into CDN.Magazyny (Mag_MagId, Mag_Symbol) values (1, 'MAG')");
        for (int i = 1; i <= Lines; ++i)
            c.Execute("insert into CDN.Towary (Twr_TwrId, Twr_Nazwa, Twr_JM, Twr_Stawka) values (" +
                      std::to_string(i) + ", 'Towar', 'szt.', 23)");
    }
    erp::TErpStandIn standIn(dir, "ERP");
    // The program's own ERP connection stays open while it posts.
    db::Connection program;
    program.Open(db::EmbeddedConnectionString(dir, "ERP"), {});

    const double flush = test::FlushLatencySeconds(temp.Path());
    const test::PlainCommits plain = test::PlainSqliteCommits(temp.Path(), 300);

    auto loginStart = Clock::now();
    for (int i = 0; i < 50; ++i)
        standIn.CreateApplication("/")->Login("ADMIN", "", "Bench");
    const double loginMs = Seconds(loginStart) / 50 * 1000;

    const uint64_t flushesBefore = db::EmbeddedFlushCount();
    const auto start = Clock::now();
    for (int i = 0; i < Postings; ++i)
        Post(standIn);
    const double seconds = Seconds(start);
    const double perSecond = Postings / seconds;
    const double flushes = double(db::EmbeddedFlushCount() - flushesBefore) / Postings;

    std::printf("ERP automation stand-in: orders of %d lines posted\n", Lines);
    std::printf("  postings per second          %8.1f\n", perSecond);
    std::printf("  database flushes per posting %8.2f\n", flushes);
    std::printf("  login (new connection)       %8.3f ms\n", loginMs);
    std::printf("  disk flush latency           %8.3f ms\n", flush * 1000);
    std::printf("  plain SQLite commits/s       %8.1f  (ratio postings/commits %.2f)\n",
                plain.PerSecond, perSecond / plain.PerSecond);
    std::printf("  time waiting for flushes     %8.1f %%\n", 100.0 * flushes * flush * perSecond);
    return 0;
}
