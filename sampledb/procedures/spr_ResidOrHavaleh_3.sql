-- spr_ResidOrHavaleh_3: the rows of receipt and issue documents for printing, one row per
-- document row, the document's columns repeated on each of its rows, the rows of a document
-- together (ordered by document key, then row key).
--
--   FromSanadSN, ToSanadSN   the range of document keys (the report manager passes one key twice)
--   AnbarSN                  the warehouse key as decimal text; '' or '0': every warehouse
--   NoeAnbarSN               the warehouse type key; 0: every type
--   TarakoneshID             the transaction type; 0: every type
--   Vaziyat                  4: final documents only; 1 or 0: temporary and final
--
-- spr_ResidOrHavaleh_New returns the same columns (the type dbo.ResidOrHavalehRow, made by
-- dbo.ResidOrHavaleh_Rows below). Besides the stored columns, the printed
-- document needs a few that the sample schema does not keep; they are derived here from the
-- keys, deterministically:
--   MeghdareVaredeh, MeghdareSadereh   as stored, except that the quantity of the other
--                         direction is NULL when it is 0 or missing (received on an issue,
--                         issued on a receipt): the printed row shows the one that is set
--   iTime                 the time of registration, "HH:MM" between 07:00 and 17:59
--   DarkhastDsc           a request number on two documents in three of types 1, 2, 106, 109
--   MojavezNo             an exit permit number on every other issue of types 105, 116
--                         (dbo.fnc_MojavezNo, sql/50_review.sql)
--   MarjaShomareh/Date/Tarakoneshid      the reference (or corrected) document MarjaSanadID
--   JaygozinShomareh/Date/Tarakoneshid   the latest document of the same type that names
--                                        this one as its reference: it replaces this one
--   SanadJaygozin         1 when this document replaces its reference document (same type)
--   PrintNum              1 + the times the document's first page was printed (aprint_asnad)
--   VazneTaghribi         approximate weight: quantity times a per-item weight, 0 for every
--                         third item
--   Darajeh               grade: 1-5 on half of the items without a weight, else 0
--   fcode                 the sales code: the product's barcode in its stock unit, else the
--                         item code
-- Tables are named without schema, so that a session's temporary table can stand in front of
-- the shared one (the tests use this).

-- The row shape both procedures return.
CREATE TYPE dbo.ResidOrHavalehRow AS (
  "SanadSN" numeric, "Tarakonesh" varchar, "Shomareh" integer, "MoaserDate" varchar,
  "iTime" varchar, "Anbar" varchar, "NoeAnbar" varchar, "EDAnbar" varchar, "EDNoeAnbar" varchar,
  "TarafeSanad" varchar, "BarnamehCode" varchar, "Shomareh1" integer, "DarkhastDsc" varchar,
  "MojavezNo" varchar, "MarjaShomareh" integer, "MarjaDate" varchar, "MarjaTarakoneshid" varchar,
  "JaygozinShomareh" integer, "JaygozinDate" varchar, "JaygozinTarakoneshid" varchar,
  "Tozih" varchar, "PrintNum" integer, "TarakoneshID" integer, "SanadJaygozin" integer,
  "KalaCode" varchar, "Kala" varchar, "VahedeSanjesh" varchar,
  "MeghdareVaredeh" numeric, "MeghdareSadereh" numeric, "VazneTaghribi" numeric,
  "Darajeh" numeric, "fcode" varchar);

-- The registration time derived from the document key, "HH:MM" between 07:00 and 17:59.
CREATE FUNCTION dbo.ResidOrHavaleh_Time(SanadSN numeric) RETURNS varchar
LANGUAGE sql IMMUTABLE AS $$
  SELECT (lpad((7 + (floor(SanadSN)::bigint * 7) % 11)::text, 2, '0') || ':'
          || lpad(((floor(SanadSN)::bigint * 13) % 60)::text, 2, '0'))::varchar
$$;

-- The printed rows of the given documents, the rows of a document together.
CREATE FUNCTION dbo.ResidOrHavaleh_Rows(Sanads numeric[]) RETURNS SETOF dbo.ResidOrHavalehRow
LANGUAGE sql STABLE AS $$
  SELECT s.SanadSN, t.Dsc, s.Shomareh, s.MoaserDate,
         dbo.ResidOrHavaleh_Time(s.SanadSN),
         a.Dsc, na.Dsc, ea.Dsc, ena.Dsc, p.Dsc, b.BarnamehCode, s.Shomareh1,
         CASE WHEN s.TarakoneshID IN (1, 2, 106, 109) AND floor(s.SanadSN)::bigint % 3 <> 0
              THEN (5000 + floor(s.SanadSN)::bigint)::varchar END,
         dbo.fnc_MojavezNo(s.SanadSN, s.TarakoneshID),
         m.Shomareh, m.MoaserDate, mt.Dsc,
         j.Shomareh, j.MoaserDate, jt.Dsc,
         s.tozih,
         (1 + (SELECT count(*) FROM aprint_asnad pr WHERE pr.sanadid = s.SanadSN))::integer,
         s.TarakoneshID,
         CASE WHEN m.TarakoneshID = s.TarakoneshID THEN 1 ELSE 0 END,
         k.KalaCode, k.Dsc, v.Dsc,
         CASE WHEN s.TarakoneshID > 100 AND coalesce(r.MeghdareVaredeh, 0) = 0 THEN NULL
              ELSE r.MeghdareVaredeh END,
         CASE WHEN s.TarakoneshID < 100 AND coalesce(r.MeghdareSadereh, 0) = 0 THEN NULL
              ELSE r.MeghdareSadereh END,
         CASE WHEN floor(k.KalaSN)::bigint % 3 = 0 THEN 0::numeric
              ELSE round(greatest(coalesce(r.MeghdareVaredeh, 0), coalesce(r.MeghdareSadereh, 0))
                         * (floor(k.KalaSN)::bigint % 4 + 1) * 0.25, 2) END,
         CASE WHEN floor(k.KalaSN)::bigint % 6 = 0 THEN (floor(k.KalaSN)::bigint % 5 + 1)::numeric
              ELSE 0::numeric END,
         coalesce((SELECT min(u.Barcode) FROM pos.ProductUnit u
                   WHERE u.ProductId = k.KalaSN AND u.Ratio = 1), k.KalaCode)::varchar
  FROM aSanad s
  JOIN aRadifeSanad r ON r.SanadID = s.SanadSN
  JOIN aKala k ON k.KalaSN = r.KalaID
  JOIN aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID
  JOIN aTarakonesh t ON t.TarakoneshID = s.TarakoneshID
  JOIN aAnbar a ON a.AnbarSN = s.AnbarID
  JOIN aNoeAnbar na ON na.NoeAnbarSN = s.NoeAnbarID
  LEFT JOIN aAnbar ea ON ea.AnbarSN = s.EDAnbarID
  LEFT JOIN aNoeAnbar ena ON ena.NoeAnbarSN = s.EDNoeAnbarID
  LEFT JOIN aTarafeSanad p ON p.TarafeSanadSN = s.TarafeSanadID
  LEFT JOIN aBarnameh b ON b.BarnamehSN = s.BarnamehID
  LEFT JOIN aSanad m ON m.SanadSN = s.MarjaSanadID
  LEFT JOIN aTarakonesh mt ON mt.TarakoneshID = m.TarakoneshID
  LEFT JOIN LATERAL (SELECT x.Shomareh, x.MoaserDate, x.TarakoneshID FROM aSanad x
                     WHERE x.MarjaSanadID = s.SanadSN AND x.TarakoneshID = s.TarakoneshID
                     ORDER BY x.SanadSN DESC LIMIT 1) j ON true
  LEFT JOIN aTarakonesh jt ON jt.TarakoneshID = j.TarakoneshID
  WHERE s.SanadSN = ANY (ResidOrHavaleh_Rows.Sanads)
  ORDER BY s.SanadSN, r.RadifeSanadSN
$$;

CREATE FUNCTION dbo.spr_ResidOrHavaleh_3(
  FromSanadSN  numeric,
  ToSanadSN    numeric,
  AnbarSN      varchar DEFAULT '',
  NoeAnbarSN   numeric DEFAULT 0,
  TarakoneshID integer DEFAULT 0,
  Vaziyat      integer DEFAULT 0)
RETURNS SETOF dbo.ResidOrHavalehRow
LANGUAGE sql STABLE AS $$
  SELECT * FROM dbo.ResidOrHavaleh_Rows(ARRAY(
    SELECT s.SanadSN FROM aSanad s
    WHERE s.SanadSN BETWEEN spr_ResidOrHavaleh_3.FromSanadSN AND spr_ResidOrHavaleh_3.ToSanadSN
      AND (coalesce(btrim(spr_ResidOrHavaleh_3.AnbarSN), '') IN ('', '0')
         OR s.AnbarID = btrim(spr_ResidOrHavaleh_3.AnbarSN)::numeric)
      AND (coalesce(spr_ResidOrHavaleh_3.NoeAnbarSN, 0) = 0 OR s.NoeAnbarID = spr_ResidOrHavaleh_3.NoeAnbarSN)
      AND (coalesce(spr_ResidOrHavaleh_3.TarakoneshID, 0) = 0 OR s.TarakoneshID = spr_ResidOrHavaleh_3.TarakoneshID)
      AND (coalesce(spr_ResidOrHavaleh_3.Vaziyat, 0) <> 4 OR s.Vaziyat = 4)
  ))
$$;
