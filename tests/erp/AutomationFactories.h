#pragma once
// The automation implementations the conformance suite runs on, each behind
// a factory: a fresh ERP database with the suite's master data, the
// automation on it, and a connection of the suite's own to look at what it
// wrote. A new implementation (a bridge to a real ERP) adds its factory here
// and one INSTANTIATE line in AutomationConformanceTest.cpp.

#include "app/EmbeddedInstallation.h"
#include "db/Connection.h"
#include "db/EmbeddedDatabase.h"
#include "db/Query.h"
#include "erp/RecordingAutomation.h"
#include "erp/StandInAutomation.h"
#include "support/TempDir.h"

#include <memory>
#include <string>
#include <vector>

namespace pelmora::test {

// Login values of the suite's ERP database.
inline constexpr const char* ErpOperator = "ADMIN";
inline constexpr const char* ErpPassword = "tajne";
inline constexpr const char* ErpCompany = "Firma Testowa";

// Master data: contractors (1001 and 1002 both in Gdańsk), products with
// 23 % and 8 % VAT, payment forms, warehouses 1 and 2, cash accounts KPH1 and
// KPH2 with their reports (KPH1: 1-14 and 15-31 March 2026, April 2026
// closed; KPH2: March 2026).
inline const std::vector<std::string> ErpSeed = {
    "insert into CDN.Firmy (Fir_FirID, Fir_Nazwa) values (1, 'Firma Testowa')",
    "update CDN.Operatorzy set Ope_Haslo = 'tajne' where Ope_Kod = 'ADMIN'",
    "insert into CDN.Operatorzy (Ope_OpeID, Ope_Kod, Ope_Haslo, Ope_Nieaktywny) values (7, "
    "'STARY', 'tajne', 1)",
    "insert into CDN.Kontrahenci (Knt_KntId, Knt_Nazwa1, Knt_Miasto) values (1001, 'Żuraw Sp. z "
    "o.o.', 'Gdańsk')",
    "insert into CDN.Kontrahenci (Knt_KntId, Knt_Nazwa1, Knt_Miasto) values (1002, 'Łania', "
    "'Gdańsk')",
    "insert into CDN.Kontrahenci (Knt_KntId, Knt_Nazwa1, Knt_Miasto) values (1003, 'Kłos', "
    "'Kraków')",
    "insert into CDN.Towary (Twr_TwrId, Twr_Kod, Twr_Nazwa, Twr_JM, Twr_Stawka, Twr_NieAktywny) "
    "values (3001, 'KAW', 'Kawa ziarnista', 'opak.', 23.00, 0)",
    "insert into CDN.Towary (Twr_TwrId, Twr_Kod, Twr_Nazwa, Twr_JM, Twr_Stawka, Twr_NieAktywny) "
    "values (3002, 'SER', 'Ser gouda', 'kg', 8.00, 0)",
    "insert into CDN.FormyPlatnosci (FPl_FPlId, FPl_Nazwa, FPl_Typ, FPl_Termin) values (1, "
    "'Gotówka', 1, 0)",
    "insert into CDN.FormyPlatnosci (FPl_FPlId, FPl_Nazwa, FPl_Typ, FPl_Termin) values (2, "
    "'Przelew', 2, 14)",
    "insert into CDN.Magazyny (Mag_MagId, Mag_Symbol, Mag_Nazwa) values (1, 'MAG', 'Magazyn "
    "główny')",
    "insert into CDN.Magazyny (Mag_MagId, Mag_Symbol, Mag_Nazwa) values (2, 'MAG03', 'Magazyn "
    "Kraków')",
    "insert into CDN.BnkRachunki (BRa_BRaID, BRa_Symbol, BRa_Nazwa) values (1, 'KPH1', 'Kasa PH1')",
    "insert into CDN.BnkRachunki (BRa_BRaID, BRa_Symbol, BRa_Nazwa) values (2, 'KPH2', 'Kasa PH2')",
    "insert into CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, "
    "BRp_Zamkniety) values (1, 1, 'RK/1/2026', '2026-03-01', '2026-03-14', 0)",
    "insert into CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, "
    "BRp_Zamkniety) values (2, 1, 'RK/2/2026', '2026-03-15', '2026-03-31', 0)",
    "insert into CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, "
    "BRp_Zamkniety) values (3, 2, 'RK/3/2026', '2026-03-01', '2026-03-31', 0)",
    "insert into CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, "
    "BRp_Zamkniety) values (4, 1, 'RK/4/2026', '2026-04-01', '2026-04-30', 1)",
};

// The stand-in on an embedded ERP database made from the deployed schema.
class StandInFactory {
public:
    static constexpr const char* Catalog = "ERP";
    StandInFactory() {
        const auto dir = temp_.Path() / "db";
        app::CreateEmbeddedErpDatabase(dir, Catalog);
        database_.Open(db::EmbeddedConnectionString(dir, Catalog), {});
        for (const std::string& sql : ErpSeed)
            database_.Execute(sql);
        standIn_ = std::make_unique<erp::TErpStandIn>(dir, Catalog);
    }
    exchange::TErpAutomation& Automation() { return *standIn_; }
    db::Connection& Database() { return database_; }
    std::filesystem::path InstallDir() const { return temp_.Path(); }

private:
    TempDir temp_;
    db::Connection database_;
    std::unique_ptr<erp::TErpStandIn> standIn_;
};

// The recording wrapper around the stand-in: it must not change what the
// automation does.
class RecordingFactory : public StandInFactory {
public:
    RecordingFactory() : recording_(StandInFactory::Automation()) {}
    exchange::TErpAutomation& Automation() { return recording_; }

private:
    erp::TRecordingAutomation recording_;
};

} // namespace pelmora::test
