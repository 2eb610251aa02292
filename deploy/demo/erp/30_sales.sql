-- Demo data of the ERP database for the sales documents posted from the
-- CRM: the company and operator of the automation's login (deploy/Pelmora.ini:
-- Uzytkownik ADMIN, empty Haslo, Firma DEMO; a second operator KASJER),
-- payment forms, the products the CRM's orders name, the warehouses an
-- invoice's Magazyn code selects (and warehouse 1 of orders), and the cash
-- registers of the CRM's reps with their monthly reports. The contractors
-- are those of 01_kontrahenci.sql (1001 to 1030). What fails on purpose:
--   - the payment form "Za pobraniem" is not here: a document paid that way
--     fails with the payment form message;
--   - "Kasa PH7" has reports for 2026 only: a cash receipt of 2027 in it
--     fails with the register message;
--   - product 3009 is no longer sold but still known; product ids the CRM
--     names and this list lacks fail with the product message.
-- Run on the ERP connection after the schema; names are schema-qualified.

INSERT INTO CDN.Firmy (Fir_FirID, Fir_Nazwa) VALUES (1, 'DEMO');
INSERT INTO CDN.Operatorzy (Ope_OpeID, Ope_Kod, Ope_Nazwa, Ope_Haslo, Ope_Nieaktywny) VALUES (2, 'KASJER', 'Kasjer', 'kasa', 0);

INSERT INTO CDN.FormyPlatnosci (FPl_FPlId, FPl_Nazwa, FPl_Typ, FPl_Termin) VALUES (1, 'Gotówka', 1, 0);
INSERT INTO CDN.FormyPlatnosci (FPl_FPlId, FPl_Nazwa, FPl_Typ, FPl_Termin) VALUES (2, 'Przelew', 2, 14);
INSERT INTO CDN.FormyPlatnosci (FPl_FPlId, FPl_Nazwa, FPl_Typ, FPl_Termin) VALUES (3, 'gotówka_termin', 1, 7);
INSERT INTO CDN.FormyPlatnosci (FPl_FPlId, FPl_Nazwa, FPl_Typ, FPl_Termin) VALUES (4, 'Karta płatnicza', 3, 0);

-- Products of the sales demo (the CRM's products name them by Twr_TwrId).
INSERT INTO CDN.Towary (Twr_TwrId, Twr_Kod, Twr_Nazwa, Twr_JM, Twr_Stawka, Twr_NieAktywny, Twr_SWW) VALUES (3001, 'MLE-UHT-1L', 'Mleko UHT 3,2% 1 l', 'szt.', 5.00, 0, '');
INSERT INTO CDN.Towary (Twr_TwrId, Twr_Kod, Twr_Nazwa, Twr_JM, Twr_Stawka, Twr_NieAktywny, Twr_SWW) VALUES (3002, 'SER-GOU-KG', 'Ser żółty gouda', 'kg', 5.00, 0, '');
INSERT INTO CDN.Towary (Twr_TwrId, Twr_Kod, Twr_Nazwa, Twr_JM, Twr_Stawka, Twr_NieAktywny, Twr_SWW) VALUES (3003, 'JOG-NAT-400', 'Jogurt naturalny 400 g', 'szt.', 5.00, 0, '');
INSERT INTO CDN.Towary (Twr_TwrId, Twr_Kod, Twr_Nazwa, Twr_JM, Twr_Stawka, Twr_NieAktywny, Twr_SWW) VALUES (3004, 'WOD-MIN-15', 'Woda mineralna gazowana 1,5 l', 'szt.', 8.00, 0, '');
INSERT INTO CDN.Towary (Twr_TwrId, Twr_Kod, Twr_Nazwa, Twr_JM, Twr_Stawka, Twr_NieAktywny, Twr_SWW) VALUES (3005, 'KAW-ZIA-1KG', 'Kawa ziarnista 1 kg', 'opak.', 23.00, 0, '');
INSERT INTO CDN.Towary (Twr_TwrId, Twr_Kod, Twr_Nazwa, Twr_JM, Twr_Stawka, Twr_NieAktywny, Twr_SWW) VALUES (3006, 'CZE-GOR-100', 'Czekolada gorzka 100 g', 'szt.', 8.00, 0, '');
INSERT INTO CDN.Towary (Twr_TwrId, Twr_Kod, Twr_Nazwa, Twr_JM, Twr_Stawka, Twr_NieAktywny, Twr_SWW) VALUES (3007, 'PLY-NAC-1L', 'Płyn do naczyń 1 l', 'szt.', 23.00, 0, '');
INSERT INTO CDN.Towary (Twr_TwrId, Twr_Kod, Twr_Nazwa, Twr_JM, Twr_Stawka, Twr_NieAktywny, Twr_SWW) VALUES (3008, 'RĘC-PAP-2', 'Ręcznik papierowy 2 rolki', 'opak.', 23.00, 0, '');
INSERT INTO CDN.Towary (Twr_TwrId, Twr_Kod, Twr_Nazwa, Twr_JM, Twr_Stawka, Twr_NieAktywny, Twr_SWW) VALUES (3009, 'ŻEL-OWO-75', 'Żelki owocowe 75 g', 'szt.', 8.00, 1, '');

-- Warehouses: 1 for orders; 2 to 8, 19 and 20 for the Magazyn codes 3, 4,
-- 5, 6, 10, 12, 13, 16 and 18 of invoices.
INSERT INTO CDN.Magazyny (Mag_MagId, Mag_Symbol, Mag_Nazwa) VALUES (1, 'MAG', 'Magazyn główny');
INSERT INTO CDN.Magazyny (Mag_MagId, Mag_Symbol, Mag_Nazwa) VALUES (2, 'MAG03', 'Magazyn Kraków');
INSERT INTO CDN.Magazyny (Mag_MagId, Mag_Symbol, Mag_Nazwa) VALUES (3, 'MAG04', 'Magazyn Warszawa');
INSERT INTO CDN.Magazyny (Mag_MagId, Mag_Symbol, Mag_Nazwa) VALUES (4, 'MAG05', 'Magazyn Gdańsk');
INSERT INTO CDN.Magazyny (Mag_MagId, Mag_Symbol, Mag_Nazwa) VALUES (5, 'MAG06', 'Magazyn Poznań');
INSERT INTO CDN.Magazyny (Mag_MagId, Mag_Symbol, Mag_Nazwa) VALUES (6, 'MAG10', 'Magazyn Wrocław');
INSERT INTO CDN.Magazyny (Mag_MagId, Mag_Symbol, Mag_Nazwa) VALUES (7, 'MAG12', 'Magazyn Łódź');
INSERT INTO CDN.Magazyny (Mag_MagId, Mag_Symbol, Mag_Nazwa) VALUES (8, 'MAG13', 'Magazyn Lublin');
INSERT INTO CDN.Magazyny (Mag_MagId, Mag_Symbol, Mag_Nazwa) VALUES (19, 'MAG16', 'Magazyn Rzeszów');
INSERT INTO CDN.Magazyny (Mag_MagId, Mag_Symbol, Mag_Nazwa) VALUES (20, 'MAG18', 'Magazyn Szczecin');

-- Cash registers of the reps, and their monthly reports.
INSERT INTO CDN.BnkRachunki (BRa_BRaID, BRa_Symbol, BRa_Nazwa) VALUES (1, 'KPH1', 'Kasa PH1');
INSERT INTO CDN.BnkRachunki (BRa_BRaID, BRa_Symbol, BRa_Nazwa) VALUES (2, 'KPH2', 'Kasa PH2');
INSERT INTO CDN.BnkRachunki (BRa_BRaID, BRa_Symbol, BRa_Nazwa) VALUES (3, 'KPH3', 'Kasa PH3');
INSERT INTO CDN.BnkRachunki (BRa_BRaID, BRa_Symbol, BRa_Nazwa) VALUES (4, 'KPH4', 'Kasa PH4');
INSERT INTO CDN.BnkRachunki (BRa_BRaID, BRa_Symbol, BRa_Nazwa) VALUES (5, 'KPH5', 'Kasa PH5');
INSERT INTO CDN.BnkRachunki (BRa_BRaID, BRa_Symbol, BRa_Nazwa) VALUES (6, 'KPH6', 'Kasa PH6');
INSERT INTO CDN.BnkRachunki (BRa_BRaID, BRa_Symbol, BRa_Nazwa) VALUES (7, 'KPH7', 'Kasa PH7');
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (1, 1, 'RK/1/2026/KPH1', '2026-01-01', '2026-01-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (2, 1, 'RK/2/2026/KPH1', '2026-02-01', '2026-02-28', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (3, 1, 'RK/3/2026/KPH1', '2026-03-01', '2026-03-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (4, 1, 'RK/4/2026/KPH1', '2026-04-01', '2026-04-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (5, 1, 'RK/5/2026/KPH1', '2026-05-01', '2026-05-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (6, 1, 'RK/6/2026/KPH1', '2026-06-01', '2026-06-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (7, 1, 'RK/7/2026/KPH1', '2026-07-01', '2026-07-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (8, 1, 'RK/8/2026/KPH1', '2026-08-01', '2026-08-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (9, 1, 'RK/9/2026/KPH1', '2026-09-01', '2026-09-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (10, 1, 'RK/10/2026/KPH1', '2026-10-01', '2026-10-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (11, 1, 'RK/11/2026/KPH1', '2026-11-01', '2026-11-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (12, 1, 'RK/12/2026/KPH1', '2026-12-01', '2026-12-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (13, 1, 'RK/1/2027/KPH1', '2027-01-01', '2027-01-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (14, 1, 'RK/2/2027/KPH1', '2027-02-01', '2027-02-28', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (15, 1, 'RK/3/2027/KPH1', '2027-03-01', '2027-03-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (16, 1, 'RK/4/2027/KPH1', '2027-04-01', '2027-04-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (17, 1, 'RK/5/2027/KPH1', '2027-05-01', '2027-05-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (18, 1, 'RK/6/2027/KPH1', '2027-06-01', '2027-06-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (19, 1, 'RK/7/2027/KPH1', '2027-07-01', '2027-07-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (20, 1, 'RK/8/2027/KPH1', '2027-08-01', '2027-08-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (21, 1, 'RK/9/2027/KPH1', '2027-09-01', '2027-09-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (22, 1, 'RK/10/2027/KPH1', '2027-10-01', '2027-10-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (23, 1, 'RK/11/2027/KPH1', '2027-11-01', '2027-11-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (24, 1, 'RK/12/2027/KPH1', '2027-12-01', '2027-12-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (25, 2, 'RK/1/2026/KPH2', '2026-01-01', '2026-01-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (26, 2, 'RK/2/2026/KPH2', '2026-02-01', '2026-02-28', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (27, 2, 'RK/3/2026/KPH2', '2026-03-01', '2026-03-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (28, 2, 'RK/4/2026/KPH2', '2026-04-01', '2026-04-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (29, 2, 'RK/5/2026/KPH2', '2026-05-01', '2026-05-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (30, 2, 'RK/6/2026/KPH2', '2026-06-01', '2026-06-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (31, 2, 'RK/7/2026/KPH2', '2026-07-01', '2026-07-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (32, 2, 'RK/8/2026/KPH2', '2026-08-01', '2026-08-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (33, 2, 'RK/9/2026/KPH2', '2026-09-01', '2026-09-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (34, 2, 'RK/10/2026/KPH2', '2026-10-01', '2026-10-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (35, 2, 'RK/11/2026/KPH2', '2026-11-01', '2026-11-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (36, 2, 'RK/12/2026/KPH2', '2026-12-01', '2026-12-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (37, 2, 'RK/1/2027/KPH2', '2027-01-01', '2027-01-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (38, 2, 'RK/2/2027/KPH2', '2027-02-01', '2027-02-28', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (39, 2, 'RK/3/2027/KPH2', '2027-03-01', '2027-03-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (40, 2, 'RK/4/2027/KPH2', '2027-04-01', '2027-04-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (41, 2, 'RK/5/2027/KPH2', '2027-05-01', '2027-05-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (42, 2, 'RK/6/2027/KPH2', '2027-06-01', '2027-06-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (43, 2, 'RK/7/2027/KPH2', '2027-07-01', '2027-07-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (44, 2, 'RK/8/2027/KPH2', '2027-08-01', '2027-08-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (45, 2, 'RK/9/2027/KPH2', '2027-09-01', '2027-09-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (46, 2, 'RK/10/2027/KPH2', '2027-10-01', '2027-10-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (47, 2, 'RK/11/2027/KPH2', '2027-11-01', '2027-11-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (48, 2, 'RK/12/2027/KPH2', '2027-12-01', '2027-12-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (49, 3, 'RK/1/2026/KPH3', '2026-01-01', '2026-01-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (50, 3, 'RK/2/2026/KPH3', '2026-02-01', '2026-02-28', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (51, 3, 'RK/3/2026/KPH3', '2026-03-01', '2026-03-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (52, 3, 'RK/4/2026/KPH3', '2026-04-01', '2026-04-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (53, 3, 'RK/5/2026/KPH3', '2026-05-01', '2026-05-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (54, 3, 'RK/6/2026/KPH3', '2026-06-01', '2026-06-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (55, 3, 'RK/7/2026/KPH3', '2026-07-01', '2026-07-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (56, 3, 'RK/8/2026/KPH3', '2026-08-01', '2026-08-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (57, 3, 'RK/9/2026/KPH3', '2026-09-01', '2026-09-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (58, 3, 'RK/10/2026/KPH3', '2026-10-01', '2026-10-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (59, 3, 'RK/11/2026/KPH3', '2026-11-01', '2026-11-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (60, 3, 'RK/12/2026/KPH3', '2026-12-01', '2026-12-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (61, 3, 'RK/1/2027/KPH3', '2027-01-01', '2027-01-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (62, 3, 'RK/2/2027/KPH3', '2027-02-01', '2027-02-28', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (63, 3, 'RK/3/2027/KPH3', '2027-03-01', '2027-03-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (64, 3, 'RK/4/2027/KPH3', '2027-04-01', '2027-04-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (65, 3, 'RK/5/2027/KPH3', '2027-05-01', '2027-05-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (66, 3, 'RK/6/2027/KPH3', '2027-06-01', '2027-06-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (67, 3, 'RK/7/2027/KPH3', '2027-07-01', '2027-07-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (68, 3, 'RK/8/2027/KPH3', '2027-08-01', '2027-08-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (69, 3, 'RK/9/2027/KPH3', '2027-09-01', '2027-09-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (70, 3, 'RK/10/2027/KPH3', '2027-10-01', '2027-10-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (71, 3, 'RK/11/2027/KPH3', '2027-11-01', '2027-11-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (72, 3, 'RK/12/2027/KPH3', '2027-12-01', '2027-12-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (73, 4, 'RK/1/2026/KPH4', '2026-01-01', '2026-01-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (74, 4, 'RK/2/2026/KPH4', '2026-02-01', '2026-02-28', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (75, 4, 'RK/3/2026/KPH4', '2026-03-01', '2026-03-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (76, 4, 'RK/4/2026/KPH4', '2026-04-01', '2026-04-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (77, 4, 'RK/5/2026/KPH4', '2026-05-01', '2026-05-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (78, 4, 'RK/6/2026/KPH4', '2026-06-01', '2026-06-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (79, 4, 'RK/7/2026/KPH4', '2026-07-01', '2026-07-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (80, 4, 'RK/8/2026/KPH4', '2026-08-01', '2026-08-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (81, 4, 'RK/9/2026/KPH4', '2026-09-01', '2026-09-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (82, 4, 'RK/10/2026/KPH4', '2026-10-01', '2026-10-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (83, 4, 'RK/11/2026/KPH4', '2026-11-01', '2026-11-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (84, 4, 'RK/12/2026/KPH4', '2026-12-01', '2026-12-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (85, 4, 'RK/1/2027/KPH4', '2027-01-01', '2027-01-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (86, 4, 'RK/2/2027/KPH4', '2027-02-01', '2027-02-28', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (87, 4, 'RK/3/2027/KPH4', '2027-03-01', '2027-03-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (88, 4, 'RK/4/2027/KPH4', '2027-04-01', '2027-04-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (89, 4, 'RK/5/2027/KPH4', '2027-05-01', '2027-05-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (90, 4, 'RK/6/2027/KPH4', '2027-06-01', '2027-06-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (91, 4, 'RK/7/2027/KPH4', '2027-07-01', '2027-07-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (92, 4, 'RK/8/2027/KPH4', '2027-08-01', '2027-08-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (93, 4, 'RK/9/2027/KPH4', '2027-09-01', '2027-09-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (94, 4, 'RK/10/2027/KPH4', '2027-10-01', '2027-10-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (95, 4, 'RK/11/2027/KPH4', '2027-11-01', '2027-11-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (96, 4, 'RK/12/2027/KPH4', '2027-12-01', '2027-12-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (97, 5, 'RK/1/2026/KPH5', '2026-01-01', '2026-01-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (98, 5, 'RK/2/2026/KPH5', '2026-02-01', '2026-02-28', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (99, 5, 'RK/3/2026/KPH5', '2026-03-01', '2026-03-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (100, 5, 'RK/4/2026/KPH5', '2026-04-01', '2026-04-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (101, 5, 'RK/5/2026/KPH5', '2026-05-01', '2026-05-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (102, 5, 'RK/6/2026/KPH5', '2026-06-01', '2026-06-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (103, 5, 'RK/7/2026/KPH5', '2026-07-01', '2026-07-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (104, 5, 'RK/8/2026/KPH5', '2026-08-01', '2026-08-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (105, 5, 'RK/9/2026/KPH5', '2026-09-01', '2026-09-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (106, 5, 'RK/10/2026/KPH5', '2026-10-01', '2026-10-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (107, 5, 'RK/11/2026/KPH5', '2026-11-01', '2026-11-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (108, 5, 'RK/12/2026/KPH5', '2026-12-01', '2026-12-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (109, 5, 'RK/1/2027/KPH5', '2027-01-01', '2027-01-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (110, 5, 'RK/2/2027/KPH5', '2027-02-01', '2027-02-28', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (111, 5, 'RK/3/2027/KPH5', '2027-03-01', '2027-03-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (112, 5, 'RK/4/2027/KPH5', '2027-04-01', '2027-04-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (113, 5, 'RK/5/2027/KPH5', '2027-05-01', '2027-05-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (114, 5, 'RK/6/2027/KPH5', '2027-06-01', '2027-06-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (115, 5, 'RK/7/2027/KPH5', '2027-07-01', '2027-07-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (116, 5, 'RK/8/2027/KPH5', '2027-08-01', '2027-08-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (117, 5, 'RK/9/2027/KPH5', '2027-09-01', '2027-09-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (118, 5, 'RK/10/2027/KPH5', '2027-10-01', '2027-10-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (119, 5, 'RK/11/2027/KPH5', '2027-11-01', '2027-11-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (120, 5, 'RK/12/2027/KPH5', '2027-12-01', '2027-12-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (121, 6, 'RK/1/2026/KPH6', '2026-01-01', '2026-01-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (122, 6, 'RK/2/2026/KPH6', '2026-02-01', '2026-02-28', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (123, 6, 'RK/3/2026/KPH6', '2026-03-01', '2026-03-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (124, 6, 'RK/4/2026/KPH6', '2026-04-01', '2026-04-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (125, 6, 'RK/5/2026/KPH6', '2026-05-01', '2026-05-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (126, 6, 'RK/6/2026/KPH6', '2026-06-01', '2026-06-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (127, 6, 'RK/7/2026/KPH6', '2026-07-01', '2026-07-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (128, 6, 'RK/8/2026/KPH6', '2026-08-01', '2026-08-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (129, 6, 'RK/9/2026/KPH6', '2026-09-01', '2026-09-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (130, 6, 'RK/10/2026/KPH6', '2026-10-01', '2026-10-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (131, 6, 'RK/11/2026/KPH6', '2026-11-01', '2026-11-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (132, 6, 'RK/12/2026/KPH6', '2026-12-01', '2026-12-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (133, 6, 'RK/1/2027/KPH6', '2027-01-01', '2027-01-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (134, 6, 'RK/2/2027/KPH6', '2027-02-01', '2027-02-28', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (135, 6, 'RK/3/2027/KPH6', '2027-03-01', '2027-03-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (136, 6, 'RK/4/2027/KPH6', '2027-04-01', '2027-04-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (137, 6, 'RK/5/2027/KPH6', '2027-05-01', '2027-05-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (138, 6, 'RK/6/2027/KPH6', '2027-06-01', '2027-06-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (139, 6, 'RK/7/2027/KPH6', '2027-07-01', '2027-07-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (140, 6, 'RK/8/2027/KPH6', '2027-08-01', '2027-08-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (141, 6, 'RK/9/2027/KPH6', '2027-09-01', '2027-09-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (142, 6, 'RK/10/2027/KPH6', '2027-10-01', '2027-10-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (143, 6, 'RK/11/2027/KPH6', '2027-11-01', '2027-11-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (144, 6, 'RK/12/2027/KPH6', '2027-12-01', '2027-12-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (145, 7, 'RK/1/2026/KPH7', '2026-01-01', '2026-01-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (146, 7, 'RK/2/2026/KPH7', '2026-02-01', '2026-02-28', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (147, 7, 'RK/3/2026/KPH7', '2026-03-01', '2026-03-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (148, 7, 'RK/4/2026/KPH7', '2026-04-01', '2026-04-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (149, 7, 'RK/5/2026/KPH7', '2026-05-01', '2026-05-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (150, 7, 'RK/6/2026/KPH7', '2026-06-01', '2026-06-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (151, 7, 'RK/7/2026/KPH7', '2026-07-01', '2026-07-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (152, 7, 'RK/8/2026/KPH7', '2026-08-01', '2026-08-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (153, 7, 'RK/9/2026/KPH7', '2026-09-01', '2026-09-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (154, 7, 'RK/10/2026/KPH7', '2026-10-01', '2026-10-31', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (155, 7, 'RK/11/2026/KPH7', '2026-11-01', '2026-11-30', 0);
INSERT INTO CDN.BnkRaporty (BRp_BRpID, BRp_BRaID, BRp_NumerPelny, BRp_DataDok, BRp_DataZam, BRp_Zamkniety) VALUES (156, 7, 'RK/12/2026/KPH7', '2026-12-01', '2026-12-31', 0);
