-- spr_SarjamMojodiRialiHes: the rial summary with accounting values over the period (FDate to
-- TDate), type 255 left out, per warehouse, warehouse type, item group, item and party's
-- detail account: the quantities and rial values received and issued and the rows' debit and
-- credit (aRialeSanad.Bed, Bes; rows without them count 0).
--
-- Arguments as spr_SarjamMojodiTaraRiali (Vaziyat 4: final documents only). Corrective
-- documents count as any other. ACC_DET_CODE is NULL for documents without a party.

CREATE FUNCTION dbo.spr_SarjamMojodiRialiHes(
  FDate varchar, TDate varchar, AnbarSN text, NoeAnbarSN text, FKala varchar, TKala varchar,
  FGroup numeric, TGroup numeric, TarafeSanadSN text, TarakoneshID text, Vaziyat smallint)
RETURNS TABLE (
  "aAnbarDsc" varchar, "aNoeAnbarDsc" varchar, "aGorooheKalaDsc" varchar, "KalaCode" varchar, "aKalaDsc" varchar,
  "MeghdareVaredeh" numeric, "GheymateVaredeh" numeric, "MeghdareSadereh" numeric, "GheymateSadereh" numeric,
  "Bed" numeric, "Bes" numeric, "ACC_DET_CODE" varchar)
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_variable
DECLARE
  anbars numeric[] := dbo.zt_key_list(AnbarSN, 'spr_SarjamMojodiRialiHes AnbarSN');
  types numeric[] := dbo.zt_key_list(NoeAnbarSN, 'spr_SarjamMojodiRialiHes NoeAnbarSN');
  trans numeric[] := CASE WHEN TarakoneshID IS NULL THEN NULL ELSE dbo.zt_key_list(TarakoneshID, 'spr_SarjamMojodiRialiHes TarakoneshID') END;
  party numeric := dbo.zt_key(TarafeSanadSN, 'spr_SarjamMojodiRialiHes TarafeSanadSN');
BEGIN
  RETURN QUERY
    SELECT a.Dsc::varchar, n.Dsc::varchar, g.Dsc::varchar, lpad(btrim(k.KalaCode), 16, '0')::varchar, k.Dsc::varchar,
           sum(coalesce(r.MeghdareVaredeh, 0)), sum(coalesce(rl.GheymateVaredeh, 0)),
           sum(coalesce(r.MeghdareSadereh, 0)), sum(coalesce(rl.GheymateSadereh, 0)),
           sum(coalesce(rl.Bed, 0)), sum(coalesce(rl.Bes, 0)), p.ACC_DET_CODE::varchar
    FROM aRadifeSanad r
    JOIN aSanad s ON s.SanadSN = r.SanadID
    JOIN aKala k ON k.KalaSN = r.KalaID
    JOIN aGorooheKala g ON g.GorooheKalaSN = k.GorooheKalaID
    JOIN aAnbar a ON a.AnbarSN = s.AnbarID
    JOIN aNoeAnbar n ON n.NoeAnbarSN = s.NoeAnbarID
    LEFT JOIN aTarafeSanad p ON p.TarafeSanadSN = s.TarafeSanadID
    LEFT JOIN aRialeSanad rl ON rl.RadifeSanadID = r.RadifeSanadSN
    WHERE s.MoaserDate >= FDate AND s.MoaserDate <= TDate AND s.TarakoneshID <> 255
      AND (Vaziyat <> 4 OR s.Vaziyat = 4)
      AND s.AnbarID = ANY (anbars) AND s.NoeAnbarID = ANY (types)
      AND (trans IS NULL OR s.TarakoneshID = ANY (trans))
      AND (party IS NULL OR s.TarafeSanadID = party)
      AND (FGroup IS NULL OR g.GorooheKalaCode::int >= FGroup)
      AND (TGroup IS NULL OR g.GorooheKalaCode::int <= TGroup)
      AND (FKala IS NULL OR lpad(btrim(k.KalaCode), 16, '0') >= FKala)
      AND (TKala IS NULL OR lpad(btrim(k.KalaCode), 16, '0') <= TKala)
    GROUP BY a.Dsc, n.Dsc, g.GorooheKalaCode, g.Dsc, k.KalaCode, k.Dsc, p.ACC_DET_CODE
    ORDER BY 1, 2, g.GorooheKalaCode::int, 4, 12;
END
$$;
