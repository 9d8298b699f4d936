-- The documents of the document printing benchmark (bench_documents_pdf): 2,000 receipt and
-- issue documents of exactly 10 rows each, dated from the first day of the solar year to
-- today, so that the documents print dialog selects every one of them with its default
-- filters (and no document of the sample generator, when the database was generated at an
-- anchor before the current solar year: the recipe in bench/README.md pins 1403/12/29).
--
-- The benchmark runs this script in the sample database it is given (any scale), in one
-- session, after setting the dialog's default dates:
--   zt_bench.fdate   the first day of the solar year, yymmdd
--   zt_bench.tdate   today, yymmdd
-- The documents of an earlier run (keys 90000001.101 to 90002000.101, rows 900000011.101 to
-- 900020010.101, far above the generator's keys at every scale) are removed first, so every
-- run prints the same documents, dated afresh; when the database holds them already with the
-- same dates it is left as it is (so repeated runs of a day scan the same tables). The script
-- runs as one statement text (one transaction).
--
-- The documents use masters that every scale has: warehouses 1-8, the four warehouse types,
-- the first 60 items, the first 30 parties, the 50 waybills and enabled transaction types.
-- Every choice is a plain function of the document number d (1..2000) and the row number j
-- (1..10): the same dates give the same rows.

SET search_path = dbo, public;
SET client_min_messages = warning;

DROP TABLE IF EXISTS pg_temp.zt_docbench_types, pg_temp.zt_docbench_docs, pg_temp.zt_docbench_state;

-- A mix of the common receipts and issues, transfers (105) and their receipts (5) included.
CREATE TEMP TABLE zt_docbench_types AS
SELECT ordinality::integer - 1 AS i, t AS id
FROM unnest(ARRAY[1, 101, 2, 116, 3, 103, 4, 105, 5, 106, 6, 107, 7, 108, 14, 114, 102, 101, 1, 116])
     WITH ORDINALITY AS x(t);

CREATE TEMP TABLE zt_docbench_docs AS
SELECT d,
       1 + d % 8 AS anbar,
       (ARRAY[1.101, 2.101, 2.101, 3.101, 5.101])[1 + d % 5] AS noeanbar,
       (SELECT id FROM zt_docbench_types WHERE i = d % 20) AS tarakonesh,
       dbo.JAddDay(current_setting('zt_bench.fdate'),
                   ((d - 1) * (dbo.JDayNumber(current_setting('zt_bench.tdate'))
                               - dbo.JDayNumber(current_setting('zt_bench.fdate'))) / 1999)::integer,
                   '') AS moaserdate
FROM generate_series(1, 2000) d;

-- Already there, with these dates and ten rows each?
CREATE TEMP TABLE zt_docbench_state AS
SELECT (SELECT count(*) FROM aSanad s JOIN zt_docbench_docs x
          ON s.SanadSN = 90000000 + x.d + 0.101 AND s.MoaserDate = x.moaserdate) = 2000
   AND (SELECT count(*) FROM aSanad WHERE SanadSN > 90000000 AND SanadSN < 90100000) = 2000
   AND (SELECT count(*) FROM aRadifeSanad WHERE SanadID > 90000000 AND SanadID < 90100000) = 20000 AS present;

DELETE FROM aRadifeSanad
WHERE SanadID > 90000000 AND SanadID < 90100000 AND NOT (SELECT present FROM zt_docbench_state);
DELETE FROM aSanad
WHERE SanadSN > 90000000 AND SanadSN < 90100000 AND NOT (SELECT present FROM zt_docbench_state);

INSERT INTO aSanad (SanadSN, AnbarID, NoeAnbarID, TarakoneshID, TarafeSanadID, EDAnbarID, EDNoeAnbarID,
                    MoaserDate, Shomareh, Shomareh1, Vaziyat, tozih, MarjaSanadID, BarnamehID)
SELECT 90000000 + d + 0.101,
       anbar + 0.101,
       noeanbar,
       tarakonesh,
       CASE WHEN tarakonesh IN (1, 2, 3, 6, 102, 106, 108, 116) OR (tarakonesh NOT IN (5, 105, 14, 114) AND d % 3 = 0)
            THEN (1 + d % 30) + 0.101 END,
       CASE WHEN tarakonesh IN (5, 105) THEN (1 + (anbar + d % 7) % 8) + 0.101 END,
       CASE WHEN tarakonesh IN (5, 105) THEN noeanbar END,
       moaserdate,
       d,
       CASE WHEN d % 3 = 1 THEN 7000 + d % 2000 END,
       CASE WHEN d % 10 = 9 THEN 1 ELSE 4 END,
       CASE d % 4 WHEN 0 THEN NULL WHEN 1 THEN 'بابت درخواست شماره ' || (300 + d % 700)::text
            WHEN 2 THEN 'تحويل به واحد توليد' ELSE 'طبق فاكتور پيوست' END,
       NULL,
       CASE WHEN tarakonesh IN (105, 116) AND d % 2 = 0 THEN (1 + d % 50) + 0.101 END
FROM zt_docbench_docs
WHERE NOT (SELECT present FROM zt_docbench_state);

-- Ten rows a document: receipts carry the received quantity, issues the issued one (a half now
-- and then); the other quantity is 0 on every third row, else NULL.
INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, MeghdareSadereh, ESVaziyat)
SELECT 900000000 + d * 10 + j + 0.101,
       90000000 + d + 0.101,
       (1 + (d * 7 + j * 13) % 60) + 0.101,
       CASE WHEN tarakonesh < 100 THEN 5 + (d * 10 + j) % 200 + CASE WHEN (d + j) % 5 = 0 THEN 0.5 ELSE 0 END
            WHEN j % 3 = 0 THEN 0 END,
       CASE WHEN tarakonesh > 100 THEN 1 + (d * 10 + j) % 60 + CASE WHEN (d + j) % 5 = 0 THEN 0.5 ELSE 0 END
            WHEN j % 3 = 0 THEN 0 END,
       NULL
FROM zt_docbench_docs, generate_series(1, 10) j
WHERE NOT (SELECT present FROM zt_docbench_state);

-- When it made them, the program then runs VACUUM ANALYZE on aSanad and aRadifeSanad (outside
-- this script's transaction): the sample cluster has no autovacuum, and the rows replaced would
-- otherwise stay as dead rows that every scan of the tables reads again.

-- The one result of the script: whether the documents were there already (the session's
-- temporary tables go with the session).
SELECT present AS kept FROM zt_docbench_state;
