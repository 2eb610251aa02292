// Products: ERP products with a brand and two alternative units, pending in
// the exchange table (every tenth twice), carried into the CRM with their
// producer, brand, units, VAT row, sort-list and group positions, message,
// message links and stock rows. After any kill each product is in the CRM
// whole or not at all, nothing of it is there twice, no identifier was
// handed out twice, and a product that left the exchange table is in the
// CRM or still in a file of the work directory.

#include "KillTest.h"
#include "support/ExecuteAll.h"

#include "db/Query.h"

#include <string>
#include <vector>

namespace pelmora::killtest {

namespace {

// ERP product numbers of the case, and its exchange-table rows.
constexpr int FirstProduct = 700000;
constexpr int FirstQueueRow = 7000000;
// What every product brings: its units, and the links of a new product.
constexpr int UnitsPerProduct = 3;
constexpr int SortLists = 2;
constexpr int ActiveReps = 3;
// Brands the products cycle through.
constexpr int Brands = 5;
// Range tables of the CRM and whose identifiers they number (table, column).
const std::vector<std::pair<int, std::string>> RangeTables = {
    {18, "select max(TO1_ID) from dba.Towar1"},
    {19, "select max(TO2_ID) from dba.Towar2"},
    {20, "select max(TO3_ID) from dba.Towar3"},
    {21, "select max(JED_ID) from dba.Jednostka"},
    {47, "select max(SMS_ID) from dba.SMS"}};

std::string Text(int n) {
    return std::to_string(n);
}

// Ranges, VAT dictionary, sort lists, group 1 and the representatives.
void SetUpCrm(Installation& inst) {
    std::vector<std::string> crm;
    for (const auto& [table, _] : RangeTables)
        crm.push_back(
            "insert into dba.Zakres (ZAK_ID_Rep, ZAK_Tabela, ZAK_Min, ZAK_Max) values (0, " +
            Text(table) + ", 1, 100000000)");
    crm.push_back("insert into dba.Slownik (SLO_ID, SLO_ID_KATEG, SLO_NAZWA, SLO_AKTYW) values "
                  "(1401, 14, '23%', 1), (1402, 14, '8%', 1)");
    crm.push_back(
        "insert into dba.SLOWNIK_EXT (SOE_ID_SLO, SOE_EXID) values (1401, '23'), (1402, '8')");
    crm.push_back("insert into dba.SORT_TOW (SRT_ID, SRT_NAZWA) values (1, 'Alfabetycznie'), "
                  "(2, 'Nowości')");
    crm.push_back("insert into dba.GRUPA_T3 (GRT_ID, GRT_NAZWA) values (1, 'Wszystkie produkty')");
    crm.push_back("insert into dba.Rep (REP_ID, REP_IMIE, REP_NAZWISKO, REP_AKTYW) values "
                  "(1, 'Anna', 'Żak', 1), (2, 'Piotr', 'Łoś', 1), (3, 'Ewa', 'Cieśla', 1), "
                  "(4, 'Jan', 'Gęś', 0)");
    test::ExecuteAll(inst.Crm(), crm);
}

void AddWork(Installation& inst, int first, int count) {
    if (first == 0) {
        SetUpCrm(inst);
        test::ExecuteAll(inst.Erp(), {"insert into CDN.DefAtrybuty (DeA_DeAId, DeA_Kod, DeA_Nazwa, "
                                     "DeA_Typ) values (1, 'MARKA', 'Marka', 1)"});
    }
    std::vector<std::string> erp;
    for (int i = first; i < first + count; ++i) {
        const std::string id = Text(FirstProduct + i);
        erp.push_back("insert into CDN.Towary (Twr_TwrId, Twr_Kod, Twr_Nazwa, Twr_JM, Twr_Stawka, "
                      "Twr_NieAktywny, Twr_SWW) values (" +
                      id + ", 'K" + id + "', 'Produkt zażółć " + Text(i) + "', 'szt.', " +
                      (i % 2 ? "8" : "23") + ", 0, '10.83.13')");
        erp.push_back(
            "insert into CDN.TwrJM (TwJ_TwJId, TwJ_TwrId, TwJ_JM, TwJ_Przelicznik) values (" +
            Text(2 * (FirstProduct + i)) + ", " + id + ", 'karton', 12), (" +
            Text(2 * (FirstProduct + i) + 1) + ", " + id + ", 'paleta', 480)");
        erp.push_back(
            "insert into CDN.TwrAtrybuty (TwA_TwAId, TwA_TwrId, TwA_DeAId, TwA_WartoscTxt) "
            "values (" +
            id + ", " + id + ", 1, 'Marka " + Text(i % Brands) + "')");
        for (int row = 0; row < (i % 10 == 0 ? 2 : 1); ++row)
            erp.push_back("insert into dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, "
                          "Data_operacji) values (" +
                          Text(FirstQueueRow + 2 * i + row) + ", " + id +
                          ", 'PRODUKT', '2024-03-01 10:00:00')");
    }
    test::ExecuteAll(inst.Erp(), erp);
}

// Rows of `sql` (one column) that are there more than once, as findings.
void NoneTwice(Installation& inst, const std::string& what, const std::string& sql,
               Findings& findings) {
    db::Query q(inst.Crm(), sql);
    q.Open();
    for (; !q.Eof(); q.Next())
        findings.push_back(what + " twice: " + q.Field(0).ToString());
}

void Check(Installation& inst, int records, Findings& findings, bool final) {
    db::Connection& crm = inst.Crm();
    NoneTwice(inst, "producer",
              "select TO1_NAZWA from dba.Towar1 group by TO1_NAZWA having count(*) > 1", findings);
    NoneTwice(inst, "brand",
              "select TO2_NAZWA from dba.Towar2 group by TO2_ID_TO1, TO2_NAZWA having count(*) > 1",
              findings);
    NoneTwice(inst, "product",
              "select TO3_EXID from dba.Towar3 group by TO3_EXID having count(*) > 1", findings);
    NoneTwice(inst, "unit",
              "select JED_EXID from dba.Jednostka group by JED_EXID having count(*) > 1", findings);
    NoneTwice(inst, "message",
              "select SMS_TRESC from dba.SMS group by SMS_TRESC having count(*) > 1", findings);
    // No identifier handed out twice: every one below its range's next free one.
    for (const auto& [table, maxSql] : RangeTables) {
        const core::Variant max = inst.Scalar(crm, maxSql);
        const int next = inst.Count(crm, "select ZAK_Min from dba.Zakres where ZAK_ID_Rep = 0 and "
                                         "ZAK_Tabela = " +
                                             Text(table));
        if (!max.IsNull() && max.ToInt() >= next)
            findings.push_back("range " + Text(table) + " at " + Text(next) +
                               " below the identifier " + max.ToString());
    }

    // Each product whole: its links, counted per product.
    db::Query q(
        crm, "select t.TO3_EXID, "
             "(select count(*) from dba.VAT_TOWAR3 v where v.VAT3_ID_T3 = t.TO3_ID), "
             "(select count(*) from dba.SRT_T3 s where s.ST3_ID_T3 = t.TO3_ID), "
             "(select count(*) from dba.GT3_T3 g where g.GTT_ID_T3 = t.TO3_ID), "
             "(select count(*) from dba.TOW3_JEDNOSTKA j where j.TJD_ID_TOW3 = t.TO3_ID), "
             "(select count(*) from dba.TOWAR3_STAN st where st.TST_ID_TOW3 = t.TO3_ID), "
             "(select count(*) from dba.SMS m where m.SMS_TRESC like '%ERP ID : ' || t.TO3_EXID), "
             "(select count(*) from dba.SMS_REP r join dba.SMS m on m.SMS_ID = r.SMSR_ID_SMS "
             "   where m.SMS_TRESC like '%ERP ID : ' || t.TO3_EXID) "
             "from dba.Towar3 t");
    q.Open();
    const int expected[] = {1, SortLists, 1, UnitsPerProduct, ActiveReps * UnitsPerProduct,
                            1, ActiveReps};
    int products = 0;
    for (; !q.Eof(); q.Next(), ++products)
        for (int c = 0; c < 7; ++c)
            if (q.Field(c + 1).ToInt() != expected[c])
                findings.push_back("product " + q.Field(0).ToString() + " half-written: link " +
                                   Text(c + 1) + " counted " + q.Field(c + 1).ToString());
    const int messages = inst.Count(crm, "select count(*) from dba.SMS");
    if (messages != products)
        findings.push_back(Text(messages) + " messages for " + Text(products) + " products");

    // A product out of the exchange table is in the CRM or in a work file.
    const int pending = inst.Count(inst.Erp(), "select count(distinct Id_obiektu) from "
                                               "dbo.Wymiana_Danych where Typ_obiektu = 'PRODUKT'");
    // The exchange files of the work directory; a kill inside a durable
    // write leaves its temporary file (".~{GUID}.tmp"), which is no
    // exchange file and never read.
    std::vector<std::string> files;
    for (const std::string& f : inst.WorkFiles())
        if (f.ends_with(".xml"))
            files.push_back(f);
    int productFiles = 0;
    for (const std::string& f : files)
        productFiles += f.find("M2C_Produkt_") != std::string::npos;
    if (records - pending - products > productFiles)
        findings.push_back(Text(records - pending - products) +
                           " products left the exchange table "
                           "but are neither in the CRM nor in the " +
                           Text(productFiles) + " product files");
    if (final) {
        if (products != records)
            findings.push_back(Text(products) + " products in the CRM for " + Text(records));
        if (pending != 0)
            findings.push_back(Text(pending) + " products still pending");
        if (!files.empty())
            findings.push_back(Text(static_cast<int>(files.size())) +
                               " exchange files left in the work directory");
    }
}

const RegisterCase products({
    "produkty",
    "ERP_Produkt",
    &AddWork,
    [](Installation& inst, int records, Findings& f) { Check(inst, records, f, false); },
    [](Installation& inst, int records, Findings& f) { Check(inst, records, f, true); },
});

} // namespace

} // namespace pelmora::killtest
