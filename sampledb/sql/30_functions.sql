-- Scalar functions of the warehouse database (schema dbo). The reports call them qualified
-- with "dbo." and pass their arguments as described beside each function.
SET search_path = dbo, public;

-- Solar (Persian) calendar -------------------------------------------------------------------
--
-- The solar calendar of the application: months 1 to 6 have 31 days, 7 to 11 have 30, month 12
-- has 29, or 30 in a leap year; a year y is leap when y mod 33 is one of 1, 5, 9, 13, 17, 22,
-- 26, 30 (eight leap years in every 33). Days are counted as day numbers: the solar day number
-- counts from 1 Farvardin of year 1 (day 1); adding 226894 gives the Gregorian day number
-- (1 January of year 1 of the proleptic Gregorian calendar is day 1), so 1 Farvardin 1 is
-- 21 March 622. The same rules drive the solar dates of the application itself.
--
-- Date texts: yymmdd (six characters) or yyyymmdd (eight characters). A six-character date
-- reads its year as 13yy, exactly as the application's own date helpers read it (so
-- JAddDay('000101', -1, '') is '991229', the last day of 1299); JToday, converting a real date,
-- writes the last two digits of its year. The two readings differ only on the leap day: 1403
-- is leap and 1303 is not, so '031229' moved by one day gives '040101'. Give JAddDay the
-- eight-character form where the century matters.
-- A format word 'LONG' (any case) gives the eight-character form, anything else (also '') the
-- six-character form.

-- Number of leap years among the solar years 1 to y.
CREATE FUNCTION dbo.JLeapYears(y integer) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT AS $$
  SELECT 8 * (y / 33)
         + (SELECT count(*)::integer FROM unnest(ARRAY[1, 5, 9, 13, 17, 22, 26, 30]) AS l
            WHERE l <= y - 33 * (y / 33))
$$;

CREATE FUNCTION dbo.JIsLeap(y integer) RETURNS boolean
LANGUAGE sql IMMUTABLE STRICT AS $$
  SELECT (y % 33) IN (1, 5, 9, 13, 17, 22, 26, 30)
$$;

-- Solar day number of a date text. Month and day are taken as they stand: a day beyond the
-- month's end counts on into the following months.
CREATE FUNCTION dbo.JDayNumber(sdate text) RETURNS integer
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
  t text := btrim(sdate);
  y integer; m integer; d integer;
BEGIN
  IF length(t) = 8 THEN
    y := substr(t, 1, 4)::integer; m := substr(t, 5, 2)::integer;
  ELSE
    y := 1300 + substr(t, 1, 2)::integer; m := substr(t, 3, 2)::integer;
  END IF;
  d := right(t, 2)::integer;
  IF m < 1 OR m > 12 THEN
    RAISE EXCEPTION 'solar date % has no month %', sdate, m;
  END IF;
  RETURN 365 * (y - 1) + dbo.JLeapYears(y - 1)
         + CASE WHEN m <= 7 THEN 31 * (m - 1) ELSE 186 + 30 * (m - 7) END + d;
END $$;

-- Date text of a solar day number.
CREATE FUNCTION dbo.JFromDayNumber(s integer, fmt text DEFAULT '') RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
  y0 integer; r integer; y integer; doy integer; m integer; d integer;
BEGIN
  -- Mean solar year 365.25 - 0.25/33 days; the remainder settles the year exactly.
  y0 := floor(s / (365.25::double precision - 0.25::double precision / 33));
  r := s - (365 * y0 + dbo.JLeapYears(y0));
  IF r <= 0 THEN
    -- The estimate overshot: the day belongs to year y0 (or earlier).
    y := y0;
    doy := r + CASE WHEN dbo.JIsLeap(y0) THEN 366 ELSE 365 END;
    WHILE doy <= 0 LOOP
      y := y - 1;
      doy := doy + CASE WHEN dbo.JIsLeap(y) THEN 366 ELSE 365 END;
    END LOOP;
  ELSE
    y := y0 + 1; doy := r;
    WHILE doy > CASE WHEN dbo.JIsLeap(y) THEN 366 ELSE 365 END LOOP
      doy := doy - CASE WHEN dbo.JIsLeap(y) THEN 366 ELSE 365 END;
      y := y + 1;
    END LOOP;
  END IF;
  IF doy <= 186 THEN
    m := (doy - 1) / 31 + 1; d := doy - 31 * (m - 1);
  ELSE
    m := (doy - 187) / 30 + 7; d := doy - 186 - 30 * (m - 7);
  END IF;
  IF upper(coalesce(fmt, '')) = 'LONG' THEN
    RETURN y::text || lpad(m::text, 2, '0') || lpad(d::text, 2, '0');
  END IF;
  RETURN right(lpad(y::text, greatest(2, length(y::text)), '0'), 2) || lpad(m::text, 2, '0')
         || lpad(d::text, 2, '0');
END $$;

-- JToday(date, format): the solar date of a Gregorian date; the reports call it as
-- dbo.JToday(GETDATE(), '') for today's six-character solar date.
CREATE FUNCTION dbo.JToday(gdate timestamp, fmt text DEFAULT '') RETURNS varchar
LANGUAGE sql IMMUTABLE STRICT AS $$
  SELECT dbo.JFromDayNumber((gdate::date - date '0001-01-01') + 1 - 226894, fmt)::varchar
$$;
-- The same for a time stamp with time zone (CURRENT_TIMESTAMP), taken in the session's zone.
CREATE FUNCTION dbo.JToday(gdate timestamptz, fmt text DEFAULT '') RETURNS varchar
LANGUAGE sql STABLE STRICT AS $$
  SELECT dbo.JToday(gdate::timestamp, fmt)
$$;

-- JAddDay(solar date, days, format): the solar date that many days later (days may be
-- negative); dbo.JAddDay('021229', 1, '') = '030101'.
CREATE FUNCTION dbo.JAddDay(sdate text, days integer, fmt text DEFAULT '') RETURNS varchar
LANGUAGE sql IMMUTABLE STRICT AS $$
  SELECT dbo.JFromDayNumber(dbo.JDayNumber(sdate) + days, fmt)::varchar
$$;

-- FormatDate(stored date): a stored solar date as shown, yymmdd as yy/mm/dd and yyyymmdd as
-- yyyy/mm/dd; a blank date gives '', a text of another length comes back trimmed as it is.
CREATE FUNCTION dbo.FormatDate(sdate text) RETURNS varchar
LANGUAGE sql IMMUTABLE STRICT AS $$
  SELECT (CASE length(btrim(sdate))
            WHEN 6 THEN substr(btrim(sdate), 1, 2) || '/' || substr(btrim(sdate), 3, 2) || '/'
                        || substr(btrim(sdate), 5, 2)
            WHEN 8 THEN substr(btrim(sdate), 1, 4) || '/' || substr(btrim(sdate), 5, 2) || '/'
                        || substr(btrim(sdate), 7, 2)
            ELSE btrim(sdate)
          END)::varchar
$$;

-- Rial values of a document row ---------------------------------------------------------------

-- The rial value received on a row (sum of its aRialeSanad.GheymateVaredeh); NULL when the row
-- has no rial value (the reports show 0 then).
CREATE FUNCTION dbo.fnc_SumRialeRadifeSanad_Varedeh(radifesanadsn numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT sum(GheymateVaredeh) FROM dbo.aRialeSanad WHERE RadifeSanadID = radifesanadsn
$$;

-- The rial value issued on a row (sum of its aRialeSanad.GheymateSadereh); NULL when none.
CREATE FUNCTION dbo.fnc_SumRialeRadifeSanad_Sadereh(radifesanadsn numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT sum(GheymateSadereh) FROM dbo.aRialeSanad WHERE RadifeSanadID = radifesanadsn
$$;

-- The rial value of a row, received or issued (a row carries one of the two; nulls count 0);
-- NULL when the row has no aRialeSanad record.
CREATE FUNCTION dbo.fnc_SumRialeRadifeSanad(radifesanadsn numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT sum(coalesce(GheymateVaredeh, 0) + coalesce(GheymateSadereh, 0))
  FROM dbo.aRialeSanad WHERE RadifeSanadID = radifesanadsn
$$;

-- Opening balances of an item: fnc_Kala_SumBefore and fnc_Kala_SumBeforeRiali live in
-- 50_ledger.sql, on the daily movement table that keeps them fast.

-- Identity cards ---------------------------------------------------------------------------------

-- GetsumSadereh(card key): the quantity issued so far against an identity card: the issued
-- quantities of the card rows of the same card number and item (rows with MeghdareSadereh set),
-- void rows (Ebtal set) left out; 0 when nothing was issued.
CREATE FUNCTION dbo.GetsumSadereh(karteshenasaeesn1 numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT coalesce(sum(i.MeghdareSadereh), 0)
  FROM dbo.aKarteShenasaee1 c
       JOIN dbo.aKarteShenasaee1 i ON i.ShomarehKart = c.ShomarehKart AND i.KalaID = c.KalaID
  WHERE c.KarteShenasaeeSN1 = GetsumSadereh.karteshenasaeesn1
    AND i.MeghdareSadereh IS NOT NULL
    AND i.Ebtal IS NULL
$$;
