-- Item ledgers and valuation: the daily movement table behind the opening-balance functions,
-- the freight costs of receipt rows, and the key-list parser of the ledger procedures.
SET search_path = dbo, public;

-- Key lists ------------------------------------------------------------------------------------
--
-- zt_key_list(' 1.101 , 2.101'): the keys of a key list as numbers. The list is split at its
-- commas; blanks around the keys and empty entries are ignored; '' and NULL give an empty array.
-- Anything but a plain decimal number (digits, one optional point, an optional minus) is
-- refused with an error that names it: a list never reaches a statement as text.
CREATE FUNCTION dbo.zt_key_list(keys text) RETURNS numeric[]
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
  entry text;
  result numeric[] := '{}';
BEGIN
  IF keys IS NULL THEN
    RETURN result;
  END IF;
  FOREACH entry IN ARRAY string_to_array(keys, ',') LOOP
    entry := btrim(entry);
    CONTINUE WHEN entry = '';
    IF entry !~ '^-?[0-9]+(\.[0-9]+)?$' THEN
      RAISE EXCEPTION 'key list entry "%" is not a number', entry USING ERRCODE = '22P02';
    END IF;
    result := result || entry::numeric;
  END LOOP;
  RETURN result;
END $$;

-- Daily movement -------------------------------------------------------------------------------
--
-- One row per warehouse, warehouse type, item, effective date and document status that has
-- document rows (type 255 left out): the received and issued quantities (nulls counting 0),
-- the number of rows, the rial value (received values of receipts, less issued values of
-- issues) and the number of rial records behind it. Triggers on aSanad, aRadifeSanad and
-- aRialeSanad keep it in step with every insert, update and delete; the data generator loads
-- with triggers off and rebuilds it afterwards (zt_after_data_ledger).
CREATE TABLE dbo.zt_KalaMovement (
  AnbarID     numeric(18,3) NOT NULL,
  NoeAnbarID  numeric(18,3) NOT NULL,
  KalaID      numeric(18,3) NOT NULL,
  MoaserDate  varchar(6)    NOT NULL,
  Vaziyat     smallint      NOT NULL,
  Varedeh     numeric       NOT NULL,
  Sadereh     numeric       NOT NULL,
  Rows        integer       NOT NULL,
  Riali       numeric,
  RialRecords integer       NOT NULL,
  PRIMARY KEY (AnbarID, NoeAnbarID, KalaID, MoaserDate, Vaziyat)
);

-- The movement rows of the given days (warehouse, type, date) computed from the documents;
-- a NULL item stands for every item of the day.
CREATE FUNCTION dbo.zt_movement_refresh(a numeric[], n numeric[], d text[], k numeric[]) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  DELETE FROM dbo.zt_KalaMovement m
  USING (SELECT DISTINCT * FROM unnest(a, n, d, k) AS u(a, n, d, k)) u
  WHERE m.AnbarID = u.a AND m.NoeAnbarID = u.n AND m.MoaserDate = u.d AND (u.k IS NULL OR m.KalaID = u.k);

  INSERT INTO dbo.zt_KalaMovement
  SELECT s.AnbarID, s.NoeAnbarID, r.KalaID, s.MoaserDate, s.Vaziyat,
         sum(coalesce(r.MeghdareVaredeh, 0)), sum(coalesce(r.MeghdareSadereh, 0)), count(*),
         sum(v.riali), coalesce(sum(v.records), 0)
  FROM dbo.aSanad s
  JOIN dbo.aRadifeSanad r ON r.SanadID = s.SanadSN
  LEFT JOIN LATERAL (
    SELECT sum(CASE WHEN s.TarakoneshID < 100 THEN coalesce(x.GheymateVaredeh, 0)
                    ELSE -coalesce(x.GheymateSadereh, 0) END) AS riali,
           count(*) AS records
    FROM dbo.aRialeSanad x WHERE x.RadifeSanadID = r.RadifeSanadSN) v ON true
  WHERE s.TarakoneshID <> 255
    AND EXISTS (SELECT 1 FROM unnest(a, n, d, k) AS u(a, n, d, k)
                WHERE s.AnbarID = u.a AND s.NoeAnbarID = u.n AND s.MoaserDate = u.d
                  AND (u.k IS NULL OR r.KalaID = u.k))
  GROUP BY s.AnbarID, s.NoeAnbarID, r.KalaID, s.MoaserDate, s.Vaziyat;
END $$;

-- The whole table afresh.
CREATE FUNCTION dbo.zt_movement_rebuild() RETURNS void
LANGUAGE sql AS $$
  TRUNCATE dbo.zt_KalaMovement;
  INSERT INTO dbo.zt_KalaMovement
  SELECT s.AnbarID, s.NoeAnbarID, r.KalaID, s.MoaserDate, s.Vaziyat,
         sum(coalesce(r.MeghdareVaredeh, 0)), sum(coalesce(r.MeghdareSadereh, 0)), count(*),
         sum(v.riali), coalesce(sum(v.records), 0)
  FROM dbo.aSanad s
  JOIN dbo.aRadifeSanad r ON r.SanadID = s.SanadSN
  LEFT JOIN (
    SELECT x.RadifeSanadID,
           sum(CASE WHEN t.TarakoneshID < 100 THEN coalesce(x.GheymateVaredeh, 0)
                    ELSE -coalesce(x.GheymateSadereh, 0) END) AS riali,
           count(*) AS records
    FROM dbo.aRialeSanad x
    JOIN dbo.aRadifeSanad rr ON rr.RadifeSanadSN = x.RadifeSanadID
    JOIN dbo.aSanad t ON t.SanadSN = rr.SanadID
    GROUP BY x.RadifeSanadID) v ON v.RadifeSanadID = r.RadifeSanadSN
  WHERE s.TarakoneshID <> 255
  GROUP BY s.AnbarID, s.NoeAnbarID, r.KalaID, s.MoaserDate, s.Vaziyat;
$$;

-- Document rows: the days of the rows before and after the change.
CREATE FUNCTION dbo.zt_movement_rows() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE a numeric[]; n numeric[]; d text[]; k numeric[];
BEGIN
  IF TG_OP = 'INSERT' THEN
    SELECT array_agg(s.AnbarID), array_agg(s.NoeAnbarID), array_agg(s.MoaserDate::text), array_agg(r.KalaID)
    INTO a, n, d, k FROM newrows r JOIN dbo.aSanad s ON s.SanadSN = r.SanadID;
  ELSIF TG_OP = 'DELETE' THEN
    SELECT array_agg(s.AnbarID), array_agg(s.NoeAnbarID), array_agg(s.MoaserDate::text), array_agg(r.KalaID)
    INTO a, n, d, k FROM oldrows r JOIN dbo.aSanad s ON s.SanadSN = r.SanadID;
  ELSE
    SELECT array_agg(s.AnbarID), array_agg(s.NoeAnbarID), array_agg(s.MoaserDate::text), array_agg(r.KalaID)
    INTO a, n, d, k
    FROM (SELECT SanadID, KalaID FROM oldrows UNION SELECT SanadID, KalaID FROM newrows) r
    JOIN dbo.aSanad s ON s.SanadSN = r.SanadID;
  END IF;
  IF a IS NOT NULL THEN
    PERFORM dbo.zt_movement_refresh(a, n, d, k);
  END IF;
  RETURN NULL;
END $$;

-- Document headers: every item of the days before and after the change.
CREATE FUNCTION dbo.zt_movement_documents() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE a numeric[]; n numeric[]; d text[]; k numeric[];
BEGIN
  IF TG_OP = 'DELETE' THEN
    SELECT array_agg(AnbarID), array_agg(NoeAnbarID), array_agg(MoaserDate::text), array_agg(NULL::numeric)
    INTO a, n, d, k FROM oldrows;
  ELSE
    SELECT array_agg(AnbarID), array_agg(NoeAnbarID), array_agg(MoaserDate::text), array_agg(NULL::numeric)
    INTO a, n, d, k
    FROM (SELECT AnbarID, NoeAnbarID, MoaserDate FROM oldrows
          UNION SELECT AnbarID, NoeAnbarID, MoaserDate FROM newrows) x;
  END IF;
  IF a IS NOT NULL THEN
    PERFORM dbo.zt_movement_refresh(a, n, d, k);
  END IF;
  RETURN NULL;
END $$;

-- Rial records: the days of their rows.
CREATE FUNCTION dbo.zt_movement_rials() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE a numeric[]; n numeric[]; d text[]; k numeric[];
BEGIN
  IF TG_OP = 'INSERT' THEN
    SELECT array_agg(s.AnbarID), array_agg(s.NoeAnbarID), array_agg(s.MoaserDate::text), array_agg(r.KalaID)
    INTO a, n, d, k FROM newrows x JOIN dbo.aRadifeSanad r ON r.RadifeSanadSN = x.RadifeSanadID
                                   JOIN dbo.aSanad s ON s.SanadSN = r.SanadID;
  ELSIF TG_OP = 'DELETE' THEN
    SELECT array_agg(s.AnbarID), array_agg(s.NoeAnbarID), array_agg(s.MoaserDate::text), array_agg(r.KalaID)
    INTO a, n, d, k FROM oldrows x JOIN dbo.aRadifeSanad r ON r.RadifeSanadSN = x.RadifeSanadID
                                   JOIN dbo.aSanad s ON s.SanadSN = r.SanadID;
  ELSE
    SELECT array_agg(s.AnbarID), array_agg(s.NoeAnbarID), array_agg(s.MoaserDate::text), array_agg(r.KalaID)
    INTO a, n, d, k
    FROM (SELECT RadifeSanadID FROM oldrows UNION SELECT RadifeSanadID FROM newrows) x
    JOIN dbo.aRadifeSanad r ON r.RadifeSanadSN = x.RadifeSanadID
    JOIN dbo.aSanad s ON s.SanadSN = r.SanadID;
  END IF;
  IF a IS NOT NULL THEN
    PERFORM dbo.zt_movement_refresh(a, n, d, k);
  END IF;
  RETURN NULL;
END $$;

CREATE TRIGGER zt_movement_rows_ins AFTER INSERT ON dbo.aRadifeSanad
  REFERENCING NEW TABLE AS newrows FOR EACH STATEMENT EXECUTE FUNCTION dbo.zt_movement_rows();
CREATE TRIGGER zt_movement_rows_upd AFTER UPDATE ON dbo.aRadifeSanad
  REFERENCING OLD TABLE AS oldrows NEW TABLE AS newrows FOR EACH STATEMENT EXECUTE FUNCTION dbo.zt_movement_rows();
CREATE TRIGGER zt_movement_rows_del AFTER DELETE ON dbo.aRadifeSanad
  REFERENCING OLD TABLE AS oldrows FOR EACH STATEMENT EXECUTE FUNCTION dbo.zt_movement_rows();
CREATE TRIGGER zt_movement_documents_upd AFTER UPDATE ON dbo.aSanad
  REFERENCING OLD TABLE AS oldrows NEW TABLE AS newrows FOR EACH STATEMENT EXECUTE FUNCTION dbo.zt_movement_documents();
CREATE TRIGGER zt_movement_documents_del AFTER DELETE ON dbo.aSanad
  REFERENCING OLD TABLE AS oldrows FOR EACH STATEMENT EXECUTE FUNCTION dbo.zt_movement_documents();
CREATE TRIGGER zt_movement_rials_ins AFTER INSERT ON dbo.aRialeSanad
  REFERENCING NEW TABLE AS newrows FOR EACH STATEMENT EXECUTE FUNCTION dbo.zt_movement_rials();
CREATE TRIGGER zt_movement_rials_upd AFTER UPDATE ON dbo.aRialeSanad
  REFERENCING OLD TABLE AS oldrows NEW TABLE AS newrows FOR EACH STATEMENT EXECUTE FUNCTION dbo.zt_movement_rials();
CREATE TRIGGER zt_movement_rials_del AFTER DELETE ON dbo.aRialeSanad
  REFERENCING OLD TABLE AS oldrows FOR EACH STATEMENT EXECUTE FUNCTION dbo.zt_movement_rials();

-- Opening balances of an item ------------------------------------------------------------------
--
-- fnc_Kala_SumBefore(warehouse key, warehouse-type key, item key, 'yymmdd', status): the item's
-- stock in that warehouse and type from the first day of the date's year (its two year digits
-- followed by '0101') up to but excluding the date: received minus issued, null quantities
-- counting 0, type 255 left out. Status 4 counts final documents only; any other value counts
-- temporary (1) and final (4) documents. NULL when no row falls in the range (callers wrap the
-- call in ISNULL(..., 0)). One index range of the daily movement table per call.
CREATE FUNCTION dbo.fnc_Kala_SumBefore(anbarid numeric, noeanbarid numeric, kalaid numeric,
                                       fromdate text, vaziyat integer) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT sum(m.Varedeh) - sum(m.Sadereh)
  FROM dbo.zt_KalaMovement m
  WHERE m.AnbarID = fnc_Kala_SumBefore.anbarid
    AND m.NoeAnbarID = fnc_Kala_SumBefore.noeanbarid
    AND m.KalaID = fnc_Kala_SumBefore.kalaid
    AND m.MoaserDate >= left(fromdate, 2) || '0101'
    AND m.MoaserDate < fromdate
    AND (CASE WHEN fnc_Kala_SumBefore.vaziyat = 4 THEN m.Vaziyat = 4 ELSE m.Vaziyat IN (1, 4) END)
$$;

-- fnc_Kala_SumBeforeRiali(...): the same range and rules, in rial: the received values of the
-- receipts (types below 100) minus the issued values of the issues (types above 100); NULL
-- when no row of the range has a rial record.
CREATE FUNCTION dbo.fnc_Kala_SumBeforeRiali(anbarid numeric, noeanbarid numeric, kalaid numeric,
                                            fromdate text, vaziyat integer) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT sum(m.Riali) FILTER (WHERE m.RialRecords > 0)
  FROM dbo.zt_KalaMovement m
  WHERE m.AnbarID = fnc_Kala_SumBeforeRiali.anbarid
    AND m.NoeAnbarID = fnc_Kala_SumBeforeRiali.noeanbarid
    AND m.KalaID = fnc_Kala_SumBeforeRiali.kalaid
    AND m.MoaserDate >= left(fromdate, 2) || '0101'
    AND m.MoaserDate < fromdate
    AND (CASE WHEN fnc_Kala_SumBeforeRiali.vaziyat = 4 THEN m.Vaziyat = 4
              ELSE m.Vaziyat IN (1, 4) END)
$$;

-- Freight costs ----------------------------------------------------------------------------------
--
-- The freight paid on a receipt row (HHaml, rial). The sample data gives one to about a third
-- of the rows of purchase receipts (types 1 and 2) that have a rial value.
CREATE TABLE dbo.aHazineHaml (
  HazineHamlSN   numeric(18,3) PRIMARY KEY,
  RadifeSanadID  numeric(18,3) NOT NULL REFERENCES dbo.aRadifeSanad,
  HHaml          numeric(18,0) NOT NULL
);
CREATE INDEX ahazinehaml_radifesanadid ON dbo.aHazineHaml (RadifeSanadID);

-- After the sample data is loaded (sampledb/cluster calls every dbo.zt_after_data_* function):
-- the movement table afresh, and the freight costs.
CREATE FUNCTION dbo.zt_after_data_ledger() RETURNS void
LANGUAGE sql AS $$
  SELECT dbo.zt_movement_rebuild();
  INSERT INTO dbo.aHazineHaml (HazineHamlSN, RadifeSanadID, HHaml)
  SELECT r.RadifeSanadSN, r.RadifeSanadSN,
         round(v.GheymateVaredeh * (2 + ((hashint8extended(r.RadifeSanadSN::bigint, 61) >> 40) & 7)) / 100.0, -2)
  FROM dbo.aRadifeSanad r
  JOIN dbo.aSanad s ON s.SanadSN = r.SanadID
  JOIN dbo.aRialeSanad v ON v.RadifeSanadID = r.RadifeSanadSN
  WHERE s.TarakoneshID IN (1, 2) AND coalesce(v.GheymateVaredeh, 0) > 0
    AND ((hashint8extended(r.RadifeSanadSN::bigint, 62) >> 40) % 3) = 0;
  ANALYZE dbo.zt_KalaMovement;
  ANALYZE dbo.aHazineHaml;
$$;
