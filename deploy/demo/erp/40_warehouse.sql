-- Demo data of the ERP database for the warehouse documents: warehouses,
-- inter-warehouse moves (type 312) and warehouse issues (type 306) listed in
-- the exchange table as waiting for the CRM, and the master rows (agents,
-- customers, products) against which the CRM's documents are checked when
-- they are staged. Run on the ERP connection after the schema; names are
-- schema-qualified. What happens to each document:
--   MM/1/2026  A01 -> M07   goes into the CRM as a receipt of rep Jan Nowak
--   MM/2/2026  M08 -> A01   goes into the CRM as an issue of rep Anna Wiśniewska
--   MM/3/2026  M07 -> M08   refused: it touches no main warehouse (A01)
--   MM/4/2026  A01 -> M09   kept in its file: the CRM has no rep M09
--   WZ/11/2026 to 1001      goes into the CRM as a new issue
--   WZ/12/2026 to 1004      goes into the CRM as a new issue
--   WZ/13/2026 to 1099      kept in its file: the CRM has no customer 1099
--   WZ/14/2026 to 1002      its invoice FA/14 already has a CRM issue, which
--                           gets this issue's ERP id; nothing new is written

-- Warehouses; documents name them by symbol.
INSERT INTO CDN.Magazyny (Mag_MagId, Mag_Symbol, Mag_Nazwa) SELECT 401, 'A01', 'Magazyn główny Kraków' WHERE NOT EXISTS (SELECT 1 FROM CDN.Magazyny WHERE Mag_Symbol = 'A01');
INSERT INTO CDN.Magazyny (Mag_MagId, Mag_Symbol, Mag_Nazwa) SELECT 402, 'M07', 'Magazyn przedstawiciela Jan Nowak' WHERE NOT EXISTS (SELECT 1 FROM CDN.Magazyny WHERE Mag_Symbol = 'M07');
INSERT INTO CDN.Magazyny (Mag_MagId, Mag_Symbol, Mag_Nazwa) SELECT 403, 'M08', 'Magazyn przedstawiciela Anna Wiśniewska' WHERE NOT EXISTS (SELECT 1 FROM CDN.Magazyny WHERE Mag_Symbol = 'M08');
INSERT INTO CDN.Magazyny (Mag_MagId, Mag_Symbol, Mag_Nazwa) SELECT 404, 'M09', 'Magazyn przedstawiciela Tomasz Wójcik' WHERE NOT EXISTS (SELECT 1 FROM CDN.Magazyny WHERE Mag_Symbol = 'M09');

-- Documents and their elements.
INSERT INTO CDN.TraNag (TrN_TrNID, TrN_TypDokumentu, TrN_NumerPelny, TrN_DataDok, TrN_DataWys, TrN_DataOpe, TrN_MagZrdId, TrN_MagDocId, TrN_PodID, TrN_FaId, TrN_Opis) VALUES (40001, 312, 'MM/1/2026', '2026-03-02', '2026-03-02', '2026-03-02', (SELECT Mag_MagId FROM CDN.Magazyny WHERE Mag_Symbol = 'A01'), (SELECT Mag_MagId FROM CDN.Magazyny WHERE Mag_Symbol = 'M07'), NULL, NULL, 'Uzupełnienie stanu przedstawiciela');
INSERT INTO CDN.TraElem (TrE_TrEID, TrE_TrNId, TrE_Lp, TrE_TwrId, TrE_Ilosc, TrE_Jm) VALUES (400011, 40001, 1, 4001, 12, 'szt');
INSERT INTO CDN.TraElem (TrE_TrEID, TrE_TrNId, TrE_Lp, TrE_TwrId, TrE_Ilosc, TrE_Jm) VALUES (400012, 40001, 2, 4003, 20, 'szt');
INSERT INTO CDN.TraElem (TrE_TrEID, TrE_TrNId, TrE_Lp, TrE_TwrId, TrE_Ilosc, TrE_Jm) VALUES (400013, 40001, 3, 4005, 6, 'szt');
INSERT INTO CDN.TraNag (TrN_TrNID, TrN_TypDokumentu, TrN_NumerPelny, TrN_DataDok, TrN_DataWys, TrN_DataOpe, TrN_MagZrdId, TrN_MagDocId, TrN_PodID, TrN_FaId, TrN_Opis) VALUES (40002, 312, 'MM/2/2026', '2026-03-03', '2026-03-03', '2026-03-03', (SELECT Mag_MagId FROM CDN.Magazyny WHERE Mag_Symbol = 'M08'), (SELECT Mag_MagId FROM CDN.Magazyny WHERE Mag_Symbol = 'A01'), NULL, NULL, 'Zwrot towaru niesprzedanego');
INSERT INTO CDN.TraElem (TrE_TrEID, TrE_TrNId, TrE_Lp, TrE_TwrId, TrE_Ilosc, TrE_Jm) VALUES (400021, 40002, 1, 4002, 5, 'szt');
INSERT INTO CDN.TraElem (TrE_TrEID, TrE_TrNId, TrE_Lp, TrE_TwrId, TrE_Ilosc, TrE_Jm) VALUES (400022, 40002, 2, 4007, -2, 'szt');
INSERT INTO CDN.TraNag (TrN_TrNID, TrN_TypDokumentu, TrN_NumerPelny, TrN_DataDok, TrN_DataWys, TrN_DataOpe, TrN_MagZrdId, TrN_MagDocId, TrN_PodID, TrN_FaId, TrN_Opis) VALUES (40003, 312, 'MM/3/2026', '2026-03-04', '2026-03-04', '2026-03-04', (SELECT Mag_MagId FROM CDN.Magazyny WHERE Mag_Symbol = 'M07'), (SELECT Mag_MagId FROM CDN.Magazyny WHERE Mag_Symbol = 'M08'), NULL, NULL, 'Przekazanie towaru między przedstawicielami');
INSERT INTO CDN.TraElem (TrE_TrEID, TrE_TrNId, TrE_Lp, TrE_TwrId, TrE_Ilosc, TrE_Jm) VALUES (400031, 40003, 1, 4006, 4, 'szt');
INSERT INTO CDN.TraNag (TrN_TrNID, TrN_TypDokumentu, TrN_NumerPelny, TrN_DataDok, TrN_DataWys, TrN_DataOpe, TrN_MagZrdId, TrN_MagDocId, TrN_PodID, TrN_FaId, TrN_Opis) VALUES (40004, 312, 'MM/4/2026', '2026-03-05', '2026-03-05', '2026-03-05', (SELECT Mag_MagId FROM CDN.Magazyny WHERE Mag_Symbol = 'A01'), (SELECT Mag_MagId FROM CDN.Magazyny WHERE Mag_Symbol = 'M09'), NULL, NULL, 'Pierwsze zatowarowanie nowego przedstawiciela');
INSERT INTO CDN.TraElem (TrE_TrEID, TrE_TrNId, TrE_Lp, TrE_TwrId, TrE_Ilosc, TrE_Jm) VALUES (400041, 40004, 1, 4001, 10, 'szt');
INSERT INTO CDN.TraElem (TrE_TrEID, TrE_TrNId, TrE_Lp, TrE_TwrId, TrE_Ilosc, TrE_Jm) VALUES (400042, 40004, 2, 4008, 10, 'szt');
INSERT INTO CDN.TraNag (TrN_TrNID, TrN_TypDokumentu, TrN_NumerPelny, TrN_DataDok, TrN_DataWys, TrN_DataOpe, TrN_MagZrdId, TrN_MagDocId, TrN_PodID, TrN_FaId, TrN_Opis) VALUES (40011, 306, 'WZ/11/2026', '2026-03-06', '2026-03-06', '2026-03-06', (SELECT Mag_MagId FROM CDN.Magazyny WHERE Mag_Symbol = 'A01'), NULL, 1001, 90011, 'Dostawa do sklepu przy ul. Długiej');
INSERT INTO CDN.TraElem (TrE_TrEID, TrE_TrNId, TrE_Lp, TrE_TwrId, TrE_Ilosc, TrE_Jm) VALUES (400111, 40011, 1, 4001, -3, 'szt');
INSERT INTO CDN.TraElem (TrE_TrEID, TrE_TrNId, TrE_Lp, TrE_TwrId, TrE_Ilosc, TrE_Jm) VALUES (400112, 40011, 2, 4004, -10, 'szt');
INSERT INTO CDN.TraNag (TrN_TrNID, TrN_TypDokumentu, TrN_NumerPelny, TrN_DataDok, TrN_DataWys, TrN_DataOpe, TrN_MagZrdId, TrN_MagDocId, TrN_PodID, TrN_FaId, TrN_Opis) VALUES (40012, 306, 'WZ/12/2026', '2026-03-07', '2026-03-07', '2026-03-07', (SELECT Mag_MagId FROM CDN.Magazyny WHERE Mag_Symbol = 'A01'), NULL, 1004, 90012, 'Wydanie dla piekarni');
INSERT INTO CDN.TraElem (TrE_TrEID, TrE_TrNId, TrE_Lp, TrE_TwrId, TrE_Ilosc, TrE_Jm) VALUES (400121, 40012, 1, 4004, -25, 'szt');
INSERT INTO CDN.TraElem (TrE_TrEID, TrE_TrNId, TrE_Lp, TrE_TwrId, TrE_Ilosc, TrE_Jm) VALUES (400122, 40012, 2, 4003, -8, 'szt');
INSERT INTO CDN.TraElem (TrE_TrEID, TrE_TrNId, TrE_Lp, TrE_TwrId, TrE_Ilosc, TrE_Jm) VALUES (400123, 40012, 3, 4005, -4, 'szt');
INSERT INTO CDN.TraNag (TrN_TrNID, TrN_TypDokumentu, TrN_NumerPelny, TrN_DataDok, TrN_DataWys, TrN_DataOpe, TrN_MagZrdId, TrN_MagDocId, TrN_PodID, TrN_FaId, TrN_Opis) VALUES (40013, 306, 'WZ/13/2026', '2026-03-08', '2026-03-08', '2026-03-08', (SELECT Mag_MagId FROM CDN.Magazyny WHERE Mag_Symbol = 'A01'), NULL, 1099, NULL, 'Wydanie dla klienta spoza systemu CRM');
INSERT INTO CDN.TraElem (TrE_TrEID, TrE_TrNId, TrE_Lp, TrE_TwrId, TrE_Ilosc, TrE_Jm) VALUES (400131, 40013, 1, 4002, -1, 'szt');
INSERT INTO CDN.TraNag (TrN_TrNID, TrN_TypDokumentu, TrN_NumerPelny, TrN_DataDok, TrN_DataWys, TrN_DataOpe, TrN_MagZrdId, TrN_MagDocId, TrN_PodID, TrN_FaId, TrN_Opis) VALUES (40014, 306, 'WZ/14/2026', '2026-03-09', '2026-03-09', '2026-03-09', (SELECT Mag_MagId FROM CDN.Magazyny WHERE Mag_Symbol = 'A01'), NULL, 1002, 90014, 'Wydanie do faktury FA/14/2026');
INSERT INTO CDN.TraElem (TrE_TrEID, TrE_TrNId, TrE_Lp, TrE_TwrId, TrE_Ilosc, TrE_Jm) VALUES (400141, 40014, 1, 4007, -6, 'szt');
INSERT INTO CDN.TraElem (TrE_TrEID, TrE_TrNId, TrE_Lp, TrE_TwrId, TrE_Ilosc, TrE_Jm) VALUES (400142, 40014, 2, 4008, -12, 'szt');

-- The documents waiting for the CRM (written by the ERP side).
INSERT INTO dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, Data_operacji) VALUES (40001, 40001, 'MM', '2026-03-10 08:00:00');
INSERT INTO dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, Data_operacji) VALUES (40002, 40002, 'MM', '2026-03-10 08:00:00');
INSERT INTO dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, Data_operacji) VALUES (40003, 40003, 'MM', '2026-03-10 08:00:00');
INSERT INTO dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, Data_operacji) VALUES (40004, 40004, 'MM', '2026-03-10 08:00:00');
INSERT INTO dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, Data_operacji) VALUES (40005, 40011, 'WZ', '2026-03-10 08:00:00');
INSERT INTO dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, Data_operacji) VALUES (40006, 40012, 'WZ', '2026-03-10 08:00:00');
INSERT INTO dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, Data_operacji) VALUES (40007, 40013, 'WZ', '2026-03-10 08:00:00');
INSERT INTO dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, Data_operacji) VALUES (40008, 40014, 'WZ', '2026-03-10 08:00:00');

-- Master rows of the staging checks: agents, customers, products (the
-- upper-cased key in the u## column). Agent M07 and product 4999 are not
-- here, so the CRM documents that name them are refused.
INSERT INTO qad.sp_mstr (sp_addr, "u##sp_addr") SELECT 'A12', 'A12' WHERE NOT EXISTS (SELECT 1 FROM qad.sp_mstr WHERE sp_addr = 'A12');
INSERT INTO qad.sp_mstr (sp_addr, "u##sp_addr") SELECT 'A15', 'A15' WHERE NOT EXISTS (SELECT 1 FROM qad.sp_mstr WHERE sp_addr = 'A15');
INSERT INTO qad.cm_mstr (cm_addr, "u##cm_addr") SELECT '1001', '1001' WHERE NOT EXISTS (SELECT 1 FROM qad.cm_mstr WHERE cm_addr = '1001');
INSERT INTO qad.cm_mstr (cm_addr, "u##cm_addr") SELECT '1002', '1002' WHERE NOT EXISTS (SELECT 1 FROM qad.cm_mstr WHERE cm_addr = '1002');
INSERT INTO qad.cm_mstr (cm_addr, "u##cm_addr") SELECT '1003', '1003' WHERE NOT EXISTS (SELECT 1 FROM qad.cm_mstr WHERE cm_addr = '1003');
INSERT INTO qad.cm_mstr (cm_addr, "u##cm_addr") SELECT '1004', '1004' WHERE NOT EXISTS (SELECT 1 FROM qad.cm_mstr WHERE cm_addr = '1004');
INSERT INTO qad.cm_mstr (cm_addr, "u##cm_addr") SELECT '1005', '1005' WHERE NOT EXISTS (SELECT 1 FROM qad.cm_mstr WHERE cm_addr = '1005');
INSERT INTO qad.cm_mstr (cm_addr, "u##cm_addr") SELECT '1006', '1006' WHERE NOT EXISTS (SELECT 1 FROM qad.cm_mstr WHERE cm_addr = '1006');
INSERT INTO qad.cm_mstr (cm_addr, "u##cm_addr") SELECT '1007', '1007' WHERE NOT EXISTS (SELECT 1 FROM qad.cm_mstr WHERE cm_addr = '1007');
INSERT INTO qad.cm_mstr (cm_addr, "u##cm_addr") SELECT '1008', '1008' WHERE NOT EXISTS (SELECT 1 FROM qad.cm_mstr WHERE cm_addr = '1008');
INSERT INTO qad.pt_mstr (pt_part, "u##pt_part") SELECT '4001', '4001' WHERE NOT EXISTS (SELECT 1 FROM qad.pt_mstr WHERE pt_part = '4001');
INSERT INTO qad.pt_mstr (pt_part, "u##pt_part") SELECT '4002', '4002' WHERE NOT EXISTS (SELECT 1 FROM qad.pt_mstr WHERE pt_part = '4002');
INSERT INTO qad.pt_mstr (pt_part, "u##pt_part") SELECT '4003', '4003' WHERE NOT EXISTS (SELECT 1 FROM qad.pt_mstr WHERE pt_part = '4003');
INSERT INTO qad.pt_mstr (pt_part, "u##pt_part") SELECT '4004', '4004' WHERE NOT EXISTS (SELECT 1 FROM qad.pt_mstr WHERE pt_part = '4004');
INSERT INTO qad.pt_mstr (pt_part, "u##pt_part") SELECT '4005', '4005' WHERE NOT EXISTS (SELECT 1 FROM qad.pt_mstr WHERE pt_part = '4005');
INSERT INTO qad.pt_mstr (pt_part, "u##pt_part") SELECT '4006', '4006' WHERE NOT EXISTS (SELECT 1 FROM qad.pt_mstr WHERE pt_part = '4006');
INSERT INTO qad.pt_mstr (pt_part, "u##pt_part") SELECT '4007', '4007' WHERE NOT EXISTS (SELECT 1 FROM qad.pt_mstr WHERE pt_part = '4007');
INSERT INTO qad.pt_mstr (pt_part, "u##pt_part") SELECT '4008', '4008' WHERE NOT EXISTS (SELECT 1 FROM qad.pt_mstr WHERE pt_part = '4008');
