-- spr_TahvilBeVahedeKhas: the items issued to one party (or to every party when none is
-- given): per party and item the quantity issued, in the order party code, item code (as a
-- number).
-- Type 255 never counts; temporary and final documents count; every issue type (above 100).
--
-- Parameters in the dialog's order; each may be left without a value (NULL):
--   FromDate, ToDate (yymmdd), AzKalaCode, TaKalaCode (item codes as numbers), AnbarID,
--   NoeAnbarID, TarafeSanadID (the party).

CREATE FUNCTION dbo.spr_TahvilBeVahedeKhas(
  FromDate   varchar DEFAULT NULL,
  ToDate     varchar DEFAULT NULL,
  AzKalaCode numeric DEFAULT NULL,
  TaKalaCode numeric DEFAULT NULL,
  AnbarID    numeric DEFAULT NULL,
  NoeAnbarID numeric DEFAULT NULL,
  TarafeSanadID numeric DEFAULT NULL)
RETURNS TABLE (
  "Code"          varchar,
  "Dsc"           varchar,
  "KalaCode"      varchar,
  "KalaDsc"       varchar,
  "VahedeSanjesh" varchar,
  "Meghdar"       numeric)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN QUERY
    SELECT ts.TarafeSanadCode::varchar, ts.Dsc::varchar, k.KalaCode::varchar, k.Dsc::varchar, v.Dsc::varchar,
           sum(d.Sadereh)
    FROM dbo.ledger_DocumentRows(FromDate, ToDate, AzKalaCode, TaKalaCode, AnbarID, NoeAnbarID, false) d
    JOIN dbo.aTarafeSanad ts ON ts.TarafeSanadSN = d.TarafeSanadID
    JOIN dbo.aKala k ON k.KalaSN = d.KalaID
    JOIN dbo.aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID
    WHERE d.TarakoneshID > 100 AND (spr_TahvilBeVahedeKhas.TarafeSanadID IS NULL OR d.TarafeSanadID = spr_TahvilBeVahedeKhas.TarafeSanadID)
    GROUP BY ts.TarafeSanadSN, ts.TarafeSanadCode, ts.Dsc, k.KalaSN, k.KalaCode, k.Dsc, v.Dsc
    ORDER BY ts.TarafeSanadCode::numeric, k.KalaCode::numeric, k.KalaSN;
END
$$;
