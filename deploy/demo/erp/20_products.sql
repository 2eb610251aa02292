-- Demo data of the ERP database for the product transfer: products with
-- their base unit, VAT rate, brand (the attribute 'MARKA') and alternative
-- units, and their rows in the exchange table. Product 2001 was renamed
-- since its last transfer; 2004 is pending twice; 2005 is no longer sold;
-- 2006 has no brand (only a colour). Two fail in the CRM, as the log says:
-- 2007 still carries the VAT rate of 22 percent, which the CRM's dictionary
-- no longer holds as active, and 2008 has no name. 2009 is not pending.
-- Run on the ERP connection after the schema.

INSERT INTO CDN.DefAtrybuty (DeA_DeAId, DeA_Kod, DeA_Nazwa, DeA_Typ) VALUES (1, 'MARKA', 'Marka', 1);
INSERT INTO CDN.DefAtrybuty (DeA_DeAId, DeA_Kod, DeA_Nazwa, DeA_Typ) VALUES (2, 'KOLOR', 'Kolor', 1);

INSERT INTO CDN.Towary (Twr_TwrId, Twr_Kod, Twr_Nazwa, Twr_JM, Twr_Stawka, Twr_NieAktywny, Twr_SWW) VALUES (2001, 'CHL-ZYT-500', 'Chleb żytni razowy 500 g', 'szt.', 5.00, 0, '10.71.11');
INSERT INTO CDN.Towary (Twr_TwrId, Twr_Kod, Twr_Nazwa, Twr_JM, Twr_Stawka, Twr_NieAktywny, Twr_SWW) VALUES (2002, 'MAK-650', 'Mąka pszenna typ 650', 'kg', 5.00, 0, '10.61.21');
INSERT INTO CDN.Towary (Twr_TwrId, Twr_Kod, Twr_Nazwa, Twr_JM, Twr_Stawka, Twr_NieAktywny, Twr_SWW) VALUES (2003, 'MAS-EKS-200', 'Masło ekstra 82% 200 g', 'szt.', 5.00, 0, '10.51.30');
INSERT INTO CDN.Towary (Twr_TwrId, Twr_Kod, Twr_Nazwa, Twr_JM, Twr_Stawka, Twr_NieAktywny, Twr_SWW) VALUES (2004, 'SOK-JAB-1L', 'Sok jabłkowy tłoczony 1 l', 'szt.', 8.00, 0, '10.32.14');
INSERT INTO CDN.Towary (Twr_TwrId, Twr_Kod, Twr_Nazwa, Twr_JM, Twr_Stawka, Twr_NieAktywny, Twr_SWW) VALUES (2005, 'SLE-OL-300', 'Śledź w oleju 300 g', 'szt.', 5.00, 1, '10.20.25');
INSERT INTO CDN.Towary (Twr_TwrId, Twr_Kod, Twr_Nazwa, Twr_JM, Twr_Stawka, Twr_NieAktywny, Twr_SWW) VALUES (2006, 'SCI-MIKRO', 'Ściereczka z mikrofibry', 'szt.', 23.00, 0, '13.92.29');
INSERT INTO CDN.Towary (Twr_TwrId, Twr_Kod, Twr_Nazwa, Twr_JM, Twr_Stawka, Twr_NieAktywny, Twr_SWW) VALUES (2007, 'HER-OWO-20', 'Herbata owocowa ekspresowa 20 szt.', 'opak.', 22.00, 0, '10.83.13');
INSERT INTO CDN.Towary (Twr_TwrId, Twr_Kod, Twr_Nazwa, Twr_JM, Twr_Stawka, Twr_NieAktywny, Twr_SWW) VALUES (2008, 'BEZ-NAZWY', '', 'szt.', 23.00, 0, '');
INSERT INTO CDN.Towary (Twr_TwrId, Twr_Kod, Twr_Nazwa, Twr_JM, Twr_Stawka, Twr_NieAktywny, Twr_SWW) VALUES (2009, 'KAW-ZBO', 'Kawa zbożowa rozpuszczalna', 'opak.', 23.00, 0, '10.83.12');

INSERT INTO CDN.TwrJM (TwJ_TwJId, TwJ_TwrId, TwJ_JM, TwJ_Przelicznik) VALUES (1, 2001, 'skrzynka', 20);
INSERT INTO CDN.TwrJM (TwJ_TwJId, TwJ_TwrId, TwJ_JM, TwJ_Przelicznik) VALUES (2, 2002, 'worek', 25);
INSERT INTO CDN.TwrJM (TwJ_TwJId, TwJ_TwrId, TwJ_JM, TwJ_Przelicznik) VALUES (3, 2003, 'karton', 40);
INSERT INTO CDN.TwrJM (TwJ_TwJId, TwJ_TwrId, TwJ_JM, TwJ_Przelicznik) VALUES (4, 2004, 'zgrzewka', 6);
INSERT INTO CDN.TwrJM (TwJ_TwJId, TwJ_TwrId, TwJ_JM, TwJ_Przelicznik) VALUES (5, 2004, 'paleta', 720);
INSERT INTO CDN.TwrJM (TwJ_TwJId, TwJ_TwrId, TwJ_JM, TwJ_Przelicznik) VALUES (6, 2007, 'karton', 24);

INSERT INTO CDN.TwrAtrybuty (TwA_TwAId, TwA_TwrId, TwA_DeAId, TwA_WartoscTxt) VALUES (1, 2001, 1, 'Złoty Kłos');
INSERT INTO CDN.TwrAtrybuty (TwA_TwAId, TwA_TwrId, TwA_DeAId, TwA_WartoscTxt) VALUES (2, 2002, 1, 'Złoty Kłos');
INSERT INTO CDN.TwrAtrybuty (TwA_TwAId, TwA_TwrId, TwA_DeAId, TwA_WartoscTxt) VALUES (3, 2003, 1, 'Mleczna Dolina');
INSERT INTO CDN.TwrAtrybuty (TwA_TwAId, TwA_TwrId, TwA_DeAId, TwA_WartoscTxt) VALUES (4, 2004, 1, 'Leśna Polana');
INSERT INTO CDN.TwrAtrybuty (TwA_TwAId, TwA_TwrId, TwA_DeAId, TwA_WartoscTxt) VALUES (5, 2005, 1, 'Bałtycka Ryba');
INSERT INTO CDN.TwrAtrybuty (TwA_TwAId, TwA_TwrId, TwA_DeAId, TwA_WartoscTxt) VALUES (6, 2006, 2, 'niebieski');
INSERT INTO CDN.TwrAtrybuty (TwA_TwAId, TwA_TwrId, TwA_DeAId, TwA_WartoscTxt) VALUES (7, 2007, 1, 'Leśna Polana');
INSERT INTO CDN.TwrAtrybuty (TwA_TwAId, TwA_TwrId, TwA_DeAId, TwA_WartoscTxt) VALUES (8, 2009, 1, 'Złoty Kłos');

-- The exchange rows (numbers 20001 on, so that other demo rows keep theirs).
INSERT INTO dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, Data_operacji) VALUES (20001, 2001, 'PRODUKT', '2024-03-04 08:15:00');
INSERT INTO dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, Data_operacji) VALUES (20002, 2002, 'PRODUKT', '2024-03-04 08:16:00');
INSERT INTO dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, Data_operacji) VALUES (20003, 2003, 'PRODUKT', '2024-03-04 08:17:00');
INSERT INTO dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, Data_operacji) VALUES (20004, 2004, 'PRODUKT', '2024-03-04 08:18:00');
INSERT INTO dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, Data_operacji) VALUES (20005, 2004, 'PRODUKT', '2024-03-04 09:40:00');
INSERT INTO dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, Data_operacji) VALUES (20006, 2005, 'PRODUKT', '2024-03-04 08:19:00');
INSERT INTO dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, Data_operacji) VALUES (20007, 2006, 'PRODUKT', '2024-03-04 08:20:00');
INSERT INTO dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, Data_operacji) VALUES (20008, 2007, 'PRODUKT', '2024-03-04 08:21:00');
INSERT INTO dbo.Wymiana_Danych (Id, Id_obiektu, Typ_obiektu, Data_operacji) VALUES (20009, 2008, 'PRODUKT', '2024-03-04 08:22:00');
