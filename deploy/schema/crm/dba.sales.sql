-- CRM database, schema dba: what the sales documents add to the base file
-- (dba.sql holds ZLECENIE_SP and the dictionaries, ranges, registry, reps,
-- customers, payers, suppliers, products and units the sales documents read;
-- dba.products.sql the product-unit rows TOW3_JEDNOSTKA).

-- The documents of an invoice by the invoice they correct, and their number.
CREATE INDEX ZLECENIE_SP_RODZIC ON ZLECENIE_SP (ZSP_RODZIC, ZSP_FLAGA2);

-- The positions of one sales document at a time, as the exchange writes them
-- before the CRM's procedures encode them (src/crm/SalesProcedures.h): orders
-- (ResultProdInfo), invoices (ResultProdInfoFA) and invoice corrections
-- (ResultProdInfoFK). The template procedure of the kind empties its table.
-- The primary keys make a second line of one product in one document (in a
-- correction: of one product and line type) a duplicate, which the exchange
-- merges into the first line.
-- NOTE: the column names are those the program's statements quote, and their
-- order is that of the encoded layout below.
CREATE TABLE ResultProdInfo (
    RepID               INT NULL,
    ZlecenieID          INT NOT NULL,
    KlientID            INT NULL,
    TowarID             INT NOT NULL,
    Nazwa               VARCHAR(40) NULL,
    Magazyn             INT NULL,
    "Stara ilość"       DECIMAL(15,4) NULL,
    "Ilość"             DECIMAL(15,4) NULL,
    Rabat               DECIMAL(9,2) NULL,
    "Cena jednostkowa"  DECIMAL(15,2) NULL,
    Jednostka           VARCHAR(20) NULL,
    "ID promocji"       INT NULL,
    "Cena sprzedaży"    DECIMAL(15,2) NULL,
    Rabat1              DECIMAL(9,2) NULL,
    "Stawka VAT"        DECIMAL(9,2) NULL,
    "Typ VAT"           INT NULL,
    PRIMARY KEY (ZlecenieID, TowarID)
);

CREATE TABLE ResultProdInfoFA (
    RepID               INT NULL,
    ZlecenieID          INT NOT NULL,
    KlientID            INT NULL,
    TowarID             INT NOT NULL,
    Nazwa               VARCHAR(40) NULL,
    Magazyn             INT NULL,
    "Stara ilość"       DECIMAL(15,4) NULL,
    "Ilość"             DECIMAL(15,4) NULL,
    Rabat               DECIMAL(9,2) NULL,
    "Cena jednostkowa"  DECIMAL(15,2) NULL,
    Jednostka           VARCHAR(20) NULL,
    "ID promocji"       INT NULL,
    "Cena sprzedaży"    DECIMAL(15,2) NULL,
    Rabat1              DECIMAL(9,2) NULL,
    "Stawka VAT"        DECIMAL(9,2) NULL,
    "ID dokumentu"      INT NULL,
    "Typ VAT"           INT NULL,
    PRIMARY KEY (ZlecenieID, TowarID)
);

-- "Typ pozycji": 0 the line as it stood on the corrected invoice, 1 the
-- line as corrected; "Numer pozycji" the line's number on the correction.
CREATE TABLE ResultProdInfoFK (
    RepID               INT NULL,
    ZlecenieID          INT NOT NULL,
    KlientID            INT NULL,
    TowarID             INT NOT NULL,
    Nazwa               VARCHAR(40) NULL,
    Magazyn             INT NULL,
    "Stara ilość"       DECIMAL(15,4) NULL,
    "Ilość"             DECIMAL(15,4) NULL,
    Rabat               DECIMAL(9,2) NULL,
    "Cena jednostkowa"  DECIMAL(15,2) NULL,
    Jednostka           VARCHAR(20) NULL,
    "ID promocji"       INT NULL,
    "Cena sprzedaży"    DECIMAL(15,2) NULL,
    Rabat1              DECIMAL(9,2) NULL,
    "Stawka VAT"        DECIMAL(9,2) NULL,
    "ID dokumentu"      INT NULL,
    "Typ VAT"           INT NULL,
    "Typ pozycji"       INT NOT NULL,
    "Numer pozycji"     INT NULL,
    PRIMARY KEY (ZlecenieID, TowarID, "Typ pozycji")
);

-- The encoded positions of the sales documents: one row per document and
-- product-info configuration (PIZ_ID_UIN: 100 orders, 101 invoices, 102
-- corrections). PIZ_DANE holds the positions, one line per position (lines
-- end with a line feed), each line the columns of the document's result
-- table after ZlecenieID, in the table's order:
--   RepID;KlientID;TowarID;"Nazwa";Magazyn;Stara ilość;Ilość;Rabat;
--   Cena jednostkowa;"Jednostka";ID promocji;Cena sprzedaży;Rabat1;
--   Stawka VAT[;ID dokumentu];Typ VAT[;Typ pozycji;Numer pozycji]
-- (ID dokumentu for invoices and corrections, the last two for corrections)
-- separated by ";": numbers written plainly with "." as the decimal point,
-- texts in double quotes (a quote inside doubled), an empty field for NULL.
-- NOTE: src/crm/SalesProcedures.cpp writes and reads this layout.
CREATE TABLE PRODINFO_ZS (
    PIZ_ID_ZLECENIE_SP  INT NOT NULL,
    PIZ_ID_UIN          INT NOT NULL,
    PIZ_DANE            NTEXT NULL,
    PRIMARY KEY (PIZ_ID_ZLECENIE_SP, PIZ_ID_UIN)
);
