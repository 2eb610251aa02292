-- Demo data of the ERP database: sales invoices and corrections issued in
-- the ERP and waiting for the CRM (exchange rows 'FAKTURA' and 'KOREKTA').
--   36001 FP/36001/2026      invoice of the mobile system (three lines)
--   36002 PH/36002/2026/M07  invoice of the mobile system, one product twice
--                            at one price (the CRM merges the two lines)
--   36003 FV/36003/2026      an invoice of the office, not the mobile
--                            system's: passed over, as its log entry says
--   36004 FPK/36004/2026     correction of 36001: 10 pieces of 4001 become 8
--   36005 FPK/36005/2026     correction of the correction 36004: 8 become 7
--                            (in the CRM it hangs on the first invoice)
--   36006 FP/36006/2026      invoice of a product the CRM does not know
--                            (4777 has no CRM product): refused, its file stays
-- Each correction makes a warehouse issue of its goods in the CRM.

INSERT INTO CDN.TraNag (TrN_TrNID, TrN_TypDokumentu, TrN_NumerPelny, TrN_PodID, TrN_FPlId, TrN_DataWys, TrN_Termin, TrN_RazemBrutto, TrN_Opis, TrN_Korekta, TrN_ZwrId) VALUES (36001, 302, 'FP/36001/2026', 1001, 2, '2026-03-02', '2026-03-16', 254.67, 'Dostawa do sklepu', 0, NULL);
INSERT INTO CDN.TraElem (TrE_TrEID, TrE_TrNId, TrE_Lp, TrE_TwrId, TrE_Ilosc, TrE_IloscKW, TrE_Jm, TrE_Cena0, TrE_CenaW, TrE_Rabat, TrE_Stawka) VALUES (3600101, 36001, 1, 4001, 10, 0, 'szt', 12.50, 12.50, 0, 23);
INSERT INTO CDN.TraElem (TrE_TrEID, TrE_TrNId, TrE_Lp, TrE_TwrId, TrE_Ilosc, TrE_IloscKW, TrE_Jm, TrE_Cena0, TrE_CenaW, TrE_Rabat, TrE_Stawka) VALUES (3600102, 36001, 2, 4002, 5, 0, 'szt', 8.40, 7.56, 10, 23);
INSERT INTO CDN.TraElem (TrE_TrEID, TrE_TrNId, TrE_Lp, TrE_TwrId, TrE_Ilosc, TrE_IloscKW, TrE_Jm, TrE_Cena0, TrE_CenaW, TrE_Rabat, TrE_Stawka) VALUES (3600103, 36001, 3, 4003, 12, 0, 'szt', 4.20, 4.20, 0, 8);

INSERT INTO CDN.TraNag (TrN_TrNID, TrN_TypDokumentu, TrN_NumerPelny, TrN_PodID, TrN_FPlId, TrN_DataWys, TrN_Termin, TrN_RazemBrutto, TrN_Opis, TrN_Korekta, TrN_ZwrId) VALUES (36002, 302, 'PH/36002/2026/M07', 1002, 1, '2026-03-03', '2026-03-03', 36.90, 'Sprzedaż z samochodu', 0, NULL);
INSERT INTO CDN.TraElem (TrE_TrEID, TrE_TrNId, TrE_Lp, TrE_TwrId, TrE_Ilosc, TrE_IloscKW, TrE_Jm, TrE_Cena0, TrE_CenaW, TrE_Rabat, TrE_Stawka) VALUES (3600201, 36002, 1, 4005, 3, 0, 'szt', 6.00, 6.00, 0, 23);
INSERT INTO CDN.TraElem (TrE_TrEID, TrE_TrNId, TrE_Lp, TrE_TwrId, TrE_Ilosc, TrE_IloscKW, TrE_Jm, TrE_Cena0, TrE_CenaW, TrE_Rabat, TrE_Stawka) VALUES (3600202, 36002, 2, 4005, 2, 0, 'szt', 6.00, 6.00, 0, 23);

INSERT INTO CDN.TraNag (TrN_TrNID, TrN_TypDokumentu, TrN_NumerPelny, TrN_PodID, TrN_FPlId, TrN_DataWys, TrN_Termin, TrN_RazemBrutto, TrN_Opis, TrN_Korekta, TrN_ZwrId) VALUES (36003, 302, 'FV/36003/2026', 1003, 2, '2026-03-04', '2026-03-18', 123.00, 'Faktura biura', 0, NULL);
INSERT INTO CDN.TraElem (TrE_TrEID, TrE_TrNId, TrE_Lp, TrE_TwrId, TrE_Ilosc, TrE_IloscKW, TrE_Jm, TrE_Cena0, TrE_CenaW, TrE_Rabat, TrE_Stawka) VALUES (3600301, 36003, 1, 4004, 20, 0, 'szt', 5.00, 5.00, 0, 23);

INSERT INTO CDN.TraNag (TrN_TrNID, TrN_TypDokumentu, TrN_NumerPelny, TrN_PodID, TrN_FPlId, TrN_DataWys, TrN_Termin, TrN_RazemBrutto, TrN_Opis, TrN_Korekta, TrN_ZwrId) VALUES (36004, 302, 'FPK/36004/2026', 1001, 2, '2026-03-06', '2026-03-20', -30.75, 'Zwrot dwóch sztuk', 1, 36001);
INSERT INTO CDN.TraElem (TrE_TrEID, TrE_TrNId, TrE_Lp, TrE_TwrId, TrE_Ilosc, TrE_IloscKW, TrE_Jm, TrE_Cena0, TrE_CenaW, TrE_Rabat, TrE_Stawka) VALUES (3600401, 36004, 1, 4001, -2, 10, 'szt', 12.50, 12.50, 0, 23);

INSERT INTO CDN.TraNag (TrN_TrNID, TrN_TypDokumentu, TrN_NumerPelny, TrN_PodID, TrN_FPlId, TrN_DataWys, TrN_Termin, TrN_RazemBrutto, TrN_Opis, TrN_Korekta, TrN_ZwrId) VALUES (36005, 302, 'FPK/36005/2026', 1001, 2, '2026-03-09', '2026-03-23', -15.38, 'Zwrot jeszcze jednej sztuki', 1, 36004);
INSERT INTO CDN.TraElem (TrE_TrEID, TrE_TrNId, TrE_Lp, TrE_TwrId, TrE_Ilosc, TrE_IloscKW, TrE_Jm, TrE_Cena0, TrE_CenaW, TrE_Rabat, TrE_Stawka) VALUES (3600501, 36005, 1, 4001, -1, 8, 'szt', 12.50, 12.50, 0, 23);

INSERT INTO CDN.TraNag (TrN_TrNID, TrN_TypDokumentu, TrN_NumerPelny, TrN_PodID, TrN_FPlId, TrN_DataWys, TrN_Termin, TrN_RazemBrutto, TrN_Opis, TrN_Korekta, TrN_ZwrId) VALUES (36006, 302, 'FP/36006/2026', 1001, 2, '2026-03-10', '2026-03-24', 12.30, 'Próbka spoza oferty', 0, NULL);
INSERT INTO CDN.TraElem (TrE_TrEID, TrE_TrNId, TrE_Lp, TrE_TwrId, TrE_Ilosc, TrE_IloscKW, TrE_Jm, TrE_Cena0, TrE_CenaW, TrE_Rabat, TrE_Stawka) VALUES (3600601, 36006, 1, 4777, 1, 0, 'szt', 10.00, 10.00, 0, 23);

INSERT INTO dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, Data_operacji) VALUES (36001, 36001, 'FAKTURA', '2026-03-02 16:00:00');
INSERT INTO dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, Data_operacji) VALUES (36002, 36002, 'FAKTURA', '2026-03-03 16:00:00');
INSERT INTO dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, Data_operacji) VALUES (36003, 36003, 'FAKTURA', '2026-03-04 16:00:00');
INSERT INTO dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, Data_operacji) VALUES (36004, 36004, 'KOREKTA', '2026-03-06 16:00:00');
INSERT INTO dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, Data_operacji) VALUES (36005, 36005, 'KOREKTA', '2026-03-09 16:00:00');
INSERT INTO dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, Data_operacji) VALUES (36006, 36006, 'FAKTURA', '2026-03-10 16:00:00');
