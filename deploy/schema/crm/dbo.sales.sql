-- CRM database, schema dbo: what the sales documents read besides the order
-- headers, payments and customers of the schema's own file. An order or an
-- invoice belongs to a task (TAS_ID_TAD 1 and 4: orders, 2: invoices) of a
-- visit at a customer; its lines are the order details; a cash receipt
-- pays dues through DUE_PAYMENT.

-- Tasks of a visit; TAS_ID_TAD is the task type.
CREATE TABLE TASK (
    TAS_GUID      VARCHAR(38) NOT NULL PRIMARY KEY,
    TAS_GUID_VIS  VARCHAR(38) NULL,
    TAS_ID_TAD    INT NULL
);
CREATE INDEX TASK_VIS ON TASK (TAS_GUID_VIS);

-- Visits at customers, by a CRM user (VIS_ID_USR, the sales rep).
CREATE TABLE VISIT (
    VIS_GUID        VARCHAR(38) NOT NULL PRIMARY KEY,
    VIS_GUID_CUS    VARCHAR(38) NULL,
    VIS_ID_USR      INT NULL,
    VIS_BEGIN_DATE  DATETIME NULL
);
CREATE INDEX VISIT_CUS ON VISIT (VIS_GUID_CUS);

-- Dictionary entries; an order's payment form is one (DIC_ENUM: its payment
-- term in days).
CREATE TABLE DICTIONARY (
    DIC_ID     INT NOT NULL PRIMARY KEY,
    DIC_NAME   NVARCHAR(100) NULL,
    DIC_ENUM   INT NULL
);

-- Products, and their ERP identifiers per organisation.
CREATE TABLE PRODUCT (
    PRO_ID                INT NOT NULL PRIMARY KEY,
    PRO_LIST_NAME         NVARCHAR(255) NULL,
    PRO_TRANSACTION_UNIT  NVARCHAR(20) NULL
);
CREATE TABLE PRODUCT_ORGANIZATION (
    POR_ID_PRO    INT NOT NULL,
    POR_ID_ORG    INT NOT NULL,
    POR_EXID_PRO  INT NULL,
    PRIMARY KEY (POR_ID_PRO, POR_ID_ORG)
);

-- Lines of an order or invoice.
CREATE TABLE ORDER_DETAIL (
    ORP_GUID              VARCHAR(38) NOT NULL PRIMARY KEY,
    ORP_GUID_ORD          VARCHAR(38) NOT NULL,
    ORP_ID_PRO            INT NOT NULL,
    ORP_QUANTITY          DECIMAL(18,4) NULL,
    ORP_LIST_PRICE_NET    DECIMAL(18,4) NULL,
    ORP_LIST_PRICE_GROSS  DECIMAL(18,4) NULL,
    ORP_DISCOUNT          DECIMAL(7,2) NULL,
    ORP_ID_TAX            INT NULL,
    ORP_LINE_TOTAL_NET    DECIMAL(18,2) NULL,
    ORP_LINE_TOTAL_GROSS  DECIMAL(18,2) NULL
);
CREATE INDEX ORDER_DETAIL_ORD ON ORDER_DETAIL (ORP_GUID_ORD);

-- Dues (an invoice to be paid, by its number DUE_NAME), and the payments
-- that settle them.
CREATE TABLE DUE (
    DUE_GUID      VARCHAR(38) NOT NULL PRIMARY KEY,
    DUE_GUID_CUS  VARCHAR(38) NULL,
    DUE_NAME      NVARCHAR(50) NULL,
    DUE_AMOUNT    DECIMAL(18,2) NULL
);
CREATE TABLE DUE_PAYMENT (
    DUP_GUID_DUE  VARCHAR(38) NOT NULL,
    DUP_GUID_PAY  VARCHAR(38) NOT NULL,
    DUP_AMOUNT    DECIMAL(18,2) NULL,
    PRIMARY KEY (DUP_GUID_DUE, DUP_GUID_PAY)
);
CREATE INDEX DUE_PAYMENT_PAY ON DUE_PAYMENT (DUP_GUID_PAY);

-- The transfer's selections: orders and invoices by status, cash receipts by status.
CREATE INDEX ORDER_HEADER_STATUS ON ORDER_HEADER (ORD_ID_STATUS);
CREATE INDEX PAYMENT_STATUS ON PAYMENT (PAY_STATUS);
