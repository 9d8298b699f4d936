-- spr_SarJamRiali_1: the rial stock total, one row per item: the quantity and the rial value
-- at the end of the period, counted from the first day of the from-date's year (its two year
-- digits and "0101") to the to-date, final documents only (Vaziyat 4), type 255 left out.
--
--   FDate, TDate       solar dates yymmdd
--   AnbarSN            warehouse keys " 1.101 , 2.101" (dbo.zt_key_list): an empty list selects nothing
--   NoeAnbarSN         warehouse-type keys, the same
--   TarakoneshID       transaction type ids, or NULL for every type
--   TarafeSanadSN      a party's key, or NULL for every party
--   WithCorrections    0 leaves corrective documents out (rows touched by a correction,
--                      ESVaziyat set, and the correction types 81 and 181); 1 counts them
--   FGroup, TGroup     item-group codes as numbers, or NULL for an open end
--   FKala, TKala       item codes padded to 16 characters, or NULL for an open end
--   Reserved           kept for the callers' argument list; not used
--
-- KalaCode (padded), KalaDsc, Vahed, sumfinal (received minus issued), sumfinalRiali (the
-- received values of receipts, types below 100, minus the issued values of issues, types above
-- 100; rows without a rial record count 0), in KalaCode order. Every value is used as a value.

CREATE FUNCTION dbo.spr_SarJamRiali_1(
  FDate varchar, TDate varchar, AnbarSN text, NoeAnbarSN text, TarakoneshID text, TarafeSanadSN text,
  WithCorrections smallint, FGroup numeric, TGroup numeric, FKala varchar, TKala varchar,
  Reserved varchar DEFAULT NULL)
RETURNS TABLE (
  "KalaCode"      varchar,
  "KalaDsc"       varchar,
  "Vahed"         varchar,
  "sumfinal"      numeric,
  "sumfinalRiali" numeric)
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_variable
DECLARE
  anbars numeric[] := dbo.zt_key_list(AnbarSN);
  types numeric[] := dbo.zt_key_list(NoeAnbarSN);
  trans numeric[] := CASE WHEN TarakoneshID IS NULL THEN NULL ELSE dbo.zt_key_list(TarakoneshID) END;
  party numeric := dbo.zt_key(TarafeSanadSN, 'spr_SarJamRiali_1 TarafeSanadSN');
BEGIN
  RETURN QUERY
    SELECT lpad(btrim(k.KalaCode), 16, '0')::varchar, k.Dsc::varchar, v.Dsc::varchar,
           sum(coalesce(r.MeghdareVaredeh, 0) - coalesce(r.MeghdareSadereh, 0)),
           sum(CASE WHEN s.TarakoneshID < 100 THEN coalesce(rl.GheymateVaredeh, 0)
                    WHEN s.TarakoneshID > 100 THEN -coalesce(rl.GheymateSadereh, 0) ELSE 0 END)
    FROM aRadifeSanad r
    JOIN aSanad s ON s.SanadSN = r.SanadID
    JOIN aKala k ON k.KalaSN = r.KalaID
    JOIN aGorooheKala g ON g.GorooheKalaSN = k.GorooheKalaID
    JOIN aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID
    LEFT JOIN aRialeSanad rl ON rl.RadifeSanadID = r.RadifeSanadSN
    WHERE s.MoaserDate >= left(FDate, 2) || '0101' AND s.MoaserDate <= TDate
      AND s.TarakoneshID <> 255 AND s.Vaziyat = 4
      AND s.AnbarID = ANY (anbars) AND s.NoeAnbarID = ANY (types)
      AND (trans IS NULL OR s.TarakoneshID = ANY (trans))
      AND (party IS NULL OR s.TarafeSanadID = party)
      AND (WithCorrections <> 0 OR (r.ESVaziyat IS NULL AND s.TarakoneshID NOT IN (81, 181)))
      AND (FGroup IS NULL OR dbo.tsql_code(g.GorooheKalaCode)::int >= FGroup)
      AND (TGroup IS NULL OR dbo.tsql_code(g.GorooheKalaCode)::int <= TGroup)
      AND (FKala IS NULL OR lpad(btrim(k.KalaCode), 16, '0') >= FKala)
      AND (TKala IS NULL OR lpad(btrim(k.KalaCode), 16, '0') <= TKala)
    GROUP BY k.KalaSN, k.KalaCode, k.Dsc, v.Dsc
    ORDER BY 1;
END
$$;
