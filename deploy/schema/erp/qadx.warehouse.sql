-- ERP database, schema qadx: the staging tables of the warehouse interface,
-- into which the CRM's issues, complaints and restocking documents are
-- written for the ERP's import. One record is a header row (x7ln_mstr) and
-- its numbered lines (x7lnd_det), tied by the record number x7ln_nbr =
-- x7lnd_nbr. The u## columns hold the upper-cased values.

CREATE TABLE x7ln_mstr (
    progress_recid     INT NOT NULL PRIMARY KEY,
    x7ln_app           VARCHAR(8) NOT NULL,
    "u##x7ln_app"      VARCHAR(8) NOT NULL,
    x7ln_impexp        VARCHAR(1) NOT NULL,
    "u##x7ln_impexp"   VARCHAR(1) NOT NULL,
    x7ln_nbr           INT NOT NULL,
    x7ln_type          VARCHAR(8) NOT NULL,
    x7ln_status        VARCHAR(1) NULL,
    "u##x7ln_status"   VARCHAR(1) NULL,
    x7ln_owner         VARCHAR(8) NULL,
    "u##x7ln_owner"    VARCHAR(8) NULL,
    x7ln_date          DATE NULL,
    x7ln_batch_date    DATE NULL,
    x7ln_key1          VARCHAR(30) NULL,
    "u##x7ln_key1"     VARCHAR(30) NULL,
    x7ln_key2          VARCHAR(30) NULL,
    "u##x7ln_key2"     VARCHAR(30) NULL,
    x7ln_key3          VARCHAR(50) NULL,
    "u##x7ln_key3"     VARCHAR(50) NULL
);
-- One record per number of an application and direction.
CREATE UNIQUE INDEX x7ln_mstr_nbr ON x7ln_mstr ("u##x7ln_app", "u##x7ln_impexp", x7ln_nbr);
-- The duplicate check: a record of a type and document number.
CREATE INDEX x7ln_mstr_key3 ON x7ln_mstr ("u##x7ln_app", x7ln_impexp, x7ln_type, "u##x7ln_owner", "u##x7ln_key3");

CREATE TABLE x7lnd_det (
    progress_recid     INT NOT NULL PRIMARY KEY,
    x7lnd_app          VARCHAR(8) NOT NULL,
    "u##x7lnd_app"     VARCHAR(8) NOT NULL,
    x7lnd_impexp       VARCHAR(1) NOT NULL,
    "u##x7lnd_impexp"  VARCHAR(1) NOT NULL,
    x7lnd_nbr          INT NOT NULL,
    x7lnd_linenbr      INT NOT NULL,
    x7lnd_line         VARCHAR(255) NULL
);
-- One line per number within a record.
CREATE UNIQUE INDEX x7lnd_det_line ON x7lnd_det ("u##x7lnd_app", "u##x7lnd_impexp", x7lnd_nbr, x7lnd_linenbr);

-- Sequence of the line rows, read as qadx.x7lnd_det_seq.nextval (the header
-- rows' sequence x7ln_mstr_seq is in qadx.sql).
-- NOTE: a sequence is a one-column, one-row table, as src/db/EmbeddedDatabase.h sets out.
CREATE TABLE x7lnd_det_seq (Value INTEGER NOT NULL);
INSERT INTO x7lnd_det_seq VALUES (0);
