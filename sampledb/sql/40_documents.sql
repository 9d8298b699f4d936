-- The single-document forms: goods exit permits and documents dispatches. The warehouse
-- application keeps them; the reports only read them.
SET search_path = dbo, public;

-- Goods exit permits. NoeMojavez 1: goods of the warehouse (with the issue document SanadID
-- they leave on), 2: goods that are not warehouse stock (named by the factory, KarkhanehDsc).
CREATE TABLE dbo.aMojavezKhorooj (
  MojavezSN           numeric(18,3) PRIMARY KEY,
  NoeMojavez          smallint      NOT NULL,
  Shomareh            integer       NOT NULL,       -- permit number
  MojavezDate         varchar(6)    NOT NULL,       -- solar date yymmdd
  AnbarID             numeric(18,3) NOT NULL REFERENCES dbo.aAnbar,
  SanadID             numeric(18,3) REFERENCES dbo.aSanad,
  KarkhanehDsc        varchar(100),                 -- factory of non-warehouse goods
  Maghsad             varchar(100),                 -- destination
  TimeKhorooj         varchar(5),                   -- exit time HH:MM
  NameRanandeh        varchar(100),                 -- driver
  ShomarehGovahinameh varchar(20),                  -- driving licence
  ShomarehMashin      varchar(20),                  -- vehicle
  BongaheBarbari      varchar(100),                 -- carrier
  Tozih               varchar(250),
  Vaziyat             smallint      NOT NULL        -- 1 temporary, 2 approved, 4 cancelled
);

-- Item rows of a permit: a warehouse item (KalaID) or, for non-warehouse goods, the item's
-- code, name and unit as written on the permit.
CREATE TABLE dbo.aRadifeMojavezKhorooj (
  RadifeMojavezSN     numeric(18,3) PRIMARY KEY,
  MojavezID           numeric(18,3) NOT NULL REFERENCES dbo.aMojavezKhorooj,
  KalaID              numeric(18,3) REFERENCES dbo.aKala,
  KalaCode            varchar(20),
  KalaDsc             varchar(150),
  VahedeSanjeshDsc    varchar(50),
  Meghdar             numeric(18,3) NOT NULL
);
CREATE INDEX aradifemojavezkhorooj_mojavezid ON dbo.aRadifeMojavezKhorooj (MojavezID);

-- Arrival time of a waybill's load, printed on the inspection form.
ALTER TABLE dbo.aBarnameh ADD COLUMN TimeVorood varchar(5);

-- Documents dispatches: a warehouse sends a set of documents to a receiver.
CREATE TABLE dbo.aErsal (
  ErsalSN             numeric(18,3) PRIMARY KEY,
  AnbarID             numeric(18,3) NOT NULL REFERENCES dbo.aAnbar,
  ShomarehErsal       integer       NOT NULL,       -- dispatch number
  UserName            varchar(100)  NOT NULL,       -- sender
  TarafeSanadID       numeric(18,3) REFERENCES dbo.aTarafeSanad,   -- receiver
  ErsalDate           varchar(6)    NOT NULL,       -- registration date yymmdd
  ErsalTime           varchar(5)    NOT NULL        -- registration time HH:MM
);

CREATE TABLE dbo.aRadifeErsal (
  RadifeErsalSN       numeric(18,3) PRIMARY KEY,
  ErsalID             numeric(18,3) NOT NULL REFERENCES dbo.aErsal,
  SanadID             numeric(18,3) NOT NULL REFERENCES dbo.aSanad
);
CREATE INDEX aradifeersal_ersalid ON dbo.aRadifeErsal (ErsalID);
