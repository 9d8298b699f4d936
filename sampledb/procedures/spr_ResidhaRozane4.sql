-- spr_ResidhaRozane4: the daily receipts: one row per row of a receipt document (transaction
-- types 1 to 81) of the chosen warehouses and item types over a period, with the stock of
-- the item after that document. Rows come ordered by date, document number and row.
--
-- Parameters, in the order the daily receipts dialog passes them:
--   FDate, TDate   the period, yymmdd, compared as text
--   Noe            the kind of document listed: '1' receipts (types 1 to 81), '2' issues
--                  (101 to 181); the dialog always asks for receipts
--   AnbarSNs       a key list of warehouses (" 1.101 , 3.101"); '' every warehouse
--   NoeAnbarSN     the warehouse type whose stock "Mojoodi" shows ('1.101', the raw materials
--                  and parts); '' the document's own warehouse type
--   NoeKalaCodes   a list of item-type codes (" 1 , 3"); '' every item type
--   KalaCodes      a list of item codes; '' every item
--   Vaziyat        4 final documents only; 1 (or anything else) temporary and final
--
-- Columns: "Date" (yymmdd), "Shomareh", "Vaziyat" ('موقت' or 'نهائي'), "KalaCode",
-- "aKalaDsc", "aTarafeSanadDsc" (the party, NULL without one), "MeghdareVaredeh" (0 for a
-- missing quantity) and "Mojoodi": the quantity of the item in the document's warehouse and
-- in the warehouse type NoeAnbarSN, received minus issued over the documents of the same
-- status choice from the first day of the document's year up to and including the document
-- (by date, then key), type 255 left out; null quantities count 0.
CREATE TYPE dbo.ResidhaRozaneRow AS (
  "Date" varchar, "Shomareh" integer, "Vaziyat" varchar, "KalaCode" varchar, "aKalaDsc" varchar,
  "aTarafeSanadDsc" varchar, "MeghdareVaredeh" numeric, "Mojoodi" numeric);

CREATE FUNCTION dbo.spr_ResidhaRozane4(
  FDate        varchar DEFAULT NULL,
  TDate        varchar DEFAULT NULL,
  Noe          varchar DEFAULT '1',
  AnbarSNs     varchar DEFAULT '',
  NoeAnbarSN   varchar DEFAULT '',
  NoeKalaCodes varchar DEFAULT '',
  KalaCodes    varchar DEFAULT '',
  Vaziyat      integer DEFAULT 1)
RETURNS SETOF dbo.ResidhaRozaneRow
LANGUAGE sql STABLE AS $$
  WITH f AS (
    SELECT (SELECT array_agg(btrim(x)::numeric) FROM unnest(string_to_array($4, ',')) x WHERE btrim(x) <> '') AS anbars,
           nullif(btrim($5), '')::numeric AS stocktype,
           (SELECT array_agg(btrim(x)) FROM unnest(string_to_array($6, ',')) x WHERE btrim(x) <> '') AS noekala,
           (SELECT array_agg(btrim(x)) FROM unnest(string_to_array($7, ',')) x WHERE btrim(x) <> '') AS kalas,
           coalesce(btrim($3), '1') = '2' AS issues,
           coalesce($8, 1) = 4 AS finalonly)
  SELECT s.MoaserDate, s.Shomareh,
         (CASE s.Vaziyat WHEN 1 THEN 'موقت' WHEN 4 THEN 'نهائي' ELSE 'نا معتبر' END)::varchar,
         k.KalaCode, k.Dsc, p.Dsc,
         coalesce(CASE WHEN f.issues THEN r.MeghdareSadereh ELSE r.MeghdareVaredeh END, 0),
         (SELECT coalesce(sum(coalesce(r2.MeghdareVaredeh, 0) - coalesce(r2.MeghdareSadereh, 0)), 0)
          FROM aSanad s2 JOIN aRadifeSanad r2 ON r2.SanadID = s2.SanadSN
          WHERE s2.AnbarID = s.AnbarID
            AND s2.NoeAnbarID = coalesce(f.stocktype, s.NoeAnbarID)
            AND r2.KalaID = r.KalaID
            AND s2.TarakoneshID <> 255
            AND (NOT f.finalonly OR s2.Vaziyat = 4)
            AND s2.MoaserDate >= left(s.MoaserDate, 2) || '0101'
            AND (s2.MoaserDate < s.MoaserDate
                 OR (s2.MoaserDate = s.MoaserDate AND s2.SanadSN <= s.SanadSN)))
  FROM f CROSS JOIN aSanad s
  JOIN aRadifeSanad r ON r.SanadID = s.SanadSN
  JOIN aKala k ON k.KalaSN = r.KalaID
  JOIN aNoeKala nk ON nk.NoeKalaSN = k.NoeKalaID
  LEFT JOIN aTarafeSanad p ON p.TarafeSanadSN = s.TarafeSanadID
  WHERE (CASE WHEN f.issues THEN s.TarakoneshID BETWEEN 101 AND 181 ELSE s.TarakoneshID BETWEEN 1 AND 81 END)
    AND ($1 IS NULL OR s.MoaserDate >= $1)
    AND ($2 IS NULL OR s.MoaserDate <= $2)
    AND (f.anbars IS NULL OR s.AnbarID = ANY (f.anbars))
    AND (f.noekala IS NULL OR nk.NoeKalaCode = ANY (f.noekala))
    AND (f.kalas IS NULL OR k.KalaCode = ANY (f.kalas))
    AND (NOT f.finalonly OR s.Vaziyat = 4)
  ORDER BY s.MoaserDate, s.Shomareh, s.SanadSN, r.RadifeSanadSN
$$;
