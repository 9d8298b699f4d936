-- spr_SarjamMojodiTaraRiali: the rial summary by transaction and party over the period (FDate
-- to TDate), type 255 left out, per warehouse, warehouse type, item group, item, transaction
-- type and party (body: dbo.zt_sarjam_tara_riali of sql/50_summary.sql).
--
--   FDate, TDate, AnbarSN, NoeAnbarSN   as spr_SarJamRiali_1
--   FKala, TKala         padded item codes or NULL;  FGroup, TGroup   group codes or NULL
--   TarafeSanadSN        a party's key or NULL;      TarakoneshID      transaction ids or NULL
--   Vaziyat              4 counts final documents only, any other value every document
--
-- Corrective documents count as any other: the callers give these procedures no choice about
-- them. aTarafeSanadDsc is the party's name, or the counterpart warehouse's name for a
-- document without a party; ACC_DET_CODE the party's detail account (NULL without a party).

CREATE FUNCTION dbo.spr_SarjamMojodiTaraRiali(
  FDate varchar, TDate varchar, AnbarSN text, NoeAnbarSN text, FKala varchar, TKala varchar,
  FGroup numeric, TGroup numeric, TarafeSanadSN text, TarakoneshID text, Vaziyat smallint)
RETURNS TABLE (
  "aAnbarDsc" varchar, "aNoeAnbarDsc" varchar, "aGorooheKalaDsc" varchar, "aKalaDsc" varchar,
  "aTarakoneshDsc" varchar, "aTarafeSanadDsc" varchar, "MeghdareVaredeh" numeric, "GheymateVaredeh" numeric,
  "MeghdareSadereh" numeric, "GheymateSadereh" numeric, "ACC_DET_CODE" varchar)
LANGUAGE sql STABLE AS $$
  SELECT * FROM dbo.zt_sarjam_tara_riali(FDate, TDate, AnbarSN, NoeAnbarSN, FKala, TKala, FGroup, TGroup,
                                          TarafeSanadSN, TarakoneshID, Vaziyat, true, 'spr_SarjamMojodiTaraRiali')
$$;

