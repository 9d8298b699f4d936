-- spr_TahvilBeMarkazeKhas: the items issued to one value centre. The sample database keeps
-- no value centres: the receiving warehouse of an issue stands for its centre, so the rows are
-- per receiving warehouse and item, in the order warehouse code, item code (as a number); a
-- given centre selects the receiving warehouse with that key.
-- Type 255 never counts; temporary and final documents count; every issue type (above 100).
--
-- Parameters in the dialog's order; each may be left without a value (NULL):
--   FromDate, ToDate (yymmdd), AzKalaCode, TaKalaCode (item codes as numbers), AnbarID,
--   NoeAnbarID, MarkazeArzeshID (the value centre).

CREATE FUNCTION dbo.spr_TahvilBeMarkazeKhas(
  FromDate   varchar DEFAULT NULL,
  ToDate     varchar DEFAULT NULL,
  AzKalaCode numeric DEFAULT NULL,
  TaKalaCode numeric DEFAULT NULL,
  AnbarID    numeric DEFAULT NULL,
  NoeAnbarID numeric DEFAULT NULL,
  MarkazeArzeshID numeric DEFAULT NULL)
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
    SELECT a.AnbarCode::varchar, a.Dsc::varchar, k.KalaCode::varchar, k.Dsc::varchar, v.Dsc::varchar,
           sum(d.Sadereh)
    FROM dbo.ledger_DocumentRows(FromDate, ToDate, AzKalaCode, TaKalaCode, AnbarID, NoeAnbarID, false) d
    JOIN dbo.aAnbar a ON a.AnbarSN = d.EDAnbarID
    JOIN dbo.aKala k ON k.KalaSN = d.KalaID
    JOIN dbo.aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID
    WHERE d.TarakoneshID > 100 AND (MarkazeArzeshID IS NULL OR d.EDAnbarID = MarkazeArzeshID)
    GROUP BY a.AnbarSN, a.AnbarCode, a.Dsc, k.KalaSN, k.KalaCode, k.Dsc, v.Dsc
    ORDER BY a.AnbarCode::numeric, k.KalaCode::numeric, k.KalaSN;
END
$$;
