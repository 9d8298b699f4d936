-- spr_MojoodieKala: the item stock list of the general warehouse report ("MojoodieKala"): one
-- row per item of the warehouse and type with the stock at the end of the period, in item-code
-- order (as numbers).
--
-- The stock is counted as fnc_Kala_SumBefore counts an opening balance, over the rows from
-- the first day of the from-date's year up to and including the to-date: received minus
-- issued, type 255 left out, temporary and final documents. Items without a row in that
-- range are not listed.
--
-- Parameters in the dialog's order; each may be left without a value (NULL):
--   FromDate, ToDate (yymmdd), AzKalaCode, TaKalaCode (item codes as numbers), AnbarID,
--   NoeAnbarID.

CREATE FUNCTION dbo.spr_MojoodieKala(
  FromDate   varchar DEFAULT NULL,
  ToDate     varchar DEFAULT NULL,
  AzKalaCode numeric DEFAULT NULL,
  TaKalaCode numeric DEFAULT NULL,
  AnbarID    numeric DEFAULT NULL,
  NoeAnbarID numeric DEFAULT NULL)
RETURNS TABLE (
  "KalaCode"       varchar,
  "KalaDsc"        varchar,
  "VahedeSanjesh"  varchar,
  "AkharinMojoodi" numeric)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN QUERY
    SELECT k.KalaCode::varchar, k.Dsc::varchar, v.Dsc::varchar, sum(d.Varedeh - d.Sadereh)
    FROM dbo.ledger_DocumentRows(CASE WHEN FromDate IS NULL THEN NULL ELSE left(FromDate, 2) || '0101' END,
                                 ToDate, AzKalaCode, TaKalaCode, AnbarID, NoeAnbarID, false) d
    JOIN dbo.aKala k ON k.KalaSN = d.KalaID
    JOIN dbo.aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID
    GROUP BY k.KalaSN, k.KalaCode, k.Dsc, v.Dsc
    ORDER BY dbo.tsql_code(k.KalaCode)::numeric, k.KalaSN;
END
$$;
