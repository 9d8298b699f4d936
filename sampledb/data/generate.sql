-- Deterministic sample data of the warehouse database.
--
--   psql -v rows=N [-v anchor=YYYYMMDD] [-v today=YYYY-MM-DD] -f generate.sql
--   (sampledb/cluster create does this)
--
-- N is the number of document rows (aRadifeSanad). The anchor is a solar date, yyyymmdd (or
-- yyyy/mm/dd): the documents lie from the first day of the solar year before the anchor's up to
-- the anchor itself, yesterday and today (the anchor) included. Without an anchor, today's
-- solar date is taken: the Gregorian date `today` when given (sampledb/cluster passes the
-- machine's local date), else the server's. Everything else follows from N and the anchor:
-- masters, about N/4 documents, rial values, corrections, rights, preferences, stock-taking
-- periods, ordering parameters, identity cards and the store's sales and returns. No random
-- source is used: every choice is a hash of a row number and a salt, so the same N and anchor
-- give the same data, byte for byte, on every machine.
-- Persian texts are written with the Arabic letters kaf (ك) and yeh (ي), as the application
-- stores them.

\set ON_ERROR_STOP 1
\if :{?anchor}
\else
\set anchor ''
\endif
\if :{?today}
\else
\set today ''
\endif
\if :{?worst}
\else
\set worst 0
\endif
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

-- The anchor: an eight-character solar date; y its year.
CREATE TABLE zt_gen.anchor AS
SELECT a AS anchor, CASE WHEN a ~ '^[0-9]{8}$' THEN left(a, 4)::integer END AS y
FROM (SELECT CASE WHEN btrim(:'anchor') IN ('', 'today')
                  THEN dbo.JToday(coalesce(nullif(btrim(:'today'), '')::date, current_date), 'LONG')::text
                  ELSE replace(btrim(:'anchor'), '/', '') END AS a) s;

DO $$
DECLARE
  a text := (SELECT anchor FROM zt_gen.anchor);
BEGIN
  IF a !~ '^[0-9]{8}$' THEN
    RAISE EXCEPTION 'anchor "%" is not a solar date yyyymmdd', a;
  END IF;
  IF substr(a, 5, 2)::integer NOT BETWEEN 1 AND 12 OR right(a, 2)::integer < 1 THEN
    RAISE EXCEPTION 'anchor "%" is not a day of the solar calendar', a;
  ELSIF dbo.JFromDayNumber(dbo.JDayNumber(a), 'LONG') <> a THEN
    RAISE EXCEPTION 'anchor "%" is not a day of the solar calendar', a;
  END IF;
  -- Dates are stored with two year digits: the previous year must have the anchor's century.
  IF left(a, 4)::integer % 100 = 0 OR left(a, 4)::integer < 1000 THEN
    RAISE EXCEPTION 'anchor "%": the solar year before it must have the same first two digits', a;
  END IF;
END $$;

-- The days of the documents, k = 0 .. D-1: every day from the first day of the previous solar
-- year to the anchor, as yymmdd, cur for the days of the anchor's own year. A six-character
-- date reads its year as 13yy in the application's date helpers (and in dbo.JAddDay); the
-- two readings differ on the leap day only (1403 is leap, 1303 not), so a day that the
-- six-character reading does not have (Esfand 30 of such a year) gets no documents.
CREATE TABLE zt_gen.days AS
SELECT (row_number() OVER (ORDER BY n) - 1)::integer AS k, s.six::varchar(6) AS six, s.cur
FROM zt_gen.anchor an,
     generate_series(dbo.JDayNumber((an.y - 1)::text || '0101'), dbo.JDayNumber(an.anchor)) n,
     LATERAL (SELECT right(dbo.JFromDayNumber(n, 'LONG'), 6) AS six,
                     left(dbo.JFromDayNumber(n, 'LONG'), 4)::integer = an.y AS cur) s
WHERE dbo.JFromDayNumber(dbo.JDayNumber(s.six), '') = s.six;
ALTER TABLE zt_gen.days ADD PRIMARY KEY (k);

-- D days in all, D1 of the previous year and D2 of the anchor's year.
CREATE TABLE zt_gen.span AS
SELECT count(*)::integer AS nd, count(*) FILTER (WHERE NOT cur)::integer AS nd1,
       count(*) FILTER (WHERE cur)::integer AS nd2,
       (SELECT six FROM zt_gen.days ORDER BY k DESC LIMIT 1) AS last6,
       (SELECT left(anchor, 2) FROM zt_gen.anchor) AS century,
       (SELECT y FROM zt_gen.anchor) AS y
FROM zt_gen.days;

-- sdate(k): the k-th day (0 .. D-1) as yymmdd.
CREATE FUNCTION zt_gen.sdate(k integer) RETURNS varchar
LANGUAGE sql STABLE PARALLEL SAFE AS $$
  SELECT six FROM zt_gen.days WHERE days.k = sdate.k
$$;

-- Scale of the masters.
CREATE TABLE zt_gen.scale AS
SELECT :rows::bigint AS nrows,
       greatest(60, least(3000, :rows / 100))::integer AS nkala,
       greatest(30, least(400, :rows / 500))::integer AS nparty;

-- The worst case (sampledb/cluster create --scale worst): every name at its column's maximum,
-- every quantity and rial value at the largest a row holds, documents in every warehouse and
-- warehouse type, and every named transaction type.
CREATE TABLE zt_gen.mode AS SELECT (:'worst' = '1') AS worst;

-- fill(t, n): t filled out with words to exactly n characters (cut at n when longer), never
-- ending in a space, a joiner or a comma.
CREATE FUNCTION zt_gen.fill(t text, n integer) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN right(s, 1) IN (' ', U&'\200C', '،', '-') THEN left(s, n - 1) || 'ه' ELSE s END
  FROM (SELECT left(t || ' ' || repeat('و ملزومات يدكي خط توليد كارخانه‌ي مركزي در شهرك صنعتي ',
                                       1 + n / 20), n) AS s) x
$$;

-- Warehouse types ------------------------------------------------------------------------------
INSERT INTO aNoeAnbar (NoeAnbarSN, NoeAnbarCode, Dsc) VALUES
  (1.101, '1', 'مواد اوليه و قطعات'),
  (2.101, '2', 'كالاي سالم'),
  (3.101, '3', 'كالاي معيوب و برگشتي'),
  (4.101, '4', 'محصول'),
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
SELECT b + 0.101, (50000 + b)::text, zt_gen.sdate(zt_gen.pick(b, 15, sp.nd))
FROM zt_gen.span sp, generate_series(1, 50) b;

-- Documents and their rows ---------------------------------------------------------------------
-- Row r starts a new document when its hash says so (one row in four on average); documents are
-- numbered in row order and dated in that order (see zt_gen.blocks below).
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

-- The documents of each year: the first n1 documents lie in the previous year, the other n2 in
-- the anchor's year, in proportion to the days of each, but with room for the plan below in
-- both (at least 2 * 14 + 6 documents in all, about 140 rows, for every kind in both years).
-- In the previous year they spread evenly from its first day to its last; in the anchor's year
-- evenly over its days up to the anchor, except that the last two documents fall on today and
-- the two before them on yesterday at least (when the documents are fewer than the days).
CREATE TABLE zt_gen.blocks AS
SELECT n, n - n2 AS n1, n2, nd, nd1, nd2
FROM (SELECT nd.n, sp.nd, sp.nd1, sp.nd2,
             least(nd.n - least(15, nd.n / 2),
                   greatest(least(19, nd.n - nd.n / 2), round(nd.n * sp.nd2::numeric / sp.nd)::integer)) AS n2
      FROM zt_gen.ndocs nd, zt_gen.span sp) b;

-- docday(d): the day number k (0 .. D-1) of document d.
CREATE FUNCTION zt_gen.docday(d bigint) RETURNS integer
LANGUAGE sql STABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN d <= b.n1 THEN ((d - 1) * (b.nd1 - 1) / greatest(b.n1 - 1, 1))::integer
              WHEN b.n - d < 2 THEN b.nd - 1
              WHEN b.n - d < 4 AND b.nd2 >= 2 THEN greatest(cur.k, b.nd - 2)
              ELSE cur.k END
  FROM zt_gen.blocks b,
       LATERAL (SELECT (b.nd1 + (d - b.n1 - 1) * b.nd2 / greatest(b.n2, 1))::integer AS k) cur
$$;

-- The plan: in each year, fourteen documents in a row, from the first even document of the
-- year's block, have fixed kinds, so that every year holds what the reports tell apart:
-- receipts and issues, temporary and final documents, transfers (offset 2 and 10, each
-- answered by the receipt at the next offset), corrections of receipts and issues, a document
-- whose rows a correction touched, a sale, returns and the type 255; parties follow from the
-- types (purchases and sales have one, transfers none).
CREATE TABLE zt_gen.plan AS
SELECT * FROM (VALUES
  (0, 1, 4, false), (1, 101, 4, false), (2, 105, 4, false), (3, 5, 4, false), (4, 116, 4, false),
  (5, 81, 4, false), (6, 181, 4, false), (7, 3, 1, false), (8, 102, 1, false), (9, 4, 4, true),
  (10, 105, 1, false), (11, 5, 1, false), (12, 255, 4, false), (13, 7, 1, false)) v(o, t, vaziyat, touched);
CREATE TABLE zt_gen.planned AS
SELECT s.start + p.o AS pd, p.t, p.vaziyat, p.touched
FROM zt_gen.blocks b,
     LATERAL (VALUES (1, b.n1), (b.n1 + 1, b.n)) blk(first, last),
     LATERAL (SELECT blk.first + blk.first % 2 AS start) s,
     zt_gen.plan p
WHERE s.start + p.o <= blk.last;
ALTER TABLE zt_gen.planned ADD PRIMARY KEY (pd);

-- The common transaction types, weighted by repetition; receipts slightly outweigh issues.
CREATE TABLE zt_gen.typemix AS
SELECT ordinality::integer - 1 AS i, t AS id
FROM unnest(ARRAY[1, 1, 1, 1, 2, 2, 3, 4, 4, 5, 6, 7, 14, 80, 81,
                  101, 101, 101, 102, 103, 103, 105, 105, 106, 107, 108, 114, 116, 116, 116, 180, 181,
                  255, 20, 120]) WITH ORDINALITY AS t(t);
CREATE TABLE zt_gen.typecount AS SELECT count(*)::integer AS n FROM zt_gen.typemix;
-- The worst case goes round the named types instead, one place further each round (so that the
-- type after 105, whose document becomes the transfer's receipt, comes round on its own too).
CREATE TABLE zt_gen.worsttypes AS
SELECT (row_number() OVER (ORDER BY id) - 1)::integer AS i, id FROM zt_gen.named_types;

-- Transfers: an issue to another warehouse (105) falls on an even document; the odd document
-- after it is the receiving warehouse's receipt (5) that answers it (MarjaSanadID, the same items,
-- now and then a smaller quantity). Receipts of type 5 drawn on their own answer nothing. In the
-- worst case the documents go round every warehouse and type and every named transaction type.
CREATE UNLOGGED TABLE zt_gen.docs0 AS
SELECT d, anbar,
       CASE WHEN md.worst THEN (ARRAY[1.101, 2.101, 3.101, 4.101, 5.101])[1 + ((d - 1) / 8) % 5]
            ELSE (ARRAY[1.101, 1.101, 2.101, 2.101, 2.101, 3.101, 5.101])[1 + zt_gen.pick(d, 32, 7)] END AS noeanbar,
       CASE WHEN pl.pd IS NOT NULL THEN pl.t WHEN t0 = 105 AND d % 2 = 1 THEN 101 ELSE t0 END AS tarakonesh,
       1 + (anbar + zt_gen.pick(d, 43, 7)) % 8 AS edanbar,
       dy.six AS moaserdate,
       CASE WHEN pl.pd IS NOT NULL THEN pl.vaziyat
            WHEN zt_gen.pick(d, 34, 100) < 12
              OR (d > nd.n * 29 / 30 AND zt_gen.pick(d, 35, 2) = 0) THEN 1 ELSE 4 END AS vaziyat,
       coalesce(pl.touched, false) AS touched
FROM zt_gen.ndocs nd CROSS JOIN zt_gen.typecount tc CROSS JOIN zt_gen.mode md,
     generate_series(1, nd.n) d
     LEFT JOIN zt_gen.planned pl ON pl.pd = d.d
     JOIN zt_gen.days dy ON dy.k = zt_gen.docday(d.d),
     LATERAL (SELECT count(*)::integer AS n FROM zt_gen.worsttypes) nw,
     LATERAL (SELECT CASE WHEN md.worst THEN 1 + (d - 1) % 8 ELSE 1 + zt_gen.pick(d, 31, 8) END AS anbar,
                     CASE WHEN md.worst
                          THEN (SELECT wt.id FROM zt_gen.worsttypes wt
                                WHERE wt.i = ((d - 1) + (d - 1) / nw.n) % nw.n)
                          ELSE (SELECT tm.id FROM zt_gen.typemix tm WHERE tm.i = zt_gen.pick(d, 33, tc.n)) END AS t0) ww;
ALTER TABLE zt_gen.docs0 ADD PRIMARY KEY (d);
-- The product warehouse keeps its sound goods as the type "محصول" (the one type whose receipts
-- and issues print a total).
UPDATE zt_gen.docs0 SET noeanbar = 4.101
WHERE anbar = 3 AND noeanbar = 2.101 AND NOT (SELECT worst FROM zt_gen.mode);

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
       b.moaserdate, b.vaziyat, b.touched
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
       CASE WHEN dc.touched OR (dc.tarakonesh NOT IN (81, 181) AND zt_gen.pick(x.d, 55, 40) = 0) THEN 1 END AS esvaziyat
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

-- Stock-taking periods: two per warehouse and its main type, statuses 1 to 5 and one unset:
-- the previous year's end count (Esfand 25) and a count of the anchor's year (Esfand 26, or
-- three days before the anchor when that comes first).
CREATE TABLE zt_gen.counts AS
SELECT 1 AS y, right((sp.y - 1)::text, 2) || '1225' AS date
FROM zt_gen.span sp
UNION ALL
SELECT 2, least(right(sp.y::text, 2) || '1226', zt_gen.sdate(greatest(sp.nd - 4, 0)))
FROM zt_gen.span sp;

INSERT INTO aAnbarGardani (AnbarGardaniSN, AnbarGardaniCode, Dsc, AnbarID, NoeAnbarID, Date, Vaziyat4)
SELECT row_number() OVER (ORDER BY a.AnbarSN, c.y) + 0.101,
       (100 * c.y + a.AnbarSN::integer)::text,
       CASE WHEN substr(c.date, 3, 2) = '12' THEN 'انبار گرداني پايان سال ' ELSE 'انبار گرداني ميان سال ' END
       || sp.century || left(c.date, 2) || ' - ' || a.Dsc,
       a.AnbarSN,
       CASE WHEN a.AnbarSN::integer % 2 = 0 THEN 2.101 ELSE 1.101 END,
       c.date,
       CASE WHEN a.AnbarSN = 8.101 AND c.y = 2 THEN NULL
            ELSE 1 + (a.AnbarSN::integer + c.y) % 5 END
FROM aAnbar a, zt_gen.counts c, zt_gen.span sp;

-- Ordering parameters: for a third of the items in warehouses 1 and 3, two dated versions
-- (Farvardin 15 of the previous year, Farvardin 20 of the anchor's year or the anchor).
INSERT INTO aSefareshParam (SefareshParamSN, AnbarID, KalaID, SefareshDate, SefareshOpt, MojoodiMin,
                            MojoodiMax, Etminan, SefareshPoint, LeadTime, Matlob)
SELECT row_number() OVER (ORDER BY a, k, v) + 0.101, a, k + 0.101,
       CASE v WHEN 1 THEN right((sp.y - 1)::text, 2) || '0115'
              ELSE least(right(sp.y::text, 2) || '0120', sp.last6) END,
       20 + zt_gen.pick(k * 3 + v, 61, 80),
       10 + zt_gen.pick(k * 3 + v, 62, 20),
       200 + zt_gen.pick(k * 3 + v, 63, 300),
       5 + zt_gen.pick(k * 3 + v, 64, 15),
       40 + zt_gen.pick(k * 3 + v, 65, 60),
       3 + zt_gen.pick(k * 3 + v, 66, 30),
       100 + zt_gen.pick(k * 3 + v, 67, 100)
FROM zt_gen.scale, zt_gen.span sp, unnest(ARRAY[1.101, 3.101]) a, generate_series(1, nkala) k,
     generate_series(1, 2) v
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
       to_char(date '0001-01-01' + (dbo.JDayNumber(sp.century || dbo.JAddDay(MoaserDate, e, '')) + 226894 - 1),
               'YYYYMMDD'),
       qty, NULL,
       CASE WHEN zt_gen.pick(c, 74, 25) = 0 THEN 1 END
FROM zt_gen.cards, zt_gen.span sp, LATERAL (SELECT 180 + zt_gen.pick(c, 73, 1300) AS e) ee
UNION ALL
SELECT c * 2 + 1 + 0.101, SanadID, RadifeSanadSN, KalaID, AnbarID, NoeAnbarID,
       lpad(c::text, 6, '0'),
       (80000 + zt_gen.pick(c, 72, 9000))::text,
       dbo.JAddDay(MoaserDate, e, ''),
       to_char(date '0001-01-01' + (dbo.JDayNumber(sp.century || dbo.JAddDay(MoaserDate, e, '')) + 226894 - 1),
               'YYYYMMDD'),
       NULL, floor(qty * (1 + zt_gen.pick(c, 75, 9)) / 10),
       NULL
FROM zt_gen.cards, zt_gen.span sp, LATERAL (SELECT 180 + zt_gen.pick(c, 73, 1300) AS e) ee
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

-- The status and date of the shops' invoice or return i: statuses 1 to 4 and any of the days,
-- but the first four are settled (3, 3, 4, 4) and alternate between the two years.
CREATE FUNCTION zt_gen.shopstatus(i bigint, salt integer) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN i <= 4 THEN 3 + (i::integer - 1) / 2 ELSE 1 + zt_gen.pick(i, salt, 4) END
$$;
CREATE FUNCTION zt_gen.shopdate(i bigint, salt integer) RETURNS varchar
LANGUAGE sql STABLE PARALLEL SAFE AS $$
  SELECT zt_gen.sdate(CASE WHEN i > 4 THEN zt_gen.pick(i, salt, sp.nd)
                           WHEN i % 2 = 1 THEN zt_gen.pick(i, salt, sp.nd1)
                           ELSE sp.nd1 + zt_gen.pick(i, salt, sp.nd2) END)
  FROM zt_gen.span sp
$$;

-- Sales invoices: one per 20 document rows (at least 40), statuses 1 to 4, dates over the
-- documents' days, the first four settled (3 and 4), two in each year; one to three lines
-- each, some with free quantities.
INSERT INTO pos.InvoiceH (InvoiceId, Status, InvDate, StoreId)
SELECT i, zt_gen.shopstatus(i, 81), zt_gen.shopdate(i, 82), 1 + zt_gen.pick(i, 83, 4)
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

-- Returns: one per 100 document rows (at least 12); lines usable or not, mixed in some returns;
-- as with the invoices, the first four are settled, two in each year, with a usable first line.
INSERT INTO pos.RejectH (RejectId, Status, RejDate, StoreId)
SELECT j, zt_gen.shopstatus(j, 91), zt_gen.shopdate(j, 92), 1 + zt_gen.pick(j, 93, 4)
FROM zt_gen.scale, generate_series(1, greatest(12, nrows / 100)) j;

INSERT INTO pos.RejectD (RejectDId, RejectId, ProductId, punitid, Quantity, Usable)
SELECT h.RejectId * 4 + l, h.RejectId, pid, pid::integer * 10 + 1,
       1 + zt_gen.pick(h.RejectId * 4 + l, 97, 5),
       CASE WHEN h.RejectId <= 4 AND l = 1 THEN 1 WHEN zt_gen.pick(h.RejectId * 4 + l, 98, 3) = 0 THEN 0 ELSE 1 END
FROM pos.RejectH h, zt_gen.nproduct np, generate_series(1, 2) l,
     LATERAL (SELECT id AS pid FROM zt_gen.products
              WHERE products.i = zt_gen.pick(h.RejectId * 4 + l, 95, np.n)) pp
WHERE l <= 1 + zt_gen.pick(h.RejectId, 94, 2);

INSERT INTO pos.AutomaticDemands (AutomaticDemandsId, StoreId, ProductId, DemandDate, Quantity)
SELECT a, 1 + zt_gen.pick(a, 101, 4),
       (SELECT id FROM zt_gen.products WHERE products.i = zt_gen.pick(a, 102, np.n)),
       zt_gen.sdate(zt_gen.pick(a, 103, sp.nd)), 10 + zt_gen.pick(a, 104, 90)
FROM zt_gen.nproduct np, zt_gen.span sp, generate_series(1, 30) a;

-- The worst case: every name filled out to its column's width, every description written,
-- every quantity of a row 9,999,999.999 and every rial value 999,999,999,999,999 (the largest
-- the boxes of a row are laid out for).
DO $$
BEGIN
  IF (SELECT worst FROM zt_gen.mode) THEN
    UPDATE aAnbar SET Dsc = zt_gen.fill(Dsc, 100);
    UPDATE aNoeAnbar SET Dsc = zt_gen.fill(Dsc, 100);
    UPDATE aGorooheKala SET Dsc = zt_gen.fill(Dsc, 100);
    UPDATE aVahedeSanjesh SET Dsc = zt_gen.fill(Dsc, 50);
    UPDATE aNoeKala SET Dsc = zt_gen.fill(Dsc, 100);
    UPDATE aKala SET Dsc = zt_gen.fill(Dsc, 150);
    UPDATE aTarakonesh SET Dsc = zt_gen.fill(Dsc, 100);
    UPDATE aTarafeSanad SET Dsc = zt_gen.fill(Dsc, 150);
    UPDATE aAnbarGardani SET Dsc = zt_gen.fill(Dsc, 100);
    UPDATE aSanad SET tozih = zt_gen.fill(coalesce(tozih, 'طبق فاكتور پيوست'), 250);
    UPDATE pos.Product SET pName = zt_gen.fill(pName, 150);
    UPDATE pos.Category SET gName = zt_gen.fill(gName, 100);
    UPDATE pos.store SET StoreName = zt_gen.fill(StoreName, 100);
    UPDATE aRadifeSanad r
    SET MeghdareVaredeh = CASE WHEN s.TarakoneshID < 100 THEN 9999999.999 ELSE r.MeghdareVaredeh END,
        MeghdareSadereh = CASE WHEN s.TarakoneshID > 100 THEN 9999999.999 ELSE r.MeghdareSadereh END
    FROM aSanad s WHERE s.SanadSN = r.SanadID;
    UPDATE aRialeSanad
    SET GheymateVaredeh = CASE WHEN GheymateVaredeh IS NOT NULL THEN 999999999999999 END,
        GheymateSadereh = CASE WHEN GheymateSadereh IS NOT NULL THEN 999999999999999 END;
  END IF;
END $$;

DROP SCHEMA zt_gen CASCADE;
SET session_replication_role = DEFAULT;
ANALYZE;
