-- ledger_MojoodiAVBSNRows: the stock movement summary behind _spr_MojoodiAVBSN and
-- _spr_MojoodiAVBSNNoEslahi, one row per item of the warehouse and type, in item-code order
-- (as numbers):
--   MA  the stock before the period, by the rule of fnc_Kala_SumBefore: received minus issued
--       from the first day of the from-date's year up to but excluding the from-date
--   MV  received during the period, the returns from sale (type 3) left out
--   MB  returns from distribution: received during the period on returns from sale (type 3)
--   MS  issued during the period
--   MN  MA + MV + MB - MS
-- Type 255 never counts; temporary and final documents count. Items with no row in the year up
-- to the to-date are not listed. NoEslahi leaves the corrections out (ledger_DocumentRows).

CREATE FUNCTION dbo.ledger_MojoodiAVBSNRows(
  FromDate   varchar,
  ToDate     varchar,
  AzKalaCode numeric,
  TaKalaCode numeric,
  AnbarID    numeric,
  NoeAnbarID numeric,
  NoEslahi   boolean)
RETURNS TABLE (
  "KalaCode"      varchar,
  "KalaDsc"       varchar,
  "VahedeSanjesh" varchar,
  "MA" numeric, "MV" numeric, "MB" numeric, "MS" numeric, "MN" numeric)
LANGUAGE sql STABLE AS $$
  SELECT k.KalaCode::varchar, k.Dsc::varchar, v.Dsc::varchar, m.ma, m.mv, m.mb, m.ms,
         m.ma + m.mv + m.mb - m.ms
  FROM (
    SELECT d.KalaID,
           coalesce(sum(d.Varedeh - d.Sadereh) FILTER (WHERE $1 IS NOT NULL AND d.MoaserDate < $1), 0) AS ma,
           coalesce(sum(d.Varedeh) FILTER (WHERE ($1 IS NULL OR d.MoaserDate >= $1) AND d.TarakoneshID <> 3), 0) AS mv,
           coalesce(sum(d.Varedeh) FILTER (WHERE ($1 IS NULL OR d.MoaserDate >= $1) AND d.TarakoneshID = 3), 0) AS mb,
           coalesce(sum(d.Sadereh) FILTER (WHERE $1 IS NULL OR d.MoaserDate >= $1), 0) AS ms
    FROM dbo.ledger_DocumentRows(CASE WHEN $1 IS NULL THEN NULL ELSE left($1, 2) || '0101' END,
                                 $2, $3, $4, $5, $6, $7) d
    GROUP BY d.KalaID) m
  JOIN dbo.aKala k ON k.KalaSN = m.KalaID
  JOIN dbo.aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID
  ORDER BY dbo.tsql_code(k.KalaCode)::numeric, k.KalaSN
$$;
