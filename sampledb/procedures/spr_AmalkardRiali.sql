-- spr_AmalkardRiali: the quantity and rial performance of each item over a period, for
-- frmAmalkardRiali (layouts AmalkardRiali and AmalkardRiali_A4).
--
--   FromDate, ToDate   the period 'yymmdd', both days included; the opening counts from the
--                      first day of the from date's year (its two year digits followed by
--                      '0101') up to but excluding the from date
--   AnbarSNs           key list of warehouses (' 1.101 , 3.101'); '' or NULL: no warehouse
--   NoeAnbarSNs        key list of warehouse types, the same way
--   FromKala, ToKala   item-code bounds, compared as numbers; NULL: no bound
--   Vaziyat            the document status: 4 final documents only; any other value (the
--                      dialog passes 0) temporary and final documents
--
-- One row per item with document rows in those warehouses and types from the opening's first
-- day to the to date (type 255 left out), in the order of the item codes:
--   KalaCode, KalaDsc                    the item's code and name
--   AvaleDoreh, Varedeh, Sadereh         opening stock, received and issued in the period
--                                        (null quantities counting 0)
--   RialAvaleDoreh, RialVaredeh, RialSadereh   the same in rial: the received values of the
--                                        receipts (types below 100) and the issued values of
--                                        the issues (types above 100)
--   SanadSN                              0 on every row: the layouts group on it, so the
--                                        whole result is one group (headings once, one
--                                        numbering)
-- The key lists are read by dbo.zt_key_list: anything but numbers is refused with an error.
-- Tables are named without schema, so that a session's temporary table can stand in front
-- of the shared one (the tests use this).
CREATE FUNCTION dbo.spr_AmalkardRiali(FromDate varchar, ToDate varchar, AnbarSNs varchar, NoeAnbarSNs varchar,
                                      FromKala double precision DEFAULT NULL,
                                      ToKala double precision DEFAULT NULL,
                                      Vaziyat integer DEFAULT 0)
RETURNS TABLE ("KalaCode" varchar, "KalaDsc" varchar, "AvaleDoreh" numeric, "Varedeh" numeric,
               "Sadereh" numeric, "RialAvaleDoreh" numeric, "RialVaredeh" numeric,
               "RialSadereh" numeric, "SanadSN" numeric)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  anbars numeric[] := dbo.zt_key_list(AnbarSNs);
  noes numeric[] := dbo.zt_key_list(NoeAnbarSNs);
  fromdate_ text := coalesce(FromDate, '');
  todate_ text := coalesce(ToDate, '');
  start_ text := left(coalesce(FromDate, ''), 2) || '0101';
  states smallint[] := CASE WHEN Vaziyat = 4 THEN ARRAY[4]::smallint[] ELSE ARRAY[1, 4]::smallint[] END;
BEGIN
  RETURN QUERY
  WITH moves AS (
    SELECT m.KalaID,
           sum(CASE WHEN m.MoaserDate < fromdate_ THEN m.Varedeh - m.Sadereh ELSE 0 END) AS avval,
           sum(CASE WHEN m.MoaserDate < fromdate_ THEN coalesce(m.Riali, 0) ELSE 0 END) AS avvalriali,
           sum(CASE WHEN m.MoaserDate >= fromdate_ THEN m.Varedeh ELSE 0 END) AS varedeh,
           sum(CASE WHEN m.MoaserDate >= fromdate_ THEN m.Sadereh ELSE 0 END) AS sadereh
    FROM zt_KalaMovement m
    WHERE m.AnbarID = ANY (anbars) AND m.NoeAnbarID = ANY (noes) AND m.Vaziyat = ANY (states)
      AND m.MoaserDate >= start_ AND m.MoaserDate <= todate_
    GROUP BY m.KalaID
    HAVING sum(m.Rows) > 0
  ), rials AS (
    SELECT r.KalaID,
           sum(CASE WHEN s.TarakoneshID < 100 THEN coalesce(rs.GheymateVaredeh, 0) ELSE 0 END) AS rialvaredeh,
           sum(CASE WHEN s.TarakoneshID > 100 THEN coalesce(rs.GheymateSadereh, 0) ELSE 0 END) AS rialsadereh
    FROM aSanad s
    JOIN aRadifeSanad r ON r.SanadID = s.SanadSN
    JOIN aRialeSanad rs ON rs.RadifeSanadID = r.RadifeSanadSN
    WHERE s.AnbarID = ANY (anbars) AND s.NoeAnbarID = ANY (noes) AND s.Vaziyat = ANY (states)
      AND s.TarakoneshID <> 255 AND s.MoaserDate >= fromdate_ AND s.MoaserDate <= todate_
    GROUP BY r.KalaID
  )
  SELECT k.KalaCode::varchar, k.Dsc::varchar, mv.avval, mv.varedeh, mv.sadereh,
         mv.avvalriali, coalesce(ri.rialvaredeh, 0), coalesce(ri.rialsadereh, 0), 0::numeric
  FROM moves mv
  JOIN aKala k ON k.KalaSN = mv.KalaID
  LEFT JOIN rials ri ON ri.KalaID = mv.KalaID
  WHERE (FromKala IS NULL OR dbo.tsql_code(k.KalaCode)::numeric >= FromKala::numeric)
    AND (ToKala IS NULL OR dbo.tsql_code(k.KalaCode)::numeric <= ToKala::numeric)
  ORDER BY dbo.tsql_code(k.KalaCode)::numeric;
END $$;
