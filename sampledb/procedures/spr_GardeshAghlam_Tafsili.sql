-- spr_GardeshAghlam_Tafsili: the detailed turnover of items per warehouse up to a date, for
-- the grid of FrmTaf_Gardesh, which shows the columns as they come.
--
--   ToDate        'yymmdd': the turnover runs from the first day of its year (its two year
--                 digits followed by '0101') to it, both included
--   AnbarSNs      key list of warehouses (' 1.101 , 3.101'); '' or NULL: no warehouse
--   NoeAnbarSNs   key list of warehouse types, the same way
--   NoeKalaCodes  list of item-type codes (NoeKalaCode of V_aNoeKala, ' 1 , 4'), the same way
--   Mode          'MEGHDAR': quantities; 'RIAL': rial values (received values of receipts,
--                 issued values of issues); anything else is refused with an error
--   Extra         not used (the dialog passes 0)
--
-- One row per item and warehouse with document rows in the range (temporary and final
-- documents, type 255 left out, null quantities and values counting 0), in the order of the
-- item codes and then the warehouses. The columns are named in Persian, for the grid's
-- headings:
--   "كد كالا", "شرح كالا", "نوع كالا", "انبار"
--   "موجودي اول دوره"   the receipts of type 80 (opening stock)
--   "وارده"             the other receipts (types below 100)
--   "صادره"             the issues (types above 100)
--   "موجودي"            opening + received - issued
-- The lists are read by dbo.zt_key_list: anything but numbers is refused with an error.
-- Tables are named without schema, so that a session's temporary table can stand in front
-- of the shared one.
CREATE FUNCTION dbo.spr_GardeshAghlam_Tafsili(ToDate varchar, AnbarSNs varchar, NoeAnbarSNs varchar,
                                              NoeKalaCodes varchar, Mode varchar, Extra integer DEFAULT 0)
RETURNS TABLE ("كد كالا" varchar, "شرح كالا" varchar, "نوع كالا" varchar, "انبار" varchar,
               "موجودي اول دوره" numeric, "وارده" numeric, "صادره" numeric, "موجودي" numeric)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  anbars numeric[] := dbo.zt_key_list(AnbarSNs);
  noes numeric[] := dbo.zt_key_list(NoeAnbarSNs);
  kalatypes numeric[] := dbo.zt_key_list(NoeKalaCodes);
  todate_ text := coalesce(ToDate, '');
  rial boolean;
BEGIN
  IF upper(coalesce(Mode, '')) = 'MEGHDAR' THEN
    rial := false;
  ELSIF upper(coalesce(Mode, '')) = 'RIAL' THEN
    rial := true;
  ELSE
    RAISE EXCEPTION 'unknown mode "%"', Mode USING ERRCODE = '22023';
  END IF;
  RETURN QUERY
  WITH moves AS (
    SELECT r.KalaID, s.AnbarID, s.TarakoneshID,
           CASE WHEN rial THEN coalesce(rs.GheymateVaredeh, 0) ELSE coalesce(r.MeghdareVaredeh, 0) END AS vared,
           CASE WHEN rial THEN coalesce(rs.GheymateSadereh, 0) ELSE coalesce(r.MeghdareSadereh, 0) END AS sader
    FROM aSanad s
    JOIN aRadifeSanad r ON r.SanadID = s.SanadSN
    LEFT JOIN aRialeSanad rs ON rs.RadifeSanadID = r.RadifeSanadSN
    WHERE s.AnbarID = ANY (anbars) AND s.NoeAnbarID = ANY (noes) AND s.Vaziyat IN (1, 4)
      AND s.TarakoneshID <> 255
      AND s.MoaserDate >= left(todate_, 2) || '0101' AND s.MoaserDate <= todate_
  ), per AS (
    SELECT m.KalaID, m.AnbarID,
           sum(CASE WHEN m.TarakoneshID = 80 THEN m.vared ELSE 0 END) AS aval,
           sum(CASE WHEN m.TarakoneshID < 100 AND m.TarakoneshID <> 80 THEN m.vared ELSE 0 END) AS vared,
           sum(CASE WHEN m.TarakoneshID > 100 THEN m.sader ELSE 0 END) AS sader
    FROM moves m
    GROUP BY m.KalaID, m.AnbarID
  )
  SELECT k.KalaCode::varchar, k.Dsc::varchar, nk.Dsc::varchar, a.Dsc::varchar,
         p.aval, p.vared, p.sader, p.aval + p.vared - p.sader
  FROM per p
  JOIN aKala k ON k.KalaSN = p.KalaID
  JOIN aNoeKala nk ON nk.NoeKalaSN = k.NoeKalaID
  JOIN aAnbar a ON a.AnbarSN = p.AnbarID
  WHERE nk.NoeKalaCode ~ '^[0-9]+$' AND nk.NoeKalaCode::numeric = ANY (kalatypes)
  ORDER BY dbo.tsql_code(k.KalaCode)::numeric, a.AnbarSN;
END $$;
