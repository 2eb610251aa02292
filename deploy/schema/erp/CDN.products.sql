-- ERP database, schema CDN: the tables of the product transfer. Runs after
-- CDN.sql. Products wait for transfer in dbo.Wymiana_Danych with
-- Typ_obiektu 'PRODUKT' and Id_obiektu = Twr_TwrId.

-- Products. Twr_JM is the base unit of measure, Twr_Stawka the VAT rate in
-- percent, Twr_NieAktywny 1 for a product that is no longer sold, Twr_SWW the
-- statistical classification code.
CREATE TABLE Towary (
    Twr_TwrId       INT NOT NULL PRIMARY KEY,
    Twr_Kod         VARCHAR(40) NULL,
    Twr_Nazwa       NVARCHAR(255) NULL,
    Twr_JM          VARCHAR(20) NULL,
    Twr_Stawka      DECIMAL(5,2) NULL,
    Twr_NieAktywny  TINYINT NULL,
    Twr_SWW         VARCHAR(20) NULL
);

-- The alternative units of measure of a product: TwJ_Przelicznik base units
-- make one TwJ_JM (a carton of 12 pieces: 12).
CREATE TABLE TwrJM (
    TwJ_TwJId        INT NOT NULL PRIMARY KEY,
    TwJ_TwrId        INT NOT NULL,
    TwJ_JM           VARCHAR(20) NOT NULL,
    TwJ_Przelicznik  DECIMAL(18,4) NULL,
    UNIQUE (TwJ_TwrId, TwJ_JM)
);

-- Attribute values of products; the brand is the attribute coded 'MARKA'.
CREATE TABLE TwrAtrybuty (
    TwA_TwAId       INT NOT NULL PRIMARY KEY,
    TwA_TwrId       INT NOT NULL,
    TwA_DeAId       INT NOT NULL,
    TwA_WartoscTxt  NVARCHAR(255) NULL
);
CREATE INDEX TwrAtrybuty_Twr ON TwrAtrybuty (TwA_TwrId);
