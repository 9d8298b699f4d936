-- The stock summary's additions to the sample database: accounting values of the document
-- rows and a detail account code per party, and the parsing of the key lists that the rial
-- summary procedures take.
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

-- The party's detail account: "3" and its code filled to six digits.
ALTER TABLE dbo.aTarafeSanad
  ADD COLUMN ACC_DET_CODE varchar(10) GENERATED ALWAYS AS ('3' || lpad(btrim(TarafeSanadCode), 6, '0')) STORED;

-- A key list as the dialogs write it (" 1.101 , 2.101"): decimals separated by commas, blanks
-- around them ignored. NULL and the empty text give no key at all; any other text is refused
-- with an error naming the argument, so nothing of it reaches SQL text.
CREATE FUNCTION dbo.zt_key_list(list text, what text) RETURNS numeric[]
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF list IS NULL OR btrim(list) = '' THEN
    RETURN '{}'::numeric[];
  END IF;
  IF list !~ '^\s*[0-9]+(\.[0-9]+)?\s*(,\s*[0-9]+(\.[0-9]+)?\s*)*$' THEN
    RAISE EXCEPTION '%: % is not a list of keys', what, quote_literal(list);
  END IF;
  RETURN string_to_array(regexp_replace(list, '\s', '', 'g'), ',')::numeric[];
END
$$;

-- One key given as text (a party's key): NULL for NULL or blank, else a decimal or an error.
CREATE FUNCTION dbo.zt_key(k text, what text) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE AS $$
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

-- The body of spr_SarjamMojodiTaraRiali and spr_SarjamRialiAnbars (byWarehouse false: the
-- warehouses totalled, aAnbarDsc NULL); see those procedures.
CREATE FUNCTION dbo.zt_sarjam_tara_riali(
  FDate varchar, TDate varchar, AnbarSN text, NoeAnbarSN text, FKala varchar, TKala varchar,
  FGroup numeric, TGroup numeric, TarafeSanadSN text, TarakoneshID text, Vaziyat smallint, byWarehouse boolean, what text)
RETURNS TABLE (
  "aAnbarDsc" varchar, "aNoeAnbarDsc" varchar, "aGorooheKalaDsc" varchar, "aKalaDsc" varchar,
  "aTarakoneshDsc" varchar, "aTarafeSanadDsc" varchar, "MeghdareVaredeh" numeric, "GheymateVaredeh" numeric,
  "MeghdareSadereh" numeric, "GheymateSadereh" numeric, "ACC_DET_CODE" varchar)
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_variable
DECLARE
  anbars numeric[] := dbo.zt_key_list(AnbarSN, what || ' AnbarSN');
  types numeric[] := dbo.zt_key_list(NoeAnbarSN, what || ' NoeAnbarSN');
  trans numeric[] := CASE WHEN TarakoneshID IS NULL THEN NULL ELSE dbo.zt_key_list(TarakoneshID, what || ' TarakoneshID') END;
  party numeric := dbo.zt_key(TarafeSanadSN, what || ' TarafeSanadSN');
BEGIN
  RETURN QUERY
    SELECT CASE WHEN byWarehouse THEN a.Dsc END::varchar, n.Dsc::varchar, g.Dsc::varchar, k.Dsc::varchar,
           t.Dsc::varchar, coalesce(p.Dsc, ed.Dsc)::varchar,
           sum(coalesce(r.MeghdareVaredeh, 0)), sum(coalesce(rl.GheymateVaredeh, 0)),
           sum(coalesce(r.MeghdareSadereh, 0)), sum(coalesce(rl.GheymateSadereh, 0)), p.ACC_DET_CODE::varchar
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
    WHERE s.MoaserDate >= FDate AND s.MoaserDate <= TDate AND s.TarakoneshID <> 255
      AND (Vaziyat <> 4 OR s.Vaziyat = 4)
      AND s.AnbarID = ANY (anbars) AND s.NoeAnbarID = ANY (types)
      AND (trans IS NULL OR s.TarakoneshID = ANY (trans))
      AND (party IS NULL OR s.TarafeSanadID = party)
      AND (FGroup IS NULL OR g.GorooheKalaCode::int >= FGroup)
      AND (TGroup IS NULL OR g.GorooheKalaCode::int <= TGroup)
      AND (FKala IS NULL OR lpad(btrim(k.KalaCode), 16, '0') >= FKala)
      AND (TKala IS NULL OR lpad(btrim(k.KalaCode), 16, '0') <= TKala)
    GROUP BY CASE WHEN byWarehouse THEN a.Dsc END, n.Dsc, g.GorooheKalaCode, g.Dsc, k.KalaCode, k.Dsc, t.Tartib, t.Dsc,
             coalesce(p.Dsc, ed.Dsc), p.ACC_DET_CODE
    ORDER BY 1, 2, g.GorooheKalaCode::int, lpad(btrim(k.KalaCode), 16, '0'), t.Tartib, 6;
END
$$;
