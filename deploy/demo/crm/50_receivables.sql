-- Demo data of the CRM database for the receivables and the warehouse
-- identifier feedback: the CRM invoices and corrections that the ERP's
-- settlements mark as paid (ZSP_EXID the ERP number, ZSP_FLAGA2 104 invoice,
-- 106 correction, ZSP_FLAGA7 0 unpaid), and a CRM invoice posted into the
-- ERP with the two warehouse documents tied to it (DMG_DZIECKO), which get
-- the number of the ERP's issue. Run on the CRM connection after the schema;
-- names are schema-qualified. What happens to each document:
--   5801 FP/58001/2026/A12   invoice        becomes paid
--   5802 PH/58002/2026/M07   invoice        becomes paid
--   5803 FPK/58003/2026/A12  correction     becomes paid
--   5804 FPK/58003/2026/A12  invoice        stays unpaid: the settlement is
--                                           the correction's (type 106)
--   5806 FP/58006/2026/A12   invoice        stays unpaid: not settled yet
--   5811 FP/000110/03/2026/A12 invoice posted into the ERP; its issue 4961
--                            and its complaint 4962 get DMG_EXID WZ/58011/2026

INSERT INTO dba.ZLECENIE_SP (ZSP_ID, ZSP_EXID, ZSP_DOK_NAZWA, ZSP_FLAGA2, ZSP_FLAGA7, ZSP_RODZIC, ZSP_WART_BRUTTO, ZSP_DATA_WYSTAW) VALUES (5801, 'FP/58001/2026/A12', 'FP/000101/03/2026/A12', 104, 0, NULL, 1230.00, '2026-03-02');
INSERT INTO dba.ZLECENIE_SP (ZSP_ID, ZSP_EXID, ZSP_DOK_NAZWA, ZSP_FLAGA2, ZSP_FLAGA7, ZSP_RODZIC, ZSP_WART_BRUTTO, ZSP_DATA_WYSTAW) VALUES (5802, 'PH/58002/2026/M07', 'PH/000102/03/2026/M07', 104, 0, NULL, 486.50, '2026-03-03');
INSERT INTO dba.ZLECENIE_SP (ZSP_ID, ZSP_EXID, ZSP_DOK_NAZWA, ZSP_FLAGA2, ZSP_FLAGA7, ZSP_RODZIC, ZSP_WART_BRUTTO, ZSP_DATA_WYSTAW) VALUES (5803, 'FPK/58003/2026/A12', 'FPK/000103/03/2026/A12', 106, 0, 5801, -123.00, '2026-03-05');
INSERT INTO dba.ZLECENIE_SP (ZSP_ID, ZSP_EXID, ZSP_DOK_NAZWA, ZSP_FLAGA2, ZSP_FLAGA7, ZSP_RODZIC, ZSP_WART_BRUTTO, ZSP_DATA_WYSTAW) VALUES (5804, 'FPK/58003/2026/A12', 'FP/000104/03/2026/A12', 104, 0, NULL, 45.00, '2026-03-05');
INSERT INTO dba.ZLECENIE_SP (ZSP_ID, ZSP_EXID, ZSP_DOK_NAZWA, ZSP_FLAGA2, ZSP_FLAGA7, ZSP_RODZIC, ZSP_WART_BRUTTO, ZSP_DATA_WYSTAW) VALUES (5806, 'FP/58006/2026/A12', 'FP/000106/03/2026/A12', 104, 0, NULL, 77.70, '2026-03-08');
INSERT INTO dba.ZLECENIE_SP (ZSP_ID, ZSP_EXID, ZSP_DOK_NAZWA, ZSP_FLAGA2, ZSP_FLAGA7, ZSP_RODZIC, ZSP_WART_BRUTTO, ZSP_DATA_WYSTAW) VALUES (5811, '58010', 'FP/000110/03/2026/A12', 104, 0, NULL, 615.00, '2026-03-10');

-- The CRM's warehouse documents of invoice 5811, sent already (DMG_FLAGA3 1),
-- still without the ERP's number.
INSERT INTO dba.DOKUMENT_MAG (DMG_ID, DMG_ID_ORG, DMG_DOK_NAZWA, DMG_DATA_WYSTAW, DMG_WART_BRUTTO, DMG_UWAGI, DMG_EXID, DMG_DZIECKO, DMG_FLAGA1, DMG_FLAGA2, DMG_FLAGA3) VALUES (4961, 1, 'WZ/000110/03/2026/A12', '2026-03-10', 615.00, 'Wydanie do faktury FP/000110/03/2026/A12', NULL, 5811, 3, 203, 1);
INSERT INTO dba.DOKUMENT_MAG (DMG_ID, DMG_ID_ORG, DMG_DOK_NAZWA, DMG_DATA_WYSTAW, DMG_WART_BRUTTO, DMG_UWAGI, DMG_EXID, DMG_DZIECKO, DMG_FLAGA1, DMG_FLAGA2, DMG_FLAGA3) VALUES (4962, 1, 'REK/000111/03/2026/A12', '2026-03-12', 0, 'Reklamacja uszkodzonego opakowania z faktury FP/000110/03/2026/A12', NULL, 5811, 3, 205, 1);
