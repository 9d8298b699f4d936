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
LANGUAGE sql STABLE AS $$
  SELECT x.anbar, x.noeanbar, x.groupdsc, x.kalacode, x.kaladsc, sum(x.mv), sum(x.gv), sum(x.ms), sum(x.gs),
         sum(x.bed), sum(x.bes), x.acc
  FROM dbo.zt_rial_rows(FDate, TDate, AnbarSN, NoeAnbarSN, FKala, TKala, FGroup, TGroup, TarafeSanadSN, TarakoneshID, Vaziyat,
                        'spr_SarjamMojodiRialiHes') x
  GROUP BY x.anbar, x.noeanbar, x.groupcode, x.groupdsc, x.kalacode, x.kaladsc, x.acc
  ORDER BY 1, 2, x.groupcode, 4, 12
$$;
