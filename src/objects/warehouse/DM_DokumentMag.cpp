/*
 * Builds the warehouse document module's prepared statements, each bound to the CRM or the ERP
 * connection passed to the constructor. The CRM statements read, insert, update and delete
 * DOKUMENT_MAG headers keyed by DMG_ID or DMG_EXID together with the type code DMG_FLAGA2. They
 * also find an invoice's issue documents, handle the PRODINFO_MAG and ResultProdInfoDM position
 * rows, and look up VAT dictionary values and unit factors. The ERP statements list and read
 * queued document headers and items, delete queue entries, and read and write the x7ln master and
 * detail tables. Callers bind the named parameters and open or execute the statements; destruction
 * closes them all.
 */
#include "objects/warehouse/DM_DokumentMag.h"

#include "db/Connection.h"

namespace pelmora::objects::warehouse {

using db::SqlLines;

// Each statement's SQL is assembled by SqlLines from fragments, and its :Name placeholders are the
// keys callers bind. Q_FindDokument, Q_Upd_Dokument and Q_Del_Dokument all filter on DMG_FLAGA2,
// so one EXID may exist under other document types. Q_FindZlecenie is an inner join, so an invoice
// with no linked issue returns no rows. The ERP inserts take progress_recid from sequences, so
// callers do not bind it. Q_X7lndDet_Linie returns lines ordered by x7lnd_linenbr.
TDM_DokumentMag::TDM_DokumentMag(db::Connection& crm, db::Connection& erp)
    : Q_CRMDokumentMag(crm, SqlLines({"Select dm.*", " from dba.DOKUMENT_MAG dm",
                                      " where dm.DMG_ID = :DokMagID and",
                                      "       dm.DMG_FLAGA2 = :RodzDok"})),
      Q_Ins_Dokument(
          crm,
          SqlLines({"Insert into dba.DOKUMENT_MAG",
                    " (DMG_ID, DMG_EXID, DMG_DOK_NAZWA, DMG_ID_REP, DMG_ID_REP1, DMG_ID_KLIENT,",
                    "  DMG_ID_KLIENT1, DMG_ID_KLIENT2, DMG_DATA_WYSTAW, DMG_DATA_REAL, DMG_DATA_PLAT,",
                    "  DMG_WART_BRUTTO, DMG_SLO_PLATNOSC, DMG_SLO_DOK_TYP, DMG_UWAGI, DMG_FLAGA1,",
                    "  DMG_FLAGA2, DMG_FLAGA3, DMG_FLAGA4, DMG_FLAGA5, DMG_FLAGA6, DMG_FLAGA7,",
                    "  DMG_FLAGA8, DMG_DOK_INFO, DMG_NUM1, DMG_NUM2, DMG_NUM3, DMG_NUM4,",
                    "  DMG_DEC1, DMG_DEC2, DMG_DEC3, DMG_DEC4,DMG_ID_ORG)",
                    " Values(:DMG_ID, :DMG_EXID, :DMG_DOK_NAZWA, :DMG_ID_REP, :DMG_ID_REP1, "
                    ":DMG_ID_KLIENT,",
                    "  :DMG_ID_KLIENT1, :DMG_ID_KLIENT2, :DMG_DATA_WYSTAW, :DMG_DATA_REAL, "
                    ":DMG_DATA_PLAT,",
                    "  :DMG_WART_BRUTTO, :DMG_SLO_PLATNOSC, :DMG_SLO_DOK_TYP, :DMG_UWAGI, "
                    ":DMG_FLAGA1,",
                    "  :DMG_FLAGA2, :DMG_FLAGA3, :DMG_FLAGA4, :DMG_FLAGA5, :DMG_FLAGA6, :DMG_FLAGA7,",
                    "  :DMG_FLAGA8, :DMG_DOK_INFO, :DMG_NUM1, :DMG_NUM2, :DMG_NUM3, :DMG_NUM4,",
                    "  :DMG_DEC1, :DMG_DEC2, :DMG_DEC3, :DMG_DEC4,:DMG_ID_ORG)"})),
      Q_Upd_Dokument(crm, SqlLines({"Update dba.DOKUMENT_MAG", " set", " DMG_EXID = :DMG_EXID",
                                    " where DMG_ID = :DMG_ID and",
                                    "       DMG_FLAGA2 = :RodzDok"})),
      Q_FindDokument(crm, SqlLines({"Select dm.DMG_ID", " from dba.DOKUMENT_MAG dm",
                                    " where dm.DMG_EXID = :DokumentEXID and",
                                    "       dm.DMG_FLAGA2 = :RodzDok"})),
      Q_Del_Dokument(crm, SqlLines({"delete from dba.DOKUMENT_MAG", " where DMG_ID = :ID and",
                                    "           DMG_FLAGA2 = :RodzDok"})),
      Q_FindZlecenie(
          crm, SqlLines({"Select zsp.ZSP_ID, zsp.ZSP_DOK_NAZWA, zsp.ZSP_NUM1, ",
                         "           dm.DMG_ID, dm.DMG_EXID, dm.DMG_DOK_NAZWA",
                         " from dba.ZLECENIE_SP zsp",
                         "         inner join dba.dokument_mag dm on dm.DMG_DZIECKO = zsp.ZSP_ID",
                         " where zsp.ZSP_EXID = :ZlecenieEXID and",
                         "       zsp.ZSP_FLAGA2 = :RodzDokFA and",
                         "       dm.DMG_FLAGA2 = :RodzDokWZ"})),
      Q_FindProdInfo(crm, SqlLines({"select PIG_ID_DOK_MAG", " from dba.PRODINFO_MAG",
                                    " where PIG_ID_DOK_MAG =:DokMagID and",
                                    "            PIG_ID_UIN = :UI_Konfig"})),
      Q_Del_ProdInfo(crm, SqlLines({"delete from dba.PRODINFO_MAG",
                                    " where PIG_ID_DOK_MAG =:DokMagID and",
                                    "            PIG_ID_UIN = :UI_Konfig"})),
      Q_RepKodDok(crm, SqlLines({"select  re.REP_ID, re.REP_DANE1", " from dba.Rep re", " where",
                                 "       re.REP_ID =:RepID"})),
      Q_CRMFindAllDokumentMag(
          crm, SqlLines({"Select DMG_ID",
                         " from dba.DOKUMENT_MAG dm inner join dba.ORGANIZACJA org on "
                         "dm.DMG_ID_ORG = org.ORG_ID",
                         " where ( DMG_FLAGA1 = :StatusA or",
                         "              DMG_FLAGA1 = :StatusW ) and",
                         "            DMG_FLAGA2 = :RodzDok and",
                         "            DMG_FLAGA3 = :StanNieWyslany and",
                         "            ORG_MACIERZYSTA = 1"})),
      Q_CRMPozycje(crm, SqlLines({"Select rpi.*", " from dba.ResultProdInfoDM rpi",
                                  " where rpi.DokMagID = :DokMagID"})),
      Q_Ins_ProdInfo(
          crm, SqlLines({"Insert into dba.ResultProdInfoDM",
                         " (RepID, DokMagID, KlientID, TowarID, Nazwa, Magazyn, \"Stara ilość\",",
                         "  Ilość, Rabat, \"Cena jednostkowa\", Jednostka, \"ID promocji\", "
                         "\"Cena sprzedaży\",",
                         "  Rabat1, \"Stawka VAT\", \"Typ VAT\")",
                         " Values(:RepID, :DokMagID, :KlientID, :TowarID, :Nazwa, :Magazyn, "
                         ":StaraIlosc,",
                         "        :Ilosc, :Rabat, :CenaJednostkowa, :Jednostka, :IDpromocji, "
                         ":CenaSprzedazy,",
                         "        :Rabat1, :StawkaVAT, :TypVAT)"})),
      Q_FindCRMPozycje(crm, SqlLines({"Select rpi.Ilość", " from dba.ResultProdInfoDM rpi",
                                      " where rpi.DokMagID = :DokMagID and",
                                      "            rpi.TowarID = :TowarID"})),
      Q_Upd_ProdInfo(crm, SqlLines({"Update dba.ResultProdInfoDM set", " Ilość = :Ilosc",
                                    " where RepID = :RepID and", "       DokMagID = :DokMagID and",
                                    "       KlientID = :KlientID and",
                                    "       TowarID = :TowarID"})),
      Q_FindWartoscVAT(crm, SqlLines({"Select SLO_ID, SLO_NUM1", " from dba.Slownik",
                                      " where SLO_ID_KATEG = :SloKateg and",
                                      "            SLO_ID = :SloId"})),
      Q_Tow3JednPodst(crm, SqlLines({"Select t3.TO3_ID_JEDN_PODST", " from TOWAR3 t3",
                                     " where t3.TO3_ID = :TowarId"})),
      Q_Tow3JednPrzelicz(crm, SqlLines({"Select t3j.TJD_DEC1", " from TOW3_JEDNOSTKA t3j",
                                        " where t3j.TJD_ID_TOW3 = :TowarId and",
                                        "       t3j.TJD_ID_JEDN = :JednostkaId"})),
      Q_OPTIMA_ListPrzesuniecieMM(
          erp, SqlLines({"SELECT MFZROD.Mag_Symbol AS Mag_Zrod,MFDOC.Mag_Symbol AS "
                         "Mag_Doc,TN.* FROM CDN.TraNag ",
                         "TN", "LEFT JOIN CDN.Magazyny MFZROD ON TN.TrN_MagZrdId=MFZROD.Mag_MagId",
                         "LEFT JOIN CDN.Magazyny MFDOC ON TN.TrN_MagDocId=MFDOC.Mag_MagId",
                         "WHERE TN.TrN_TypDokumentu=312",
                         "AND TN.TrN_TrNID IN (SELECT Id_obiektu  FROM Wymiana_danych WHERE "
                         "Typ_obiektu='MM')",
                         "ORDER BY TrN_DataDok"})),
      Q_OPTIMA_ListWZ(erp,
                      SqlLines({"SELECT MFZROD.Mag_Symbol AS Mag_Zrod,TN.* FROM CDN.TraNag ", "TN",
                                "LEFT JOIN CDN.Magazyny MFZROD ON TN.TrN_MagZrdId=MFZROD.Mag_MagId",
                                "WHERE TN.TrN_TypDokumentu=306",
                                "AND TN.TrN_TrNID IN (SELECT Id_obiektu  FROM Wymiana_danych "
                                "WHERE Typ_obiektu='WZ')",
                                "ORDER BY TrN_DataDok"})),
      Q_OPTIMA_DokMag_MM(
          erp, SqlLines({"SELECT MFZROD.Mag_Symbol AS Mag_Zrod,MFDOC.Mag_Symbol AS "
                         "Mag_Doc,TN.* FROM CDN.TraNag ",
                         "TN", "LEFT JOIN CDN.Magazyny MFZROD ON TN.TrN_MagZrdId=MFZROD.Mag_MagId",
                         "LEFT JOIN CDN.Magazyny MFDOC ON TN.TrN_MagDocId=MFDOC.Mag_MagId",
                         "WHERE TN.TrN_TypDokumentu=312", "AND TN.TrN_TrNID = :UID"})),
      Q_OPTIMA_PozycjeMM(erp, SqlLines({"SELECT * FROM CDN.TraElem WHERE TrE_TrNId=:UID"})),
      Q_OPTIMA_DokMag_WZ(erp,
                         SqlLines({"SELECT MFZROD.Mag_Symbol AS Mag_Zrod,TN.* FROM CDN.TraNag ",
                                   "TN",
                                   "LEFT JOIN CDN.Magazyny MFZROD ON "
                                   "TN.TrN_MagZrdId=MFZROD.Mag_MagId",
                                   "WHERE TN.TrN_TypDokumentu=306", "AND TN.TrN_TrNID = :UID"})),
      Q_OPTIMA_PozycjeWZ(erp, SqlLines({"SELECT * FROM CDN.TraElem WHERE TrE_TrNId=:UID"})),
      Q_DelKolejkaDokMag(erp, SqlLines({"delete from dbo.Wymiana_Danych",
                                        " where Id_obiektu = :IdObiektu and",
                                        "       Typ_obiektu = :Typ"})),
      Q_FindDokumentMag_ERP(erp, SqlLines({"Select x7ln_nbr", " from qadx.x7ln_mstr",
                                           " where u##x7ln_app = :Rodzaj1 and",
                                           "       x7ln_impexp = :Kierunek and",
                                           "       x7ln_type = :Typ and",
                                           "       u##x7ln_owner = :Rodzaj2 and",
                                           "       u##x7ln_key3 = :NazwaDokumentu"})),
      Q_FindX7lnMstr_Nbr(erp, SqlLines({"select x7ln_nbr, x7ln_type, u##x7ln_key3",
                                        " from qadx.x7ln_mstr",
                                        " where u##x7ln_app = :Rodzaj1 and",
                                        "       x7ln_impexp = :Kierunek and",
                                        "       x7ln_nbr = :Nbr"})),
      Q_Ins_X7lnMstr(
          erp,
          SqlLines({"Insert into qadx.x7ln_mstr",
                    " (progress_recid, x7ln_app, u##x7ln_app, x7ln_impexp, u##x7ln_impexp,",
                    "  x7ln_nbr, x7ln_type, x7ln_status, u##x7ln_status, x7ln_owner, u##x7ln_owner,",
                    "  x7ln_date, x7ln_batch_date, x7ln_key1, u##x7ln_key1,\tx7ln_key2, u##x7ln_key2,",
                    "  x7ln_key3, u##x7ln_key3)", " Values(",
                    "  qadx.x7ln_mstr_seq.nextval, :x7ln_app, :u##x7ln_app, :x7ln_impexp, "
                    ":x##7ln_impexp,",
                    "  :x7ln_nbr, :x7ln_type, :x7ln_status, :u##x7ln_status, :x7ln_owner, "
                    ":u##x7ln_owner,",
                    "  :x7ln_date, :x7ln_batch_date, :x7ln_key1, :u##x7ln_key1, :x7ln_key2, "
                    ":u##x7ln_key2,",
                    "  :x7ln_key3, :u##x7ln_key3)"})),
      Q_Ins_X7lndDet(erp, SqlLines({"Insert into qadx.x7lnd_det",
                                    " (progress_recid, x7lnd_app, u##x7lnd_app,",
                                    "  x7lnd_impexp, u##x7lnd_impexp, x7lnd_nbr, x7lnd_linenbr, "
                                    "x7lnd_line)",
                                    " Values(", "  qadx.x7lnd_det_seq.nextval, :x7lnd_app, "
                                                ":u##x7lnd_app,",
                                    "  :x7lnd_impexp, :u##x7lnd_impexp, :x7lnd_nbr, "
                                    ":x7lnd_linenbr, :x7lnd_line)"})),
      Q_X7lndDet_Linie(erp, SqlLines({"select x7lnd_line", " from qadx.x7lnd_det",
                                      " where u##x7lnd_app = :Rodzaj1 and",
                                      "       x7lnd_impexp = :Kierunek and",
                                      "       x7lnd_nbr = :Nbr", " order by x7lnd_linenbr"})) {}

// Closes every statement before the members are destroyed.
TDM_DokumentMag::~TDM_DokumentMag() {
    CloseQueries();
}

// Closes each statement the constructor builds. A statement added to the constructor must also be
// added to this list, or this method will not close it.
void TDM_DokumentMag::CloseQueries() {
    for (db::Query* q :
         {&Q_CRMDokumentMag,   &Q_Ins_Dokument,          &Q_Upd_Dokument,
          &Q_FindDokument,     &Q_Del_Dokument,          &Q_FindZlecenie,
          &Q_FindProdInfo,     &Q_Del_ProdInfo,          &Q_RepKodDok,
          &Q_CRMFindAllDokumentMag, &Q_CRMPozycje,       &Q_Ins_ProdInfo,
          &Q_FindCRMPozycje,   &Q_Upd_ProdInfo,          &Q_FindWartoscVAT,
          &Q_Tow3JednPodst,    &Q_Tow3JednPrzelicz,      &Q_OPTIMA_ListPrzesuniecieMM,
          &Q_OPTIMA_ListWZ,    &Q_OPTIMA_DokMag_MM,      &Q_OPTIMA_PozycjeMM,
          &Q_OPTIMA_DokMag_WZ, &Q_OPTIMA_PozycjeWZ,      &Q_DelKolejkaDokMag,
          &Q_FindDokumentMag_ERP, &Q_FindX7lnMstr_Nbr, &Q_Ins_X7lnMstr,       &Q_Ins_X7lndDet,
          &Q_X7lndDet_Linie})
        q->Close();
}

} // namespace pelmora::objects::warehouse
