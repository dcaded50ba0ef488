-- Address-classifier database of Veltron.
--
-- Run in SQL dialect 1 on a database with the default character set WIN1251.
-- One statement per block, each ending with a semicolon at the end of its line.
--
-- CODE is the classifier code SS RRR GGG PPP AA (region, district, town,
-- settlement, actuality). The district, town and settlement tables keep its
-- first 11 characters. Street codes begin with the 11-character code of their
-- town or settlement. OCATD is the 11-digit territorial code: its first 2
-- digits select a region's districts, its first 5 a district's towns and
-- settlements. The lists show NAME || " " || SOCR, so names are stored
-- without trailing blanks.

-- Regions. Filled outside the program.
CREATE TABLE REGION (
  NAME VARCHAR(40),
  SOCR VARCHAR(10),
  CODE VARCHAR(11),
  OCATD VARCHAR(11)
);

-- Districts. Rebuilt from KLADR_FULL by the classifier import.
CREATE TABLE RAION (
  NAME VARCHAR(40),
  SOCR VARCHAR(10),
  CODE VARCHAR(11),
  INDEXX VARCHAR(6),
  GNINMB VARCHAR(4),
  OCATD VARCHAR(11)
);

CREATE INDEX IX_RAION_OCATD ON RAION (OCATD);

-- Towns. Rebuilt from KLADR_FULL by the classifier import.
CREATE TABLE GOROD (
  NAME VARCHAR(40),
  SOCR VARCHAR(10),
  CODE VARCHAR(11),
  INDEXX VARCHAR(6),
  GNINMB VARCHAR(4),
  OCATD VARCHAR(11)
);

CREATE INDEX IX_GOROD_OCATD ON GOROD (OCATD);

CREATE INDEX IX_GOROD_CODE ON GOROD (CODE);

-- Settlements. Rebuilt from KLADR_FULL by the classifier import.
CREATE TABLE NASP (
  NAME VARCHAR(40),
  SOCR VARCHAR(10),
  CODE VARCHAR(11),
  INDEXX VARCHAR(6),
  GNINMB VARCHAR(4),
  OCATD VARCHAR(11)
);

CREATE INDEX IX_NASP_OCATD ON NASP (OCATD);

-- Streets. CODE is the 17-character street code of the classifier's street
-- file. GNINMB is kept so that the table can be refilled from that file.
CREATE TABLE STREET (
  NAME VARCHAR(40),
  SOCR VARCHAR(10),
  CODE VARCHAR(17),
  OCATD VARCHAR(11),
  INDEXX VARCHAR(6),
  GNINMB VARCHAR(4)
);

CREATE INDEX IX_STREET_OCATD ON STREET (OCATD);

CREATE INDEX IX_STREET_CODE ON STREET (CODE);

-- The whole classifier, one row per record of its main file (INDEXX holds
-- the file's INDEX field). The source of the import, filled outside the
-- program.
CREATE TABLE KLADR_FULL (
  NAME VARCHAR(40),
  SOCR VARCHAR(10),
  CODE VARCHAR(13),
  INDEXX VARCHAR(6),
  GNINMB VARCHAR(4),
  UNO VARCHAR(2),
  OCATD VARCHAR(11),
  STATUS VARCHAR(1)
);
