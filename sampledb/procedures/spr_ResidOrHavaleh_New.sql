-- spr_ResidOrHavaleh_New: the documents that the documents print dialog selects, in the row
-- shape of spr_ResidOrHavaleh_3 (see there for the columns derived from the keys), one row
-- per document row, the rows of a document together.
--
-- Parameters, in the order the dialog sets them (a filter that is NULL, or left without a
-- value, selects everything):
--   SanadSNs         a key list of documents (" , 12.101 , 14.101"); '': every document
--   FDate, TDate     the range of effective dates, yymmdd, compared as text
--   AnbarSNs, NoeAnbarSNs, TarakoneshIDs    key lists of warehouses, warehouse types and
--                    transaction types; '': every one
--   FShomareh, TShomareh   the range of document numbers
--   TarafeSanadCode  the party's code, as a number
--   AnbarEDCode      the receiving (counterpart) warehouse's code, as a number
--   Shomareh1        the reference number, as text
--   Tozih            a part of the description
--   FTime, TTime     the range of registration times "HH:MM", compared as text ("24:00" is the
--                    end of the day)
-- A key list is split at its commas; blanks around the keys and empty entries are ignored.

CREATE FUNCTION dbo.spr_ResidOrHavaleh_New(
  SanadSNs        varchar DEFAULT '',
  FDate           varchar DEFAULT NULL,
  TDate           varchar DEFAULT NULL,
  AnbarSNs        varchar DEFAULT '',
  NoeAnbarSNs     varchar DEFAULT '',
  TarakoneshIDs   varchar DEFAULT '',
  FShomareh       double precision DEFAULT NULL,
  TShomareh       double precision DEFAULT NULL,
  TarafeSanadCode numeric DEFAULT NULL,
  AnbarEDCode     numeric DEFAULT NULL,
  Shomareh1       varchar DEFAULT NULL,
  Tozih           varchar DEFAULT NULL,
  FTime           varchar DEFAULT '00:00',
  TTime           varchar DEFAULT '24:00')
RETURNS TABLE (
  "SanadSN" numeric, "Tarakonesh" varchar, "Shomareh" integer, "MoaserDate" varchar,
  "iTime" varchar, "Anbar" varchar, "NoeAnbar" varchar, "EDAnbar" varchar, "EDNoeAnbar" varchar,
  "TarafeSanad" varchar, "BarnamehCode" varchar, "Shomareh1" integer, "DarkhastDsc" varchar,
  "MojavezNo" varchar, "MarjaShomareh" integer, "MarjaDate" varchar, "MarjaTarakoneshid" varchar,
  "JaygozinShomareh" integer, "JaygozinDate" varchar, "JaygozinTarakoneshid" varchar,
  "Tozih" varchar, "PrintNum" integer, "TarakoneshID" integer, "SanadJaygozin" integer,
  "KalaCode" varchar, "Kala" varchar, "VahedeSanjesh" varchar,
  "MeghdareVaredeh" numeric, "MeghdareSadereh" numeric, "VazneTaghribi" numeric,
  "Darajeh" numeric, "fcode" varchar)
LANGUAGE sql STABLE AS $$
  SELECT s.SanadSN, t.Dsc, s.Shomareh, s.MoaserDate,
         q.iTime,
         a.Dsc, na.Dsc, ea.Dsc, ena.Dsc, p.Dsc, b.BarnamehCode, s.Shomareh1,
         CASE WHEN s.TarakoneshID IN (1, 2, 106, 109) AND floor(s.SanadSN)::bigint % 3 <> 0
              THEN (5000 + floor(s.SanadSN)::bigint)::varchar END,
         CASE WHEN s.TarakoneshID IN (105, 116) AND floor(s.SanadSN)::bigint % 2 = 0
              THEN (8000 + floor(s.SanadSN)::bigint)::varchar END,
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
  CROSS JOIN LATERAL (SELECT (lpad((7 + (floor(s.SanadSN)::bigint * 7) % 11)::text, 2, '0') || ':'
                              || lpad(((floor(s.SanadSN)::bigint * 13) % 60)::text, 2, '0'))::varchar AS iTime) q
  CROSS JOIN (SELECT spr_ResidOrHavaleh_New.SanadSNs AS SanadSNs, spr_ResidOrHavaleh_New.FDate AS FDate,
                     spr_ResidOrHavaleh_New.TDate AS TDate, spr_ResidOrHavaleh_New.AnbarSNs AS AnbarSNs,
                     spr_ResidOrHavaleh_New.NoeAnbarSNs AS NoeAnbarSNs,
                     spr_ResidOrHavaleh_New.TarakoneshIDs AS TarakoneshIDs,
                     spr_ResidOrHavaleh_New.FShomareh AS FShomareh, spr_ResidOrHavaleh_New.TShomareh AS TShomareh,
                     spr_ResidOrHavaleh_New.TarafeSanadCode AS TarafeSanadCode,
                     spr_ResidOrHavaleh_New.AnbarEDCode AS AnbarEDCode,
                     spr_ResidOrHavaleh_New.Shomareh1 AS Shomareh1, spr_ResidOrHavaleh_New.Tozih AS Tozih,
                     spr_ResidOrHavaleh_New.FTime AS FTime, spr_ResidOrHavaleh_New.TTime AS TTime) f
  WHERE (coalesce(btrim(f.SanadSNs), '') = ''
         OR s.SanadSN IN (SELECT btrim(x)::numeric FROM unnest(string_to_array(f.SanadSNs, ',')) x
                          WHERE btrim(x) <> ''))
    AND (f.FDate IS NULL OR s.MoaserDate >= f.FDate)
    AND (f.TDate IS NULL OR s.MoaserDate <= f.TDate)
    AND (coalesce(btrim(f.AnbarSNs), '') = ''
         OR s.AnbarID IN (SELECT btrim(x)::numeric FROM unnest(string_to_array(f.AnbarSNs, ',')) x
                          WHERE btrim(x) <> ''))
    AND (coalesce(btrim(f.NoeAnbarSNs), '') = ''
         OR s.NoeAnbarID IN (SELECT btrim(x)::numeric FROM unnest(string_to_array(f.NoeAnbarSNs, ',')) x
                             WHERE btrim(x) <> ''))
    AND (coalesce(btrim(f.TarakoneshIDs), '') = ''
         OR s.TarakoneshID IN (SELECT btrim(x)::numeric FROM unnest(string_to_array(f.TarakoneshIDs, ',')) x
                               WHERE btrim(x) <> ''))
    AND (f.FShomareh IS NULL OR s.Shomareh >= f.FShomareh)
    AND (f.TShomareh IS NULL OR s.Shomareh <= f.TShomareh)
    AND (f.TarafeSanadCode IS NULL OR p.TarafeSanadCode::numeric = f.TarafeSanadCode)
    AND (f.AnbarEDCode IS NULL OR ea.AnbarCode::numeric = f.AnbarEDCode)
    AND (f.Shomareh1 IS NULL OR s.Shomareh1::varchar = btrim(f.Shomareh1))
    AND (f.Tozih IS NULL OR s.tozih LIKE '%' || f.Tozih || '%')
    AND (f.FTime IS NULL OR q.iTime >= f.FTime)
    AND (f.TTime IS NULL OR q.iTime <= f.TTime)
  ORDER BY s.SanadSN, r.RadifeSanadSN
$$;
