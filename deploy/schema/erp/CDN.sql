-- ERP database, schema CDN (the ERP's own tables).

-- Contractors.
CREATE TABLE Kontrahenci (
    Knt_KntId        INT NOT NULL PRIMARY KEY,
    Knt_Nazwa1       NVARCHAR(50) NULL,
    Knt_Nazwa2       NVARCHAR(205) NULL, -- the rest of CUS_LONG_NAME (255) past its first 50
    Knt_Miasto       NVARCHAR(40) NULL,
    Knt_KodPocztowy  VARCHAR(10) NULL,
    Knt_Ulica        NVARCHAR(40) NULL,
    Knt_NrDomu       NVARCHAR(10) NULL,
    Knt_NipE         VARCHAR(13) NULL
);

-- Warehouses, and the trade documents of the ERP with their elements:
-- invoices (TrN_TypDokumentu 302), orders (308), warehouse issues (306,
-- TrN_FaId the invoice they were issued for), inter-warehouse moves (312)
-- and corrections (TrN_ZwrId the corrected document). Full number
-- TrN_NumerPelny, made of TrN_NumerString with its "@numer" replaced by
-- TrN_NumerNr; TrN_NumerObcy the number the document has in the CRM.
CREATE TABLE Magazyny (
    Mag_MagId    INT NOT NULL PRIMARY KEY,
    Mag_Symbol   NVARCHAR(20) NOT NULL,
    Mag_Nazwa    NVARCHAR(50) NULL
);
CREATE UNIQUE INDEX Magazyny_Symbol ON Magazyny (Mag_Symbol);

CREATE TABLE TraNag (
    TrN_TrNID         INT NOT NULL PRIMARY KEY,
    TrN_TypDokumentu  INT NOT NULL,
    TrN_Rodzaj        INT NULL,
    TrN_DDfId         INT NULL,
    TrN_NumerPelny    NVARCHAR(30) NULL,
    TrN_NumerString   NVARCHAR(30) NULL,
    TrN_NumerNr       INT NULL,
    TrN_NumerObcy     NVARCHAR(30) NULL,
    TrN_Bufor         INT NULL,
    TrN_Korekta       INT NULL,
    TrN_ZwrId         INT NULL,
    TrN_DataDok       DATETIME NULL,
    TrN_DataWys       DATETIME NULL,
    TrN_DataOpe       DATETIME NULL,
    TrN_Termin        DATETIME NULL,
    TrN_MagZrdId      INT NULL,
    TrN_MagDocId      INT NULL,
    TrN_PodID         INT NULL,
    TrN_OdbID         INT NULL,
    TrN_FPlId         INT NULL,
    TrN_FaId          INT NULL,
    TrN_RazemNetto    DECIMAL(15,2) NULL,
    TrN_RazemBrutto   DECIMAL(15,2) NULL,
    TrN_Opis          NVARCHAR(1024) NULL
);
CREATE INDEX TraNag_Typ ON TraNag (TrN_TypDokumentu, TrN_DataDok);
CREATE INDEX TraNag_Fa ON TraNag (TrN_FaId);
CREATE INDEX TraNag_NumerPelny ON TraNag (TrN_NumerPelny);

CREATE TABLE TraElem (
    TrE_TrEID     INT NOT NULL PRIMARY KEY,
    TrE_TrNId     INT NOT NULL,
    TrE_Lp        INT NULL,
    TrE_LpPow     INT NULL,
    TrE_TwrId     INT NULL,
    TrE_Ilosc     DECIMAL(15,4) NULL,
    TrE_IloscKW   DECIMAL(15,4) NULL,
    TrE_Jm        NVARCHAR(20) NULL,
    TrE_Cena0     DECIMAL(15,4) NULL,
    TrE_CenaW     DECIMAL(15,4) NULL,
    TrE_Rabat     DECIMAL(7,2) NULL,
    TrE_Stawka    DECIMAL(5,2) NULL,
    TrE_WartoscNetto   DECIMAL(15,2) NULL,
    TrE_WartoscBrutto  DECIMAL(15,2) NULL
);
CREATE INDEX TraElem_TrN ON TraElem (TrE_TrNId, TrE_Lp);

-- Definitions of the attributes that products and documents may carry
-- (DeA_Typ 1: text), shared by the families that read or write attributes.
CREATE TABLE DefAtrybuty (
    DeA_DeAId  INT NOT NULL PRIMARY KEY,
    DeA_Kod    VARCHAR(40) NOT NULL,
    DeA_Nazwa  NVARCHAR(100) NULL,
    DeA_Typ    INT NOT NULL
);
