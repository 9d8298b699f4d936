-- sp_RptSarjamMojodiReialMeghdar: the line summary of the rial stock summary.
--
--   SqlQty   one statement "insert into #SarjamMeghdar select ..." (padded item code, item
--            name, transaction type's name, its Tartib, net quantity)
--   SqlRial  one statement "insert into #SarjamReial select ..." (the same with the net rial
--            value)
--   Kind     'ريالي'; carried into no SQL
--
-- Each text is run only when it is one insert ... select into its own table; any other text
-- is refused with an error and neither runs. Returns one row per item and transaction type of
-- either table, under the headings the viewer shows: "كد كالا", "نام كالا", "نوع تراكنش",
-- "موجودي" (0 where only a rial value exists), "موجودي ريالي" (0 where only a quantity
-- exists), in item-code and Tartib order.

CREATE FUNCTION dbo.sp_RptSarjamMojodiReialMeghdar(SqlQty text DEFAULT '', SqlRial text DEFAULT '', Kind varchar DEFAULT '')
RETURNS TABLE (
  "كد كالا"       varchar,
  "نام كالا"      varchar,
  "نوع تراكنش"    varchar,
  "موجودي"        numeric,
  "موجودي ريالي"  numeric)
LANGUAGE plpgsql VOLATILE AS $$
BEGIN
  IF SqlQty IS NULL OR SqlQty !~* '^\s*insert\s+into\s+"?#sarjammeghdar"?\s+select\s' OR position(';' IN SqlQty) > 0 THEN
    RAISE EXCEPTION 'sp_RptSarjamMojodiReialMeghdar: the quantity text is not one insert into #SarjamMeghdar';
  END IF;
  IF SqlRial IS NULL OR SqlRial !~* '^\s*insert\s+into\s+"?#sarjamreial"?\s+select\s' OR position(';' IN SqlRial) > 0 THEN
    RAISE EXCEPTION 'sp_RptSarjamMojodiReialMeghdar: the rial text is not one insert into #SarjamReial';
  END IF;
  DROP TABLE IF EXISTS pg_temp."#sarjammeghdar";
  DROP TABLE IF EXISTS pg_temp."#sarjamreial";
  CREATE TEMP TABLE "#sarjammeghdar" (KalaCode varchar(20), KalaDsc varchar(150), TarakoneshDsc varchar(100),
                                      Tartib integer, Mojodi numeric(18,3));
  CREATE TEMP TABLE "#sarjamreial" (KalaCode varchar(20), KalaDsc varchar(150), TarakoneshDsc varchar(100),
                                    Tartib integer, RialeMojodi numeric(18,0));
  EXECUTE SqlQty;
  EXECUTE SqlRial;
  -- Filled tables are analysed, so that the join below is planned on their real sizes.
  ANALYZE pg_temp."#sarjammeghdar";
  ANALYZE pg_temp."#sarjamreial";
  RETURN QUERY
    SELECT coalesce(q.KalaCode, r.KalaCode), coalesce(q.KalaDsc, r.KalaDsc), coalesce(q.TarakoneshDsc, r.TarakoneshDsc),
           coalesce(q.Mojodi, 0), coalesce(r.RialeMojodi, 0)
    FROM pg_temp."#sarjammeghdar" q
    FULL JOIN pg_temp."#sarjamreial" r ON r.KalaCode = q.KalaCode AND r.TarakoneshDsc = q.TarakoneshDsc
    ORDER BY 1, coalesce(q.Tartib, r.Tartib);
END
$$;
