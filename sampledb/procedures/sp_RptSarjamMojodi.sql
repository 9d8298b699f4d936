-- sp_RptSarjamMojodi: the line summary by transaction and item of the quantity stock summary.
--
--   Sql    one statement that fills #Sarjam: "insert into #Sarjam select ..." whose select
--          list gives, by position, the padded item code, the item name, the transaction
--          type's name, its Tartib and the net quantity. Any other text (another table, a
--          second statement, anything but one insert ... select into #Sarjam) is refused
--          with an error and nothing of it runs.
--   Kind   'موجودي' (the quantity kind); carried into no SQL.
--
-- Returns one row per item and transaction type, under the headings the viewer and the
-- Excel file show: "كد كالا", "نام كالا", "نوع تراكنش", "موجودي", in item-code order and,
-- within an item, in the transaction types' display order (Tartib).
-- The T-SQL bridge hands the text over translated, with #Sarjam spelled "#sarjam".

CREATE FUNCTION dbo.sp_RptSarjamMojodi(Sql text DEFAULT '', Kind varchar DEFAULT '')
RETURNS TABLE (
  "كد كالا"       varchar,
  "نام كالا"      varchar,
  "نوع تراكنش"    varchar,
  "موجودي"        numeric)
LANGUAGE plpgsql VOLATILE AS $$
BEGIN
  IF Sql IS NULL OR Sql !~* '^\s*insert\s+into\s+"?#sarjam"?\s+select\s' OR position(';' IN Sql) > 0 THEN
    RAISE EXCEPTION 'sp_RptSarjamMojodi: the text is not one insert into #Sarjam';
  END IF;
  DROP TABLE IF EXISTS pg_temp."#sarjam";
  CREATE TEMP TABLE "#sarjam" (
    KalaCode      varchar(20),
    KalaDsc       varchar(150),
    TarakoneshDsc varchar(100),
    Tartib        integer,
    Mojodi        numeric(18,3));
  EXECUTE Sql;
  RETURN QUERY
    SELECT s.KalaCode, s.KalaDsc, s.TarakoneshDsc, s.Mojodi
    FROM pg_temp."#sarjam" s
    ORDER BY s.KalaCode, s.Tartib;
END
$$;
