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

-- The count tags and counts of every stock-taking period, over the generated documents (the
-- cluster calls every dbo.zt_after_data_* function after the data); it removes its own rows
-- first, so it may run again.
--
-- Each period tags every item that moved in its warehouse and type up to its start date, in
-- item-code order, and two items that never moved there (book stock and counts all zero). The
-- counts, by a fixed rule of item and period: most items as booked, one in eight above
-- (surplus), one in eight below (shortage, never under zero), one in eight with a first count
-- that the second and final counts correct. A temporary period (status 1) has its first count
-- only; every other period has all three.
CREATE FUNCTION dbo.zt_after_data_stocktaking() RETURNS void
LANGUAGE sql AS $$
DELETE FROM aBargShomaresh;

WITH booked AS (
  SELECT g.AnbarGardaniSN AS p, r.KalaID AS k,
         sum(coalesce(r.MeghdareVaredeh, 0)) - sum(coalesce(r.MeghdareSadereh, 0)) AS book
  FROM aAnbarGardani g
  JOIN aSanad s ON s.AnbarID = g.AnbarID AND s.NoeAnbarID = g.NoeAnbarID AND s.MoaserDate <= g.Date
                   AND s.TarakoneshID <> 255 AND s.Vaziyat IN (1, 4)
  JOIN aRadifeSanad r ON r.SanadID = s.SanadSN
  GROUP BY g.AnbarGardaniSN, r.KalaID
),
still AS (                                      -- two items per period that never moved there
  SELECT g.AnbarGardaniSN AS p, k.KalaSN AS k, 0::numeric AS book
  FROM aAnbarGardani g
  CROSS JOIN LATERAL (
    SELECT KalaSN FROM aKala
    WHERE KalaSN NOT IN (SELECT b.k FROM booked b WHERE b.p = g.AnbarGardaniSN)
    ORDER BY KalaSN LIMIT 2) k
),
items AS (
  SELECT p, k, book FROM booked UNION ALL SELECT p, k, book FROM still
),
ruled AS (
  SELECT i.p, i.k, i.book, g.Vaziyat4,
         row_number() OVER (PARTITION BY i.p ORDER BY dbo.tsql_code(a.KalaCode)::bigint, i.k) AS tag,
         CASE WHEN i.book = 0 AND i.k IN (SELECT s.k FROM still s WHERE s.p = i.p) THEN -1
              ELSE (i.k::bigint * 7 + (i.p::bigint % 97) * 3) % 8 END AS rule
  FROM items i JOIN aAnbarGardani g ON g.AnbarGardaniSN = i.p JOIN aKala a ON a.KalaSN = i.k
),
counted AS (
  SELECT p, k, tag, Vaziyat4, rule,
         greatest(CASE rule WHEN -1 THEN 0
                            WHEN 4 THEN book + 1 + k::bigint % 4
                            WHEN 5 THEN book - 1 - k::bigint % 3
                            ELSE book END, 0) AS final
  FROM ruled
)
INSERT INTO aBargShomaresh (BargShomareshSN, AnbarGardaniID, KalaID, ShomarehBarg, Shomaresh1, Shomaresh2,
                            ShomareshNahaei)
SELECT row_number() OVER (ORDER BY p, tag) + 0.101, p, k, tag::integer,
       CASE WHEN rule = 6 THEN final + 2 ELSE final END,
       CASE WHEN coalesce(Vaziyat4, 0) = 1 THEN NULL ELSE final END,
       CASE WHEN coalesce(Vaziyat4, 0) = 1 THEN NULL ELSE final END
FROM counted;
$$;
