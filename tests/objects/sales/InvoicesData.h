#pragma once
// ERP invoices and corrections as rows of the ERP's tables, pending in its
// exchange table, and what their saving needs in the CRM beyond the
// warehouse tests' master data (objects/warehouse/WarehouseData.h).

#include <cstdio>
#include <string>
#include <vector>

namespace pelmora::test {

namespace invoices {

// One element of an ERP invoice or correction.
struct ErpLine {
    int Product = 2001;     // TrE_TwrId
    int Quantity = 1;       // TrE_Ilosc
    int OldQuantity = 0;    // TrE_IloscKW (corrections)
    double Price = 10;      // TrE_Cena0
    double Discount = 0;    // TrE_Rabat
    double PriceAfter = -1; // TrE_CenaW; -1: from price and discount
    std::string Unit = "szt"; // TrE_Jm
    int Vat = 23;           // TrE_Stawka
};

// An ERP invoice (Korekta 0) or correction of invoice CorrectedId.
struct ErpInvoice {
    int Id = 0;
    std::string Number;
    std::string Customer = "1001";
    int Korekta = 0;
    int CorrectedId = 0;
    double Gross = 0;
    std::string Date = "2026-03-02";
    std::vector<ErpLine> Lines = {ErpLine{}};
};

inline std::string Num(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", v);
    return text;
}

// The document, pending under exchange row `queueRow` ('FAKTURA' or
// 'KOREKTA' by its kind) unless 0. Element ids: the document's id times 100
// plus the line number.
inline std::vector<std::string> ErpInvoiceStatements(const ErpInvoice& d, int queueRow) {
    std::vector<std::string> s = {
        "insert into CDN.TraNag (TrN_TrNID, TrN_TypDokumentu, TrN_NumerPelny, TrN_PodID, "
        "TrN_FPlId, TrN_DataWys, TrN_Termin, TrN_RazemBrutto, TrN_Opis, TrN_Korekta, TrN_ZwrId) "
        "values (" +
        std::to_string(d.Id) + ", 302, '" + d.Number + "', " + d.Customer + ", 2, '" + d.Date +
        "', '" + d.Date + "', " + Num(d.Gross) + ", 'Uwagi ERP', " + std::to_string(d.Korekta) +
        ", " + (d.CorrectedId ? std::to_string(d.CorrectedId) : std::string("NULL")) + ")"};
    for (size_t i = 0; i < d.Lines.size(); ++i) {
        const ErpLine& l = d.Lines[i];
        const double after = l.PriceAfter >= 0 ? l.PriceAfter : l.Price * (1 - l.Discount / 100);
        s.push_back("insert into CDN.TraElem (TrE_TrEID, TrE_TrNId, TrE_Lp, TrE_TwrId, TrE_Ilosc, "
                    "TrE_IloscKW, TrE_Jm, TrE_Cena0, TrE_CenaW, TrE_Rabat, TrE_Stawka) values (" +
                    std::to_string(d.Id * 100 + int(i) + 1) + ", " + std::to_string(d.Id) + ", " +
                    std::to_string(i + 1) + ", " + std::to_string(l.Product) + ", " +
                    std::to_string(l.Quantity) + ", " + std::to_string(l.OldQuantity) + ", '" +
                    l.Unit + "', " + Num(l.Price) + ", " + Num(after) + ", " + Num(l.Discount) +
                    ", " + std::to_string(l.Vat) + ")");
    }
    if (queueRow != 0)
        s.push_back("insert into dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, Data_operacji) "
                    "values (" +
                    std::to_string(queueRow) + ", " + std::to_string(d.Id) + ", '" +
                    (d.Korekta ? "KOREKTA" : "FAKTURA") + "', '2026-03-10 12:00:00')");
    return s;
}

// What the sales-document saving needs in the CRM beyond the warehouse master data.
inline std::vector<std::string> CrmExtraData() {
    return {
        "insert into dba.Zakres (ZAK_ID_Rep, ZAK_Tabela, ZAK_Min, ZAK_Max) values (0, 7, 7000, "
        "100000)",
        // The numbers of the correction issues.
        "insert into dba.Zakres (ZAK_ID_Rep, ZAK_Tabela, ZAK_Min, ZAK_Max) values (0, 251, 1, "
        "1000000)",
        "insert into dba.Rep (REP_ID, REP_EXID, REP_IMIE, REP_NAZWISKO, REP_AKTYW, REP_DANE1) "
        "values (0, NULL, 'Centrala', 'Centrala', 1, 'A1')",
        "insert into dba.Slownik values (901, 9, 'Przelew', 1, NULL)",
        "insert into dba.Slownik values (902, 9, 'Gotówka', 1, NULL)",
    };
}

} // namespace invoices

} // namespace pelmora::test
