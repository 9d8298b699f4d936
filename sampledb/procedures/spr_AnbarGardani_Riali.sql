-- spr_AnbarGardani_Riali: the rial result of a stock-taking period: the rows of
-- spr_AnbarGardani (same arguments, same checks) and each item's average rate with its
-- shortage and surplus in rial.
--
-- The average rate of an item is the rial value of its receipts in the period's warehouse and
-- type up to the start date divided by their quantity, rounded to the rial; 0 when nothing was
-- received. The rial shortage and surplus are the quantities times that rate, rounded.

CREATE FUNCTION dbo.spr_AnbarGardani_Riali(AnbarGardaniSN varchar DEFAULT NULL, ShomareshMode varchar DEFAULT 'ALL')
RETURNS TABLE ("تگ" integer, "كد كالا" varchar, "شرح" varchar, "واحد سنجش" varchar, "موجودي" numeric,
               "شمارش اول" numeric, "شمارش دوم" numeric, "شمارش نهايي" numeric, "سرك" numeric, "كسري" numeric,
               "نرخ ميانگين" numeric, "ريال كسري" numeric, "ريال سرك" numeric)
LANGUAGE sql STABLE AS $$
  WITH rows AS (SELECT * FROM dbo.AnbarGardani_Rows(AnbarGardaniSN, ShomareshMode)),
  rate AS (
    SELECT r.KalaID AS k,
           CASE WHEN sum(coalesce(r.MeghdareVaredeh, 0)) > 0
                THEN round(sum(coalesce(v.GheymateVaredeh, 0)) / sum(coalesce(r.MeghdareVaredeh, 0)), 0)
                ELSE 0 END AS nerkh
    FROM aSanad s JOIN aRadifeSanad r ON r.SanadID = s.SanadSN
         JOIN aRialeSanad v ON v.RadifeSanadID = r.RadifeSanadSN
    WHERE (s.AnbarID, s.NoeAnbarID) IN (SELECT DISTINCT anbarid, noeanbarid FROM rows)
      AND s.MoaserDate <= (SELECT max(gdate) FROM rows)
      AND s.TarakoneshID < 100 AND s.Vaziyat IN (1, 4)
      AND r.KalaID IN (SELECT kalaid FROM rows)
    GROUP BY r.KalaID
  )
  SELECT w.tag, w.kalacode, w.sharh, w.vahed, w.mojoodi, w.sh1, w.sh2, w.sh3, w.sarak, w.kasri,
         coalesce(t.nerkh, 0), round(w.kasri * coalesce(t.nerkh, 0), 0), round(w.sarak * coalesce(t.nerkh, 0), 0)
  FROM rows w LEFT JOIN rate t ON t.k = w.kalaid
  ORDER BY w.tag
$$;
