-- Demo data of the CRM database for the sales identifier feedback: invoices
-- of the older schema (dba.ZLECENIE_SP, type code 104) that were passed on to
-- the ERP and wait for the number the ERP booked them under. Run on the CRM
-- connection after the schema. What the feedback does to each (the ERP's
-- rows are in deploy/demo/erp/35_sales_feedback.sql):
--   3501 FA/1/2026/A12  no ERP number yet        gets FA/101/2026
--   3502 FA/2/2026/A12  no ERP number yet        gets FA/102/2026
--   3503 FA/3/2026/A15  already FA/77/2026       keeps it; the feedback
--                                                FA/103/2026 fails ("ma już EXID")
--   3504 FA/4/2026/A15  already FA/104/2026      the same feedback again: done,
--                                                nothing written
-- and the ERP's feedback for CRM id 3599 finds no CRM invoice: it fails and
-- its file stays in the work directory.
INSERT INTO dba.ZLECENIE_SP (ZSP_ID, ZSP_EXID, ZSP_DOK_NAZWA, ZSP_ID_REP, ZSP_ID_KLIENT, ZSP_DATA_WYSTAW, ZSP_DATA_REAL, ZSP_DATA_PLAT, ZSP_WART_BRUTTO, ZSP_UWAGI, ZSP_FLAGA1, ZSP_FLAGA2, ZSP_FLAGA3) VALUES (3501, NULL, 'FA/1/2026/A12', 4012, 4501, '2026-03-09', '2026-03-09', '2026-03-23', 1230.00, 'Dostawa do sklepu Pod Lipami', 3, 104, 1);
INSERT INTO dba.ZLECENIE_SP (ZSP_ID, ZSP_EXID, ZSP_DOK_NAZWA, ZSP_ID_REP, ZSP_ID_KLIENT, ZSP_DATA_WYSTAW, ZSP_DATA_REAL, ZSP_DATA_PLAT, ZSP_WART_BRUTTO, ZSP_UWAGI, ZSP_FLAGA1, ZSP_FLAGA2, ZSP_FLAGA3) VALUES (3502, '', 'FA/2/2026/A12', 4012, 4502, '2026-03-10', '2026-03-10', '2026-03-24', 615.00, 'Zamówienie telefoniczne', 3, 104, 1);
INSERT INTO dba.ZLECENIE_SP (ZSP_ID, ZSP_EXID, ZSP_DOK_NAZWA, ZSP_ID_REP, ZSP_ID_KLIENT, ZSP_DATA_WYSTAW, ZSP_DATA_REAL, ZSP_DATA_PLAT, ZSP_WART_BRUTTO, ZSP_UWAGI, ZSP_FLAGA1, ZSP_FLAGA2, ZSP_FLAGA3) VALUES (3503, 'FA/77/2026', 'FA/3/2026/A15', 4015, 4503, '2026-03-11', '2026-03-11', '2026-03-25', 98.40, 'Numer nadany ręcznie w centrali', 3, 104, 1);
INSERT INTO dba.ZLECENIE_SP (ZSP_ID, ZSP_EXID, ZSP_DOK_NAZWA, ZSP_ID_REP, ZSP_ID_KLIENT, ZSP_DATA_WYSTAW, ZSP_DATA_REAL, ZSP_DATA_PLAT, ZSP_WART_BRUTTO, ZSP_UWAGI, ZSP_FLAGA1, ZSP_FLAGA2, ZSP_FLAGA3) VALUES (3504, 'FA/104/2026', 'FA/4/2026/A15', 4015, 4504, '2026-03-12', '2026-03-12', '2026-03-26', 442.80, NULL, 4, 104, 1);
