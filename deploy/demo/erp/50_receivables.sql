-- Demo data of the ERP database for the receivables and the warehouse
-- identifier feedback: invoices and corrections settled in the ERP, with the
-- 'ROZLICZONA' rows the ERP side leaves in the exchange table when a
-- document is settled in full, and the warehouse issues the ERP made for
-- posted CRM invoices, with the 'WydanieZMagazynuEXID' rows the posting
-- leaves (Num1 the CRM invoice's ZSP_ID, Num2 the ERP invoice). Run on the
-- ERP connection after the schema; names are schema-qualified. What happens
-- to each settlement and feedback row:
--   FP/58001/2026/A12   invoice, settled      paid in the CRM (ZSP 5801)
--   PH/58002/2026/M07   invoice, settled      paid in the CRM (ZSP 5802)
--   FPK/58003/2026/A12  correction, settled   paid in the CRM (ZSP 5803, a
--                                             correction of 5801)
--   FS/58004/2026       invoice, settled      skipped: not of the mobile
--                                             system (no "PH" or "FP")
--   FP/58005/2026/A15   invoice, settled      kept in its file: the CRM has
--                                             no invoice of that number
--   row 58096           settles document 58099, which the ERP does not have:
--                       stays in the exchange table
--   WZ/58011/2026       issue of CRM invoice 5811: its two CRM warehouse
--                       documents get the number
--   WZ/58012/2026       its feedback row names no invoice (Num1 NULL): stays
--                       in the exchange table

-- Settled documents (invoices 302, with TrN_Korekta 1 for a correction).
INSERT INTO CDN.TraNag (TrN_TrNID, TrN_TypDokumentu, TrN_NumerPelny, TrN_Korekta, TrN_ZwrId, TrN_DataDok, TrN_PodID, TrN_RazemBrutto, TrN_Opis) VALUES (58001, 302, 'FP/58001/2026/A12', 0, NULL, '2026-03-02', 1001, 1230.00, 'Faktura przedstawiciela za dostawę kawy');
INSERT INTO CDN.TraNag (TrN_TrNID, TrN_TypDokumentu, TrN_NumerPelny, TrN_Korekta, TrN_ZwrId, TrN_DataDok, TrN_PodID, TrN_RazemBrutto, TrN_Opis) VALUES (58002, 302, 'PH/58002/2026/M07', 0, NULL, '2026-03-03', 1004, 486.50, 'Sprzedaż z magazynu przedstawiciela');
INSERT INTO CDN.TraNag (TrN_TrNID, TrN_TypDokumentu, TrN_NumerPelny, TrN_Korekta, TrN_ZwrId, TrN_DataDok, TrN_PodID, TrN_RazemBrutto, TrN_Opis) VALUES (58003, 302, 'FPK/58003/2026/A12', 1, 58001, '2026-03-05', 1001, -123.00, 'Korekta ceny kawy');
INSERT INTO CDN.TraNag (TrN_TrNID, TrN_TypDokumentu, TrN_NumerPelny, TrN_Korekta, TrN_ZwrId, TrN_DataDok, TrN_PodID, TrN_RazemBrutto, TrN_Opis) VALUES (58004, 302, 'FS/58004/2026', 0, NULL, '2026-03-06', 1002, 99.90, 'Sprzedaż w sklepie firmowym');
INSERT INTO CDN.TraNag (TrN_TrNID, TrN_TypDokumentu, TrN_NumerPelny, TrN_Korekta, TrN_ZwrId, TrN_DataDok, TrN_PodID, TrN_RazemBrutto, TrN_Opis) VALUES (58005, 302, 'FP/58005/2026/A15', 0, NULL, '2026-03-07', 1003, 310.00, 'Faktura wystawiona z pominięciem systemu CRM');

-- The settlements (written by the ERP side).
INSERT INTO dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, Data_operacji) VALUES (58091, 58001, 'ROZLICZONA', '2026-03-20 09:00:00');
INSERT INTO dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, Data_operacji) VALUES (58092, 58002, 'ROZLICZONA', '2026-03-20 09:00:00');
INSERT INTO dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, Data_operacji) VALUES (58093, 58003, 'ROZLICZONA', '2026-03-20 09:00:00');
INSERT INTO dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, Data_operacji) VALUES (58094, 58004, 'ROZLICZONA', '2026-03-20 09:00:00');
INSERT INTO dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, Data_operacji) VALUES (58095, 58005, 'ROZLICZONA', '2026-03-20 09:00:00');
INSERT INTO dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, Data_operacji) VALUES (58096, 58099, 'ROZLICZONA', '2026-03-20 09:00:00');

-- Posted CRM invoices and the warehouse issues the ERP made for them (306,
-- TrN_FaId the invoice).
INSERT INTO CDN.TraNag (TrN_TrNID, TrN_TypDokumentu, TrN_NumerPelny, TrN_NumerObcy, TrN_Korekta, TrN_DataDok, TrN_PodID, TrN_RazemBrutto, TrN_Opis) VALUES (58010, 302, 'FA/58010/2026', 'FP/000110/03/2026/A12', 0, '2026-03-10', 1005, 615.00, 'Faktura z systemu CRM');
INSERT INTO CDN.TraNag (TrN_TrNID, TrN_TypDokumentu, TrN_NumerPelny, TrN_Korekta, TrN_DataDok, TrN_MagZrdId, TrN_PodID, TrN_FaId, TrN_Opis) VALUES (58011, 306, 'WZ/58011/2026', 0, '2026-03-10', NULL, 1005, 58010, 'Wydanie do faktury FA/58010/2026');
INSERT INTO CDN.TraNag (TrN_TrNID, TrN_TypDokumentu, TrN_NumerPelny, TrN_Korekta, TrN_DataDok, TrN_MagZrdId, TrN_PodID, TrN_FaId, TrN_Opis) VALUES (58012, 306, 'WZ/58012/2026', 0, '2026-03-11', NULL, 1006, NULL, 'Wydanie bez faktury systemu CRM');

-- The feedback rows (written by the posting of the invoices).
INSERT INTO dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, Data_operacji, Num1, Num2) VALUES (58097, 58011, 'WydanieZMagazynuEXID', '2026-03-10 12:00:00', 5811, 58010);
INSERT INTO dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, Data_operacji, Num1, Num2) VALUES (58098, 58012, 'WydanieZMagazynuEXID', '2026-03-11 12:00:00', NULL, NULL);
