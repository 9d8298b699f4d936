-- Spr_Sarjam_Last_Nerkh: the stock of each item at a date with its last rate, for the
-- last-rate valuation (frmSarjam_Last_Nerkh, arSarjam_Last_Nerkh).
--
--   ToDate        the date 'yymmdd': the stock counts from the first day of its year
--                 (its two year digits followed by '0101') up to and including it
--   AnbarSNs      key list of warehouses (' 1.101 , 3.101'); '' or NULL: no warehouse
--   NoeAnbarSNs   key list of warehouse types, the same way
--
-- One row per item that has document rows in those warehouses and types in that range
-- (temporary and final documents, type 255 left out), in the order of the item codes:
--   KalaCode, aKalaDsc, aVahedeSanjeshDsc   the item's code, name and unit
--   SarJam       received minus issued (null quantities counting 0); may be negative
--   LastNerkh    the rial rate of the item's latest receipt row (types below 100) with a
--                received quantity and a rial value, up to the date, in the same warehouses
--                and types: its value divided by its quantity, to the whole rial; 0 when
--                there is none
-- The key lists are read by dbo.zt_key_list: anything but numbers is refused with an error.
-- Tables are named without schema, so that a session's temporary table can stand in front
-- of the shared one (the tests use this).
CREATE FUNCTION dbo.Spr_Sarjam_Last_Nerkh(ToDate varchar, AnbarSNs varchar, NoeAnbarSNs varchar)
RETURNS TABLE ("KalaCode" varchar, "aKalaDsc" varchar, "aVahedeSanjeshDsc" varchar,
               "SarJam" numeric, "LastNerkh" numeric)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  anbars numeric[] := dbo.zt_key_list(AnbarSNs);
  noes numeric[] := dbo.zt_key_list(NoeAnbarSNs);
  todate_ text := coalesce(ToDate, '');
BEGIN
  RETURN QUERY
  WITH stock AS (
    SELECT m.KalaID, sum(m.Varedeh) - sum(m.Sadereh) AS sarjam
    FROM zt_KalaMovement m
    WHERE m.AnbarID = ANY (anbars) AND m.NoeAnbarID = ANY (noes)
      AND m.MoaserDate >= left(todate_, 2) || '0101' AND m.MoaserDate <= todate_
      AND m.Vaziyat IN (1, 4)
    GROUP BY m.KalaID
    HAVING sum(m.Rows) > 0
  )
  SELECT k.KalaCode::varchar, k.Dsc::varchar, v.Dsc::varchar, st.sarjam,
         coalesce((SELECT round(rs.GheymateVaredeh / r.MeghdareVaredeh, 0)
                   FROM aRadifeSanad r
                   JOIN aSanad s ON s.SanadSN = r.SanadID
                   JOIN aRialeSanad rs ON rs.RadifeSanadID = r.RadifeSanadSN
                   WHERE r.KalaID = st.KalaID AND s.TarakoneshID < 100
                     AND s.AnbarID = ANY (anbars) AND s.NoeAnbarID = ANY (noes)
                     AND s.Vaziyat IN (1, 4) AND s.MoaserDate <= todate_
                     AND r.MeghdareVaredeh > 0 AND rs.GheymateVaredeh IS NOT NULL
                   ORDER BY s.MoaserDate DESC, s.SanadSN DESC, r.RadifeSanadSN DESC
                   LIMIT 1), 0)
  FROM stock st
  JOIN aKala k ON k.KalaSN = st.KalaID
  JOIN aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID
  ORDER BY dbo.tsql_code(k.KalaCode)::numeric;
END $$;
