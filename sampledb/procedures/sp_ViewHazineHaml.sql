-- sp_ViewHazineHaml: the freight costs of the receipt rows of a period (dbo.aHazineHaml), one
-- row per receipt row that carries one, ordered by warehouse, warehouse type, date, document
-- number and item code.
--
--   AnbarSN      the warehouse key list (" 1.101 , 2.101"); an empty list gives no rows
--   NoeAnbarSN   the warehouse-type key list; '' (no type chosen, or left out): every type
--   FDate, TDate the period, solar yymmdd, compared as text
--   FKala, TKala the item-code range as numbers; NULL or left out: no bound
--
-- Key lists are parsed by dbo.zt_key_list: anything but decimal keys is refused with an
-- error. Temporary and final documents count; type 255 (no effect) does not. Dsc is the
-- warehouse's name and noeanbar the type's: the report groups on the names.
CREATE FUNCTION dbo.sp_ViewHazineHaml(
  AnbarSN varchar, NoeAnbarSN varchar DEFAULT '', FDate varchar DEFAULT NULL, TDate varchar DEFAULT NULL,
  FKala numeric DEFAULT NULL, TKala numeric DEFAULT NULL)
RETURNS TABLE (
  "Dsc"      varchar,
  "noeanbar" varchar,
  "KalaCode" varchar,
  "kalaname" varchar,
  "Shomareh" integer,
  "MVaredeh" numeric,
  "HHaml"    numeric)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  anbars numeric[] := dbo.zt_key_list(AnbarSN);
  types numeric[] := dbo.zt_key_list(NoeAnbarSN);
BEGIN
  RETURN QUERY
    SELECT a.Dsc, n.Dsc, k.KalaCode, k.Dsc, s.Shomareh, r.MeghdareVaredeh, h.HHaml
    FROM aHazineHaml h
    JOIN aRadifeSanad r ON r.RadifeSanadSN = h.RadifeSanadID
    JOIN aSanad s ON s.SanadSN = r.SanadID
    JOIN aAnbar a ON a.AnbarSN = s.AnbarID
    JOIN aNoeAnbar n ON n.NoeAnbarSN = s.NoeAnbarID
    JOIN aKala k ON k.KalaSN = r.KalaID
    WHERE s.AnbarID = ANY (anbars)
      AND (cardinality(types) = 0 OR s.NoeAnbarID = ANY (types))
      AND s.TarakoneshID < 100 AND s.Vaziyat IN (1, 4)
      AND (FDate IS NULL OR s.MoaserDate >= FDate)
      AND (TDate IS NULL OR s.MoaserDate <= TDate)
      AND (FKala IS NULL OR dbo.tsql_code(k.KalaCode)::numeric >= FKala)
      AND (TKala IS NULL OR dbo.tsql_code(k.KalaCode)::numeric <= TKala)
    ORDER BY a.AnbarSN, n.NoeAnbarSN, s.MoaserDate, s.Shomareh, dbo.tsql_code(k.KalaCode)::numeric, r.RadifeSanadSN;
END
$$;
