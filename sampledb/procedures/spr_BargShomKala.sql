-- spr_BargShomKala, spr_BargShomKala_A4: the count tags of a stock-taking period, one row per
-- printed sheet: four items a sheet (three on A4), in tag order; the digit at the end of a
-- column name is the item's place on the sheet. The places of a last sheet that is not full
-- come back NULL. "نوع سند" is the quantity box of every tag: always blank.
--
--   AnbarGardaniSN   the period key as text ("3.101"); blanks around it are ignored. A text
--                    that is not a key is refused with an error; nothing of it reaches SQL text.
--   AzShomarehBarg   the first tag number to print (a reprint from a torn sheet on); NULL or 0:
--                    from the first tag.
--
-- SalN is the solar year of the period's start date ("1403" for 03…), AnbarDscN the period's warehouse.

CREATE FUNCTION dbo.BargShomKala_Items(AnbarGardaniSN varchar, AzShomarehBarg integer, PerSheet integer)
RETURNS TABLE (sheet bigint, place integer, sal varchar, anbardsc varchar, kalacode varchar, kaladsc varchar,
               shomarehbarg integer, vahed varchar, gcode varchar, gdsc varchar, noeanbar varchar)
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
DECLARE
  key numeric;
  first integer := coalesce(nullif(AzShomarehBarg, 0), 0);
BEGIN
  IF AnbarGardaniSN IS NULL OR AnbarGardaniSN !~ '^\s*[0-9]+(\.[0-9]+)?\s*$' THEN
    RAISE EXCEPTION 'spr_BargShomKala: % is not a stock-taking period key', quote_nullable(AnbarGardaniSN);
  END IF;
  key := btrim(AnbarGardaniSN)::numeric;
  RETURN QUERY
    SELECT (row_number() OVER w - 1) / PerSheet, ((row_number() OVER w - 1) % PerSheet + 1)::integer,
           ('14' || left(g.Date, 2))::varchar, a.Dsc, k.KalaCode, k.Dsc, b.ShomarehBarg, v.Dsc,
           g.AnbarGardaniCode, g.Dsc, n.Dsc
    FROM aBargShomaresh b
    JOIN aAnbarGardani g ON g.AnbarGardaniSN = b.AnbarGardaniID
    JOIN aAnbar a ON a.AnbarSN = g.AnbarID
    JOIN aNoeAnbar n ON n.NoeAnbarSN = g.NoeAnbarID
    JOIN aKala k ON k.KalaSN = b.KalaID
    JOIN aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID
    WHERE b.AnbarGardaniID = key AND b.ShomarehBarg >= first
    WINDOW w AS (ORDER BY b.ShomarehBarg);
END
$$;

CREATE FUNCTION dbo.spr_BargShomKala(AnbarGardaniSN varchar DEFAULT NULL, AzShomarehBarg integer DEFAULT NULL)
RETURNS TABLE ("Sal1" varchar, "Sal2" varchar, "Sal3" varchar, "Sal4" varchar,
               "AnbarDsc1" varchar, "AnbarDsc2" varchar, "AnbarDsc3" varchar, "AnbarDsc4" varchar,
               "KalaCode1" varchar, "KalaCode2" varchar, "KalaCode3" varchar, "KalaCode4" varchar,
               "KalaDsc1" varchar, "KalaDsc2" varchar, "KalaDsc3" varchar, "KalaDsc4" varchar,
               "ShomarehBarg1" integer, "ShomarehBarg2" integer, "ShomarehBarg3" integer, "ShomarehBarg4" integer,
               "VahedeSanjeshDsc1" varchar, "VahedeSanjeshDsc2" varchar, "VahedeSanjeshDsc3" varchar,
               "VahedeSanjeshDsc4" varchar,
               "AnbarGardaniCode" varchar, "aAnbarGardaniDsc" varchar, "aNoeAnbarDsc" varchar, "نوع سند" varchar)
LANGUAGE sql STABLE AS $$
  SELECT max(sal) FILTER (WHERE place = 1), max(sal) FILTER (WHERE place = 2),
         max(sal) FILTER (WHERE place = 3), max(sal) FILTER (WHERE place = 4),
         max(anbardsc) FILTER (WHERE place = 1), max(anbardsc) FILTER (WHERE place = 2),
         max(anbardsc) FILTER (WHERE place = 3), max(anbardsc) FILTER (WHERE place = 4),
         max(kalacode) FILTER (WHERE place = 1), max(kalacode) FILTER (WHERE place = 2),
         max(kalacode) FILTER (WHERE place = 3), max(kalacode) FILTER (WHERE place = 4),
         max(kaladsc) FILTER (WHERE place = 1), max(kaladsc) FILTER (WHERE place = 2),
         max(kaladsc) FILTER (WHERE place = 3), max(kaladsc) FILTER (WHERE place = 4),
         max(shomarehbarg) FILTER (WHERE place = 1), max(shomarehbarg) FILTER (WHERE place = 2),
         max(shomarehbarg) FILTER (WHERE place = 3), max(shomarehbarg) FILTER (WHERE place = 4),
         max(vahed) FILTER (WHERE place = 1), max(vahed) FILTER (WHERE place = 2),
         max(vahed) FILTER (WHERE place = 3), max(vahed) FILTER (WHERE place = 4),
         max(gcode), max(gdsc), max(noeanbar), ''::varchar
  FROM dbo.BargShomKala_Items(AnbarGardaniSN, AzShomarehBarg, 4)
  GROUP BY sheet ORDER BY sheet
$$;

CREATE FUNCTION dbo.spr_BargShomKala_A4(AnbarGardaniSN varchar DEFAULT NULL, AzShomarehBarg integer DEFAULT NULL)
RETURNS TABLE ("Sal1" varchar, "Sal2" varchar, "Sal3" varchar,
               "AnbarDsc1" varchar, "AnbarDsc2" varchar, "AnbarDsc3" varchar,
               "KalaCode1" varchar, "KalaCode2" varchar, "KalaCode3" varchar,
               "KalaDsc1" varchar, "KalaDsc2" varchar, "KalaDsc3" varchar,
               "ShomarehBarg1" integer, "ShomarehBarg2" integer, "ShomarehBarg3" integer,
               "VahedeSanjeshDsc1" varchar, "VahedeSanjeshDsc2" varchar, "VahedeSanjeshDsc3" varchar,
               "AnbarGardaniCode" varchar, "aAnbarGardaniDsc" varchar, "aNoeAnbarDsc" varchar, "نوع سند" varchar)
LANGUAGE sql STABLE AS $$
  SELECT max(sal) FILTER (WHERE place = 1), max(sal) FILTER (WHERE place = 2), max(sal) FILTER (WHERE place = 3),
         max(anbardsc) FILTER (WHERE place = 1), max(anbardsc) FILTER (WHERE place = 2),
         max(anbardsc) FILTER (WHERE place = 3),
         max(kalacode) FILTER (WHERE place = 1), max(kalacode) FILTER (WHERE place = 2),
         max(kalacode) FILTER (WHERE place = 3),
         max(kaladsc) FILTER (WHERE place = 1), max(kaladsc) FILTER (WHERE place = 2),
         max(kaladsc) FILTER (WHERE place = 3),
         max(shomarehbarg) FILTER (WHERE place = 1), max(shomarehbarg) FILTER (WHERE place = 2),
         max(shomarehbarg) FILTER (WHERE place = 3),
         max(vahed) FILTER (WHERE place = 1), max(vahed) FILTER (WHERE place = 2),
         max(vahed) FILTER (WHERE place = 3),
         max(gcode), max(gdsc), max(noeanbar), ''::varchar
  FROM dbo.BargShomKala_Items(AnbarGardaniSN, AzShomarehBarg, 3)
  GROUP BY sheet ORDER BY sheet
$$;
