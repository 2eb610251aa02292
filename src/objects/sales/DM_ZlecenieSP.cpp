/*
 * Builds the sales exchange's named queries and holds them, each bound to one of the two
 * connections the constructor is given. The CRM connection serves the mobile side's order, payment
 * and visit tables and the dba ZLECENIE_SP, PRODINFO_ZS and result tables; the ERP connection
 * serves the ERP's transaction, bank and exchange-queue tables. The constructor only supplies each
 * query's SQL; callers bind parameters and then open or execute the query, as the save code does
 * with Q_FindZlecenie, Q_FindZlecenieERP, Q_Ins_Zlecenie and the PRODINFO_ZS queries. CloseQueries
 * closes them all, and the destructor calls it.
 */
#include "objects/sales/DM_ZlecenieSP.h"

#include "db/Connection.h"
#include "objects/sales/CRMZlecenieEXIDObject.h"
#include "objects/sales/CRMZlecenieSPPozycje.h"

namespace pelmora::objects::sales {

using db::SqlLines;

// Several parameter names recur so one binding helper fits many queries: :RodzDok always filters
// ZSP_FLAGA2, the kind code the insert writes, and :FakturaId names an ERP header id. The CRM
// lookups of ZLECENIE_SP go by ZSP_EXID (the document number) or by ZSP_NUM2 (the ERP id).
// Q_CRM_ZlecenieNumerKorekty sorts ZSP_NUM4 descending, so its first row is the highest correction
// number under a parent. The ERP number lookups sort by id, so their first row is the oldest
// match. Q_ERPFindFakturaNumer matches on the full number, the foreign number, or the number
// string together with the number.
TDM_ZlecenieSP::TDM_ZlecenieSP(db::Connection& crm, db::Connection& erp)
    : Q_CRMZlecenie(
          crm,
          "select ORD_NUMBER,ORD_ID_PAYMENT, ORD_TOTAL_NET, ORD_TOTAL_GROSS,ORD_REALIZATION_DATE, "
          "ORD_ID_STATUS, ORD_NOTE, co1.CUO_EXID_CUS as Customer, co2.CUO_EXID_CUS as "
          "Payer,VIS_BEGIN_DATE, DIC_ENUM, VIS_ID_USR from dbo.ORDER_HEADER inner join dbo.TASK "
          "on TAS_GUID = ORD_GUID_TASK inner join dbo.VISIT on VIS_GUID = TAS_GUID_VIS inner join "
          "dbo.CUSTOMER cus on VIS_GUID_CUS = cus.CUS_GUID inner join dbo.CUSTOMER_ORGANIZATION "
          "co1 on co1.CUO_ID_ORG = 1 and co1.CUO_GUID_CUS = cus.CUS_GUID inner join "
          "dbo.DICTIONARY on DIC_ID = ORD_ID_PAYMENT left outer join dbo.CUSTOMER pay on "
          "pay.CUS_GUID = cus.CUS_GUID_PARENT left outer join dbo.CUSTOMER_ORGANIZATION co2 on "
          "co2.CUO_ID_ORG = 1 and co2.CUO_GUID_CUS = pay.CUS_GUID where ORD_GUID=:ID"),
      Q_CRMPozycje(crm,
                   "SELECT [ORP_GUID] ,POR_EXID_PRO ,[ORP_QUANTITY] ,[ORP_LIST_PRICE_NET] "
                   ",[ORP_LIST_PRICE_GROSS] ,[ORP_DISCOUNT] ,[ORP_ID_TAX] ,[ORP_LINE_TOTAL_NET] "
                   ",[ORP_LINE_TOTAL_GROSS] ,PRO_TRANSACTION_UNIT FROM [dbo].[ORDER_DETAIL] inner "
                   "join dbo.PRODUCT_ORGANIZATION on [ORP_ID_PRO] = POR_ID_PRO and POR_ID_ORG = 1 "
                   "inner join dbo.PRODUCT on PRO_ID = ORP_ID_PRO where [ORP_GUID_ORD] =:OrderID "
                   "order by PRO_LIST_NAME"),
      Q_CRM_KP(crm,
               "SELECT [PAY_GUID] ,[PAY_EXID] ,[PAY_ID_ORG] ,[PAY_GUID_CUS_PAY] "
               ",[PAY_GUID_CUS_SELL] ,[PAY_ID_USR] ,[PAY_NAME] ,[PAY_CREATE_DATE] ,[PAY_AMOUNT] "
               ",[PAY_STATUS] ,[PAY_NOTE] ,DUE_NAME ,co1.CUO_EXID_CUS as Customer "
               ",co2.CUO_EXID_CUS as Payer FROM [dbo].[PAYMENT] inner join dbo.DUE_PAYMENT on "
               "PAY_GUID = DUP_GUID_PAY inner join dbo.DUE on DUP_GUID_DUE = DUE_GUID inner join "
               "dbo.CUSTOMER cus on PAY_GUID_CUS_PAY = cus.CUS_GUID inner join "
               "dbo.CUSTOMER_ORGANIZATION co1 on co1.CUO_ID_ORG = 1 and co1.CUO_GUID_CUS = "
               "cus.CUS_GUID left outer join dbo.CUSTOMER pay on pay.CUS_GUID = "
               "cus.CUS_GUID_PARENT left outer join dbo.CUSTOMER_ORGANIZATION co2 on "
               "co2.CUO_ID_ORG = 1 and co2.CUO_GUID_CUS = pay.CUS_GUID where PAY_GUID = :ID"),
      Q_CRMFindZamowienia(crm, "select ORD_GUID as ID from dbo.ORDER_HEADER inner join dbo.TASK "
                               "on TAS_GUID = ORD_GUID_TASK where TAS_ID_TAD in (1,4) and "
                               "ORD_ID_STATUS = 2"),
      Q_CRMFindFaktury(crm, "select ORD_GUID as ID from dbo.ORDER_HEADER inner join dbo.TASK on "
                            "TAS_GUID = ORD_GUID_TASK where TAS_ID_TAD = 2 and ORD_ID_STATUS <> 3"),
      Q_CRMFindKP(crm, "SELECT [PAY_GUID] as ID FROM [dbo].[PAYMENT] where PAY_STATUS <> 3"),
      Q_FindZlecenie(crm, "Select zsp.ZSP_ID, zsp.ZSP_RODZIC from dba.ZLECENIE_SP zsp where "
                          "zsp.ZSP_EXID = :ZlecenieEXID and zsp.ZSP_FLAGA2 = :RodzDok"),
      Q_FindZlecenieERP(crm, "Select zsp.ZSP_ID from dba.ZLECENIE_SP zsp where zsp.ZSP_NUM2 = "
                             ":ErpID and zsp.ZSP_FLAGA2 = :RodzDok"),
      Q_FindZlecenieNumer(crm, "Select zsp.ZSP_ID, zsp.ZSP_NUM2 from dba.ZLECENIE_SP zsp where "
                               "zsp.ZSP_EXID = :ZlecenieEXID and zsp.ZSP_FLAGA2 = :RodzDok"),
      Q_CRM_ZlecenieNumerKorekty(crm, "Select zsp.ZSP_NUM4 from dba.ZLECENIE_SP zsp where "
                                      "zsp.ZSP_RODZIC = :ZlecenieID and zsp.ZSP_FLAGA2 = "
                                      ":RodzDok order by zsp.ZSP_NUM4 desc"),
      Q_Ins_Zlecenie(
          crm,
          "Insert into dba.ZLECENIE_SP (ZSP_ID, ZSP_EXID, ZSP_DOK_NAZWA, ZSP_ID_REP, "
          "ZSP_ID_KLIENT, ZSP_ID_KLIENT1, ZSP_ID_KLIENT2, ZSP_DATA_WYSTAW, ZSP_DATA_REAL, "
          "ZSP_DATA_PLAT, ZSP_UPUST, ZSP_UPUST_LOG, ZSP_WART_BRUTTO, ZSP_SLO_PLATNOSC, "
          "ZSP_SLO_DOK_TYP, ZSP_UWAGI, ZSP_FLAGA1, ZSP_FLAGA2, ZSP_FLAGA3, ZSP_FLAGA5, "
          "ZSP_FLAGA6, ZSP_FLAGA7, ZSP_FLAGA8, ZSP_FLAGA9, ZSP_FLAGA10, ZSP_RODZIC, "
          "ZSP_DOK_INFO, ZSP_NUM1, ZSP_NUM2, ZSP_NUM3, ZSP_NUM4, ZSP_DEC1, ZSP_DEC2, ZSP_DEC3, "
          "ZSP_DEC4) Values(:ZSP_ID, :ZSP_EXID, :ZSP_DOK_NAZWA, :ZSP_ID_REP, :ZSP_ID_KLIENT, "
          ":ZSP_ID_KLIENT1, :ZSP_ID_KLIENT2, :ZSP_DATA_WYSTAW, :ZSP_DATA_REAL, :ZSP_DATA_PLAT, "
          ":ZSP_UPUST, :ZSP_UPUST_LOG, :ZSP_WART_BRUTTO, :ZSP_SLO_PLATNOSC, :ZSP_SLO_DOK_TYP, "
          ":ZSP_UWAGI, :ZSP_FLAGA1, :ZSP_FLAGA2, :ZSP_FLAGA3, :ZSP_FLAGA5, :ZSP_FLAGA6, "
          ":ZSP_FLAGA7, :ZSP_FLAGA8, :ZSP_FLAGA9, :ZSP_FLAGA10, :ZSP_RODZIC, :ZSP_DOK_INFO, "
          ":ZSP_NUM1, :ZSP_NUM2, :ZSP_NUM3, :ZSP_NUM4, :ZSP_DEC1, :ZSP_DEC2, :ZSP_DEC3, "
          ":ZSP_DEC4)"),
      Q_Del_ZlecenieSP(crm,
                       "delete from dba.ZLECENIE_SP where ZSP_ID = :ID and ZSP_FLAGA2 = :RodzDok"),
      Q_Upd_ZlecenieEXID(crm, Q_Upd_Zlecenie),
      Q_FindProdInfo(crm, "select PIZ_ID_ZLECENIE_SP from dba.PRODINFO_ZS where "
                          "PIZ_ID_ZLECENIE_SP =:ZlecenieID and PIZ_ID_UIN = :UI_Konfig"),
      Q_Del_ProdInfo(crm, "delete from dba.PRODINFO_ZS where PIZ_ID_ZLECENIE_SP =:ZlecenieID and "
                          "PIZ_ID_UIN = :UI_Konfig"),
      Q_Tow3JednPodst(crm, "Select t3.TO3_ID_JEDN_PODST from TOWAR3 t3 where t3.TO3_ID = :TowarId"),
      Q_Tow3JednPrzelicz(crm, "Select t3j.TJD_DEC1 from TOW3_JEDNOSTKA t3j where t3j.TJD_ID_TOW3 "
                              "= :TowarId and t3j.TJD_ID_JEDN = :JednostkaId"),
      Q_CRM_FindRepDlaKoretky(crm, "select zsp_id_rep from dba.zlecenie_sp where zsp_id "
                                   "=:FakturaID"),
      // NOTE: replaced before every use (TCRMZlecenieSPPozycjeCollectionItem::InsertStatement).
      Q_Ins_ProdInfo(crm, TCRMZlecenieSPPozycjeCollectionItem::InsertStatement(OrderResultTable)),
      Q_FindWartoscVAT(crm, "Select SLO_ID, SLO_NUM1 from dba.Slownik where SLO_ID_KATEG = "
                            ":SloKateg and SLO_ID = :SloId"),
      Q_FindCRMPozycjeFA(crm, "Select rpi.Rabat, rpi.\"Cena jednostkowa\", rpi.Ilość from "
                              "dba.ResultProdInfoFA rpi where rpi.ZlecenieID= :ZlecenieID and "
                              "rpi.TowarID = :TowarID"),
      Q_Upd_ProdInfoFA(crm, "Update dba.ResultProdInfoFA set Ilość = :Ilosc where RepID = :RepID "
                            "and ZlecenieID = :ZlecenieID and KlientID = :KlientID and TowarID = "
                            ":TowarID"),
      Q_FindCRMPozycjeFK(crm, "Select rpi.Rabat, rpi.\"Cena jednostkowa\", rpi.Ilość from "
                              "dba.ResultProdInfoFK rpi where rpi.ZlecenieID= :ZlecenieID and "
                              "rpi.TowarID = :TowarID and rpi.\"Typ pozycji\" = :TypPozycji"),
      Q_Upd_ProdInfoFK(crm, SqlLines({"Update dba.ResultProdInfoFK",
                                      "   set Ilość = :Ilosc, \"Stara ilość\" = :StaraIlosc",
                                      " where RepID = :RepID and ZlecenieID = :ZlecenieID and",
                                      "       KlientID = :KlientID and TowarID = :TowarID and",
                                      "       \"Typ pozycji\" = :TypPozycji"})),
      QueryOPTIMAFaktury(erp, "SELECT * FROM dbo.Wymiana_Danych wd INNER join CDN.TraNag tn on "
                              "wd.Id_Obiektu = tn.Trn_TrnId WHERE Typ_obiektu='FAKTURA'"),
      QueryOPTIMAFakturyKorygujace(erp, "SELECT * FROM dbo.Wymiana_Danych wd INNER join "
                                        "CDN.TraNag tn on wd.Id_Obiektu = tn.Trn_TrnId WHERE "
                                        "Typ_obiektu='KOREKTA' order by id"),
      Q_ERP_Faktura(erp, "SELECT tn.*, FP.FPL_NAZWA FROM CDN.TraNag tn INNER JOIN "
                         "cdn.formyplatnosci fp on fpL_fpLid = trn_fpLid WHERE "
                         "Trn_TrnId=:FakturaId"),
      Q_ERP_FakturaNaglowek(erp, "select TrN_NumerPelny, TrN_FPlId from CDN.TraNag where "
                                 "TrN_TrNID = :FakturaId"),
      Q_ERP_FakturaPozycje(erp, "Select * from cdn.traElem where tre_trnid = :FakturaId"),
      Q_FindFaktureKorygowana(erp,
                              "Select trn_numerpelny from cdn.tranag where trn_trnid=:FakturaId"),
      Q_ERP_PozycjeKorygowane(erp, "Select * from cdn.traElem where tre_trnid =:FakturaId"),
      Q_ERP_FindKP(erp, "Select bzp_bzpid from cdn.bnkzapisy where bzp_numerpelny=:NumerPelny"),
      Q_FormaPlatnosci(erp, "Select * from cdn.formyplatnosci where FPl_NAZWA=:FormaPlatnosc"),
      Q_ERPFindRachunek(erp, "Select brp_brpid, brp_datadok, brp_datazam, bra_braid as "
                             "RachunekId from cdn.bnkRaporty inner join cdn.bnkrachunki on "
                             "bra_braid = brp_braid where bra_nazwa =:RejestrId"),
      Q_ERP_FindWZ(erp, "select trn_trnid from cdn.tranag where trn_faid = :FakturaID"),
      Q_UpdateERPNumerStringZamowienie(erp, "update cdn.tranag set trn_numerobcy=:NumerString, "
                                            "trn_opis=:Opis where trn_trnid=:DokumentID"),
      Q_UpdateERPNumerStringFaktura(erp, "update cdn.tranag set trn_numerString=:NumerString, "
                                         "trn_numernr=:Numer where trn_trnid=:DokumentID"),
      Q_UpdateERPNumer_KP(erp, "update cdn.bnkzapisy set bzp_numerstring =:NumerString, "
                               "bzp_numernr=:Numer where bzp_bzpid=:DokumentID;"),
      Q_Upd_ERPBankZdarzenia(erp, "update cdn.bnkzdarzenia set bzd_NumerPelny =:Numer where "
                                  "bzd_DokumentId =:DokumentId"),
      Q_ERPFindFakturaIDZwiazaneZKp(
          erp, "select Trn_trnId from cdn.tranag where Trn_numerPelny =:NumerFakturyEXID"),
      Q_ERPFindFakutraZdarzenieDoRozliczenia(erp, "SELECT BZd_BZdId FROM CDN.BnkZdarzenia WHERE "
                                                  "BZd_DokumentID=:FakturaId AND "
                                                  "BZd_DokumentTyp=1"),
      // NOTE: the type codes are those of the posting (308 orders, 302 invoices).
      Q_ERPFindDokumentCRM(
          erp, SqlLines({"select t.TrN_TrNID from CDN.TraNag t",
                         " join CDN.DokAtrybuty a on a.DAt_TrNID = t.TrN_TrNID",
                         " join CDN.DefAtrybuty d on d.DeA_DeAID = a.DAt_DeAID",
                         " where d.DeA_Kod = 'ID_CRM' and a.DAt_WartoscTxt = :IdCRM and",
                         "       t.TrN_TypDokumentu = :Typ", " order by t.TrN_TrNID"})),
      Q_ERPFindKPCRM(erp, SqlLines({"select z.BZp_BZpID from CDN.BnkZapisy z",
                                    " join CDN.DokAtrybuty a on a.DAt_BZpID = z.BZp_BZpID",
                                    " join CDN.DefAtrybuty d on d.DeA_DeAID = a.DAt_DeAID",
                                    " where d.DeA_Kod = 'ID_CRM' and a.DAt_WartoscTxt = :IdCRM and",
                                    "       z.BZp_Kierunek = 1", " order by z.BZp_BZpID"})),
      Q_ERPFindZamowienieNumer(
          erp, SqlLines({"select TrN_TrNID as Id, TrN_NumerPelny as NumerPelny from CDN.TraNag",
                         " where TrN_TypDokumentu = 308 and TrN_NumerObcy = :NumerObcy",
                         " order by TrN_TrNID"})),
      Q_ERPFindFakturaNumer(
          erp, SqlLines({"select TrN_TrNID as Id, TrN_NumerPelny as NumerPelny from CDN.TraNag",
                         " where TrN_TypDokumentu = 302 and",
                         "       (TrN_NumerPelny = :NumerPelny or TrN_NumerObcy = :NumerObcy or",
                         "        (TrN_NumerString = :NumerString and TrN_NumerNr = :Numer))",
                         " order by TrN_TrNID"})),
      Q_ERPFindKPNumer(
          erp, SqlLines({"select BZp_BZpID as Id, BZp_NumerPelny as NumerPelny from CDN.BnkZapisy",
                         " where BZp_Kierunek = 1 and BZp_NumerObcy = :NumerObcy",
                         " order by BZp_BZpID"})),
      Q_ERPFindRozliczenieKP(erp, SqlLines({"select BRo_BRoID from CDN.BnkRozliczenia",
                                            " where BRo_BZpID = :DokumentID"})),
      Q_ERPFindKolejkaEXID(
          erp, SqlLines({"select Id from dbo.Wymiana_Danych", " where Id_obiektu = :IdObiektu and",
                         "       Typ_obiektu = :Typ"})) {}

// Closing here means no query is left open once the module is destroyed.
TDM_ZlecenieSP::~TDM_ZlecenieSP() {
    CloseQueries();
}

// The list names each query the constructor builds, CRM and ERP alike, in a slightly different
// order. A query added to the constructor must also be added here, or it will not be closed when
// the module is.
void TDM_ZlecenieSP::CloseQueries() {
    for (db::Query* q : {&Q_CRMZlecenie,
                         &Q_CRMPozycje,
                         &Q_CRM_KP,
                         &Q_CRMFindZamowienia,
                         &Q_CRMFindFaktury,
                         &Q_CRMFindKP,
                         &Q_FindZlecenie,
                         &Q_FindZlecenieERP,
                         &Q_FindZlecenieNumer,
                         &Q_ERP_FakturaNaglowek,
                         &Q_CRM_ZlecenieNumerKorekty,
                         &Q_Ins_Zlecenie,
                         &Q_Del_ZlecenieSP,
                         &Q_Upd_ZlecenieEXID,
                         &Q_FindProdInfo,
                         &Q_Del_ProdInfo,
                         &Q_Tow3JednPodst,
                         &Q_Tow3JednPrzelicz,
                         &Q_CRM_FindRepDlaKoretky,
                         &Q_Ins_ProdInfo,
                         &Q_FindWartoscVAT,
                         &Q_FindCRMPozycjeFA,
                         &Q_Upd_ProdInfoFA,
                         &Q_FindCRMPozycjeFK,
                         &Q_Upd_ProdInfoFK,
                         &QueryOPTIMAFaktury,
                         &QueryOPTIMAFakturyKorygujace,
                         &Q_ERP_Faktura,
                         &Q_ERP_FakturaPozycje,
                         &Q_FindFaktureKorygowana,
                         &Q_ERP_PozycjeKorygowane,
                         &Q_ERP_FindKP,
                         &Q_FormaPlatnosci,
                         &Q_ERPFindRachunek,
                         &Q_ERP_FindWZ,
                         &Q_UpdateERPNumerStringZamowienie,
                         &Q_UpdateERPNumerStringFaktura,
                         &Q_UpdateERPNumer_KP,
                         &Q_Upd_ERPBankZdarzenia,
                         &Q_ERPFindFakturaIDZwiazaneZKp,
                         &Q_ERPFindFakutraZdarzenieDoRozliczenia,
                         &Q_ERPFindDokumentCRM,
                         &Q_ERPFindKPCRM,
                         &Q_ERPFindZamowienieNumer,
                         &Q_ERPFindFakturaNumer,
                         &Q_ERPFindKPNumer,
                         &Q_ERPFindRozliczenieKP,
                         &Q_ERPFindKolejkaEXID})
        q->Close();
}

} // namespace pelmora::objects::sales
