-- What the document review procedures share: the exit permit number of a document, the row
-- shape of the detailed review and the one body behind its four procedures.
SET search_path = dbo, public;

-- The exit permit number of a document: every other issue of types 105 and 116 (even keys)
-- carries one, 8000 + the whole part of its key; every other document none (NULL).
-- spr_ResidOrHavaleh_3 prints it as MojavezNo, the detailed review as "شماره مجوز".
CREATE FUNCTION dbo.fnc_MojavezNo(SanadSN numeric, TarakoneshID integer) RETURNS varchar
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN fnc_MojavezNo.TarakoneshID IN (105, 116) AND floor(fnc_MojavezNo.SanadSN)::bigint % 2 = 0
              THEN (8000 + floor(fnc_MojavezNo.SanadSN)::bigint)::varchar END
$$;

-- One row of the detailed document review, the columns the review layouts bind, and the
-- warehouse key "AnbarSN" they group by.
CREATE TYPE dbo.MorooreTafsiliRow AS (
  "AnbarSN" numeric, "انبار" varchar, "نوع انبار" varchar, "نوع سند" varchar, "وضعيت" varchar,
  "شماره" integer, "تاريخ" varchar, "شماره مجوز" varchar, "طرف سند" varchar,
  "انبار گيرنده/فرستنده" varchar, "نوع انبار گيرنده/فرستنده" varchar, "گروه كالا" varchar,
  "Shomareh1" integer, "كد كالا" varchar, "شرح كالا" varchar, "واحد" varchar,
  "وارده" numeric, "صادره" numeric);

-- The rows of the detailed review for the filters of its procedures (see
-- procedures/_spr_MorooreTafsiliAsnad_13.sql for their meaning), without corrections when
-- NoEslahi, the rows of one warehouse together (ByParty: of one party together).
-- MojavezNo is the permit number as text; NULL or '' selects every document.
CREATE FUNCTION dbo.MorooreTafsiliAsnad_Rows(
  SanadSNs varchar, FDate varchar, TDate varchar,
  FKalaCode double precision, TKalaCode double precision,
  FGorooheKalaCode double precision, TGorooheKalaCode double precision,
  AnbarSNs varchar, NoeAnbarSNs varchar, TarakoneshIDs varchar, Vaziyat integer,
  FShomareh double precision, TShomareh double precision,
  TarafeSanadCode double precision, AnbarEDCode double precision,
  Shomareh1 varchar, Tozih varchar, MojavezNo varchar,
  NoEslahi boolean, ByParty boolean)
RETURNS SETOF dbo.MorooreTafsiliRow
LANGUAGE sql STABLE AS $$
  WITH f AS (
    SELECT (SELECT array_agg(btrim(x)::numeric) FROM unnest(string_to_array($1, ',')) x WHERE btrim(x) <> '') AS sanads,
           (SELECT array_agg(btrim(x)::numeric) FROM unnest(string_to_array($8, ',')) x WHERE btrim(x) <> '') AS anbars,
           (SELECT array_agg(btrim(x)::numeric) FROM unnest(string_to_array($9, ',')) x WHERE btrim(x) <> '') AS types,
           (SELECT array_agg(btrim(x)::numeric) FROM unnest(string_to_array($10, ',')) x WHERE btrim(x) <> '') AS tarakonesh,
           nullif(btrim($18), '') AS mojavez)
  SELECT s.AnbarID, a.Dsc, na.Dsc, t.Dsc,
         (CASE s.Vaziyat WHEN 1 THEN 'موقت' WHEN 4 THEN 'نهائي' ELSE 'نا معتبر' END)::varchar,
         s.Shomareh, s.MoaserDate, dbo.fnc_MojavezNo(s.SanadSN, s.TarakoneshID), p.Dsc,
         ea.Dsc, ena.Dsc, g.Dsc, s.Shomareh1, k.KalaCode, k.Dsc, v.Dsc,
         coalesce(r.MeghdareVaredeh, 0), coalesce(r.MeghdareSadereh, 0)
  FROM f CROSS JOIN aSanad s
  JOIN aRadifeSanad r ON r.SanadID = s.SanadSN
  JOIN aKala k ON k.KalaSN = r.KalaID
  LEFT JOIN aGorooheKala g ON g.GorooheKalaSN = k.GorooheKalaID
  LEFT JOIN aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID
  LEFT JOIN aTarakonesh t ON t.TarakoneshID = s.TarakoneshID
  LEFT JOIN aAnbar a ON a.AnbarSN = s.AnbarID
  LEFT JOIN aNoeAnbar na ON na.NoeAnbarSN = s.NoeAnbarID
  LEFT JOIN aAnbar ea ON ea.AnbarSN = s.EDAnbarID
  LEFT JOIN aNoeAnbar ena ON ena.NoeAnbarSN = s.EDNoeAnbarID
  LEFT JOIN aTarafeSanad p ON p.TarafeSanadSN = s.TarafeSanadID
  WHERE (f.sanads IS NULL OR s.SanadSN = ANY (f.sanads))
    AND ($2 IS NULL OR s.MoaserDate >= $2)
    AND ($3 IS NULL OR s.MoaserDate <= $3)
    AND ($4 IS NULL OR dbo.tsql_code(k.KalaCode)::numeric >= $4)
    AND ($5 IS NULL OR dbo.tsql_code(k.KalaCode)::numeric <= $5)
    AND ($6 IS NULL OR dbo.tsql_code(g.GorooheKalaCode)::numeric >= $6)
    AND ($7 IS NULL OR dbo.tsql_code(g.GorooheKalaCode)::numeric <= $7)
    AND (f.anbars IS NULL OR s.AnbarID = ANY (f.anbars))
    AND (f.types IS NULL OR s.NoeAnbarID = ANY (f.types))
    AND (f.tarakonesh IS NULL OR s.TarakoneshID = ANY (f.tarakonesh))
    AND ($11 IS NULL OR s.Vaziyat = $11)
    AND ($12 IS NULL OR s.Shomareh >= $12)
    AND ($13 IS NULL OR s.Shomareh <= $13)
    AND ($14 IS NULL OR dbo.tsql_code(p.TarafeSanadCode)::numeric = $14)
    AND ($15 IS NULL OR dbo.tsql_code(ea.AnbarCode)::numeric = $15)
    AND ($16 IS NULL OR s.Shomareh1::varchar = btrim($16))
    AND ($17 IS NULL OR s.tozih LIKE '%' || $17 || '%')
    AND (f.mojavez IS NULL OR dbo.fnc_MojavezNo(s.SanadSN, s.TarakoneshID) = f.mojavez)
    AND (NOT $19 OR (s.TarakoneshID NOT IN (81, 181) AND r.ESVaziyat IS NULL))
  ORDER BY CASE WHEN $20 THEN p.Dsc END, CASE WHEN $20 THEN NULL ELSE s.AnbarID END,
           s.MoaserDate, s.SanadSN, r.RadifeSanadSN
$$;
