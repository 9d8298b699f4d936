-- spr_ParameterSefaresh: the items whose stock at a date stands below (or above) a percentage
-- of one ordering parameter, in the chosen warehouses, warehouse types and item types.
--
--   ToDate         the stock date, yymmdd (stock of temporary and final documents up to and
--                  including it)
--   AnbarSNs       key list of warehouses (" 1.101 , 3.101"); NoeAnbarSNs the same of
--                  warehouse types; NoeKalaCodes a list of item-type codes (" 1 , 2")
--   Mode           "Kamtar": stock below the threshold; "Bishtar": above it
--   Etminan, MojoodiMin, MojoodiMax, SefareshPoint   flags (1 or 0): the first one set, in
--                  this order, names the parameter compared; none set: safety stock
--   Darsad         the percentage: threshold = parameter × Darsad / 100
--   Reserved       not read (0)
-- The flags and the percentage are 16-bit values from the dialog; integer here, so that a call
-- with plain number literals finds the function.
-- A list that is not a list of keys or codes, or another Mode, is refused with an error.
--
-- Per item of the chosen warehouses, the parameters are those of the latest recording at or
-- before the date, summed over the chosen warehouses that have one; the stock is the sum over
-- the chosen warehouses and types. Ordered by item code as a number.

CREATE FUNCTION dbo.KeyListArray(list varchar, what text) RETURNS numeric[]
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF coalesce(btrim(list), '') = '' THEN
    RETURN ARRAY[]::numeric[];
  END IF;
  IF list !~ '^\s*[0-9]+(\.[0-9]+)?\s*(,\s*[0-9]+(\.[0-9]+)?\s*)*$' THEN
    RAISE EXCEPTION '% is not a list of %', quote_literal(list), what;
  END IF;
  RETURN string_to_array(regexp_replace(list, '\s', '', 'g'), ',')::numeric[];
END
$$;

CREATE FUNCTION dbo.spr_ParameterSefaresh(
  ToDate varchar DEFAULT NULL, AnbarSNs varchar DEFAULT '', NoeAnbarSNs varchar DEFAULT '',
  NoeKalaCodes varchar DEFAULT '', Mode varchar DEFAULT 'Kamtar',
  Etminan integer DEFAULT 1, MojoodiMin integer DEFAULT 0, MojoodiMax integer DEFAULT 0,
  SefareshPoint integer DEFAULT 0, Darsad integer DEFAULT 100, Reserved integer DEFAULT 0)
RETURNS TABLE ("كد كالا" varchar, "شرح" varchar, "واحد سنجش" varchar, "موجودي" numeric,
               "ذخيره اطمينان" numeric, "حداقل موجودي" numeric, "حداكثر موجودي" numeric, "نقطه سفارش" numeric)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  anbars numeric[] := dbo.KeyListArray(AnbarSNs, 'warehouse keys');
  types numeric[] := dbo.KeyListArray(NoeAnbarSNs, 'warehouse-type keys');
  kinds numeric[] := dbo.KeyListArray(NoeKalaCodes, 'item-type codes');
  which integer := CASE WHEN Etminan = 1 THEN 1 WHEN MojoodiMin = 1 THEN 2 WHEN MojoodiMax = 1 THEN 3
                        WHEN SefareshPoint = 1 THEN 4 ELSE 1 END;
BEGIN
  IF Mode IS NULL OR Mode NOT IN ('Kamtar', 'Bishtar') THEN
    RAISE EXCEPTION 'spr_ParameterSefaresh: % is not Kamtar or Bishtar', quote_nullable(Mode);
  END IF;
  RETURN QUERY
    WITH latest AS (
      SELECT DISTINCT ON (p.AnbarID, p.KalaID) p.*
      FROM aSefareshParam p
      WHERE p.AnbarID = ANY (anbars) AND p.SefareshDate <= ToDate
      ORDER BY p.AnbarID, p.KalaID, p.SefareshDate DESC, p.SefareshParamSN DESC
    ), params AS (
      SELECT l.KalaID, sum(l.Etminan) AS et, sum(l.MojoodiMin) AS mn, sum(l.MojoodiMax) AS mx,
             sum(l.SefareshPoint) AS pt
      FROM latest l GROUP BY l.KalaID
    ), stock AS (
      SELECT r.KalaID, sum(coalesce(r.MeghdareVaredeh, 0)) - sum(coalesce(r.MeghdareSadereh, 0)) AS q
      FROM aSanad s JOIN aRadifeSanad r ON r.SanadID = s.SanadSN
      WHERE s.AnbarID = ANY (anbars) AND s.NoeAnbarID = ANY (types) AND s.MoaserDate <= ToDate
        AND s.TarakoneshID <> 255 AND s.Vaziyat IN (1, 4)
        AND r.KalaID IN (SELECT KalaID FROM params)
      GROUP BY r.KalaID
    )
    SELECT k.KalaCode, k.Dsc, v.Dsc, coalesce(st.q, 0), p.et, p.mn, p.mx, p.pt
    FROM params p
    JOIN aKala k ON k.KalaSN = p.KalaID
    JOIN aNoeKala n ON n.NoeKalaSN = k.NoeKalaID
    JOIN aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID
    LEFT JOIN stock st ON st.KalaID = p.KalaID
    CROSS JOIN LATERAL (SELECT (CASE which WHEN 1 THEN p.et WHEN 2 THEN p.mn WHEN 3 THEN p.mx ELSE p.pt END)
                               * Darsad / 100.0 AS limit_) t
    WHERE dbo.tsql_code(n.NoeKalaCode)::numeric = ANY (kinds)
      AND ((Mode = 'Kamtar' AND coalesce(st.q, 0) < t.limit_) OR (Mode = 'Bishtar' AND coalesce(st.q, 0) > t.limit_))
    ORDER BY dbo.tsql_code(k.KalaCode)::bigint;
END
$$;
