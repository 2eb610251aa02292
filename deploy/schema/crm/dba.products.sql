-- CRM database, schema dba: the tables of the product transfer (products and
-- units of measure from the ERP). Runs after dba.sql, whose Towar3 (products),
-- Jednostka (units), Rep (sales representatives), Slownik and SLOWNIK_EXT
-- (the VAT rates are dictionary category 14) and Zakres (identifier ranges
-- 18, 19, 20, 21 and 47) the transfer uses as they are.

-- Producers: first level of the product hierarchy.
CREATE TABLE Towar1 (
    TO1_ID          INT NOT NULL PRIMARY KEY,
    TO1_EXID        VARCHAR(50) NULL,
    TO1_NAZWA       NVARCHAR(100) NULL,
    TO1_OPIS        NVARCHAR(255) NULL,
    TO1_SORT        INT NULL,
    TO1_AKTYW       INT NULL,
    TO1_ZAMAWIALNY  INT NULL
);
CREATE INDEX Towar1_Nazwa ON Towar1 (TO1_NAZWA);

-- Brands: second level, under a producer.
CREATE TABLE Towar2 (
    TO2_ID          INT NOT NULL PRIMARY KEY,
    TO2_ID_TO1      INT NOT NULL,
    TO2_EXID        VARCHAR(50) NULL,
    TO2_NAZWA       NVARCHAR(100) NULL,
    TO2_OPIS        NVARCHAR(255) NULL,
    TO2_SORT        INT NULL,
    TO2_AKTYW       INT NULL,
    TO2_ZAMAWIALNY  INT NULL
);
CREATE INDEX Towar2_Nazwa ON Towar2 (TO2_ID_TO1, TO2_NAZWA);

-- The units of measure of a product. TJD_SLO_WAG_JED and TJD_SLO_POJ_JED are
-- dictionary entries of the weight and capacity units.
CREATE TABLE TOW3_JEDNOSTKA (
    TJD_ID_TOW3      INT NOT NULL,
    TJD_ID_JEDN      INT NOT NULL,
    TJD_CENA1        DECIMAL(18,4) NULL,
    TJD_CENA2        DECIMAL(18,4) NULL,
    TJD_CENA3        DECIMAL(18,4) NULL,
    TJD_WAGA1        DECIMAL(18,4) NULL,
    TJD_WAGA2        DECIMAL(18,4) NULL,
    TJD_SLO_WAG_JED  INT NULL,
    TJD_POJEMNOSC    DECIMAL(18,4) NULL,
    TJD_SLO_POJ_JED  INT NULL,
    TJD_DEC1         DECIMAL(18,4) NULL,
    TJD_DEC2         DECIMAL(18,4) NULL,
    TJD_BARCODE      VARCHAR(50) NULL,
    TJD_AKTYW        INT NULL,
    PRIMARY KEY (TJD_ID_TOW3, TJD_ID_JEDN)
);

-- Tax data of a product: its statistical classification code (SWW).
CREATE TABLE VAT_TOWAR3 (
    VAT3_ID_T3   INT NOT NULL,
    VAT3_NR      INT NOT NULL,
    VAT3_SWW     VARCHAR(50) NULL,
    VAT3_STAWKA  DECIMAL(5,2) NULL,
    PRIMARY KEY (VAT3_ID_T3, VAT3_NR)
);

-- Sort lists of products, and the position of each product in each list.
CREATE TABLE SORT_TOW (
    SRT_ID     INT NOT NULL PRIMARY KEY,
    SRT_NAZWA  NVARCHAR(100) NULL
);
CREATE TABLE SRT_T3 (
    ST3_ID_SRT  INT NOT NULL,
    ST3_ID_T3   INT NOT NULL,
    ST3_SORT    INT NULL,
    PRIMARY KEY (ST3_ID_SRT, ST3_ID_T3)
);

-- Product groups, and the position of each product in a group (every new
-- product goes into group 1).
CREATE TABLE GRUPA_T3 (
    GRT_ID     INT NOT NULL PRIMARY KEY,
    GRT_NAZWA  NVARCHAR(100) NULL
);
CREATE TABLE GT3_T3 (
    GTT_ID_GRUPA_T3  INT NOT NULL,
    GTT_ID_T3        INT NOT NULL,
    GTT_SORT         INT NULL,
    PRIMARY KEY (GTT_ID_GRUPA_T3, GTT_ID_T3)
);

-- Messages to the sales representatives, and who receives each.
CREATE TABLE SMS (
    SMS_ID        INT NOT NULL PRIMARY KEY,
    SMS_TEMAT     NVARCHAR(100) NULL,
    SMS_ID_AUTOR  INT NULL,
    SMS_TRESC     NVARCHAR(1000) NULL
);
CREATE TABLE SMS_REP (
    SMSR_ID_REP  INT NOT NULL,
    SMSR_ID_SMS  INT NOT NULL,
    PRIMARY KEY (SMSR_ID_SMS, SMSR_ID_REP)
);

-- Stock of a product per sales representative and unit.
CREATE TABLE TOWAR3_STAN (
    TST_ID_TOW3    INT NOT NULL,
    TST_ID_REP     INT NOT NULL,
    TST_ID_JEDN    INT NOT NULL,
    TST_STAN_MAG   DECIMAL(18,4) NULL,
    TST_STAN_MAG1  DECIMAL(18,4) NULL,
    PRIMARY KEY (TST_ID_TOW3, TST_ID_REP, TST_ID_JEDN)
);
