-- ERP database, schema CDN: the tables the posting of sales documents reads
-- and writes, and the ERP's own login tables. Runs after CDN.sql. Orders
-- (TrN_TypDokumentu 308), invoices (302) and their warehouse issues (306)
-- live in TraNag/TraElem of CDN.sql; cash receipts, payment events and
-- settlements here.

-- The ERP's operators (the automation's login checks code and password) and
-- the company this database holds (the login names it). A fresh database
-- has the operator ADMIN with an empty password, as the ERP installs it.
CREATE TABLE Operatorzy (
    Ope_OpeID        INT NOT NULL PRIMARY KEY,
    Ope_Kod          VARCHAR(20) NOT NULL,
    Ope_Nazwa        NVARCHAR(50) NULL,
    Ope_Haslo        NVARCHAR(50) NULL,
    Ope_Nieaktywny   INT NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX Operatorzy_Kod ON Operatorzy (Ope_Kod);
INSERT INTO Operatorzy (Ope_OpeID, Ope_Kod, Ope_Nazwa, Ope_Haslo, Ope_Nieaktywny) VALUES (1, 'ADMIN', 'Administrator', '', 0);

CREATE TABLE Firmy (
    Fir_FirID   INT NOT NULL PRIMARY KEY,
    Fir_Nazwa   NVARCHAR(100) NOT NULL
);
CREATE UNIQUE INDEX Firmy_Nazwa ON Firmy (Fir_Nazwa);

-- Payment forms (FPl_Termin: days to the due date).
CREATE TABLE FormyPlatnosci (
    FPl_FPlId    INT NOT NULL PRIMARY KEY,
    FPl_Nazwa    NVARCHAR(40) NOT NULL,
    FPl_Typ      INT NULL,
    FPl_Termin   INT NULL
);
CREATE UNIQUE INDEX FormyPlatnosci_Nazwa ON FormyPlatnosci (FPl_Nazwa);

-- Document definitions. DDf_Numeracja is the numbering scheme: @rok is the
-- year of the document date, @rejestr the cash account's symbol, @numer
-- (trade documents) or @numerS (cash entries) the number within the
-- definition, the year and (cash entries) the account.
-- NOTE: src/erp/StandInSave.cpp numbers by this scheme; the triggers below
-- rebuild the full number from the number string the same way.
CREATE TABLE DefDokum (
    DDf_DDfID      INT NOT NULL PRIMARY KEY,
    DDf_Symbol     VARCHAR(10) NOT NULL,
    DDf_Nazwa      NVARCHAR(50) NULL,
    DDf_Klasa      INT NOT NULL,
    DDf_Numeracja  VARCHAR(50) NOT NULL
);
CREATE UNIQUE INDEX DefDokum_Symbol ON DefDokum (DDf_Symbol);

-- Cash and bank accounts (registers) and their reports (a report covers the
-- days BRp_DataDok to BRp_DataZam).
CREATE TABLE BnkRachunki (
    BRa_BRaID    INT NOT NULL PRIMARY KEY,
    BRa_Symbol   VARCHAR(20) NOT NULL,
    BRa_Nazwa    NVARCHAR(50) NOT NULL
);
CREATE UNIQUE INDEX BnkRachunki_Symbol ON BnkRachunki (BRa_Symbol);

CREATE TABLE BnkRaporty (
    BRp_BRpID      INT NOT NULL PRIMARY KEY,
    BRp_BRaID      INT NOT NULL,
    BRp_NumerPelny VARCHAR(30) NULL,
    BRp_DataDok    DATETIME NOT NULL,
    BRp_DataZam    DATETIME NOT NULL,
    BRp_Zamkniety  INT NOT NULL DEFAULT 0
);
CREATE INDEX BnkRaporty_Rachunek ON BnkRaporty (BRp_BRaID, BRp_DataDok);

-- Cash entries (a cash receipt: BZp_Kierunek 1). Full number
-- BZp_NumerPelny, made of BZp_NumerString with its "@numerS" (or "@numer")
-- replaced by BZp_NumerNr. BZp_KwotaRozliczona: the part settled so far;
-- BZp_NumerObcy: the number the entry has in the system it came from.
CREATE TABLE BnkZapisy (
    BZp_BZpID           INT NOT NULL PRIMARY KEY,
    BZp_BRaID           INT NOT NULL,
    BZp_BRpID           INT NOT NULL,
    BZp_DDfId           INT NULL,
    BZp_NumerPelny      VARCHAR(30) NULL,
    BZp_NumerString     VARCHAR(30) NULL,
    BZp_NumerNr         INT NULL,
    BZp_DataDok         DATETIME NULL,
    BZp_Kierunek        INT NOT NULL,
    BZp_Kwota           DECIMAL(15,2) NOT NULL,
    BZp_KwotaRozliczona DECIMAL(15,2) NOT NULL DEFAULT 0,
    BZp_PodmiotID       INT NULL,
    BZp_Opis            NVARCHAR(255) NULL,
    BZp_NumerObcy       NVARCHAR(30) NULL
);
CREATE INDEX BnkZapisy_NumerObcy ON BnkZapisy (BZp_NumerObcy);
CREATE UNIQUE INDEX BnkZapisy_Numer ON BnkZapisy (BZp_NumerString, BZp_NumerNr);
CREATE INDEX BnkZapisy_NumerPelny ON BnkZapisy (BZp_NumerPelny);

-- Payment events: what a document is to pay or receive (an invoice's is
-- BZd_DokumentTyp 1, BZd_DokumentID its TrN_TrNID). BZd_KwotaRozliczona is
-- the part settled so far; BZd_Rozliczono 1 once it is settled in full.
CREATE TABLE BnkZdarzenia (
    BZd_BZdId           INT NOT NULL PRIMARY KEY,
    BZd_DokumentTyp     INT NOT NULL,
    BZd_DokumentID      INT NOT NULL,
    BZd_NumerPelny      VARCHAR(30) NULL,
    BZd_PodmiotID       INT NULL,
    BZd_FPlId           INT NULL,
    BZd_DataDok         DATETIME NULL,
    BZd_Termin          DATETIME NULL,
    BZd_Kierunek        INT NOT NULL,
    BZd_Kwota           DECIMAL(15,2) NOT NULL,
    BZd_KwotaRozliczona DECIMAL(15,2) NOT NULL DEFAULT 0,
    BZd_Rozliczono      INT NOT NULL DEFAULT 0
);
CREATE INDEX BnkZdarzenia_Dokument ON BnkZdarzenia (BZd_DokumentID, BZd_DokumentTyp);

-- Settlements: a cash entry paired with a payment event for an amount.
CREATE TABLE BnkRozliczenia (
    BRo_BRoID    INT NOT NULL PRIMARY KEY,
    BRo_BZpID    INT NOT NULL,
    BRo_BZdID    INT NOT NULL,
    BRo_Kwota    DECIMAL(15,2) NOT NULL,
    BRo_Data     DATETIME NULL
);
CREATE INDEX BnkRozliczenia_Zdarzenie ON BnkRozliczenia (BRo_BZdID);
CREATE INDEX BnkRozliczenia_Zapis ON BnkRozliczenia (BRo_BZpID);

-- Attribute values of trade documents (DAt_TrNID) and cash entries
-- (DAt_BZpID), under the definitions of CDN.DefAtrybuty. The attribute
-- ID_CRM holds the key a document has in the CRM (the GUID of its order
-- header or payment): a posting finds by it what an earlier posting of the
-- same CRM document saved.
CREATE TABLE DokAtrybuty (
    DAt_DAtID       INT NOT NULL PRIMARY KEY,
    DAt_DeAID       INT NOT NULL,
    DAt_TrNID       INT NULL,
    DAt_BZpID       INT NULL,
    DAt_WartoscTxt  NVARCHAR(100) NULL
);
CREATE INDEX DokAtrybuty_Wartosc ON DokAtrybuty (DAt_DeAID, DAt_WartoscTxt);
CREATE INDEX DokAtrybuty_TraNag ON DokAtrybuty (DAt_TrNID);
CREATE INDEX DokAtrybuty_BnkZapis ON DokAtrybuty (DAt_BZpID);
-- The definition of ID_CRM, as the program's installation sets it up in the
-- ERP (an id far from those an ERP's users take first).
INSERT INTO DefAtrybuty (DeA_DeAId, DeA_Kod, DeA_Nazwa, DeA_Typ) VALUES (900, 'ID_CRM', 'Identyfikator dokumentu w systemie CRM', 1);

-- A trade document's number is unique within its kind; the number an order
-- has in the CRM (its foreign number) is looked up to refuse a second order
-- under it.
CREATE INDEX TraNag_NumerObcy ON TraNag (TrN_NumerObcy);
CREATE UNIQUE INDEX TraNag_Numer ON TraNag (TrN_TypDokumentu, TrN_NumerString, TrN_NumerNr);

-- The ERP's own server-side logic: when a number string or number changes
-- (a number written into a document after it was saved), the full number
-- follows. NOTE: SQLite takes no alias on the target of an UPDATE inside a
-- trigger, so the body names the table by its stored name in quotes (see
-- src/db/EmbeddedDatabase.h), which the statement translation leaves as it is.
CREATE TRIGGER TraNag_NumerPelny AFTER UPDATE OF TrN_NumerString, TrN_NumerNr ON TraNag
WHEN NEW.TrN_NumerString IS NOT NULL AND NEW.TrN_NumerNr IS NOT NULL
BEGIN
    UPDATE "CDN.TraNag" SET TrN_NumerPelny = REPLACE(NEW.TrN_NumerString, '@numer', CAST(NEW.TrN_NumerNr AS TEXT))
     WHERE TrN_TrNID = NEW.TrN_TrNID;
END;

CREATE TRIGGER BnkZapisy_NumerPelny AFTER UPDATE OF BZp_NumerString, BZp_NumerNr ON BnkZapisy
WHEN NEW.BZp_NumerString IS NOT NULL AND NEW.BZp_NumerNr IS NOT NULL
BEGIN
    UPDATE "CDN.BnkZapisy" SET BZp_NumerPelny = REPLACE(REPLACE(NEW.BZp_NumerString, '@numerS', CAST(NEW.BZp_NumerNr AS TEXT)), '@numer', CAST(NEW.BZp_NumerNr AS TEXT))
     WHERE BZp_BZpID = NEW.BZp_BZpID;
END;

-- The standard document definitions of a fresh ERP database: orders (RO),
-- invoices (FA), the warehouse issues the ERP generates for invoices (WZ)
-- and cash receipts (KP).
INSERT INTO DefDokum (DDf_DDfID, DDf_Symbol, DDf_Nazwa, DDf_Klasa, DDf_Numeracja) VALUES (1, 'RO', 'Rezerwacja odbiorcy', 308, 'RO/@numer/@rok');
INSERT INTO DefDokum (DDf_DDfID, DDf_Symbol, DDf_Nazwa, DDf_Klasa, DDf_Numeracja) VALUES (2, 'FA', 'Faktura sprzedaży', 302, 'FA/@numer/@rok');
INSERT INTO DefDokum (DDf_DDfID, DDf_Symbol, DDf_Nazwa, DDf_Klasa, DDf_Numeracja) VALUES (3, 'WZ', 'Wydanie zewnętrzne', 306, 'WZ/@numer/@rok');
INSERT INTO DefDokum (DDf_DDfID, DDf_Symbol, DDf_Nazwa, DDf_Klasa, DDf_Numeracja) VALUES (4, 'KP', 'Kasa przyjmie', 1, 'KP/@numerS/@rejestr/@rok');
