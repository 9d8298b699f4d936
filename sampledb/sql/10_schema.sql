-- The sample warehouse database: tables and views of schema dbo and the store schema pos.
--
-- Conventions (the warehouse application's own):
--   * a table's own key ends in SN, a reference to another table's key ends in ID; keys are exact
--     decimals with a fractional part (numeric(18,3): 1.101, 2.101, ...), written into SQL as plain
--     decimal text; aTarakonesh is keyed by a small integer, TarakoneshID;
--   * codes (AnbarCode, KalaCode, ...) are texts of digits;
--   * names are in Dsc, Persian written with the Arabic letters kaf (ك) and yeh (ي);
--   * solar dates are texts yymmdd of six characters (MoaserDate, InvDate, ...);
--   * quantities are numeric(18,3), rial values numeric(18,0).
-- Names are unquoted (so folded to lower case); dbo.sys_column_names keeps the spelling that the
-- application's SQL uses for every column, filled from this file when a database is created.

CREATE SCHEMA IF NOT EXISTS dbo;
CREATE SCHEMA IF NOT EXISTS pos;
SET search_path = dbo, public;

-- Spelling of column names for result sets that come back in lower case (select *).
CREATE TABLE dbo.sys_column_names (
  name_lower text PRIMARY KEY,
  name       text NOT NULL
);

-- Master tables --------------------------------------------------------------------------------

CREATE TABLE dbo.aAnbar (                        -- warehouses
  AnbarSN        numeric(18,3) PRIMARY KEY,
  AnbarCode      varchar(10)   NOT NULL,          -- digits; ordered and compared as an integer
  Dsc            varchar(100)  NOT NULL
);

CREATE TABLE dbo.aNoeAnbar (                     -- warehouse types (1.101, 2.101, 3.101, 5.101)
  NoeAnbarSN     numeric(18,3) PRIMARY KEY,
  NoeAnbarCode   varchar(10)   NOT NULL,
  Dsc            varchar(100)  NOT NULL
);

CREATE TABLE dbo.aGorooheKala (                  -- item groups
  GorooheKalaSN   numeric(18,3) PRIMARY KEY,
  GorooheKalaCode varchar(10)   NOT NULL,         -- digits; compared as an integer
  Dsc             varchar(100)  NOT NULL
);

CREATE TABLE dbo.aVahedeSanjesh (                -- units of measure
  VahedeSanjeshSN numeric(18,3) PRIMARY KEY,
  Dsc             varchar(50)   NOT NULL
);

CREATE TABLE dbo.aNoeKala (                      -- item types
  NoeKalaSN      numeric(18,3) PRIMARY KEY,
  NoeKalaCode    varchar(10)   NOT NULL,
  Dsc            varchar(100)  NOT NULL
);

CREATE TABLE dbo.aKala (                         -- items
  KalaSN          numeric(18,3) PRIMARY KEY,
  KalaCode        varchar(20)   NOT NULL,         -- digits
  Dsc             varchar(150)  NOT NULL,
  GorooheKalaID   numeric(18,3) NOT NULL REFERENCES dbo.aGorooheKala,
  VahedeSanjeshID numeric(18,3) NOT NULL REFERENCES dbo.aVahedeSanjesh,
  NoeKalaID       numeric(18,3) NOT NULL REFERENCES dbo.aNoeKala,
  ManbaeTahiyeh   smallint      NOT NULL          -- procurement source 1, 2 or 3
);
CREATE INDEX akala_goroohekalaid ON dbo.aKala (GorooheKalaID);

CREATE TABLE dbo.aTarakonesh (                   -- transaction types: 1-81 receipts, 101-181 issues
  TarakoneshID   integer       PRIMARY KEY,
  Dsc            varchar(100)  NOT NULL,
  Tartib         integer       NOT NULL,          -- display order
  Disabled       smallint      NOT NULL DEFAULT 0 -- 0 for types in use
);

CREATE TABLE dbo.aTarafeSanad (                  -- document parties
  TarafeSanadSN   numeric(18,3) PRIMARY KEY,
  TarafeSanadCode varchar(10)   NOT NULL,         -- digits
  Dsc             varchar(150)  NOT NULL,
  isprojeh        smallint      NOT NULL DEFAULT 0
);

-- Items per supplier, behind vw_KalaPeymankar.
CREATE TABLE dbo.aKalaPeymankar (
  KalaPeymankarSN numeric(18,3) PRIMARY KEY,
  TarafeSanadID   numeric(18,3) NOT NULL REFERENCES dbo.aTarafeSanad,
  KalaID          numeric(18,3) NOT NULL REFERENCES dbo.aKala
);

CREATE TABLE dbo.aBarnameh (                     -- waybills
  BarnamehSN     numeric(18,3) PRIMARY KEY,
  BarnamehCode   varchar(20)   NOT NULL,
  BarnamehDate   varchar(6)
);

-- Documents ------------------------------------------------------------------------------------

CREATE TABLE dbo.aSanad (                        -- document headers
  SanadSN        numeric(18,3) PRIMARY KEY,
  AnbarID        numeric(18,3) NOT NULL REFERENCES dbo.aAnbar,
  NoeAnbarID     numeric(18,3) NOT NULL REFERENCES dbo.aNoeAnbar,
  TarakoneshID   integer       NOT NULL REFERENCES dbo.aTarakonesh,
  TarafeSanadID  numeric(18,3) REFERENCES dbo.aTarafeSanad,
  EDAnbarID      numeric(18,3) REFERENCES dbo.aAnbar,      -- counterpart of a transfer
  EDNoeAnbarID   numeric(18,3) REFERENCES dbo.aNoeAnbar,
  MoaserDate     varchar(6)    NOT NULL,          -- effective solar date yymmdd
  Shomareh       integer       NOT NULL,          -- document number
  Shomareh1      integer,                         -- reference number
  Vaziyat        smallint      NOT NULL,          -- 1 temporary, 4 final
  tozih          varchar(250),
  MarjaSanadID   numeric(18,3),                   -- reference document (aSanad.SanadSN)
  BarnamehID     numeric(18,3) REFERENCES dbo.aBarnameh
);
CREATE INDEX asanad_anbar ON dbo.aSanad (AnbarID, NoeAnbarID, MoaserDate);
CREATE INDEX asanad_moaserdate ON dbo.aSanad (MoaserDate);
-- Documents printed by key range look up the document that replaces each one.
CREATE INDEX asanad_marjasanadid ON dbo.aSanad (MarjaSanadID);

CREATE TABLE dbo.aRadifeSanad (                  -- document rows
  RadifeSanadSN   numeric(18,3) PRIMARY KEY,
  SanadID         numeric(18,3) NOT NULL REFERENCES dbo.aSanad,
  KalaID          numeric(18,3) NOT NULL REFERENCES dbo.aKala,
  MeghdareVaredeh numeric(18,3),                  -- quantity received (may be null)
  MeghdareSadereh numeric(18,3),                  -- quantity issued (may be null)
  ESVaziyat       smallint                        -- null unless a correction touched the row
);
CREATE INDEX aradifesanad_sanadid ON dbo.aRadifeSanad (SanadID);
CREATE INDEX aradifesanad_kalaid ON dbo.aRadifeSanad (KalaID);

CREATE TABLE dbo.aRialeSanad (                   -- rial values of the rows
  RialeSanadSN    numeric(18,3) PRIMARY KEY,
  RadifeSanadID   numeric(18,3) NOT NULL REFERENCES dbo.aRadifeSanad,
  GheymateVaredeh numeric(18,0),
  GheymateSadereh numeric(18,0)
);
CREATE INDEX arialesanad_radifesanadid ON dbo.aRialeSanad (RadifeSanadID);

CREATE TABLE dbo.aSanadeMali (                   -- financial record of a document
  SanadeMaliSN   numeric(18,3) PRIMARY KEY,
  SanadID        numeric(18,3) NOT NULL REFERENCES dbo.aSanad,
  TarafeSanadID  numeric(18,3) REFERENCES dbo.aTarafeSanad,
  TarakoneshID   integer       REFERENCES dbo.aTarakonesh
);
CREATE INDEX asanademali_sanadid ON dbo.aSanadeMali (SanadID);

-- Rights and settings --------------------------------------------------------------------------

CREATE TABLE dbo.aUserAnbar (                    -- warehouse rights
  UserAnbarSN    numeric(18,3) PRIMARY KEY,
  UserID         integer       NOT NULL,
  AnbarID        numeric(18,3) NOT NULL REFERENCES dbo.aAnbar,
  NoeAnbarID     numeric(18,3) NOT NULL REFERENCES dbo.aNoeAnbar,
  Enabled        smallint      NOT NULL           -- 1 when in force
);
CREATE INDEX auseranbar_userid ON dbo.aUserAnbar (UserID);

CREATE TABLE dbo.preferences (                   -- host settings (read only for the reports)
  PrefrenceId      integer     PRIMARY KEY,
  PreferenceKey    varchar(50) NOT NULL,
  PrefInt1Value    integer,
  PrefInt2Value    integer,
  PrefVarCharValue varchar(500)
);

-- Document print log (the only tables the reports write).
CREATE TABLE dbo.aPrint_Asnad_Temp (
  sanadid        numeric(18,3) NOT NULL,
  pageno         integer       NOT NULL,
  userid         integer       NOT NULL,
  StationID      varchar(128)  NOT NULL,
  hostid         varchar(128)  NOT NULL
);
CREATE INDEX aprint_asnad_temp_station ON dbo.aPrint_Asnad_Temp (userid, StationID, hostid);

CREATE TABLE dbo.aprint_asnad (
  sanadid        numeric(18,3) NOT NULL,
  printdate      varchar(20)   NOT NULL
);
CREATE INDEX aprint_asnad_sanadid ON dbo.aprint_asnad (sanadid);

-- Stock-taking, ordering parameters, identity cards -------------------------------------------

CREATE TABLE dbo.aAnbarGardani (                 -- stock-taking periods
  AnbarGardaniSN   numeric(18,3) PRIMARY KEY,
  AnbarGardaniCode varchar(10)   NOT NULL,
  Dsc              varchar(100)  NOT NULL,
  AnbarID          numeric(18,3) NOT NULL REFERENCES dbo.aAnbar,
  NoeAnbarID       numeric(18,3) NOT NULL REFERENCES dbo.aNoeAnbar,
  Date             varchar(6)    NOT NULL,        -- start date yymmdd
  Vaziyat4         smallint                       -- 1..5, see docs/sampledb.md
);

CREATE TABLE dbo.aSefareshParam (                -- ordering parameters per warehouse and item
  SefareshParamSN numeric(18,3) PRIMARY KEY,
  AnbarID         numeric(18,3) NOT NULL REFERENCES dbo.aAnbar,
  KalaID          numeric(18,3) NOT NULL REFERENCES dbo.aKala,
  SefareshDate    varchar(6)    NOT NULL,
  SefareshOpt     numeric(18,3),
  MojoodiMin      numeric(18,3),
  MojoodiMax      numeric(18,3),
  Etminan         numeric(18,3),
  SefareshPoint   numeric(18,3),
  LeadTime        integer,
  Matlob          numeric(18,3)
);

CREATE TABLE dbo.aKarteShenasaee1 (              -- item identity cards
  KarteShenasaeeSN1 numeric(18,3) PRIMARY KEY,
  SanadID           numeric(18,3) NOT NULL REFERENCES dbo.aSanad,
  RadifeSanadID     numeric(18,3) REFERENCES dbo.aRadifeSanad,
  KalaID            numeric(18,3) NOT NULL REFERENCES dbo.aKala,
  AnbarID           numeric(18,3) REFERENCES dbo.aAnbar,
  NoeAnbarID        numeric(18,3) REFERENCES dbo.aNoeAnbar,
  ShomarehKart      varchar(20)   NOT NULL,
  BatchNum          varchar(20),
  ShExpireDate      varchar(6),                   -- solar expiry date yymmdd
  MExpireDate       varchar(8),                   -- Gregorian expiry date yyyymmdd
  MeghdareVaredeh   numeric(18,3),
  MeghdareSadereh   numeric(18,3),                -- set on the issue rows of a card number
  Ebtal             smallint                      -- 1 when the card is void
);

-- Views ----------------------------------------------------------------------------------------

CREATE VIEW dbo.V_aNoeKala AS
  SELECT NoeKalaSN AS NoeKalaSn, NoeKalaCode AS NoeKalaCode, Dsc AS Dsc FROM dbo.aNoeKala;

CREATE VIEW dbo.vw_KalaPeymankar AS
  SELECT p.TarafeSanadID AS TarafeGharardadId, t.Dsc AS TarafeGharardad, p.KalaID AS KalaId
  FROM dbo.aKalaPeymankar p JOIN dbo.aTarafeSanad t ON t.TarafeSanadSN = p.TarafeSanadID;

-- The rows of the fetch benchmark: document rows with their document, eight columns.
CREATE VIEW dbo.vw_BenchRows AS
  SELECT r.RadifeSanadSN AS RadifeSanadSN, s.SanadSN AS SanadSN, s.MoaserDate AS MoaserDate,
         s.Shomareh AS Shomareh, s.TarakoneshID AS TarakoneshID, r.KalaID AS KalaID,
         r.MeghdareVaredeh AS MeghdareVaredeh, r.MeghdareSadereh AS MeghdareSadereh
  FROM dbo.aRadifeSanad r JOIN dbo.aSanad s ON s.SanadSN = r.SanadID;

-- Store schema (the shops' own database, reached as Pos..) -------------------------------------

CREATE TABLE pos.Category (                      -- product categories: numbers are group codes
  CategoryId     integer       PRIMARY KEY,
  gName          varchar(100)  NOT NULL
);

CREATE TABLE pos.Product (                       -- a product's key is the item's KalaSN
  ProductId      numeric(18,3) PRIMARY KEY,
  CategoryId     integer       NOT NULL REFERENCES pos.Category,
  StockUnitId    numeric(18,3) NOT NULL,          -- aVahedeSanjesh.VahedeSanjeshSN
  pName          varchar(150)  NOT NULL
);

CREATE TABLE pos.ProductUnit (                   -- units a product is sold in
  pUnitId        integer       PRIMARY KEY,
  ProductId      numeric(18,3) NOT NULL REFERENCES pos.Product,
  UnitId         numeric(18,3) NOT NULL,          -- aVahedeSanjesh.VahedeSanjeshSN
  Ratio          numeric(18,3) NOT NULL,          -- this unit per stock unit
  Barcode        varchar(20)   NOT NULL
);
CREATE INDEX productunit_productid ON pos.ProductUnit (ProductId);

CREATE TABLE pos.store (                         -- shops, each belonging to a warehouse
  Storeid        integer       PRIMARY KEY,
  AnbarId        numeric(18,3) NOT NULL,
  StoreName      varchar(100)  NOT NULL
);

CREATE TABLE pos.InvoiceH (                      -- sales invoices
  InvoiceId      integer       PRIMARY KEY,
  Status         smallint      NOT NULL,          -- 3 and above: settled
  InvDate        varchar(6)    NOT NULL,
  StoreId        integer       NOT NULL REFERENCES pos.store
);

CREATE TABLE pos.InvoiceD (
  InvoiceDId     integer       PRIMARY KEY,
  InvoiceId      integer       NOT NULL REFERENCES pos.InvoiceH,
  ProductId      numeric(18,3) NOT NULL REFERENCES pos.Product,
  punitid        integer       NOT NULL REFERENCES pos.ProductUnit,
  Quantity       numeric(18,3) NOT NULL,
  Eshantion      numeric(18,3)                    -- free quantity given away
);

CREATE TABLE pos.RejectH (                       -- customer returns
  RejectId       integer       PRIMARY KEY,
  Status         smallint      NOT NULL,
  RejDate        varchar(6)    NOT NULL,
  StoreId        integer       NOT NULL REFERENCES pos.store
);

CREATE TABLE pos.RejectD (
  RejectDId      integer       PRIMARY KEY,
  RejectId       integer       NOT NULL REFERENCES pos.RejectH,
  ProductId      numeric(18,3) NOT NULL REFERENCES pos.Product,
  punitid        integer       NOT NULL REFERENCES pos.ProductUnit,
  Quantity       numeric(18,3) NOT NULL,
  Usable         smallint      NOT NULL           -- 1 usable, 0 not
);

CREATE TABLE pos.AutomaticDemands (              -- replenishment requests of the shops
  AutomaticDemandsId integer       PRIMARY KEY,
  StoreId            integer       NOT NULL REFERENCES pos.store,
  ProductId          numeric(18,3) NOT NULL REFERENCES pos.Product,
  DemandDate         varchar(6)    NOT NULL,
  Quantity           numeric(18,3) NOT NULL
);
