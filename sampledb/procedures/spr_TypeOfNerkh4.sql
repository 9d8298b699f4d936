-- spr_TypeOfNerkh4: the rates at which each item was received in a period, one row per item
-- (ordered by item code as a number): the lowest, highest and average rate, the deviation of
-- the rates as a rate and in percent, and the last rate.
--
--   AnbarSN        the warehouse key list (" 1.101 , 2.101")
--   NoeAnbarSN     the warehouse-type key list
--   TarakoneshID   the transaction-type list (" 1 , 2 , 5"); receipt types only count
--   FDate, TDate   the period, solar yymmdd, compared as text
--   FKala, TKala   the item-code range as numbers; NULL: no bound
--
-- Key lists are parsed by dbo.zt_key_list: anything but decimal keys is refused with an
-- error. An empty list (a user offered no warehouse, type or transaction) gives no rows.
--
-- A rate is the rial value received on a row of a final receipt divided by the quantity
-- received (rows with a quantity above 0 and a rial value). The deviation is the population
-- standard deviation of the item's row rates; in percent, of the average rate (0 when the
-- average is 0). The last rate is that of the item's latest row (date, document number, row).
-- Rates are rounded to 2 decimals. SanadSN is 1 on every row: the report has one group.
CREATE FUNCTION dbo.spr_TypeOfNerkh4(
  AnbarSN varchar, NoeAnbarSN varchar, TarakoneshID varchar, FDate varchar, TDate varchar,
  FKala numeric DEFAULT NULL, TKala numeric DEFAULT NULL)
RETURNS TABLE (
  "KalaCode"           varchar,
  "aKalaDsc"           varchar,
  "aVahedeSanjeshDsc"  varchar,
  "MINGheymateVaredeh" numeric,
  "MAXGheymateVaredeh" numeric,
  "AVGGheymateVaredeh" numeric,
  "LastNerkh"          numeric,
  "EnherafTedad"       numeric,
  "Enherafdarsad"      numeric,
  "SanadSN"            numeric)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  anbars numeric[] := dbo.zt_key_list(AnbarSN);
  types numeric[] := dbo.zt_key_list(NoeAnbarSN);
  kinds numeric[] := dbo.zt_key_list(TarakoneshID);
BEGIN
  RETURN QUERY
    WITH rates AS (
      SELECT r.KalaID, s.MoaserDate, s.Shomareh, r.RadifeSanadSN,
             v.rial / r.MeghdareVaredeh AS rate
      FROM aSanad s
      JOIN aRadifeSanad r ON r.SanadID = s.SanadSN
      JOIN aKala k ON k.KalaSN = r.KalaID
      CROSS JOIN LATERAL (SELECT sum(GheymateVaredeh) AS rial FROM aRialeSanad
                          WHERE RadifeSanadID = r.RadifeSanadSN) v
      WHERE s.AnbarID = ANY (anbars) AND s.NoeAnbarID = ANY (types)
        AND s.TarakoneshID = ANY (kinds) AND s.TarakoneshID < 100
        AND s.Vaziyat = 4
        AND s.MoaserDate BETWEEN FDate AND TDate
        AND coalesce(r.MeghdareVaredeh, 0) > 0 AND v.rial IS NOT NULL
        AND (FKala IS NULL OR dbo.tsql_code(k.KalaCode)::numeric >= FKala)
        AND (TKala IS NULL OR dbo.tsql_code(k.KalaCode)::numeric <= TKala)
    ), stats AS (
      SELECT KalaID, min(rate) AS lo, max(rate) AS hi, avg(rate) AS mean,
             coalesce(stddev_pop(rate), 0) AS dev,
             (array_agg(rate ORDER BY MoaserDate DESC, Shomareh DESC, RadifeSanadSN DESC))[1] AS last
      FROM rates GROUP BY KalaID
    )
    SELECT k.KalaCode, k.Dsc, u.Dsc, round(st.lo, 2), round(st.hi, 2), round(st.mean, 2),
           round(st.last, 2), round(st.dev, 2),
           CASE WHEN st.mean = 0 THEN 0 ELSE round(st.dev * 100 / st.mean, 2) END,
           1::numeric
    FROM stats st
    JOIN aKala k ON k.KalaSN = st.KalaID
    LEFT JOIN aVahedeSanjesh u ON u.VahedeSanjeshSN = k.VahedeSanjeshID
    ORDER BY dbo.tsql_code(k.KalaCode)::numeric;
END
$$;
