-- Count tags and counts of every stock-taking period, over the generated documents. Run after
-- generate.sql (the cluster runs the further data files in name order); it removes its own
-- rows first, so it may run again.
--
-- Each period tags every item that moved in its warehouse and type up to its start date, in
-- item-code order, and two items that never moved there (book stock and counts all zero). The
-- counts, by a fixed rule of item and period: most items as booked, one in eight above
-- (surplus), one in eight below (shortage, never under zero), one in eight with a first count
-- that the second and final counts correct. A temporary period (status 1) has its first count
-- only; every other period has all three.
SET search_path = dbo, public;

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
         row_number() OVER (PARTITION BY i.p ORDER BY a.KalaCode::bigint, i.k) AS tag,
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

ANALYZE aBargShomaresh;
