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

-- The body names dbo.ledger_DocumentRows, which loads after this file: it is checked when called.
SET check_function_bodies = off;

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
LANGUAGE sql STABLE AS $$
  -- A plain SQL function, so that the call is planned as one query with its values: the period's
  -- rows and the opening balance each read their own date range of the warehouse's documents,
  -- and the rows are sorted once (the balance's partitions in the order the rows print).
  SELECT k.KalaCode::varchar, k.Dsc::varchar, v.Dsc::varchar, p.Shomareh, t.Dsc::varchar,
         p.MoaserDate::varchar, ts.Dsc::varchar, coalesce(o.ma, 0), p.Varedeh, p.Sadereh,
         coalesce(o.ma, 0) + sum(p.Varedeh - p.Sadereh) OVER w
  FROM dbo.ledger_DocumentRows(_spr_Cardex.FromDate, _spr_Cardex.ToDate, _spr_Cardex.AzKalaCode, _spr_Cardex.TaKalaCode, _spr_Cardex.AnbarID, _spr_Cardex.NoeAnbarID, false) p
  JOIN dbo.aKala k ON k.KalaSN = p.KalaID
  JOIN dbo.aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID
  JOIN dbo.aTarakonesh t ON t.TarakoneshID = p.TarakoneshID
  LEFT JOIN dbo.aTarafeSanad ts ON ts.TarafeSanadSN = p.TarafeSanadID
  LEFT JOIN (SELECT d.KalaID, sum(d.Varedeh - d.Sadereh) AS ma
             FROM dbo.ledger_DocumentRows(left(_spr_Cardex.FromDate, 2) || '0101', _spr_Cardex.ToDate, _spr_Cardex.AzKalaCode, _spr_Cardex.TaKalaCode, _spr_Cardex.AnbarID, _spr_Cardex.NoeAnbarID, false) d
             WHERE d.MoaserDate < _spr_Cardex.FromDate
             GROUP BY d.KalaID) o ON o.KalaID = p.KalaID
  WINDOW w AS (PARTITION BY k.KalaCode::numeric, k.KalaSN ORDER BY p.MoaserDate, p.Shomareh, p.SanadSN, p.RadifeSanadSN
               ROWS UNBOUNDED PRECEDING)
  ORDER BY k.KalaCode::numeric, k.KalaSN, p.MoaserDate, p.Shomareh, p.SanadSN, p.RadifeSanadSN
$$;
