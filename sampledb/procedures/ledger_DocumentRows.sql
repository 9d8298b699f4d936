-- ledger_DocumentRows: the document rows that the general warehouse reports count, the one
-- filter behind spr_MojoodieKala, _spr_MojoodiAVBSN(NoEslahi), _spr_Cardex and the delivery
-- procedures. A plain SQL function, so the planner folds it into each caller's query.
--
--   FromDate, ToDate   effective dates yymmdd, compared as text; NULL leaves that end open
--   AzKalaCode, TaKalaCode   the item range, compared with the item codes as numbers; NULL
--                      leaves that end open
--   AnbarID, NoeAnbarID      the warehouse and its type; NULL: every one
--   NoEslahi           true leaves out the rows a correction touched (ESVaziyat set) and the
--                      correction documents themselves (types 81 and 181)
--
-- Type 255 (adjustments without effect) never counts; temporary (1) and final (4) documents
-- both count.

CREATE FUNCTION dbo.ledger_DocumentRows(
  FromDate   varchar,
  ToDate     varchar,
  AzKalaCode numeric,
  TaKalaCode numeric,
  AnbarID    numeric,
  NoeAnbarID numeric,
  NoEslahi   boolean)
RETURNS TABLE (
  SanadSN       numeric,
  RadifeSanadSN numeric,
  MoaserDate    varchar,
  Shomareh      integer,
  TarakoneshID  integer,
  TarafeSanadID numeric,
  EDAnbarID     numeric,
  EDNoeAnbarID  numeric,
  KalaID        numeric,
  Varedeh       numeric,
  Sadereh       numeric)
LANGUAGE sql STABLE AS $$
  SELECT s.SanadSN, r.RadifeSanadSN, s.MoaserDate, s.Shomareh, s.TarakoneshID, s.TarafeSanadID,
         s.EDAnbarID, s.EDNoeAnbarID, r.KalaID,
         coalesce(r.MeghdareVaredeh, 0), coalesce(r.MeghdareSadereh, 0)
  FROM dbo.aSanad s
  JOIN dbo.aRadifeSanad r ON r.SanadID = s.SanadSN
  JOIN dbo.aKala k ON k.KalaSN = r.KalaID
  WHERE ($5 IS NULL OR s.AnbarID = $5)
    AND ($6 IS NULL OR s.NoeAnbarID = $6)
    AND ($1 IS NULL OR s.MoaserDate >= $1)
    AND ($2 IS NULL OR s.MoaserDate <= $2)
    AND ($3 IS NULL OR dbo.tsql_code(k.KalaCode)::numeric >= $3)
    AND ($4 IS NULL OR dbo.tsql_code(k.KalaCode)::numeric <= $4)
    AND s.TarakoneshID <> 255
    AND s.Vaziyat IN (1, 4)
    AND (NOT $7 OR (r.ESVaziyat IS NULL AND s.TarakoneshID NOT IN (81, 181)))
$$;
