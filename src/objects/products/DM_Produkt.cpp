/*
 * Builds every SQL statement that the product and unit flows run, each bound to its connection
 * when the module is constructed. The ERP statements read Optima products, a product's brand
 * attribute and its units. The CRM statements find, insert and update units, product-unit pairs,
 * producers, brands, products, VAT rows, sort-list and group positions, messages, message links
 * and stock rows. Parameters are named with a leading colon, and callers bind them by those names,
 * so a renamed placeholder must change in the caller too. The destructor closes every query
 * through CloseQueries.
 */
#include "objects/products/DM_Produkt.h"

#include "db/Connection.h"

namespace pelmora::objects::products {

using db::SqlLines;

namespace {

// NOTE: QueryOPTIMAProdukty and QueryOPTIMAJM run the same text; the unit
// queue expands each of its rows into the product's alternative units.
std::string PendingProductsSql() {
    // Products waiting in Wymiana_Danych with type PRODUKT, matched by their identifier against
    // Twr_TwrId.
    return SqlLines({"SELECT * FROM CDN.Towary",
                     "WHERE Twr_TwrId IN (SELECT Id_obiektu FROM Wymiana_Danych",
                     "WHERE Typ_obiektu='PRODUKT')"});
}

// The insert and the update of a product-unit row, shared by the unit object
// and the product's units.
std::string InsertProduktJednostkaSql() {
    // The column list and the placeholder list must keep the same order; the update below sets the
    // same columns except the two key columns.
    return SqlLines(
        {"Insert into dba.Tow3_Jednostka",
         "       (TJD_ID_TOW3, TJD_ID_JEDN, TJD_CENA1, TJD_CENA2, TJD_CENA3,",
         "        TJD_WAGA1, TJD_WAGA2, TJD_SLO_WAG_JED, TJD_POJEMNOSC, TJD_SLO_POJ_JED,",
         "        TJD_DEC1, TJD_DEC2, TJD_BARCODE, TJD_AKTYW)",
         " Values(:TJD_ID_TOW3, :TJD_ID_JEDN, :TJD_CENA1, :TJD_CENA2, :TJD_CENA3,",
         "        :TJD_WAGA1, :TJD_WAGA2, :TJD_SLO_WAG_JED, :TJD_POJEMNOSC, "
         ":TJD_SLO_POJ_JED,",
         "        :TJD_DEC1, :TJD_DEC2, :TJD_BARCODE, :TJD_AKTYW)"});
}

std::string UpdateProduktJednostkaSql() {
    // The row is addressed by the product and unit pair, and the update never changes either key.
    return SqlLines({"Update dba.Tow3_Jednostka", "set", " TJD_CENA1=:TJD_CENA1,",
                     " TJD_CENA2=:TJD_CENA2,", " TJD_CENA3=:TJD_CENA3,", " TJD_WAGA1=:TJD_WAGA1,",
                     " TJD_WAGA2=:TJD_WAGA2,", " TJD_SLO_WAG_JED=:TJD_SLO_WAG_JED,",
                     " TJD_POJEMNOSC=:TJD_POJEMNOSC,", " TJD_SLO_POJ_JED=:TJD_SLO_POJ_JED,",
                     " TJD_DEC1=:TJD_DEC1,", " TJD_DEC2=:TJD_DEC2,", " TJD_BARCODE=:TJD_BARCODE,",
                     " TJD_AKTYW=:TJD_AKTYW", " where TJD_ID_TOW3=:TJD_ID_TOW3 and",
                     "       TJD_ID_JEDN=:TJD_ID_JEDN"});
}

} // namespace

// Members are initialised in the order they are declared in the class, whatever the order here.
// The erp connection serves only the first five queries, and the crm one serves all the others.
// The unit query is ordered by TwJ_TwJId, so units come in the ERP's order. Q_Max_SRT_T3 and
// Q_Max_GT3_T3 return one unnamed column, which MaxOrZero reads by position. Q_REP returns only
// active representatives.
TDM_Produkt::TDM_Produkt(db::Connection& crm, db::Connection& erp)
    : Q_ERP_Optima_Produkt(
          erp, SqlLines({"SELECT T.*", "FROM CDN.Towary T", "WHERE T.Twr_TwrId =:ProduktId"})),
      Q_ERP_Optima_ProduktMarka(
          erp, SqlLines({"SELECT  TA.TwA_WartoscTxt",
                         "FROM CDN.TwrAtrybuty TA WHERE TA.TwA_TwrId= :ProduktId",
                         "AND TA.TwA_DeAId IN (SELECT DeA_DeAId FROM CDN.DefAtrybuty WHERE "
                         "DeA_Typ=1 AND DeA_Kod='MARKA')"})),
      Q_ERP_Optima_ProduktJM(erp,
                             SqlLines({"SELECT J.TwJ_JM, J.TwJ_Przelicznik", "FROM CDN.TwrJM J",
                                       "WHERE J.TwJ_TwrId =:ProduktId", "ORDER BY J.TwJ_TwJId"})),
      QueryOPTIMAProdukty(erp, PendingProductsSql()), QueryOPTIMAJM(erp, PendingProductsSql()),
      Q_FindJednostka_byEXID(
          crm, SqlLines({"Select *", " from dba.Jednostka", " where JED_EXID=:EXID"})),
      Q_Ins_Jednostka(crm, SqlLines({"Insert into dba.Jednostka",
                                     "       (JED_ID, JED_EXID, JED_NAZWA, JED_OPIS, JED_AKTYW)",
                                     " Values(:JED_ID, :JED_EXID, :JED_NAZWA, :JED_OPIS, "
                                     ":JED_AKTYW)"})),
      Q_Upd_Jednostka(crm, SqlLines({"Update dba.Jednostka", " set", " JED_EXID=:JED_EXID,",
                                     " JED_NAZWA =:JED_NAZWA,", " JED_OPIS =:JED_OPIS,",
                                     " JED_AKTYW =:JED_AKTYW", " where JED_ID=:JED_ID"})),
      Q_FindProduktJednostka(
          crm, SqlLines({"Select *", " from dba.TOW3_JEDNOSTKA", " where TJD_ID_TOW3=:TowarID and",
                         "            TJD_ID_JEDN=:JednostkaId"})),
      Q_Ins_ProduktJednostka(crm, InsertProduktJednostkaSql()),
      Q_Upd_ProduktJednostka(crm, UpdateProduktJednostkaSql()),
      Q_FindTowar1(crm,
                   SqlLines({"Select TO1_ID", " from dba.Towar1", " where TO1_NAZWA =:Nazwa"})),
      Q_InsertTowar1(crm, "INSERT INTO dba.Towar1(TO1_ID, TO1_EXID, TO1_NAZWA, TO1_OPIS, TO1_SORT, "
                          "TO1_AKTYW, TO1_ZAMAWIALNY) VALUES (:TO1_ID, :TO1_EXID, :TO1_NAZWA, "
                          ":TO1_OPIS, :TO1_SORT, :TO1_AKTYW, :TO1_ZAMAWIALNY)"),
      Q_FindTowar2(crm,
                   SqlLines({"Select TO2_ID", " from dba.Towar2", " where TO2_NAZWA =:Nazwa and",
                             "            TO2_ID_TO1=:Towar1Id"})),
      Q_InsertTowar2(crm,
                     "INSERT INTO dba.Towar2(TO2_ID, TO2_ID_TO1, TO2_EXID, TO2_NAZWA, TO2_OPIS, "
                     "TO2_SORT, TO2_AKTYW, TO2_ZAMAWIALNY) VALUES (:TO2_ID, :TO2_ID_TO1, "
                     ":TO2_EXID, :TO2_NAZWA, :TO2_OPIS, :TO2_SORT, :TO2_AKTYW, "
                     ":TO2_ZAMAWIALNY)"),
      Q_FindTowar3(crm, SqlLines({"Select TO3_ID", " from dba.Towar3", " where TO3_EXID =:EXID"})),
      Q_Ins_Produkt(
          crm,
          SqlLines({"Insert into dba.Towar3",
                    " (TO3_ID, TO3_ID_TO2, TO3_NAZWA, TO3_OPIS, TO3_SORT, TO3_EXID, TO3_AKTYW,",
                    "  TO3_ZAMAWIALNY, TO3_PROMOCYJNY, TO3_ID_JEDN_PODST, TO3_ID_JEDN_DOMYSL,",
                    "  TO3_SLO_ST_VAT, TO3_NUM1, TO3_NUM2, TO3_ISBN)",
                    " Values(:TO3_ID, :TO3_ID_TO2, :TO3_NAZWA, :TO3_OPIS, :TO3_SORT, :TO3_EXID, "
                    ":TO3_AKTYW,",
                    "  :TO3_ZAMAWIALNY, :TO3_PROMOCYJNY, :TO3_ID_JEDN_PODST, :TO3_ID_JEDN_DOMYSL,",
                    "  :TO3_SLO_ST_VAT, :TO3_NUM1, :TO3_NUM2, :TO3_ISBN)"})),
      Q_Upd_Produkt(
          crm,
          SqlLines({"Update dba.Towar3", " set", " TO3_ID_TO2=:TO3_ID_TO2,",
                    " TO3_NAZWA=:TO3_NAZWA,", " TO3_OPIS =:TO3_OPIS,", " TO3_SORT =:TO3_SORT,",
                    " TO3_EXID =:TO3_EXID,", " TO3_ZAMAWIALNY =:TO3_ZAMAWIALNY,",
                    " TO3_PROMOCYJNY =:TO3_PROMOCYJNY,", " TO3_ID_JEDN_PODST =:TO3_ID_JEDN_PODST,",
                    " TO3_ID_JEDN_DOMYSL =:TO3_ID_JEDN_DOMYSL,",
                    " TO3_SLO_ST_VAT =:TO3_SLO_ST_VAT,", " TO3_NUM1 =:TO3_NUM1,",
                    " TO3_NUM2 =:TO3_NUM2,", " TO3_ISBN =:TO3_ISBN", " where TO3_ID=:TO3_ID"})),
      Q_Sort(crm, SqlLines({"Select max(TO3_SORT) as MaxSort", " from dba.towar3"})),
      Q_FindTowar3Vat(crm, SqlLines({"Select VAT3_ID_T3, VAT3_SWW", " from dba.VAT_TOWAR3",
                                     " where VAT3_ID_T3 =:TowarID"})),
      Q_Ins_Towar3Vat(crm, SqlLines({"Insert into dba.VAT_TOWAR3",
                                     " ( VAT3_ID_T3, VAT3_NR, VAT3_SWW, VAT3_STAWKA)",
                                     " Values( :VAT3_ID_T3, :VAT3_NR, :VAT3_SWW, :VAT3_STAWKA)"})),
      Q_Upd_Towar3Vat(crm, SqlLines({"Update dba.VAT_TOWAR3 set", " VAT3_SWW = :VAT3_SWW",
                                     " where VAT3_ID_T3 = :VAT3_ID_T3"})),
      Q_SORT_TOW(crm, SqlLines({"Select *", " from dba.SORT_TOW"})),
      Q_Max_SRT_T3(crm, SqlLines({"Select Max( ST3_SORT)", " from dba.SRT_T3",
                                  " where ST3_ID_SRT = :ST3_ID_SRT"})),
      Q_Ins_SRT_T3(crm, SqlLines({"Insert into dba.SRT_T3", " ( ST3_ID_SRT, ST3_ID_T3, ST3_SORT)",
                                  " Values( :ST3_ID_SRT, :ST3_ID_T3, :ST3_SORT)"})),
      Q_Max_GT3_T3(crm, SqlLines({"Select Max( GTT_SORT)", " from dba.GT3_T3",
                                  " where GTT_ID_GRUPA_T3 = :GTT_ID_GRUPA_T3"})),
      Q_Ins_GT3_T3(crm,
                   SqlLines({"Insert into dba.GT3_T3", " ( GTT_ID_GRUPA_T3, GTT_ID_T3, GTT_SORT)",
                             " Values( :GTT_ID_GRUPA_T3, :GTT_ID_T3, :GTT_SORT)"})),
      Q_Ins_SMS(crm,
                SqlLines({"Insert into dba.SMS", " ( SMS_ID, SMS_TEMAT, SMS_ID_AUTOR, SMS_TRESC)",
                          " Values( :SMS_ID, :SMS_TEMAT, :SMS_ID_AUTOR, :SMS_TRESC)"})),
      // NOTE: "+" joins the names on SQL Server; only REP_ID is read here.
      Q_REP(crm, SqlLines({"Select", " r.REP_ID,", " r.REP_IMIE+ ' ' + r.REP_NAZWISKO as RepIN",
                           "from dba.REP r", "where r.REP_AKTYW = 1"})),
      Q_Ins_SMS_REP(crm, SqlLines({"Insert into dba.SMS_REP", " ( SMSR_ID_REP, SMSR_ID_SMS)",
                                   " Values( :SMSR_ID_REP, :SMSR_ID_SMS)"})),
      Q_Ins_StanRep(crm, SqlLines({"Insert into dba.TOWAR3_STAN",
                                   " ( TST_ID_TOW3, TST_ID_REP, TST_ID_JEDN, TST_STAN_MAG, "
                                   "TST_STAN_MAG1)",
                                   " Values( :TST_ID_TOW3, :TST_ID_REP, :TST_ID_JEDN, "
                                   ":TST_STAN_MAG, :TST_STAN_MAG1)"})) {}

// Closing in the destructor body releases any open result sets before the query members themselves
// are destroyed.
TDM_Produkt::~TDM_Produkt() {
    CloseQueries();
}

// Closes every query of the module, whether open or not; a query added to the class must also be
// added to this list, or it is left out here.
void TDM_Produkt::CloseQueries() {
    for (db::Query* q : {&Q_ERP_Optima_Produkt,
                         &Q_ERP_Optima_ProduktMarka,
                         &Q_ERP_Optima_ProduktJM,
                         &QueryOPTIMAProdukty,
                         &QueryOPTIMAJM,
                         &Q_FindJednostka_byEXID,
                         &Q_Ins_Jednostka,
                         &Q_Upd_Jednostka,
                         &Q_FindProduktJednostka,
                         &Q_Ins_ProduktJednostka,
                         &Q_Upd_ProduktJednostka,
                         &Q_FindTowar1,
                         &Q_InsertTowar1,
                         &Q_FindTowar2,
                         &Q_InsertTowar2,
                         &Q_FindTowar3,
                         &Q_Ins_Produkt,
                         &Q_Upd_Produkt,
                         &Q_Sort,
                         &Q_FindTowar3Vat,
                         &Q_Ins_Towar3Vat,
                         &Q_Upd_Towar3Vat,
                         &Q_SORT_TOW,
                         &Q_Max_SRT_T3,
                         &Q_Ins_SRT_T3,
                         &Q_Max_GT3_T3,
                         &Q_Ins_GT3_T3,
                         &Q_Ins_SMS,
                         &Q_REP,
                         &Q_Ins_SMS_REP,
                         &Q_Ins_StanRep})
        q->Close();
}

} // namespace pelmora::objects::products
