-- _spr_Cardex: the item ledger of the general warehouse report ("Kardex"): per item of the
-- warehouse and type, one row per document row of the period, in the order they print: item
-- code (as a number), then date, document number, document and row.
--   MA  the item's stock before the period (fnc_Kala_SumBefore's rule), on every row
--   MV, MS  the row's quantities received and issued
--   MN  the running balance after the row: MA plus what the item's rows so far received less
--       what they issued
-- NoeSanad is the transaction type's name, TarafeSanad the party's (NULL when none). Type 255
-- never counts; temporary and final documents count. Items without a row in the period are
-- not listed.
--
-- Parameters in the dialog's order; each may be left without a value (NULL):
--   FromDate, ToDate (yymmdd), AzKalaCode, TaKalaCode (item codes as numbers), AnbarID,
--   NoeAnbarID.

CREATE FUNCTION dbo._spr_Cardex(
  FromDate   varchar DEFAULT NULL,
  ToDate     varchar DEFAULT NULL,
  AzKalaCode numeric DEFAULT NULL,
  TaKalaCode numeric DEFAULT NULL,
  AnbarID    numeric DEFAULT NULL,
  NoeAnbarID numeric DEFAULT NULL)
RETURNS TABLE (
  "KalaCode"      varchar,
  "KalaDsc"       varchar,
  "VahedeSanjesh" varchar,
  "Shomareh"      integer,
  "NoeSanad"      varchar,
  "SanadDate"     varchar,
  "TarafeSanad"   varchar,
  "MA" numeric, "MV" numeric, "MS" numeric, "MN" numeric)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN QUERY
    WITH d AS (
      SELECT * FROM dbo.ledger_DocumentRows(CASE WHEN FromDate IS NULL THEN NULL ELSE left(FromDate, 2) || '0101' END,
                                            ToDate, AzKalaCode, TaKalaCode, AnbarID, NoeAnbarID, false)),
    opening AS (
      SELECT d.KalaID, sum(d.Varedeh - d.Sadereh) AS ma
      FROM d WHERE FromDate IS NOT NULL AND d.MoaserDate < FromDate
      GROUP BY d.KalaID),
    period AS (
      SELECT * FROM d WHERE FromDate IS NULL OR d.MoaserDate >= FromDate)
    SELECT k.KalaCode::varchar, k.Dsc::varchar, v.Dsc::varchar, p.Shomareh, t.Dsc::varchar,
           p.MoaserDate::varchar, ts.Dsc::varchar, coalesce(o.ma, 0), p.Varedeh, p.Sadereh,
           coalesce(o.ma, 0) + sum(p.Varedeh - p.Sadereh) OVER w
    FROM period p
    JOIN dbo.aKala k ON k.KalaSN = p.KalaID
    JOIN dbo.aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID
    JOIN dbo.aTarakonesh t ON t.TarakoneshID = p.TarakoneshID
    LEFT JOIN dbo.aTarafeSanad ts ON ts.TarafeSanadSN = p.TarafeSanadID
    LEFT JOIN opening o ON o.KalaID = p.KalaID
    WINDOW w AS (PARTITION BY p.KalaID ORDER BY p.MoaserDate, p.Shomareh, p.SanadSN, p.RadifeSanadSN
                 ROWS UNBOUNDED PRECEDING)
    ORDER BY dbo.tsql_code(k.KalaCode)::numeric, k.KalaSN, p.MoaserDate, p.Shomareh, p.SanadSN, p.RadifeSanadSN;
END
$$;
