-- CRM database, schema dba: what the warehouse documents add to the base
-- file (dba.sql, which holds DOKUMENT_MAG itself).

-- Lookups of the warehouse exchange on DOKUMENT_MAG: a document by its ERP
-- identifier and kind, and the issues tied to a sales invoice.
CREATE INDEX DOKUMENT_MAG_EXID ON DOKUMENT_MAG (DMG_EXID, DMG_FLAGA2);
CREATE INDEX DOKUMENT_MAG_DZIECKO ON DOKUMENT_MAG (DMG_DZIECKO);
CREATE INDEX DOKUMENT_MAG_WYSYLKA ON DOKUMENT_MAG (DMG_FLAGA2, DMG_FLAGA3, DMG_FLAGA1);

-- Organisations of the CRM; the documents of the parent organisation
-- (ORG_MACIERZYSTA = 1) are the ones sent to the ERP.
CREATE TABLE ORGANIZACJA (
    ORG_ID           INT NOT NULL PRIMARY KEY,
    ORG_NAZWA        NVARCHAR(100) NULL,
    ORG_MACIERZYSTA  INT NULL
);

-- The positions of one warehouse document at a time, as the CRM's procedures
-- decode them and as the exchange writes them before they are encoded
-- (src/crm/WarehouseProcedures.h). A product appears once per document: a
-- second row of it is refused as a duplicate and merged by the caller.
-- NOTE: the column names are those the program's statements quote.
CREATE TABLE ResultProdInfoDM (
    RepID               INT NULL,
    DokMagID            INT NOT NULL,
    KlientID            INT NULL,
    TowarID             INT NOT NULL,
    Nazwa               VARCHAR(40) NULL,
    Magazyn             INT NULL,
    "Stara ilość"       INT NULL,
    "Ilość"             INT NULL,
    Rabat               DECIMAL(9,2) NULL,
    "Cena jednostkowa"  DECIMAL(9,2) NULL,
    Jednostka           VARCHAR(20) NULL,
    "ID promocji"       INT NULL,
    "Cena sprzedaży"    DECIMAL(9,2) NULL,
    Rabat1              DECIMAL(9,2) NULL,
    "Stawka VAT"        DECIMAL(9,2) NULL,
    "Typ VAT"           INT NULL,
    PRIMARY KEY (DokMagID, TowarID)
);

-- The encoded positions of the warehouse documents: one row per document and
-- product-info configuration (PIG_ID_UIN, 100 for every warehouse document).
-- PIG_DANE holds the positions, one line per position (lines end with a line
-- feed), each line the fields
--   RepID;KlientID;TowarID;"Nazwa";Magazyn;Stara ilość;Ilość;Rabat;
--   Cena jednostkowa;"Jednostka";ID promocji;Cena sprzedaży;Rabat1;
--   Stawka VAT;Typ VAT
-- separated by ";": numbers written plainly with "." as the decimal point,
-- texts in double quotes (a quote inside doubled), an empty field for NULL.
-- NOTE: src/crm/WarehouseProcedures.cpp writes and reads this layout.
CREATE TABLE PRODINFO_MAG (
    PIG_ID_DOK_MAG  INT NOT NULL,
    PIG_ID_UIN      INT NOT NULL,
    PIG_DANE        NTEXT NULL,
    PRIMARY KEY (PIG_ID_DOK_MAG, PIG_ID_UIN)
);
