#pragma once
// Warehouse documents for the tests, the kill test and the benchmark: the
// master data both databases need (ranges, registry, organisations, reps,
// products, units, customers, VAT rates; warehouses and the ERP's master
// tables) and statements that put one ERP move or issue, or one CRM
// document with its encoded positions, into the databases. Header only.

#include "crm/WarehouseProcedures.h"

#include <string>
#include <vector>

namespace pelmora::test::warehouse {

// A text as an SQL literal.
inline std::string Quoted(const std::string& s) {
    std::string out = "'";
    for (const char c : s) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out + "'";
}

// Master data of the CRM. Products 101 to 110 are the ERP's 2001 to 2010
// (base unit szt, 105 in kg with a carton "opak" of 12 kg); reps M07, M08
// (warehouses) and A12, A15 (agents); customers and payers 1001 to 1003;
// VAT entries 23% (EXID 23), 8% (8) and zwolnione (zwolnione); the range of
// table 33 from 1000; the default supplier 701, price list 3 and the date of
// the issue exchange in the registry; organisation 1 is the parent, 2 a daughter.
inline std::vector<std::string> CrmMasterData() {
    std::vector<std::string> s = {
        "insert into dba.Zakres (ZAK_ID_Rep, ZAK_Tabela, ZAK_Min, ZAK_Max) values (0, 33, 1000, "
        "100000)",
        "insert into dba.SYS_REGISTRY values ('dostawca_domyslny', '701')",
        "insert into dba.SYS_REGISTRY values ('cennik_podstawowy_id', '3')",
        "insert into dba.SYS_REGISTRY values ('interfejs_wymiana_dokument_wz', '2026-01-05')",
        "insert into dba.ORGANIZACJA values (1, 'Centrala Kraków', 1)",
        "insert into dba.ORGANIZACJA values (2, 'Oddział Gdynia', 0)",
        "insert into dba.Rep (REP_ID, REP_EXID, REP_IMIE, REP_NAZWISKO, REP_AKTYW) values (71, "
        "'M07', 'Jan', 'Nowak', 1)",
        "insert into dba.Rep (REP_ID, REP_EXID, REP_IMIE, REP_NAZWISKO, REP_AKTYW) values (72, "
        "'M08', 'Anna', 'Wiśniewska', 1)",
        "insert into dba.Rep (REP_ID, REP_EXID, REP_IMIE, REP_NAZWISKO, REP_AKTYW) values (12, "
        "'A12', 'Piotr', 'Zieliński', 1)",
        "insert into dba.Rep (REP_ID, REP_EXID, REP_IMIE, REP_NAZWISKO, REP_AKTYW) values (15, "
        "'A15', 'Ewa', 'Kamińska', 1)",
        "insert into dba.Jednostka (JED_ID, JED_NAZWA, JED_EXID, JED_AKTYW) values (1, 'sztuka', "
        "'szt', 1)",
        "insert into dba.Jednostka (JED_ID, JED_NAZWA, JED_EXID, JED_AKTYW) values (2, "
        "'kilogram', 'kg', 1)",
        "insert into dba.Jednostka (JED_ID, JED_NAZWA, JED_EXID, JED_AKTYW) values (3, "
        "'opakowanie', 'opak', 1)",
        "insert into dba.DOSTAWCA values (701, 'D01')",
        "insert into dba.Slownik values (1401, 14, '23%', 1, 23)",
        "insert into dba.Slownik values (1402, 14, '8%', 1, 8)",
        "insert into dba.Slownik values (1403, 14, 'zwolnione', 1, 0)",
        "insert into dba.SLOWNIK_EXT values (1401, '23')",
        "insert into dba.SLOWNIK_EXT values (1402, '8')",
        "insert into dba.SLOWNIK_EXT values (1403, 'zwolnione')",
        // The conversions of a product's units; the products' own work
        // brings this table, a CRM without it converts nothing.
        "create table if not exists dba.TOW3_JEDNOSTKA (TJD_ID_TOW3 INT NOT NULL, TJD_ID_JEDN INT "
        "NOT NULL, TJD_DEC1 DECIMAL(18,4) NULL)",
        "insert into dba.TOW3_JEDNOSTKA (TJD_ID_TOW3, TJD_ID_JEDN, TJD_DEC1) values (105, 3, 12)",
    };
    for (int i = 1; i <= 10; ++i) {
        const std::string id = std::to_string(100 + i);
        s.push_back("insert into dba.Towar3 (TO3_ID, TO3_NAZWA, TO3_EXID, TO3_AKTYW, "
                    "TO3_ID_JEDN_PODST) values (" +
                    id + ", 'Towar " + id + "', '" + std::to_string(2000 + i) + "', 1, " +
                    (i == 5 ? "2" : "1") + ")");
    }
    for (int i = 1; i <= 3; ++i) {
        s.push_back("insert into dba.Klient values (" + std::to_string(500 + i) + ", '" +
                    std::to_string(1000 + i) + "')");
        s.push_back("insert into dba.PLATNIK values (" + std::to_string(600 + i) + ", '" +
                    std::to_string(1000 + i) + "')");
    }
    return s;
}

// Master data of the ERP: warehouses A01 (main, id 1), M07 (2), M08 (3) and
// M09 (4); agents A12 and A15, customers 1001 to 1003, products 2001 to 2010.
inline std::vector<std::string> ErpMasterData() {
    std::vector<std::string> s = {
        "insert into CDN.Magazyny (Mag_MagId, Mag_Symbol, Mag_Nazwa) values (1, 'A01', 'Magazyn główny')",
        "insert into CDN.Magazyny (Mag_MagId, Mag_Symbol, Mag_Nazwa) values (2, 'M07', 'Magazyn przedstawiciela Nowak')",
        "insert into CDN.Magazyny (Mag_MagId, Mag_Symbol, Mag_Nazwa) values (3, 'M08', 'Magazyn przedstawiciela Wiśniewska')",
        "insert into CDN.Magazyny (Mag_MagId, Mag_Symbol, Mag_Nazwa) values (4, 'M09', 'Magazyn przedstawiciela Wójcik')",
        "insert into qad.sp_mstr values ('A12', 'A12')",
        "insert into qad.sp_mstr values ('A15', 'A15')",
    };
    for (int i = 1; i <= 3; ++i)
        s.push_back("insert into qad.cm_mstr values ('" + std::to_string(1000 + i) + "', '" +
                    std::to_string(1000 + i) + "')");
    for (int i = 1; i <= 10; ++i)
        s.push_back("insert into qad.pt_mstr values ('" + std::to_string(2000 + i) + "', '" +
                    std::to_string(2000 + i) + "')");
    return s;
}

// One element of an ERP document.
struct ErpLine {
    int Product = 2001;      // TrE_TwrId
    double Quantity = 1;     // TrE_Ilosc
    std::string Unit = "szt"; // TrE_Jm
};

// An ERP move (type 312) or issue (306).
struct ErpDocument {
    int Id = 0;
    int Type = 312;
    std::string Number;
    int SourceWarehouse = 1; // TrN_MagZrdId
    int TargetWarehouse = 2; // TrN_MagDocId (moves)
    std::string Customer = "1001"; // TrN_PodID (issues); "" for NULL
    std::string Invoice;           // TrN_FaId; "" for NULL
    std::string Remarks = "Uwagi do dokumentu";
    std::string Date = "2026-03-10";
    std::vector<ErpLine> Lines;
};

// Statements that put the document into the ERP, pending in the exchange
// table under `queueRow` (its type 'MM' for a move, 'WZ' for an issue) unless
// `queueRow` is 0. Element ids are the document's id times 100 plus the line.
inline std::vector<std::string> ErpDocumentStatements(const ErpDocument& d, int queueRow) {
    auto orNull = [](const std::string& v) { return v.empty() ? std::string("NULL") : v; };
    std::vector<std::string> s = {
        "insert into CDN.TraNag (TrN_TrNID, TrN_TypDokumentu, TrN_NumerPelny, TrN_DataDok, "
        "TrN_DataWys, TrN_DataOpe, TrN_MagZrdId, TrN_MagDocId, TrN_PodID, TrN_FaId, TrN_Opis) "
        "values (" +
        std::to_string(d.Id) + ", " + std::to_string(d.Type) + ", " + Quoted(d.Number) + ", " +
        Quoted(d.Date) + ", " + Quoted(d.Date) + ", " + Quoted(d.Date) + ", " +
        std::to_string(d.SourceWarehouse) + ", " +
        (d.Type == 312 ? std::to_string(d.TargetWarehouse) : std::string("NULL")) + ", " +
        orNull(d.Customer) + ", " + orNull(d.Invoice) + ", " + Quoted(d.Remarks) + ")"};
    for (size_t i = 0; i < d.Lines.size(); ++i) {
        const ErpLine& l = d.Lines[i];
        char quantity[64];
        std::snprintf(quantity, sizeof quantity, "%.4f", l.Quantity);
        s.push_back("insert into CDN.TraElem (TrE_TrEID, TrE_TrNId, TrE_Lp, TrE_TwrId, TrE_Ilosc, TrE_Jm) "
                    "values (" + std::to_string(d.Id * 100 + int(i) + 1) +
                    ", " + std::to_string(d.Id) + ", " + std::to_string(i + 1) + ", " +
                    std::to_string(l.Product) + ", " + quantity + ", " + Quoted(l.Unit) + ")");
    }
    if (queueRow != 0)
        s.push_back("insert into dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, Data_operacji) "
                    "values (" +
                    std::to_string(queueRow) + ", " + std::to_string(d.Id) + ", '" +
                    (d.Type == 312 ? "MM" : "WZ") + "', '2026-03-10 12:00:00')");
    return s;
}

// One position of a CRM document.
struct CrmLine {
    int Product = 101;   // TowarID
    int Quantity = 1;    // Ilość
    double Discount = 0; // Rabat
    double Price = 10;   // Cena jednostkowa
    int Unit = 1;        // Jednostka (JED_ID)
    double Vat = 23;     // Stawka VAT
    int VatType = 0;     // Typ VAT
};

// A CRM warehouse document (DMG_FLAGA2 203 issue, 205 complaint, 206 restocking).
struct CrmDocument {
    int Id = 0;
    int Kind = 203;
    std::string Number;
    int Status = 3;      // DMG_FLAGA1
    int Organisation = 1; // DMG_ID_ORG
    int Sent = 0;        // DMG_FLAGA3
    int Rep = 12;        // DMG_ID_REP
    std::string Customer = "501"; // DMG_ID_KLIENT; "" for NULL
    int Payer = 0;       // DMG_ID_KLIENT2
    std::string Remarks = "Reklamacja towaru";
    std::string Date = "2026-03-12";
    std::vector<CrmLine> Lines;
};

// Statements that put the document and its encoded positions into the CRM.
inline std::vector<std::string> CrmDocumentStatements(const CrmDocument& d) {
    std::vector<std::string> s = {
        "insert into dba.DOKUMENT_MAG (DMG_ID, DMG_ID_ORG, DMG_ID_REP, DMG_ID_KLIENT, "
        "DMG_ID_KLIENT1, DMG_ID_KLIENT2, DMG_DOK_NAZWA, DMG_DATA_WYSTAW, DMG_DATA_REAL, "
        "DMG_DATA_PLAT, DMG_WART_BRUTTO, DMG_UWAGI, DMG_FLAGA1, DMG_FLAGA2, DMG_FLAGA3, "
        "DMG_FLAGA4, DMG_FLAGA6, DMG_NUM3) values (" +
        std::to_string(d.Id) + ", " + std::to_string(d.Organisation) + ", " +
        std::to_string(d.Rep) + ", " + (d.Customer.empty() ? "NULL" : d.Customer) + ", 0, " +
        std::to_string(d.Payer) + ", " + Quoted(d.Number) + ", " + Quoted(d.Date) + ", " +
        Quoted(d.Date) + ", " + Quoted(d.Date) + ", 123.45, " + Quoted(d.Remarks) + ", " +
        std::to_string(d.Status) + ", " + std::to_string(d.Kind) + ", " + std::to_string(d.Sent) +
        ", 0, 1, 3)"};
    std::vector<crm::TWarehousePositionRow> rows;
    for (const CrmLine& l : d.Lines) {
        crm::TWarehousePositionRow& r = rows.emplace_back();
        r.RepID = d.Rep;
        r.KlientID = d.Customer.empty() ? core::Variant::Null() : core::Variant(std::stoi(d.Customer));
        r.TowarID = l.Product;
        r.Nazwa = " ";
        r.Magazyn = 0;
        r.StaraIlosc = 0;
        r.Ilosc = l.Quantity;
        r.Rabat = l.Discount;
        r.CenaJednostkowa = l.Price;
        r.Jednostka = std::to_string(l.Unit);
        r.IDPromocji = core::Variant::Null();
        r.CenaSprzedazy = 0.0;
        r.Rabat1 = 0.0;
        r.StawkaVAT = l.Vat;
        r.TypVAT = l.VatType;
    }
    if (!rows.empty())
        s.push_back("insert into dba.PRODINFO_MAG values (" + std::to_string(d.Id) + ", 100, " +
                    Quoted(crm::EncodeWarehousePositions(rows)) + ")");
    return s;
}

} // namespace pelmora::test::warehouse
