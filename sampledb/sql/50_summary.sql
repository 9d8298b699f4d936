-- The stock summary's additions to the sample database: accounting values of the document
-- rows, a detail account code per party, and the rows the rial summary procedures read (their
-- key lists through dbo.zt_key_list of 50_ledger.sql).
SET search_path = dbo, public;

-- Debit and credit of a row's rial record, derived from the record itself so that every scale
-- of the generator has them: most equal the rial value (received values as debit, issued
-- values as credit, 0 where the record has none), one record in seven differs by 5 %, one in
-- nine has neither (NULL).
ALTER TABLE dbo.aRialeSanad
  ADD COLUMN Bed numeric(18,0) GENERATED ALWAYS AS (
    CASE WHEN floor(RialeSanadSN)::bigint % 9 = 4 THEN NULL
         WHEN floor(RialeSanadSN)::bigint % 7 = 3 THEN round(coalesce(GheymateVaredeh, 0) * 1.05)
         ELSE coalesce(GheymateVaredeh, 0) END) STORED,
  ADD COLUMN Bes numeric(18,0) GENERATED ALWAYS AS (
    CASE WHEN floor(RialeSanadSN)::bigint % 9 = 4 THEN NULL
         WHEN floor(RialeSanadSN)::bigint % 7 = 3 THEN round(coalesce(GheymateSadereh, 0) * 1.05)
         ELSE coalesce(GheymateSadereh, 0) END) STORED;

-- The party's detail account: "3" and its code filled to six digits (kept beside the party
-- table, whose columns other readers list as they are).
CREATE FUNCTION dbo.zt_acc_det_code(code varchar) RETURNS varchar
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT '3' || lpad(btrim(code), 6, '0') $$;

-- One key given as text (a party's key): NULL for NULL or blank, else a decimal or an error.
CREATE FUNCTION dbo.zt_key(k text, what text) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
  IF k IS NULL OR btrim(k) = '' THEN
    RETURN NULL;
  END IF;
  IF k !~ '^\s*[0-9]+(\.[0-9]+)?\s*$' THEN
    RAISE EXCEPTION '%: % is not a key', what, quote_literal(k);
  END IF;
  RETURN btrim(k)::numeric;
END
$$;

-- The document rows the rial summaries by transaction, party and account read: dated FDate to
-- TDate, type 255 left out, final documents only when Vaziyat is 4, filtered by the checked key
-- lists (an empty warehouse or type list selects nothing; NULL transactions or party: every
-- one) and the group and item ranges (NULL: an open end); with their names, the party's detail
-- account and the row's rial and accounting values. `what` names the caller in a refusal.
-- A plain SQL function, folded into its callers' queries: the key lists are checked and turned
-- into arrays once, when the query is planned with its values.
CREATE FUNCTION dbo.zt_rial_rows(
  FDate varchar, TDate varchar, AnbarSN text, NoeAnbarSN text, FKala varchar, TKala varchar,
  FGroup numeric, TGroup numeric, TarafeSanadSN text, TarakoneshID text, Vaziyat smallint, what text)
RETURNS TABLE (
  anbar varchar, noeanbar varchar, groupcode integer, groupdsc varchar, kalacode varchar, kaladsc varchar,
  tartib integer, tarakonesh varchar, party varchar, acc varchar,
  mv numeric, gv numeric, ms numeric, gs numeric, bed numeric, bes numeric)
LANGUAGE sql STABLE AS $$
    SELECT a.Dsc::varchar, n.Dsc::varchar, dbo.tsql_code(g.GorooheKalaCode)::int, g.Dsc::varchar, lpad(btrim(k.KalaCode), 16, '0')::varchar,
           k.Dsc::varchar, t.Tartib, t.Dsc::varchar, coalesce(p.Dsc, ed.Dsc)::varchar, dbo.zt_acc_det_code(p.TarafeSanadCode),
           coalesce(r.MeghdareVaredeh, 0), coalesce(rl.GheymateVaredeh, 0), coalesce(r.MeghdareSadereh, 0),
           coalesce(rl.GheymateSadereh, 0), coalesce(rl.Bed, 0), coalesce(rl.Bes, 0)
    FROM aRadifeSanad r
    JOIN aSanad s ON s.SanadSN = r.SanadID
    JOIN aKala k ON k.KalaSN = r.KalaID
    JOIN aGorooheKala g ON g.GorooheKalaSN = k.GorooheKalaID
    JOIN aAnbar a ON a.AnbarSN = s.AnbarID
    JOIN aNoeAnbar n ON n.NoeAnbarSN = s.NoeAnbarID
    JOIN aTarakonesh t ON t.TarakoneshID = s.TarakoneshID
    LEFT JOIN aTarafeSanad p ON p.TarafeSanadSN = s.TarafeSanadID
    LEFT JOIN aAnbar ed ON ed.AnbarSN = s.EDAnbarID
    LEFT JOIN aRialeSanad rl ON rl.RadifeSanadID = r.RadifeSanadSN
    WHERE s.MoaserDate >= $1 AND s.MoaserDate <= $2 AND s.TarakoneshID <> 255
      AND ($11 <> 4 OR s.Vaziyat = 4)
      AND s.AnbarID = ANY (dbo.zt_key_list($3)) AND s.NoeAnbarID = ANY (dbo.zt_key_list($4))
      AND ($10 IS NULL OR s.TarakoneshID = ANY (dbo.zt_key_list($10)))
      AND (dbo.zt_key($9, $12 || ' TarafeSanadSN') IS NULL OR s.TarafeSanadID = dbo.zt_key($9, $12 || ' TarafeSanadSN'))
      AND ($7 IS NULL OR dbo.tsql_code(g.GorooheKalaCode)::int >= $7)
      AND ($8 IS NULL OR dbo.tsql_code(g.GorooheKalaCode)::int <= $8)
      AND ($5 IS NULL OR lpad(btrim(k.KalaCode), 16, '0') >= $5)
      AND ($6 IS NULL OR lpad(btrim(k.KalaCode), 16, '0') <= $6)
$$;

-- The body of spr_SarjamMojodiTaraRiali and spr_SarjamRialiAnbars (byWarehouse false: the
-- warehouses totalled, aAnbarDsc NULL); see those procedures.
CREATE FUNCTION dbo.zt_sarjam_tara_riali(
  FDate varchar, TDate varchar, AnbarSN text, NoeAnbarSN text, FKala varchar, TKala varchar,
  FGroup numeric, TGroup numeric, TarafeSanadSN text, TarakoneshID text, Vaziyat smallint, byWarehouse boolean, what text)
RETURNS TABLE (
  "aAnbarDsc" varchar, "aNoeAnbarDsc" varchar, "aGorooheKalaDsc" varchar, "aKalaDsc" varchar,
  "aTarakoneshDsc" varchar, "aTarafeSanadDsc" varchar, "MeghdareVaredeh" numeric, "GheymateVaredeh" numeric,
  "MeghdareSadereh" numeric, "GheymateSadereh" numeric, "ACC_DET_CODE" varchar)
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN byWarehouse THEN x.anbar END, x.noeanbar, x.groupdsc, x.kaladsc, x.tarakonesh, x.party,
         sum(x.mv), sum(x.gv), sum(x.ms), sum(x.gs), x.acc
  FROM dbo.zt_rial_rows(FDate, TDate, AnbarSN, NoeAnbarSN, FKala, TKala, FGroup, TGroup, TarafeSanadSN, TarakoneshID, Vaziyat, what) x
  GROUP BY CASE WHEN byWarehouse THEN x.anbar END, x.noeanbar, x.groupcode, x.groupdsc, x.kalacode, x.kaladsc,
           x.tartib, x.tarakonesh, x.party, x.acc
  ORDER BY 1, 2, x.groupcode, x.kalacode, x.tartib, 6
$$;
