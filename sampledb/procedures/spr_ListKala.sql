-- The item master lists.
--
-- spr_ListKala_2: every item with its type, group and unit, ordered by type name, group name
-- and item code (as a number): the list by type and group.
--
-- spr_ListKala_New(FKalaCode, TKalaCode, FGorooheKalaCode, TGorooheKalaCode, NoeKalaSNs): the
-- item specifications list, ordered by item code as a number. Each bound is a code as a number;
-- NULL is no bound. NoeKalaSNs is a key list of item types (" 1.101 , 2.101"), split at its
-- commas with blanks ignored; NULL or blank: every type. An entry that is not a key is refused.

CREATE FUNCTION dbo.spr_ListKala_2()
RETURNS TABLE ("NoeKalaDsc" varchar, "GorooheKalaDsc" varchar, "KalaCode" varchar, "KalaDsc" varchar,
               "vahedDsc" varchar)
LANGUAGE sql STABLE AS $$
  SELECT n.Dsc, g.Dsc, k.KalaCode, k.Dsc, v.Dsc
  FROM aKala k
  JOIN aNoeKala n ON n.NoeKalaSN = k.NoeKalaID
  JOIN aGorooheKala g ON g.GorooheKalaSN = k.GorooheKalaID
  JOIN aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID
  ORDER BY n.Dsc, g.Dsc, dbo.tsql_code(k.KalaCode)::bigint
$$;

CREATE FUNCTION dbo.spr_ListKala_New(FKalaCode double precision DEFAULT NULL, TKalaCode double precision DEFAULT NULL,
                                     FGorooheKalaCode double precision DEFAULT NULL,
                                     TGorooheKalaCode double precision DEFAULT NULL,
                                     NoeKalaSNs varchar DEFAULT NULL)
RETURNS TABLE ("KalaCode" varchar, "KalaDsc" varchar, "vahedDsc" varchar, "GorooheKalaDsc" varchar,
               "NoeKalaDsc" varchar)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  types numeric[];
BEGIN
  IF coalesce(btrim(NoeKalaSNs), '') <> '' THEN
    IF NoeKalaSNs !~ '^\s*[0-9]+(\.[0-9]+)?\s*(,\s*[0-9]+(\.[0-9]+)?\s*)*$' THEN
      RAISE EXCEPTION 'spr_ListKala_New: % is not a list of item-type keys', quote_literal(NoeKalaSNs);
    END IF;
    types := string_to_array(regexp_replace(NoeKalaSNs, '\s', '', 'g'), ',')::numeric[];
  END IF;
  RETURN QUERY
    SELECT k.KalaCode, k.Dsc, v.Dsc, g.Dsc, n.Dsc
    FROM aKala k
    JOIN aNoeKala n ON n.NoeKalaSN = k.NoeKalaID
    JOIN aGorooheKala g ON g.GorooheKalaSN = k.GorooheKalaID
    JOIN aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID
    WHERE (FKalaCode IS NULL OR dbo.tsql_code(k.KalaCode)::bigint >= FKalaCode)
      AND (TKalaCode IS NULL OR dbo.tsql_code(k.KalaCode)::bigint <= TKalaCode)
      AND (FGorooheKalaCode IS NULL OR dbo.tsql_code(g.GorooheKalaCode)::integer >= FGorooheKalaCode)
      AND (TGorooheKalaCode IS NULL OR dbo.tsql_code(g.GorooheKalaCode)::integer <= TGorooheKalaCode)
      AND (types IS NULL OR k.NoeKalaID = ANY (types))
    ORDER BY dbo.tsql_code(k.KalaCode)::bigint;
END
$$;
