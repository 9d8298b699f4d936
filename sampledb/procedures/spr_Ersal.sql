-- spr_Ersal: the documents of one or more dispatches for the dispatch list, one row per
-- document sent, the rows of a dispatch together (ordered by dispatch, then document number).
--
--   ErsalSN   the dispatch keys as text: one key, or several separated by commas ("12.101" or
--             "12.101,13.101"); blanks around a key are ignored. A text that is not such a
--             list is refused with an error; nothing of it reaches SQL text.
--
-- SanadSN is the dispatch's key (the grouping column of the list); ErsalDate and SanadDate
-- are solar dates yymmdd as stored.

CREATE FUNCTION dbo.spr_Ersal(ErsalSN varchar DEFAULT '')
RETURNS TABLE (
  "SanadSN"          numeric,
  "aAnbarDsc"        varchar,
  "ShomarehErsal"    integer,
  "UserID_Name"      varchar,
  "aTarafeSanad2Dsc" varchar,
  "ErsalDate"        varchar,
  "ErsalTime"        varchar,
  "Shomareh"         integer,
  "SanadDate"        varchar,
  "aTarakoneshDsc"   varchar)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  keys numeric[];
BEGIN
  IF coalesce(btrim(ErsalSN), '') = '' THEN
    RETURN;
  END IF;
  IF ErsalSN !~ '^\s*[0-9]+(\.[0-9]+)?\s*(,\s*[0-9]+(\.[0-9]+)?\s*)*$' THEN
    RAISE EXCEPTION 'spr_Ersal: % is not a list of dispatch keys', quote_literal(ErsalSN);
  END IF;
  keys := string_to_array(regexp_replace(ErsalSN, '\s', '', 'g'), ',')::numeric[];
  RETURN QUERY
    SELECT e.ErsalSN, a.Dsc, e.ShomarehErsal, e.UserName, t.Dsc, e.ErsalDate, e.ErsalTime,
           s.Shomareh, s.MoaserDate, k.Dsc
    FROM aErsal e
    JOIN aAnbar a ON a.AnbarSN = e.AnbarID
    LEFT JOIN aTarafeSanad t ON t.TarafeSanadSN = e.TarafeSanadID
    JOIN aRadifeErsal r ON r.ErsalID = e.ErsalSN
    JOIN aSanad s ON s.SanadSN = r.SanadID
    JOIN aTarakonesh k ON k.TarakoneshID = s.TarakoneshID
    WHERE e.ErsalSN = ANY (keys)
    ORDER BY e.ErsalSN, s.Shomareh, r.RadifeErsalSN;
END
$$;
