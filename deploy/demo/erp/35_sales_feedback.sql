-- Demo data of the ERP database for the sales identifier feedback: invoices
-- booked in the ERP from CRM invoices (CDN.TraNag, type 302) and the feedback
-- rows the ERP side left for them in the exchange table (type 'FakturaEXID':
-- Id_obiektu the ERP invoice, Num1 the CRM invoice's ZSP_ID). Run on the ERP
-- connection after the schema. What happens to each row (the CRM invoices
-- are in deploy/demo/crm/35_sales_feedback.sql):
--   35001 FA/101/2026 -> CRM 3501   stored as its EXID
--   35002 FA/102/2026 -> CRM 3502   stored as its EXID
--   35003 FA/103/2026 -> CRM 3503   fails: the CRM invoice already has FA/77/2026
--   35004 FA/104/2026 -> CRM 3504   already there: done, nothing written
--   35005 FA/105/2026 -> CRM 3599   fails: no such CRM invoice (file kept)
--   35006 FA/106/2026 without Num1  fails at export: the row stays pending
INSERT INTO CDN.TraNag (TrN_TrNID, TrN_TypDokumentu, TrN_Rodzaj, TrN_NumerPelny, TrN_NumerString, TrN_NumerNr, TrN_Bufor, TrN_DataDok, TrN_DataWys, TrN_DataOpe, TrN_RazemNetto, TrN_RazemBrutto) VALUES (9001, 302, 302000, 'FA/101/2026', 'FA/@numer/2026', 101, 0, '2026-03-09', '2026-03-09', '2026-03-09', 1000.00, 1230.00);
INSERT INTO CDN.TraNag (TrN_TrNID, TrN_TypDokumentu, TrN_Rodzaj, TrN_NumerPelny, TrN_NumerString, TrN_NumerNr, TrN_Bufor, TrN_DataDok, TrN_DataWys, TrN_DataOpe, TrN_RazemNetto, TrN_RazemBrutto) VALUES (9002, 302, 302000, 'FA/102/2026', 'FA/@numer/2026', 102, 0, '2026-03-10', '2026-03-10', '2026-03-10', 500.00, 615.00);
INSERT INTO CDN.TraNag (TrN_TrNID, TrN_TypDokumentu, TrN_Rodzaj, TrN_NumerPelny, TrN_NumerString, TrN_NumerNr, TrN_Bufor, TrN_DataDok, TrN_DataWys, TrN_DataOpe, TrN_RazemNetto, TrN_RazemBrutto) VALUES (9003, 302, 302000, 'FA/103/2026', 'FA/@numer/2026', 103, 0, '2026-03-11', '2026-03-11', '2026-03-11', 80.00, 98.40);
INSERT INTO CDN.TraNag (TrN_TrNID, TrN_TypDokumentu, TrN_Rodzaj, TrN_NumerPelny, TrN_NumerString, TrN_NumerNr, TrN_Bufor, TrN_DataDok, TrN_DataWys, TrN_DataOpe, TrN_RazemNetto, TrN_RazemBrutto) VALUES (9004, 302, 302000, 'FA/104/2026', 'FA/@numer/2026', 104, 0, '2026-03-12', '2026-03-12', '2026-03-12', 360.00, 442.80);
INSERT INTO CDN.TraNag (TrN_TrNID, TrN_TypDokumentu, TrN_Rodzaj, TrN_NumerPelny, TrN_NumerString, TrN_NumerNr, TrN_Bufor, TrN_DataDok, TrN_DataWys, TrN_DataOpe, TrN_RazemNetto, TrN_RazemBrutto) VALUES (9005, 302, 302000, 'FA/105/2026', 'FA/@numer/2026', 105, 0, '2026-03-13', '2026-03-13', '2026-03-13', 40.00, 49.20);
INSERT INTO CDN.TraNag (TrN_TrNID, TrN_TypDokumentu, TrN_Rodzaj, TrN_NumerPelny, TrN_NumerString, TrN_NumerNr, TrN_Bufor, TrN_DataDok, TrN_DataWys, TrN_DataOpe, TrN_RazemNetto, TrN_RazemBrutto) VALUES (9006, 302, 302000, 'FA/106/2026', 'FA/@numer/2026', 106, 0, '2026-03-13', '2026-03-13', '2026-03-13', 10.00, 12.30);
INSERT INTO dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, Data_operacji, Num1) VALUES (35001, 9001, 'FakturaEXID', '2026-03-09 16:02:11', 3501);
INSERT INTO dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, Data_operacji, Num1) VALUES (35002, 9002, 'FakturaEXID', '2026-03-10 15:40:27', 3502);
INSERT INTO dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, Data_operacji, Num1) VALUES (35003, 9003, 'FakturaEXID', '2026-03-11 12:05:48', 3503);
INSERT INTO dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, Data_operacji, Num1) VALUES (35004, 9004, 'FakturaEXID', '2026-03-12 09:31:02', 3504);
INSERT INTO dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, Data_operacji, Num1) VALUES (35005, 9005, 'FakturaEXID', '2026-03-13 10:14:55', 3599);
INSERT INTO dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, Data_operacji, Num1) VALUES (35006, 9006, 'FakturaEXID', '2026-03-13 10:20:09', NULL);
