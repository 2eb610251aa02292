#pragma once
// Small CRM fixtures of the sales documents as SQL statements: customers
// with their ERP contractors, products with their ERP ids, payment forms,
// and orders, invoices and cash receipts with their visits, tasks, lines and
// dues, as the CRM records them.

#include <cstdio>
#include <string>
#include <vector>

namespace pelmora::test::sales {

// Customers: GUID and ERP contractor. The second customer's payer is the third.
inline const char* const CustomerA = "{A0000000-0000-0000-0000-000000000001}";
inline const char* const CustomerB = "{A0000000-0000-0000-0000-000000000002}";
inline const char* const PayerOfB = "{A0000000-0000-0000-0000-000000000003}";

inline std::vector<std::string> CrmMasterData() {
    std::vector<std::string> s = {
        "insert into dbo.CUSTOMER (CUS_GUID, CUS_GUID_PARENT, CUS_LONG_NAME) values ('" +
            std::string(CustomerA) + "', NULL, 'Piekarnia Złoty Kłos s.c.')",
        "insert into dbo.CUSTOMER (CUS_GUID, CUS_GUID_PARENT, CUS_LONG_NAME) values ('" +
            std::string(PayerOfB) + "', NULL, 'Sieć Sklepów Żabka Centrala')",
        "insert into dbo.CUSTOMER (CUS_GUID, CUS_GUID_PARENT, CUS_LONG_NAME) values ('" +
            std::string(CustomerB) + "', '" + PayerOfB + "', 'Sklep Żabka Łódź')",
        "insert into dbo.CUSTOMER_ORGANIZATION values ('" + std::string(CustomerA) + "', 1, 1001)",
        "insert into dbo.CUSTOMER_ORGANIZATION values ('" + std::string(CustomerB) + "', 1, 1002)",
        "insert into dbo.CUSTOMER_ORGANIZATION values ('" + std::string(PayerOfB) + "', 1, 1003)",
        // Products 501.. are ERP products 2001..; 509 has no ERP id in organisation 1.
        "insert into dbo.PRODUCT values (501, 'Chleb żytni razowy 500 g', 'szt.')",
        "insert into dbo.PRODUCT values (502, 'Mąka pszenna typ 650', 'kg')",
        "insert into dbo.PRODUCT values (503, 'Masło ekstra 200 g', 'szt.')",
        "insert into dbo.PRODUCT values (504, 'Sok jabłkowy 1 l', 'szt.')",
        "insert into dbo.PRODUCT values (506, 'Ściereczka z mikrofibry', 'szt.')",
        "insert into dbo.PRODUCT values (599, 'Towar spoza systemu ERP', 'szt.')",
        "insert into dbo.PRODUCT_ORGANIZATION values (501, 1, 2001)",
        "insert into dbo.PRODUCT_ORGANIZATION values (502, 1, 2002)",
        "insert into dbo.PRODUCT_ORGANIZATION values (503, 1, 2003)",
        "insert into dbo.PRODUCT_ORGANIZATION values (504, 1, 2004)",
        "insert into dbo.PRODUCT_ORGANIZATION values (506, 1, 2006)",
        "insert into dbo.PRODUCT_ORGANIZATION values (599, 1, 2999)",
    };
    // Payment forms 1 to 17 of the CRM's dictionary, with their terms in days.
    for (int id = 1; id <= 17; ++id)
        s.push_back("insert into dbo.DICTIONARY values (" + std::to_string(id) + ", 'Płatność " +
                    std::to_string(id) + "', " + std::to_string(id == 1 ? 0 : 7 * (id % 3 + 1)) +
                    ")");
    return s;
}

struct CrmLine {
    int Product = 501;
    double Quantity = 1;
    double Price = 10;
    double Discount = 0;
};

// An order (task type 1 or 4) or invoice (task type 2) with its visit and task.
struct CrmOrder {
    std::string Guid;
    std::string Number;
    int TaskType = 1;
    int Status = 2;
    int Payment = 2; // "Przelew"
    int Rep = 3;
    std::string Customer = CustomerA;
    std::string VisitDate = "2026-03-02 09:30:00";
    std::string Realization = "2026-03-05";
    std::string Note = "Dostawa rano";
    double Gross = 0; // 0: the lines' sum
    std::vector<CrmLine> Lines = {CrmLine{501, 5, 4.5, 0}, CrmLine{502, 2, 3.2, 10}};
};

inline std::string Text(const std::string& v) {
    return "'" + v + "'";
}

inline std::vector<std::string> CrmOrderStatements(const CrmOrder& o) {
    const std::string visit = "{B" + o.Guid.substr(2);
    const std::string task = "{C" + o.Guid.substr(2);
    double gross = o.Gross;
    if (gross == 0)
        for (const CrmLine& l : o.Lines)
            gross += l.Quantity * l.Price * (100 - l.Discount) / 100 * 1.23;
    std::vector<std::string> s = {
        "insert into dbo.VISIT values (" + Text(visit) + ", " + Text(o.Customer) + ", " +
            std::to_string(o.Rep) + ", " + Text(o.VisitDate) + ")",
        "insert into dbo.TASK values (" + Text(task) + ", " + Text(visit) + ", " +
            std::to_string(o.TaskType) + ")",
        "insert into dbo.ORDER_HEADER (ORD_GUID, ORD_GUID_TASK, ORD_NUMBER, ORD_ID_STATUS, "
        "ORD_ID_PAYMENT, ORD_REALIZATION_DATE, ORD_TOTAL_NET, ORD_TOTAL_GROSS, ORD_NOTE) values (" +
            Text(o.Guid) + ", " + Text(task) + ", " + Text(o.Number) + ", " +
            std::to_string(o.Status) + ", " + std::to_string(o.Payment) + ", " +
            Text(o.Realization) + ", " + std::to_string(gross / 1.23) + ", " +
            std::to_string(gross) + ", " + (o.Note.empty() ? "NULL" : Text(o.Note)) + ")",
    };
    int n = 0;
    for (const CrmLine& l : o.Lines) {
        const std::string guid = "{D" + std::to_string(n++) + o.Guid.substr(3);
        s.push_back("insert into dbo.ORDER_DETAIL (ORP_GUID, ORP_GUID_ORD, ORP_ID_PRO, "
                    "ORP_QUANTITY, ORP_LIST_PRICE_NET, ORP_DISCOUNT) values (" +
                    Text(guid) + ", " + Text(o.Guid) + ", " + std::to_string(l.Product) + ", " +
                    std::to_string(l.Quantity) + ", " + std::to_string(l.Price) + ", " +
                    std::to_string(l.Discount) + ")");
    }
    return s;
}

// A cash receipt that pays the due of an invoice number.
struct CrmPayment {
    std::string Guid;
    std::string Name;
    int Rep = 3; // "Kasa PH1"
    double Amount = 100;
    std::string Date = "2026-03-15 11:20:00";
    std::string Customer = CustomerA;
    std::string DueName = "FA/1/2026";
    int Status = 1;
};

inline std::vector<std::string> CrmPaymentStatements(const CrmPayment& p) {
    const std::string due = "{E" + p.Guid.substr(2);
    return {
        "insert into dbo.PAYMENT (PAY_GUID, PAY_GUID_CUS_PAY, PAY_GUID_CUS_SELL, PAY_ID_ORG, "
        "PAY_ID_USR, PAY_NAME, PAY_AMOUNT, PAY_CREATE_DATE, PAY_STATUS) values (" +
            Text(p.Guid) + ", " + Text(p.Customer) + ", " + Text(p.Customer) + ", 1, " +
            std::to_string(p.Rep) + ", " + Text(p.Name) + ", " + std::to_string(p.Amount) + ", " +
            Text(p.Date) + ", " + std::to_string(p.Status) + ")",
        "insert into dbo.DUE values (" + Text(due) + ", " + Text(p.Customer) + ", " +
            Text(p.DueName) + ", " + std::to_string(p.Amount) + ")",
        "insert into dbo.DUE_PAYMENT values (" + Text(due) + ", " + Text(p.Guid) + ", " +
            std::to_string(p.Amount) + ")",
    };
}

// The ERP side the postings need: the company and the operator's password of
// the test installation's login (ADMIN / tajne / Firma Testowa), contractors
// 1001 to 1003, products 2001 to 2006, the order warehouse 1 and the
// warehouses of the Magazyn codes 3 (2), 10 (6) and 16 (19), three payment
// forms, and the cash registers "Kasa PH1" (reports 1-14 and 15-31 March
// 2026) and "Kasa PH5" (March 2026).
// `company` and `password`: those of another installation's login.
inline std::vector<std::string> ErpMasterData(const std::string& company = "Firma Testowa",
                                              const std::string& password = "tajne") {
    std::vector<std::string> s = {
        "insert into CDN.Firmy (Fir_FirID, Fir_Nazwa) values (1, '" + company + "')",
        "update CDN.Operatorzy set Ope_Haslo = '" + password + "' where Ope_Kod = 'ADMIN'",
        "insert into CDN.FormyPlatnosci (FPl_FPlId, FPl_Nazwa, FPl_Typ, FPl_Termin) values (1, "
        "'Gotówka', 1, 0)",
        "insert into CDN.FormyPlatnosci (FPl_FPlId, FPl_Nazwa, FPl_Typ, FPl_Termin) values (2, "
        "'Przelew', 2, 14)",
        "insert into CDN.FormyPlatnosci (FPl_FPlId, FPl_Nazwa, FPl_Typ, FPl_Termin) values (3, "
        "'gotówka_termin', 1, 7)",
        "insert into CDN.BnkRachunki (BRa_BRaID, BRa_Symbol, BRa_Nazwa) values (1, 'KPH1', 'Kasa "
        "PH1')",
        "insert into CDN.BnkRachunki (BRa_BRaID, BRa_Symbol, BRa_Nazwa) values (5, 'KPH5', 'Kasa "
        "PH5')",
        "insert into CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, "
        "BRp_DataZam, BRp_Zamkniety) values (1, 1, 'RK/1/2026/KPH1', '2026-03-01', '2026-03-14', "
        "0)",
        "insert into CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, "
        "BRp_DataZam, BRp_Zamkniety) values (2, 1, 'RK/2/2026/KPH1', '2026-03-15', '2026-03-31', "
        "0)",
        "insert into CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, "
        "BRp_DataZam, BRp_Zamkniety) values (3, 5, 'RK/1/2026/KPH5', '2026-03-01', '2026-03-31', "
        "0)",
    };
    for (int id : {1001, 1002, 1003})
        s.push_back("insert into CDN.Kontrahenci (Knt_KntId, Knt_Nazwa1) values (" +
                    std::to_string(id) + ", 'Kontrahent " + std::to_string(id) + "')");
    for (int id = 2001; id <= 2006; ++id)
        s.push_back("insert into CDN.Towary (Twr_TwrId, Twr_Kod, Twr_Nazwa, Twr_JM, Twr_Stawka, "
                    "Twr_NieAktywny) values (" +
                    std::to_string(id) + ", 'T" + std::to_string(id) + "', 'Towar " +
                    std::to_string(id) + "', 'szt.', 23.00, 0)");
    for (const auto& [id, symbol] : {std::pair{1, "MAG"}, std::pair{2, "MAG03"},
                                     std::pair{6, "MAG10"}, std::pair{19, "MAG16"}})
        s.push_back("insert into CDN.Magazyny (Mag_MagId, Mag_Symbol, Mag_Nazwa) values (" +
                    std::to_string(id) + ", '" + symbol + "', 'Magazyn " + symbol + "')");
    return s;
}

// A GUID of the tests' own documents: n in its last group.
inline std::string Guid(int n) {
    char text[39];
    std::snprintf(text, sizeof text, "{F0000000-0000-0000-0000-%012d}", n);
    return text;
}

} // namespace pelmora::test::sales
