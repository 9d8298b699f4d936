-- spr_GardeshRiali_Sarjam: the turnover summary of the three fixed warehouses, for
-- frmGardeshAghlamSar (layout arGardesh_SarJam).
--
--   ToDate   'yymmdd': the period runs from the first day of its year (its two year digits
--            followed by '0101') to it, both included
--   Mode     'SarJam' (the only summary there is; NULL stands for it): every warehouse type
--            of each warehouse together. Any other text is refused with an error.
--
-- The three warehouses and the suffixes of their columns, as the layout heads them:
--   _z1  warehouse 1.101 ("زيلمو يك")     _z2  warehouse 2.101 ("زيلمو دو")
--   _#2  warehouse 3.101 ("شماره دو"; its opening and received rial values are named
--        SumGheymateVaredeh1_#2 and SumGheymateVaredeh2_#2, its closing rial value
--        MojoodiRial_#1, as the layout binds them)
-- Temporary and final documents count, type 255 left out; null quantities and values count 0.
--   Mojoodiaval    opening: the receipts of type 80 (opening stock) in the period
--   Varedeh        the other receipts (types below 100)
--   Sadereh        the issues (types above 100)
--   Mojoodi        closing: opening + received - issued
-- each with its rial value (received values of receipts, issued values of issues).
-- One row per item with rows in one of the three warehouses in the period, in the order of
-- the item codes; a warehouse where the item has no row gives NULL in its six columns.
-- Tables are named without schema, so that a session's temporary table can stand in front
-- of the shared one.
CREATE FUNCTION dbo.spr_GardeshRiali_Sarjam(ToDate varchar, Mode varchar DEFAULT 'SarJam')
RETURNS TABLE ("KalaCode" varchar, "aKalaDsc" varchar,
  "Mojoodiaval_z1" numeric, "MojoodiavalRial_z1" numeric, "Mojoodiaval_z2" numeric,
  "MojoodiavalRial_z2" numeric, "Mojoodiaval_#2" numeric, "SumGheymateVaredeh1_#2" numeric,
  "Varedeh_z1" numeric, "VaredehRial_z1" numeric, "Varedeh_z2" numeric, "VaredehRial_z2" numeric,
  "Varedeh_#2" numeric, "SumGheymateVaredeh2_#2" numeric,
  "Sadereh_z1" numeric, "SaderehRial_z1" numeric, "Sadereh_z2" numeric, "SaderehRial_z2" numeric,
  "Sadereh_#2" numeric, "SaderehRial_#2" numeric,
  "Mojoodi_z1" numeric, "MojoodiRial_z1" numeric, "Mojoodi_z2" numeric, "MojoodiRial_z2" numeric,
  "Mojoodi_#2" numeric, "MojoodiRial_#1" numeric)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  todate_ text := coalesce(ToDate, '');
BEGIN
  IF Mode IS NOT NULL AND lower(Mode) <> 'sarjam' THEN
    RAISE EXCEPTION 'unknown summary "%"', Mode USING ERRCODE = '22023';
  END IF;
  RETURN QUERY
  WITH per AS (
    SELECT r.KalaID, s.AnbarID,
           sum(CASE WHEN s.TarakoneshID = 80 THEN coalesce(r.MeghdareVaredeh, 0) ELSE 0 END) AS aval,
           sum(CASE WHEN s.TarakoneshID = 80 THEN coalesce(rs.GheymateVaredeh, 0) ELSE 0 END) AS avalrial,
           sum(CASE WHEN s.TarakoneshID < 100 AND s.TarakoneshID <> 80 THEN coalesce(r.MeghdareVaredeh, 0) ELSE 0 END) AS vared,
           sum(CASE WHEN s.TarakoneshID < 100 AND s.TarakoneshID <> 80 THEN coalesce(rs.GheymateVaredeh, 0) ELSE 0 END) AS varedrial,
           sum(CASE WHEN s.TarakoneshID > 100 THEN coalesce(r.MeghdareSadereh, 0) ELSE 0 END) AS sader,
           sum(CASE WHEN s.TarakoneshID > 100 THEN coalesce(rs.GheymateSadereh, 0) ELSE 0 END) AS saderrial
    FROM aSanad s
    JOIN aRadifeSanad r ON r.SanadID = s.SanadSN
    LEFT JOIN aRialeSanad rs ON rs.RadifeSanadID = r.RadifeSanadSN
    WHERE s.AnbarID IN (1.101, 2.101, 3.101) AND s.Vaziyat IN (1, 4) AND s.TarakoneshID <> 255
      AND s.MoaserDate >= left(todate_, 2) || '0101' AND s.MoaserDate <= todate_
    GROUP BY r.KalaID, s.AnbarID
  )
  SELECT k.KalaCode::varchar, k.Dsc::varchar,
    z1.aval, z1.avalrial, z2.aval, z2.avalrial, w3.aval, w3.avalrial,
    z1.vared, z1.varedrial, z2.vared, z2.varedrial, w3.vared, w3.varedrial,
    z1.sader, z1.saderrial, z2.sader, z2.saderrial, w3.sader, w3.saderrial,
    z1.aval + z1.vared - z1.sader, z1.avalrial + z1.varedrial - z1.saderrial,
    z2.aval + z2.vared - z2.sader, z2.avalrial + z2.varedrial - z2.saderrial,
    w3.aval + w3.vared - w3.sader, w3.avalrial + w3.varedrial - w3.saderrial
  FROM (SELECT DISTINCT KalaID FROM per) i
  JOIN aKala k ON k.KalaSN = i.KalaID
  LEFT JOIN per z1 ON z1.KalaID = i.KalaID AND z1.AnbarID = 1.101
  LEFT JOIN per z2 ON z2.KalaID = i.KalaID AND z2.AnbarID = 2.101
  LEFT JOIN per w3 ON w3.KalaID = i.KalaID AND w3.AnbarID = 3.101
  ORDER BY dbo.tsql_code(k.KalaCode)::numeric;
END $$;
