-- Deterministic sample data of the warehouse database.
--
--   psql -v rows=N -f generate.sql      (sampledb/cluster create does this)
--
-- N is the number of document rows (aRadifeSanad). Everything else follows from N: masters,
-- about N/4 documents over two solar years ('020101' .. '031229'), rial values,
-- corrections, rights, preferences, stock-taking periods, ordering parameters, identity cards and
-- the store's sales and returns. No random source is used: every choice is a hash of a row
-- number and a salt, so the same N gives the same data, byte for byte, on every machine.
-- Persian texts are written with the Arabic letters kaf (ك) and yeh (ي), as the application
-- stores them.

\set ON_ERROR_STOP 1
SET search_path = dbo, public;
SET client_min_messages = warning;
-- The rows are generated consistent with every foreign key; checking them row by row would
-- triple the load time, so the triggers that check them are off while loading (the tests
-- verify the references afterwards).
SET session_replication_role = replica;

DROP SCHEMA IF EXISTS zt_gen CASCADE;
CREATE SCHEMA zt_gen;

-- pick(i, salt, n): a value 0 .. n-1 chosen by row number i: the high bits of the server's own
-- 64-bit integer hash of i, seeded with the salt (hashint8extended, the hash that hash
-- partitioning relies on, so it does not vary between machines). A plain expression, so the
-- planner inlines it.
CREATE FUNCTION zt_gen.pick(i bigint, salt integer, n bigint) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT (((hashint8extended(i, salt) & 2147483647) * n) >> 31)::integer
$$;

-- sdate(k): the k-th day (0-based, 0 .. 729) of the two years '02' and '03' as yymmdd. A
-- six-character date reads its year as 13yy (as the application's date helpers do), and
-- neither 1302 nor 1303 is leap: each year has 365 days, the last one 'yy1229'.
CREATE FUNCTION zt_gen.sdate(k integer) RETURNS varchar
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
  doy integer := (CASE WHEN k < 365 THEN k ELSE k - 365 END) + 1;
  m integer := CASE WHEN doy <= 186 THEN (doy - 1) / 31 + 1 ELSE (doy - 187) / 30 + 7 END;
BEGIN
  RETURN CASE WHEN k < 365 THEN '02' ELSE '03' END || lpad(m::text, 2, '0')
         || lpad((doy - CASE WHEN m <= 7 THEN 31 * (m - 1) ELSE 186 + 30 * (m - 7) END)::text, 2, '0');
END $$;

-- Scale of the masters.
CREATE TABLE zt_gen.scale AS
SELECT :rows::bigint AS nrows,
       greatest(60, least(3000, :rows / 100))::integer AS nkala,
       greatest(30, least(400, :rows / 500))::integer AS nparty;

-- Warehouse types ------------------------------------------------------------------------------
INSERT INTO aNoeAnbar (NoeAnbarSN, NoeAnbarCode, Dsc) VALUES
  (1.101, '1', 'مواد اوليه و قطعات'),
  (2.101, '2', 'كالاي سالم'),
  (3.101, '3', 'كالاي معيوب و برگشتي'),
  (5.101, '5', 'كالاي امانتي');

-- Warehouses: codes are digit texts whose text order differs from their numeric order.
INSERT INTO aAnbar (AnbarSN, AnbarCode, Dsc) VALUES
  (1.101, '1',  'انبار مركزي'),
  (2.101, '2',  'انبار قطعات يدكي'),
  (3.101, '3',  'انبار محصول'),
  (4.101, '4',  'انبار ضايعات'),
  (5.101, '5',  'انبار فروشگاه مركزي'),
  (6.101, '6',  'انبار فروشگاه شمال'),
  (7.101, '10', 'انبار مواد شيميايي'),
  (8.101, '12', 'انبار امانتي شركا');

-- Units of measure.
INSERT INTO aVahedeSanjesh (VahedeSanjeshSN, Dsc) VALUES
  (1.101, 'عدد'), (2.101, 'كيلوگرم'), (3.101, 'متر'), (4.101, 'ليتر'), (5.101, 'بسته'),
  (6.101, 'كارتن');

-- Item types (V_aNoeKala shows them with their codes).
INSERT INTO aNoeKala (NoeKalaSN, NoeKalaCode, Dsc) VALUES
  (1.101, '1', 'مواد اوليه'), (2.101, '2', 'كالاي ساخته شده'), (3.101, '3', 'كالاي نيمه ساخته'),
  (4.101, '4', 'قطعات يدكي'), (5.101, '5', 'ملزومات مصرفي');

-- Item groups: codes 1 .. 12 (compared as integers; the store's category numbers).
INSERT INTO aGorooheKala (GorooheKalaSN, GorooheKalaCode, Dsc)
SELECT g + 0.101, g::text, d
FROM unnest(ARRAY['اتصالات و پيچ و مهره', 'لوله و شيرآلات', 'كابل و سيم', 'رنگ و رزين',
                  'ابزار دستي', 'روغن و مواد روانكار', 'فيلتر و صافي', 'روشنايي',
                  'بلبرينگ و ياتاقان', 'مواد شيميايي', 'بسته بندي', 'لوازم اداري'])
     WITH ORDINALITY AS t(d, g);

-- Items: the name is a noun of the item's group and an attribute; codes are the group code
-- followed by four digits (five or six digits in all).
CREATE TABLE zt_gen.nouns AS
SELECT g, n, w FROM (VALUES
  (1, 1, 'پيچ'), (1, 2, 'مهره'), (1, 3, 'واشر'),
  (2, 1, 'لوله'), (2, 2, 'شير فلكه'), (2, 3, 'زانويي'),
  (3, 1, 'كابل'), (3, 2, 'سيم افشان'), (3, 3, 'كابلشو'),
  (4, 1, 'رنگ روغني'), (4, 2, 'رزين'), (4, 3, 'تينر'),
  (5, 1, 'آچار'), (5, 2, 'پيچ گوشتي'), (5, 3, 'انبر دست'),
  (6, 1, 'روغن موتور'), (6, 2, 'گريس'), (6, 3, 'روغن هيدروليك'),
  (7, 1, 'فيلتر هوا'), (7, 2, 'فيلتر روغن'), (7, 3, 'صافي'),
  (8, 1, 'لامپ'), (8, 2, 'چراغ'), (8, 3, 'كليد برق'),
  (9, 1, 'بلبرينگ'), (9, 2, 'ياتاقان'), (9, 3, 'كاسه نمد'),
  (10, 1, 'اسيد'), (10, 2, 'حلال صنعتي'), (10, 3, 'پودر شوينده'),
  (11, 1, 'كارتن'), (11, 2, 'كيسه پلاستيكي'), (11, 3, 'چسب نواري'),
  (12, 1, 'كاغذ'), (12, 2, 'خودكار'), (12, 3, 'پوشه')) v(g, n, w);
CREATE TABLE zt_gen.attrs AS
SELECT a, w FROM unnest(ARRAY['فولادي', 'مسي', 'پلاستيكي', 'آلومينيومي', 'صنعتي', 'كوچك',
                              'بزرگ', 'ايراني', 'وارداتي', 'درجه يك'])
                 WITH ORDINALITY AS t(w, a);

INSERT INTO aKala (KalaSN, KalaCode, Dsc, GorooheKalaID, VahedeSanjeshID, NoeKalaID, ManbaeTahiyeh)
SELECT k + 0.101,
       g::text || lpad(k::text, 4, '0'),
       (SELECT n.w FROM zt_gen.nouns n WHERE n.g = gg.g AND n.n = 1 + zt_gen.pick(k, 2, 3)) || ' '
       || (SELECT a.w FROM zt_gen.attrs a WHERE a.a = 1 + zt_gen.pick(k, 7, 10)) || ' '
       || (10 + zt_gen.pick(k, 3, 90))::text,
       g + 0.101,
       (1 + zt_gen.pick(k, 4, 6)) + 0.101,
       (1 + zt_gen.pick(k, 5, 5)) + 0.101,
       1 + zt_gen.pick(k, 6, 3)
FROM zt_gen.scale, generate_series(1, nkala) k,
     LATERAL (SELECT 1 + zt_gen.pick(k, 1, 12) AS g) gg;

-- Transaction types: receipts 1-81, issues 101-181, and 255. Tartib interleaves receipts and
-- issues; the types without a name of their own are partly disabled.
CREATE TABLE zt_gen.named_types AS
SELECT * FROM (VALUES
  (1, 'رسيد خريد داخلي'), (2, 'رسيد خريد خارجي'), (3, 'رسيد برگشت از فروش'),
  (4, 'رسيد محصول توليدي'), (5, 'رسيد از انبار ديگر'), (6, 'رسيد كالاي امانتي'),
  (7, 'رسيد برگشت از مصرف'), (14, 'رسيد تغيير نوع انبار'), (80, 'رسيد موجودي اول دوره'),
  (81, 'رسيد اصلاحي'),
  (101, 'حواله مصرف'), (102, 'حواله برگشت از خريد'), (103, 'حواله به توليد'),
  (105, 'حواله به انبار ديگر'), (106, 'حواله كالاي امانتي'), (107, 'حواله ضايعات'),
  (108, 'حواله ارسال به پيمانكار'), (114, 'حواله تغيير نوع انبار'), (116, 'حواله فروش'),
  (180, 'حواله موجودي پايان دوره'), (181, 'حواله اصلاحي'),
  (255, 'سند تعديل بدون اثر')) v(id, dsc);

INSERT INTO aTarakonesh (TarakoneshID, Dsc, Tartib, Disabled)
SELECT id,
       coalesce(nt.dsc, CASE WHEN id < 100 THEN 'رسيد نوع ' ELSE 'حواله نوع ' END || id::text),
       CASE WHEN id = 255 THEN 999 ELSE (id % 100) * 2 + (id / 100) END,
       CASE WHEN nt.id IS NULL AND id % 100 BETWEEN 40 AND 79 THEN 1 ELSE 0 END
FROM (SELECT generate_series(1, 81) AS id UNION ALL SELECT generate_series(101, 181)
      UNION ALL SELECT 255) ids
     LEFT JOIN zt_gen.named_types nt USING (id);

-- Document parties: companies, shops and people; every fifth one is a project party.
INSERT INTO aTarafeSanad (TarafeSanadSN, TarafeSanadCode, Dsc, isprojeh)
SELECT p + 0.101,
       (1000 + p)::text,
       (ARRAY['شركت ', 'فروشگاه ', 'آقاي ', 'كارگاه ', 'پيمانكاري '])[1 + zt_gen.pick(p, 11, 5)]
       || (ARRAY['البرز', 'پارس', 'كوثر', 'نيكان', 'سپهر', 'ياس', 'مهرگان', 'كيان', 'آريا',
                 'ستاره', 'رضايي', 'كريمي', 'يزدي', 'تهراني', 'نيكو'])[1 + zt_gen.pick(p, 12, 15)]
       || ' ' || p::text,
       CASE WHEN p % 5 = 0 THEN 1 ELSE 0 END
FROM zt_gen.scale, generate_series(1, nparty) p;

-- Suppliers of items (vw_KalaPeymankar): one or two per item among the first half of parties.
INSERT INTO aKalaPeymankar (KalaPeymankarSN, TarafeSanadID, KalaID)
SELECT row_number() OVER (ORDER BY k, j) + 0.101,
       (1 + zt_gen.pick(k * 2 + j, 13, greatest(1, nparty / 2))) + 0.101,
       k + 0.101
FROM zt_gen.scale, generate_series(1, nkala) k, generate_series(0, 1) j
WHERE j = 0 OR zt_gen.pick(k, 14, 3) = 0;

-- Waybills.
INSERT INTO aBarnameh (BarnamehSN, BarnamehCode, BarnamehDate)
SELECT b + 0.101, (50000 + b)::text, zt_gen.sdate(zt_gen.pick(b, 15, 730))
FROM generate_series(1, 50) b;

-- Documents and their rows ---------------------------------------------------------------------
-- Row r starts a new document when its hash says so (one row in four on average); documents are
-- numbered in row order and spread evenly over the 730 days of the two years.
CREATE UNLOGGED TABLE zt_gen.rows0 AS
SELECT r, sum(CASE WHEN r = 1 OR zt_gen.pick(r, 21, 4) = 0 THEN 1 ELSE 0 END)
            OVER (ORDER BY r ROWS UNBOUNDED PRECEDING) AS d
FROM zt_gen.scale, generate_series(1, nrows) r;
-- j: the row's place in its document, k: the document's number of rows.
CREATE UNLOGGED TABLE zt_gen.rows AS
SELECT r, d, row_number() OVER (PARTITION BY d ORDER BY r) AS j, count(*) OVER (PARTITION BY d) AS k
FROM zt_gen.rows0;
DROP TABLE zt_gen.rows0;
CREATE INDEX ON zt_gen.rows (d, j);

CREATE TABLE zt_gen.ndocs AS SELECT coalesce(max(d), 0) AS n FROM zt_gen.rows;

-- The common transaction types, weighted by repetition; receipts slightly outweigh issues.
CREATE TABLE zt_gen.typemix AS
SELECT ordinality::integer - 1 AS i, t AS id
FROM unnest(ARRAY[1, 1, 1, 1, 2, 2, 3, 4, 4, 5, 6, 7, 14, 80, 81,
                  101, 101, 101, 102, 103, 103, 105, 105, 106, 107, 108, 114, 116, 116, 116, 180, 181,
                  255, 20, 120]) WITH ORDINALITY AS t(t);
CREATE TABLE zt_gen.typecount AS SELECT count(*)::integer AS n FROM zt_gen.typemix;

-- Transfers: an issue to another warehouse (105) falls on an even document; the odd document
-- after it is the receiving warehouse's receipt (5) that answers it (MarjaSanadID, the same items,
-- now and then a smaller quantity). Receipts of type 5 drawn on their own answer nothing.
CREATE UNLOGGED TABLE zt_gen.docs0 AS
SELECT d, anbar,
       (ARRAY[1.101, 1.101, 2.101, 2.101, 2.101, 3.101, 5.101])[1 + zt_gen.pick(d, 32, 7)] AS noeanbar,
       CASE WHEN t0 = 105 AND d % 2 = 1 THEN 101 ELSE t0 END AS tarakonesh,
       1 + (anbar + zt_gen.pick(d, 43, 7)) % 8 AS edanbar,
       zt_gen.sdate(((d - 1) * 730 / greatest(nd.n, 1))::integer) AS moaserdate,
       CASE WHEN zt_gen.pick(d, 34, 100) < 12
              OR (d > nd.n * 29 / 30 AND zt_gen.pick(d, 35, 2) = 0) THEN 1 ELSE 4 END AS vaziyat
FROM zt_gen.ndocs nd CROSS JOIN zt_gen.typecount tc,
     generate_series(1, nd.n) d,
     LATERAL (SELECT 1 + zt_gen.pick(d, 31, 8) AS anbar,
                     (SELECT tm.id FROM zt_gen.typemix tm WHERE tm.i = zt_gen.pick(d, 33, tc.n)) AS t0) ww;
ALTER TABLE zt_gen.docs0 ADD PRIMARY KEY (d);

CREATE UNLOGGED TABLE zt_gen.docs AS
SELECT b.d,
       CASE WHEN m.d IS NULL THEN b.anbar ELSE m.edanbar END AS anbar,
       CASE WHEN m.d IS NULL THEN b.noeanbar ELSE m.noeanbar END AS noeanbar,
       CASE WHEN m.d IS NULL THEN b.tarakonesh ELSE 5 END AS tarakonesh,
       CASE WHEN m.d IS NOT NULL THEN m.anbar
            WHEN b.tarakonesh IN (5, 105) THEN b.edanbar END AS edanbar,
       CASE WHEN m.d IS NOT NULL THEN m.noeanbar
            WHEN b.tarakonesh IN (5, 105) THEN b.noeanbar END AS ednoeanbar,
       m.d AS answers,
       b.moaserdate, b.vaziyat
FROM zt_gen.docs0 b
     LEFT JOIN zt_gen.docs0 m ON m.d = b.d - 1 AND b.d % 2 = 1 AND m.tarakonesh = 105;
ALTER TABLE zt_gen.docs ADD PRIMARY KEY (d);
DROP TABLE zt_gen.docs0;

INSERT INTO aSanad (SanadSN, AnbarID, NoeAnbarID, TarakoneshID, TarafeSanadID, EDAnbarID,
                    EDNoeAnbarID, MoaserDate, Shomareh, Shomareh1, Vaziyat, tozih, MarjaSanadID,
                    BarnamehID)
SELECT d + 0.101,
       anbar + 0.101,
       noeanbar,
       tarakonesh,
       CASE WHEN tarakonesh IN (1, 2, 3, 6, 102, 106, 108, 116)
              OR (tarakonesh NOT IN (5, 105, 14, 114, 80, 180) AND zt_gen.pick(d, 41, 3) = 0)
            THEN (1 + zt_gen.pick(d, 42, sc.nparty)) + 0.101 END,
       edanbar + 0.101,
       ednoeanbar,
       moaserdate,
       row_number() OVER (PARTITION BY anbar, noeanbar, tarakonesh < 100 ORDER BY d)::integer,
       CASE WHEN zt_gen.pick(d, 44, 3) = 0 THEN 7000 + zt_gen.pick(d, 45, 2000) END,
       vaziyat,
       CASE zt_gen.pick(d, 46, 4) WHEN 0 THEN NULL WHEN 1 THEN 'بابت درخواست شماره ' || (300 + d % 700)::text
            WHEN 2 THEN 'تحويل به واحد توليد' ELSE 'طبق فاكتور پيوست' END,
       CASE WHEN answers IS NOT NULL THEN answers + 0.101
            WHEN tarakonesh IN (81, 181) AND d > 1 THEN (1 + zt_gen.pick(d, 47, d - 1)) + 0.101 END,
       CASE WHEN tarakonesh IN (105, 116) AND zt_gen.pick(d, 48, 2) = 0
            THEN (1 + zt_gen.pick(d, 49, 50)) + 0.101 END
FROM zt_gen.docs CROSS JOIN zt_gen.scale sc;

-- Rows: receipts carry MeghdareVaredeh, issues MeghdareSadereh; the other quantity is 0 or NULL,
-- and now and then both are NULL. Rows of some documents were touched by a correction. The
-- rows of a receipt that answers a transfer repeat the items of the transfer's rows with the
-- quantities sent, one row in ten received one less; rows beyond the transfer's own take its
-- items again, with nothing received.
CREATE UNLOGGED TABLE zt_gen.rowvals AS
SELECT x.r, x.d, x.j, x.k, dc.tarakonesh, dc.answers,
       1 + zt_gen.pick(r, 51, sc.nkala) AS kala,
       zt_gen.pick(r, 56, 100) = 0 AS blank,
       zt_gen.pick(r, 53, 2) = 0 AS zero,
       CASE WHEN dc.tarakonesh < 100 THEN (5 + zt_gen.pick(r, 52, 200))::numeric
            ELSE (1 + zt_gen.pick(r, 52, 60))::numeric END
       + CASE WHEN zt_gen.pick(r, 54, 5) = 0 THEN 0.5 ELSE 0 END AS qty,
       CASE WHEN dc.tarakonesh NOT IN (81, 181) AND zt_gen.pick(x.d, 55, 40) = 0 THEN 1 END AS esvaziyat
FROM zt_gen.rows x JOIN zt_gen.docs dc ON dc.d = x.d CROSS JOIN zt_gen.scale sc;
CREATE INDEX ON zt_gen.rowvals (d, j);

INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, MeghdareSadereh, ESVaziyat)
SELECT v.r + 0.101,
       v.d + 0.101,
       coalesce(src.kala, v.kala) + 0.101,
       CASE WHEN src.r IS NOT NULL
              THEN CASE WHEN src.blank THEN NULL
                        WHEN v.j > src.k THEN 0
                        WHEN zt_gen.pick(v.r, 59, 10) = 0 THEN greatest(src.qty - 1, 0) ELSE src.qty END
            WHEN v.blank THEN NULL
            WHEN v.tarakonesh < 100 THEN v.qty
            WHEN v.zero THEN 0 END,
       CASE WHEN src.r IS NOT NULL THEN CASE WHEN v.zero THEN 0 END
            WHEN v.blank THEN NULL
            WHEN v.tarakonesh > 100 THEN v.qty
            WHEN v.zero THEN 0 END,
       v.esvaziyat
FROM zt_gen.rowvals v
     LEFT JOIN zt_gen.rowvals src
       ON v.answers IS NOT NULL AND src.d = v.answers
      AND src.j = (v.j - 1) % (SELECT s2.k FROM zt_gen.rows s2 WHERE s2.d = v.answers AND s2.j = 1) + 1;

-- Rial values: one record per row (a few rows have none); unit prices are per item.
INSERT INTO aRialeSanad (RialeSanadSN, RadifeSanadID, GheymateVaredeh, GheymateSadereh)
SELECT r.RadifeSanadSN, r.RadifeSanadSN,
       CASE WHEN s.TarakoneshID < 100 THEN round(coalesce(r.MeghdareVaredeh, 0) * p.price) END,
       CASE WHEN s.TarakoneshID > 100 THEN round(coalesce(r.MeghdareSadereh, 0) * p.price) END
FROM aRadifeSanad r JOIN aSanad s ON s.SanadSN = r.SanadID,
     LATERAL (SELECT (10000 + 1000 * zt_gen.pick(r.KalaID::bigint, 57, 500))::numeric AS price) p
WHERE zt_gen.pick(r.RadifeSanadSN::bigint, 58, 100) <> 0;

-- Financial records of the documents that have a party.
INSERT INTO aSanadeMali (SanadeMaliSN, SanadID, TarafeSanadID, TarakoneshID)
SELECT row_number() OVER (ORDER BY SanadSN) + 0.101, SanadSN, TarafeSanadID, TarakoneshID
FROM aSanad WHERE TarafeSanadID IS NOT NULL AND TarakoneshID <> 255;

-- Rights ---------------------------------------------------------------------------------------
-- User 1: every warehouse and type; user 2: warehouses 1, 2, 3, 5 with some types, one of them
-- switched off; user 3: rows, all disabled; user 4: no row at all.
INSERT INTO aUserAnbar (UserAnbarSN, UserID, AnbarID, NoeAnbarID, Enabled)
SELECT row_number() OVER (ORDER BY u, a, t) + 0.101, u, a, t, e
FROM (
  SELECT 1 AS u, AnbarSN AS a, NoeAnbarSN AS t, 1 AS e FROM aAnbar, aNoeAnbar
  UNION ALL
  SELECT 2, a, t, CASE WHEN a = 3.101 AND t = 2.101 THEN 0 ELSE 1 END
  FROM unnest(ARRAY[1.101, 2.101, 3.101, 5.101]) a, unnest(ARRAY[1.101, 2.101]) t
  UNION ALL
  SELECT 3, a, 1.101, 0 FROM unnest(ARRAY[1.101, 2.101]) a
) rights;

-- Preferences.
INSERT INTO preferences (PrefrenceId, PreferenceKey, PrefInt1Value, PrefInt2Value, PrefVarCharValue) VALUES
  (10, 'ForooshCode', 1, NULL, NULL),
  (11, 'PrintNUm', 1, NULL, NULL),
  (12, 'SharhEmza', 1, 1, 'تحويل دهنده,تحويل گيرنده,انباردار,مدير انبار'),
  (13, 'SharhEmza', 1, 2, 'نسخه انبار,نسخه حسابداري,نسخه فروشنده'),
  (14, 'SharhEmza', 106, 1, 'تحويل دهنده,امين اموال,انباردار'),
  (15, 'SharhEmza', 106, 2, 'نسخه انبار,نسخه امين اموال');

-- Stock-taking periods: two per warehouse and its main type, statuses 1 to 5 and one unset.
INSERT INTO aAnbarGardani (AnbarGardaniSN, AnbarGardaniCode, Dsc, AnbarID, NoeAnbarID, Date, Vaziyat4)
SELECT row_number() OVER (ORDER BY a.AnbarSN, y) + 0.101,
       (100 * y + a.AnbarSN::integer)::text,
       'انبار گرداني پايان سال ' || (1401 + y)::text || ' - ' || a.Dsc,
       a.AnbarSN,
       CASE WHEN a.AnbarSN::integer % 2 = 0 THEN 2.101 ELSE 1.101 END,
       CASE y WHEN 1 THEN '021225' ELSE '031226' END,
       CASE WHEN a.AnbarSN = 8.101 AND y = 2 THEN NULL
            ELSE 1 + (a.AnbarSN::integer + y) % 5 END
FROM aAnbar a, generate_series(1, 2) y;

-- Ordering parameters: for a third of the items in warehouses 1 and 3, two dated versions.
INSERT INTO aSefareshParam (SefareshParamSN, AnbarID, KalaID, SefareshDate, SefareshOpt, MojoodiMin,
                            MojoodiMax, Etminan, SefareshPoint, LeadTime, Matlob)
SELECT row_number() OVER (ORDER BY a, k, v) + 0.101, a, k + 0.101,
       CASE v WHEN 1 THEN '020115' ELSE '030120' END,
       20 + zt_gen.pick(k * 3 + v, 61, 80),
       10 + zt_gen.pick(k * 3 + v, 62, 20),
       200 + zt_gen.pick(k * 3 + v, 63, 300),
       5 + zt_gen.pick(k * 3 + v, 64, 15),
       40 + zt_gen.pick(k * 3 + v, 65, 60),
       3 + zt_gen.pick(k * 3 + v, 66, 30),
       100 + zt_gen.pick(k * 3 + v, 67, 100)
FROM zt_gen.scale, unnest(ARRAY[1.101, 3.101]) a, generate_series(1, nkala) k, generate_series(1, 2) v
WHERE k % 3 = 0;

-- Identity cards: a card for one receipt row in twelve (of warehouse types 1.101 and 2.101),
-- expiring 6 months to 4 years after the receipt; half the cards have an issue row drawn on them,
-- a few are void.
CREATE UNLOGGED TABLE zt_gen.cards AS
SELECT row_number() OVER (ORDER BY r.RadifeSanadSN) AS c, r.RadifeSanadSN, r.SanadID, r.KalaID,
       s.AnbarID, s.NoeAnbarID, s.MoaserDate, coalesce(r.MeghdareVaredeh, 10) AS qty
FROM aRadifeSanad r JOIN aSanad s ON s.SanadSN = r.SanadID
WHERE s.TarakoneshID < 100 AND s.NoeAnbarID IN (1.101, 2.101)
  AND zt_gen.pick(r.RadifeSanadSN::bigint, 71, 12) = 0;

INSERT INTO aKarteShenasaee1 (KarteShenasaeeSN1, SanadID, RadifeSanadID, KalaID, AnbarID, NoeAnbarID,
                              ShomarehKart, BatchNum, ShExpireDate, MExpireDate, MeghdareVaredeh,
                              MeghdareSadereh, Ebtal)
SELECT c * 2 + 0.101, SanadID, RadifeSanadSN, KalaID, AnbarID, NoeAnbarID,
       lpad(c::text, 6, '0'),
       (80000 + zt_gen.pick(c, 72, 9000))::text,
       dbo.JAddDay(MoaserDate, e, ''),
       to_char(date '0001-01-01' + (dbo.JDayNumber('14' || dbo.JAddDay(MoaserDate, e, '')) + 226894 - 1),
               'YYYYMMDD'),
       qty, NULL,
       CASE WHEN zt_gen.pick(c, 74, 25) = 0 THEN 1 END
FROM zt_gen.cards, LATERAL (SELECT 180 + zt_gen.pick(c, 73, 1300) AS e) ee
UNION ALL
SELECT c * 2 + 1 + 0.101, SanadID, RadifeSanadSN, KalaID, AnbarID, NoeAnbarID,
       lpad(c::text, 6, '0'),
       (80000 + zt_gen.pick(c, 72, 9000))::text,
       dbo.JAddDay(MoaserDate, e, ''),
       to_char(date '0001-01-01' + (dbo.JDayNumber('14' || dbo.JAddDay(MoaserDate, e, '')) + 226894 - 1),
               'YYYYMMDD'),
       NULL, floor(qty * (1 + zt_gen.pick(c, 75, 9)) / 10),
       NULL
FROM zt_gen.cards, LATERAL (SELECT 180 + zt_gen.pick(c, 73, 1300) AS e) ee
WHERE zt_gen.pick(c, 76, 2) = 0;

-- Store schema ---------------------------------------------------------------------------------
-- Categories are the item groups; products are the items of the groups sold in the shops
-- (every item whose key is even); the stock unit has ratio 1 (ratio 4 for one product in
-- seven), a second unit is the box of 12. The stock unit's barcode is the item code, except for
-- one product in nine; one product in eleven carries a name of its own.
INSERT INTO pos.Category (CategoryId, gName)
SELECT GorooheKalaCode::integer, Dsc FROM aGorooheKala;

INSERT INTO pos.Product (ProductId, CategoryId, StockUnitId, pName)
SELECT k.KalaSN, g.GorooheKalaCode::integer, k.VahedeSanjeshID,
       CASE WHEN k.KalaSN::integer % 11 = 0 THEN k.Dsc || ' (فروشگاهي)' ELSE k.Dsc END
FROM aKala k JOIN aGorooheKala g ON g.GorooheKalaSN = k.GorooheKalaID
WHERE k.KalaSN::integer % 2 = 0;

INSERT INTO pos.ProductUnit (pUnitId, ProductId, UnitId, Ratio, Barcode)
SELECT p.ProductId::integer * 10 + 1, p.ProductId, p.StockUnitId,
       CASE WHEN p.ProductId::integer % 7 = 0 THEN 4 ELSE 1 END,
       CASE WHEN p.ProductId::integer % 9 = 0 THEN '99' || k.KalaCode ELSE k.KalaCode END
FROM pos.Product p JOIN aKala k ON k.KalaSN = p.ProductId
UNION ALL
SELECT p.ProductId::integer * 10 + 2, p.ProductId, 5.101, 12, '88' || k.KalaCode
FROM pos.Product p JOIN aKala k ON k.KalaSN = p.ProductId;

INSERT INTO pos.store (Storeid, AnbarId, StoreName) VALUES
  (1, 5.101, 'فروشگاه مركزي - شعبه يك'), (2, 5.101, 'فروشگاه مركزي - شعبه دو'),
  (3, 6.101, 'فروشگاه شمال'), (4, 3.101, 'فروشگاه كارخانه');

CREATE TABLE zt_gen.nproduct AS SELECT count(*)::integer AS n FROM pos.Product;
CREATE TABLE zt_gen.products AS
SELECT (row_number() OVER (ORDER BY ProductId) - 1)::integer AS i, ProductId AS id FROM pos.Product;
ALTER TABLE zt_gen.products ADD PRIMARY KEY (i);

-- Sales invoices: one per 20 document rows (at least 40), statuses 1 to 4, dates over the
-- two years; one to three lines each, some with free quantities.
INSERT INTO pos.InvoiceH (InvoiceId, Status, InvDate, StoreId)
SELECT i, 1 + zt_gen.pick(i, 81, 4), zt_gen.sdate(zt_gen.pick(i, 82, 730)), 1 + zt_gen.pick(i, 83, 4)
FROM zt_gen.scale, generate_series(1, greatest(40, nrows / 20)) i;

INSERT INTO pos.InvoiceD (InvoiceDId, InvoiceId, ProductId, punitid, Quantity, Eshantion)
SELECT i * 4 + l, i, pid, pid::integer * 10 + 1 + zt_gen.pick(i * 4 + l, 86, 4) / 3,
       1 + zt_gen.pick(i * 4 + l, 87, 20),
       CASE WHEN zt_gen.pick(i * 4 + l, 88, 6) = 0 THEN 1 END
FROM pos.InvoiceH h, zt_gen.nproduct np,
     generate_series(1, 3) l,
     LATERAL (SELECT h.InvoiceId AS i) ii,
     LATERAL (SELECT id AS pid FROM zt_gen.products
              WHERE products.i = zt_gen.pick(h.InvoiceId * 4 + l, 85, np.n)) pp
WHERE l <= 1 + zt_gen.pick(h.InvoiceId, 84, 3);

-- Returns: one per 100 document rows (at least 12); lines usable or not, mixed in some returns.
INSERT INTO pos.RejectH (RejectId, Status, RejDate, StoreId)
SELECT j, 1 + zt_gen.pick(j, 91, 4), zt_gen.sdate(zt_gen.pick(j, 92, 730)), 1 + zt_gen.pick(j, 93, 4)
FROM zt_gen.scale, generate_series(1, greatest(12, nrows / 100)) j;

INSERT INTO pos.RejectD (RejectDId, RejectId, ProductId, punitid, Quantity, Usable)
SELECT h.RejectId * 4 + l, h.RejectId, pid, pid::integer * 10 + 1,
       1 + zt_gen.pick(h.RejectId * 4 + l, 97, 5),
       CASE WHEN zt_gen.pick(h.RejectId * 4 + l, 98, 3) = 0 THEN 0 ELSE 1 END
FROM pos.RejectH h, zt_gen.nproduct np, generate_series(1, 2) l,
     LATERAL (SELECT id AS pid FROM zt_gen.products
              WHERE products.i = zt_gen.pick(h.RejectId * 4 + l, 95, np.n)) pp
WHERE l <= 1 + zt_gen.pick(h.RejectId, 94, 2);

INSERT INTO pos.AutomaticDemands (AutomaticDemandsId, StoreId, ProductId, DemandDate, Quantity)
SELECT a, 1 + zt_gen.pick(a, 101, 4),
       (SELECT id FROM zt_gen.products WHERE products.i = zt_gen.pick(a, 102, np.n)),
       zt_gen.sdate(zt_gen.pick(a, 103, 730)), 10 + zt_gen.pick(a, 104, 90)
FROM zt_gen.nproduct np, generate_series(1, 30) a;

DROP SCHEMA zt_gen CASCADE;
SET session_replication_role = DEFAULT;
ANALYZE;
