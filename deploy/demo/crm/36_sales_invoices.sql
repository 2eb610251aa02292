-- Demo data of the CRM database for the ERP invoices and corrections that
-- come into the CRM (deploy/demo/erp/36_sales_invoices.sql): the identifier
-- range of the sales documents (table 7), the payment forms the ERP names
-- (dictionary category 9), and rep 0, under whom the exchange keeps its
-- ranges and whose code ends the numbers of a correction's warehouse issue.
-- Customers 1001 to 1008, products 4001 to 4008 (unit szt), the VAT
-- entries 23 and 8, the default supplier and the price list come from the
-- warehouse demo file.

INSERT INTO dba.Zakres (ZAK_ID_Rep, ZAK_Tabela, ZAK_Min, ZAK_Max) SELECT 0, 7, 6000, 100000 WHERE NOT EXISTS (SELECT 1 FROM dba.Zakres WHERE ZAK_ID_Rep = 0 AND ZAK_Tabela = 7);
INSERT INTO dba.Zakres (ZAK_ID_Rep, ZAK_Tabela, ZAK_Min, ZAK_Max) SELECT 0, 251, 1, 1000000 WHERE NOT EXISTS (SELECT 1 FROM dba.Zakres WHERE ZAK_ID_Rep = 0 AND ZAK_Tabela = 251);
INSERT INTO dba.Slownik (SLO_ID, SLO_ID_KATEG, SLO_NAZWA, SLO_AKTYW, SLO_NUM1) SELECT 3691, 9, 'Przelew', 1, NULL WHERE NOT EXISTS (SELECT 1 FROM dba.Slownik WHERE SLO_ID_KATEG = 9 AND SLO_NAZWA = 'Przelew');
INSERT INTO dba.Slownik (SLO_ID, SLO_ID_KATEG, SLO_NAZWA, SLO_AKTYW, SLO_NUM1) SELECT 3692, 9, 'Gotówka', 1, NULL WHERE NOT EXISTS (SELECT 1 FROM dba.Slownik WHERE SLO_ID_KATEG = 9 AND SLO_NAZWA = 'Gotówka');
INSERT INTO dba.Rep (REP_ID, REP_EXID, REP_IMIE, REP_NAZWISKO, REP_AKTYW, REP_DANE1) SELECT 0, NULL, 'Centrala', 'Centrala', 1, 'C01' WHERE NOT EXISTS (SELECT 1 FROM dba.Rep WHERE REP_ID = 0);
