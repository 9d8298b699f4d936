-- Stock-taking counts: the tag of every item of a stock-taking period and its three counts.
-- The warehouse application writes them while the counting teams work; the reports only read
-- them. A count not yet taken is NULL: a period whose teams have done the first count only has
-- Shomaresh2 and ShomareshNahaei NULL for every item.
SET search_path = dbo, public;

CREATE TABLE dbo.aBargShomaresh (
  BargShomareshSN  numeric(18,3) PRIMARY KEY,
  AnbarGardaniID   numeric(18,3) NOT NULL REFERENCES dbo.aAnbarGardani,
  KalaID           numeric(18,3) NOT NULL REFERENCES dbo.aKala,
  ShomarehBarg     integer       NOT NULL,       -- tag number, unique within the period
  Shomaresh1       numeric(18,3),                -- first count
  Shomaresh2       numeric(18,3),                -- second count
  ShomareshNahaei  numeric(18,3),                -- final count
  UNIQUE (AnbarGardaniID, KalaID),
  UNIQUE (AnbarGardaniID, ShomarehBarg)
);

-- GetsumSadereh looks up the issue rows of a card by card number and item: without this
-- index every card of an identity-card report costs a scan of the whole card table.
CREATE INDEX akarteshenasaee1_kart ON dbo.aKarteShenasaee1 (ShomarehKart, KalaID);
CREATE INDEX asefareshparam_kala ON dbo.aSefareshParam (KalaID, AnbarID, SefareshDate);

-- The book stock of an item in a warehouse and warehouse type up to and including a solar
-- date (yymmdd): received minus issued, temporary and final documents, type 255 left out.
CREATE FUNCTION dbo.fnc_Kala_Mojoodi(anbarid numeric, noeanbarid numeric, kalaid numeric, todate text)
RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT coalesce(sum(coalesce(r.MeghdareVaredeh, 0)) - sum(coalesce(r.MeghdareSadereh, 0)), 0)
  FROM dbo.aRadifeSanad r JOIN dbo.aSanad s ON s.SanadSN = r.SanadID
  WHERE s.AnbarID = fnc_Kala_Mojoodi.anbarid AND s.NoeAnbarID = fnc_Kala_Mojoodi.noeanbarid
    AND r.KalaID = fnc_Kala_Mojoodi.kalaid AND s.MoaserDate <= todate
    AND s.TarakoneshID <> 255 AND s.Vaziyat IN (1, 4)
$$;
