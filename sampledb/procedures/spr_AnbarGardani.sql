-- spr_AnbarGardani: the result of one stock-taking period, one row per tagged item in tag
-- order: the book stock of the period's warehouse and type up to its start date, the three
-- counts, and the surplus or shortage of the deciding count (the final count, else the second,
-- else the first) against the book stock.
--
--   AnbarGardaniSN   the period key as text ("3.101"); blanks around it are ignored. A text
--                    that is not a key is refused with an error.
--   ShomareshMode    "ALL" every item; "Moghayer" the items whose deciding count differs from
--                    the book stock; "NotZero" every item but those whose book stock and counts
--                    are all zero (a count not taken counts as zero). Any other text is refused.
--
-- A count not yet taken comes back NULL. The result columns are named in Persian.

CREATE FUNCTION dbo.AnbarGardani_Rows(AnbarGardaniSN varchar, ShomareshMode varchar)
RETURNS TABLE (tag integer, kalacode varchar, sharh varchar, vahed varchar, mojoodi numeric,
               sh1 numeric, sh2 numeric, sh3 numeric, sarak numeric, kasri numeric,
               anbarid numeric, noeanbarid numeric, kalaid numeric, gdate varchar)
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
DECLARE
  key numeric;
  g record;
BEGIN
  IF AnbarGardaniSN IS NULL OR AnbarGardaniSN !~ '^\s*[0-9]+(\.[0-9]+)?\s*$' THEN
    RAISE EXCEPTION 'spr_AnbarGardani: % is not a stock-taking period key', quote_nullable(AnbarGardaniSN);
  END IF;
  IF ShomareshMode IS NULL OR ShomareshMode NOT IN ('ALL', 'Moghayer', 'NotZero') THEN
    RAISE EXCEPTION 'spr_AnbarGardani: % is not an item filter (ALL, Moghayer, NotZero)', quote_nullable(ShomareshMode);
  END IF;
  key := btrim(AnbarGardaniSN)::numeric;
  SELECT * INTO g FROM aAnbarGardani WHERE aAnbarGardani.AnbarGardaniSN = key;
  IF NOT FOUND THEN
    RETURN;
  END IF;
  RETURN QUERY
    WITH book AS (
      SELECT r.KalaID AS k, sum(coalesce(r.MeghdareVaredeh, 0)) - sum(coalesce(r.MeghdareSadereh, 0)) AS q
      FROM aSanad s JOIN aRadifeSanad r ON r.SanadID = s.SanadSN
      WHERE s.AnbarID = g.AnbarID AND s.NoeAnbarID = g.NoeAnbarID AND s.MoaserDate <= g.Date
        AND s.TarakoneshID <> 255 AND s.Vaziyat IN (1, 4)
        AND r.KalaID IN (SELECT b.KalaID FROM aBargShomaresh b WHERE b.AnbarGardaniID = key)
      GROUP BY r.KalaID
    ), rows AS (
      SELECT b.ShomarehBarg, k.KalaCode, k.Dsc AS kdsc, v.Dsc AS vdsc, coalesce(bk.q, 0) AS q,
             b.Shomaresh1, b.Shomaresh2, b.ShomareshNahaei,
             coalesce(b.ShomareshNahaei, b.Shomaresh2, b.Shomaresh1, 0) AS decided, b.KalaID
      FROM aBargShomaresh b
      JOIN aKala k ON k.KalaSN = b.KalaID
      JOIN aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID
      LEFT JOIN book bk ON bk.k = b.KalaID
      WHERE b.AnbarGardaniID = key
    )
    SELECT r.ShomarehBarg, r.KalaCode, r.kdsc, r.vdsc, r.q, r.Shomaresh1, r.Shomaresh2, r.ShomareshNahaei,
           greatest(r.decided - r.q, 0), greatest(r.q - r.decided, 0),
           g.AnbarID, g.NoeAnbarID, r.KalaID, g.Date
    FROM rows r
    WHERE ShomareshMode = 'ALL'
       OR (ShomareshMode = 'Moghayer' AND r.decided <> r.q)
       OR (ShomareshMode = 'NotZero' AND NOT (r.q = 0 AND coalesce(r.Shomaresh1, 0) = 0
                                              AND coalesce(r.Shomaresh2, 0) = 0
                                              AND coalesce(r.ShomareshNahaei, 0) = 0))
    ORDER BY r.ShomarehBarg;
END
$$;

CREATE FUNCTION dbo.spr_AnbarGardani(AnbarGardaniSN varchar DEFAULT NULL, ShomareshMode varchar DEFAULT 'ALL')
RETURNS TABLE ("تگ" integer, "كد كالا" varchar, "شرح" varchar, "واحد سنجش" varchar, "موجودي" numeric,
               "شمارش اول" numeric, "شمارش دوم" numeric, "شمارش نهايي" numeric, "سرك" numeric, "كسري" numeric)
LANGUAGE sql STABLE AS $$
  SELECT tag, kalacode, sharh, vahed, mojoodi, sh1, sh2, sh3, sarak, kasri
  FROM dbo.AnbarGardani_Rows(AnbarGardaniSN, ShomareshMode)
$$;
