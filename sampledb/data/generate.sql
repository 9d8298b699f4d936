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
\if :{?names}
\else
\set names real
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
-- With names "short" (sampledb/cluster create --names short) the names stay within 25
-- characters and the figures small, as a warehouse's first months may look: no specifications
-- or long names, no large quantities or expensive items, the company "شركت نمونه".
CREATE TABLE zt_gen.mode AS SELECT (:'worst' = '1') AS worst, (:'names' = 'short' AND :'worst' <> '1') AS short;

-- fill(t, n): t filled out with words to exactly n characters (cut at n when longer), never
-- ending in a space, a joiner or a comma.
CREATE FUNCTION zt_gen.pad(t text, n integer) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN right(s, 1) IN (' ', U&'\200C', '،', '-') THEN left(s, n - 1) || 'ه' ELSE s END
  FROM (SELECT left(t || ' ' || repeat('و ملزومات يدكي خط توليد كارخانه‌ي مركزي در شهرك صنعتي ',
                                       1 + n / 20), n) AS s) x
$$;
-- shorten(t): t cut back to whole words within 25 characters (no conjunction left at its end).
CREATE FUNCTION zt_gen.shorten(t text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN length(t) <= 25 THEN t
              ELSE regexp_replace(rtrim(regexp_replace(left(t, 26), '\s+\S*$', ''), ' ،-'),
                                  '\s+(و|با|از|در|به|كه|تا)$', '') END
$$;
-- fill(t, n): t filled out to n, its column's width (shortened with short names).
-- real(t, old): t with names of real length, old with short names.
CREATE FUNCTION zt_gen.real(t text, old text) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN (SELECT short FROM zt_gen.mode) THEN old ELSE t END
$$;
CREATE FUNCTION zt_gen.fill(t text, n integer) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN (SELECT short FROM zt_gen.mode) THEN zt_gen.shorten(t) ELSE zt_gen.pad(t, n) END
$$;
-- name(t, n): a name as written (at most n characters), or in the
-- worst case filled out to n, its column's width.
CREATE FUNCTION zt_gen.name(t text, n integer) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN md.worst THEN zt_gen.pad(t, n) ELSE left(t, n) END
  FROM zt_gen.mode md
$$;
-- big(q, m): a figure as drawn, or in the worst case the largest m.
CREATE FUNCTION zt_gen.big(q numeric, m numeric) RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN q IS NOT NULL AND (SELECT worst FROM zt_gen.mode) THEN m ELSE q END
$$;

-- Names run from a few characters to the columns' widths, as a warehouse's do: most of 10 to
-- 45 characters, a few of 60 to 100, and one of each kind at its column's maximum (the
-- warehouse 7.101, the warehouse type 5.101, the unit 7.101, the item type 5.101, the item
-- group 12, the item 2.101, the transaction type 20, the party 3.101), some with the
-- zero-width non-joiner of written Persian.

-- Warehouse types ------------------------------------------------------------------------------
INSERT INTO aNoeAnbar (NoeAnbarSN, NoeAnbarCode, Dsc) VALUES
  (1.101, '1', zt_gen.name('مواد اوليه و قطعات', 100)),
  (2.101, '2', zt_gen.name('كالاي سالم', 100)),
  (3.101, '3', zt_gen.name('كالاي معيوب و برگشتي', 100)),
  (4.101, '4', zt_gen.name('محصول', 100)),
  (5.101, '5', zt_gen.real(zt_gen.fill('كالاي امانتي مشتريان، پيمانكاران و شركاي تجاري كه تا تسويه‌ي حساب نزد شركت نگهداري مي‌شود', 100), 'كالاي امانتي'));

-- Warehouses: codes are digit texts whose text order differs from their numeric order.
INSERT INTO aAnbar (AnbarSN, AnbarCode, Dsc) VALUES
  (1.101, '1',  zt_gen.name('انبار مركزي', 100)),
  (2.101, '2',  zt_gen.name('انبار قطعات يدكي', 100)),
  (3.101, '3',  zt_gen.name('انبار محصول', 100)),
  (4.101, '4',  zt_gen.real(zt_gen.name('انبار ضايعات و اقلام اسقاط شده‌ي خطوط توليد', 100), 'انبار ضايعات')),
  (5.101, '5',  zt_gen.name('انبار فروشگاه مركزي', 100)),
  (6.101, '6',  zt_gen.real(zt_gen.name('انبار فروشگاه شمال - شعبه‌ي بلوار ساحلي نوشهر', 100), 'انبار فروشگاه شمال')),
  (7.101, '10', zt_gen.real(zt_gen.fill('انبار مواد شيميايي، رنگ، رزين و حلال‌هاي صنعتي قابل اشتعال، سوله‌ي شماره‌ي سه شهرك صنعتي البرز', 100), 'انبار مواد شيميايي')),
  (8.101, '12', zt_gen.real(zt_gen.name('انبار امانتي شركا و پيمانكاران طرف قرارداد خط مونتاژ قطعات خودرو', 100), 'انبار امانتي شركا'));

-- Units of measure (the last one, of 50 characters, is the unit of a few items).
INSERT INTO aVahedeSanjesh (VahedeSanjeshSN, Dsc) VALUES
  (1.101, 'عدد'), (2.101, 'كيلوگرم'), (3.101, 'متر'), (4.101, 'ليتر'), (5.101, 'بسته'),
  (6.101, 'كارتن'), (7.101, zt_gen.fill('كارتن 24 عددي با بسته‌بندي صادراتي روي پالت چوبي', 50));
UPDATE aVahedeSanjesh SET Dsc = zt_gen.name(Dsc, 50);

-- Item types (V_aNoeKala shows them with their codes).
INSERT INTO aNoeKala (NoeKalaSN, NoeKalaCode, Dsc) VALUES
  (1.101, '1', 'مواد اوليه'), (2.101, '2', 'كالاي ساخته شده'), (3.101, '3', zt_gen.real('كالاي نيم‌ساخته', 'كالاي نيمه ساخته')),
  (4.101, '4', 'قطعات يدكي'),
  (5.101, '5', zt_gen.real(zt_gen.fill('ملزومات مصرفي اداري، بهداشتي و تجهيزات ايمني و حفاظت فردي كاركنان خطوط توليد و انبارها', 100), 'ملزومات مصرفي'));
UPDATE aNoeKala SET Dsc = zt_gen.name(Dsc, 100);

-- Item groups: codes 1 .. 12 (compared as integers; the store's category numbers).
INSERT INTO aGorooheKala (GorooheKalaSN, GorooheKalaCode, Dsc)
SELECT g + 0.101, g::text,
       CASE WHEN (SELECT short FROM zt_gen.mode) THEN o WHEN g = 12 THEN zt_gen.fill(d, 100) ELSE zt_gen.name(d, 100) END
FROM unnest(ARRAY['اتصالات و پيچ و مهره', 'لوله و شيرآلات', 'كابل و سيم', 'رنگ و رزين',
                  'ابزار دستي', 'روغن و مواد روانكار صنعتي و خودرويي', 'فيلتر و صافي', 'روشنايي',
                  'بلبرينگ، ياتاقان و قطعات انتقال قدرت ماشين‌آلات خط توليد', 'مواد شيميايي', 'بسته‌بندي',
                  'لوازم اداري، نوشت‌افزار، كاغذ و ملزومات چاپ و تكثير واحدهاي ستادي و دفتر مركزي شركت'],
            ARRAY['اتصالات و پيچ و مهره', 'لوله و شيرآلات', 'كابل و سيم', 'رنگ و رزين',
                  'ابزار دستي', 'روغن و مواد روانكار', 'فيلتر و صافي', 'روشنايي',
                  'بلبرينگ و ياتاقان', 'مواد شيميايي', 'بسته بندي', 'لوازم اداري'])
     WITH ORDINALITY AS t(d, o, g);

-- Items: the name is a noun of the item's group, an attribute, for more than half of them a
-- technical detail (a long one for one item in twenty) and a number; codes are the group code
-- followed by four digits (five or six digits in all). Item 2.101's name is 150 characters.
CREATE TABLE zt_gen.nouns AS
SELECT g, n, w FROM (VALUES
  (1, 1, 'پيچ'), (1, 2, 'مهره'), (1, 3, 'واشر'),
  (2, 1, 'لوله'), (2, 2, 'شير فلكه'), (2, 3, 'زانويي'),
  (3, 1, 'كابل'), (3, 2, 'سيم افشان'), (3, 3, 'كابلشو'),
  (4, 1, 'رنگ روغني'), (4, 2, 'رزين'), (4, 3, 'تينر'),
  (5, 1, 'آچار'), (5, 2, 'پيچ‌گوشتي'), (5, 3, 'انبر دست'),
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
CREATE TABLE zt_gen.specs AS
SELECT long, i, w FROM (VALUES
  (false, 0, 'سايز 12 ميلي‌متر'), (false, 1, 'با روكش گالوانيزه'), (false, 2, 'ضد زنگ و ضد اسيد'),
  (false, 3, 'بسته‌ي 100 عددي'), (false, 4, 'كلاس 8.8 رزوه ريز'), (false, 5, 'نمره 16 فشار قوي'),
  (false, 6, 'طرح آلماني'), (false, 7, 'مدل صنعتي سنگين'), (false, 8, 'استاندارد ملي 933'),
  (true, 0, 'مخصوص خطوط توليد پيوسته با گواهي استاندارد ملي ايران و ضمانت‌نامه‌ي دو ساله'),
  (true, 1, 'قابل استفاده در دماي بالا و محيط‌هاي خورنده، مطابق نقشه‌ي فني شماره‌ي 4512'),
  (true, 2, 'وارداتي با بسته‌بندي اصلي كارخانه‌ي سازنده و برچسب اصالت كالا'),
  (true, 3, 'سفارشي براي تعميرات اساسي سالانه‌ي ماشين‌آلات خط پرس و رنگ')) v(long, i, w);

INSERT INTO aKala (KalaSN, KalaCode, Dsc, GorooheKalaID, VahedeSanjeshID, NoeKalaID, ManbaeTahiyeh)
SELECT k + 0.101,
       g::text || lpad(k::text, 4, '0'),
       CASE WHEN k = 2 THEN zt_gen.real(zt_gen.fill(nm, 150), nm) ELSE zt_gen.name(nm, 150) END,
       g + 0.101,
       CASE WHEN k % 29 = 5 AND NOT (SELECT short FROM zt_gen.mode) THEN 7 ELSE 1 + zt_gen.pick(k, 4, 6) END + 0.101,
       (1 + zt_gen.pick(k, 5, 5)) + 0.101,
       1 + zt_gen.pick(k, 6, 3)
FROM zt_gen.scale, generate_series(1, nkala) k,
     LATERAL (SELECT 1 + zt_gen.pick(k, 1, 12) AS g, zt_gen.pick(k, 8, 20) AS s) gg,
     LATERAL (SELECT (SELECT n.w FROM zt_gen.nouns n WHERE n.g = gg.g AND n.n = 1 + zt_gen.pick(k, 2, 3)) || ' '
                     || (SELECT a.w FROM zt_gen.attrs a WHERE a.a = 1 + zt_gen.pick(k, 7, 10))
                     || coalesce(' ' || (SELECT sp.w FROM zt_gen.specs sp, zt_gen.mode md
                                         WHERE NOT md.short
                                           AND ((gg.s BETWEEN 8 AND 18 AND NOT sp.long AND sp.i = zt_gen.pick(k, 9, 9))
                                                OR (gg.s = 19 AND sp.long AND sp.i = zt_gen.pick(k, 9, 4)))), '')
                     || ' ' || (10 + zt_gen.pick(k, 3, 90))::text AS nm) nn;

-- Transaction types: receipts 1-81, issues 101-181, and 255. Tartib interleaves receipts and
-- issues; the types without a name of their own are partly disabled. Types 20 and 120, in
-- use, carry long names (type 20's is 100 characters).
CREATE TABLE zt_gen.named_types AS
SELECT * FROM (VALUES
  (1, 'رسيد خريد داخلي'), (2, 'رسيد خريد خارجي'), (3, 'رسيد برگشت از فروش'),
  (4, 'رسيد محصول توليدي'), (5, 'رسيد از انبار ديگر'), (6, 'رسيد كالاي امانتي'),
  (7, 'رسيد برگشت از مصرف'), (14, 'رسيد تغيير نوع انبار'),
  (20, zt_gen.real(zt_gen.fill('رسيد كالاي خريداري شده از محل اعتبار اسنادي ارزي پس از ترخيص از گمرك و حمل تا انبار مقصد', 100), 'رسيد نوع 20')),
  (80, 'رسيد موجودي اول دوره'), (81, 'رسيد اصلاحي'),
  (101, 'حواله مصرف'), (102, 'حواله برگشت از خريد'), (103, 'حواله به توليد'),
  (105, 'حواله به انبار ديگر'), (106, 'حواله كالاي امانتي'), (107, 'حواله ضايعات'),
  (108, 'حواله ارسال به پيمانكار'), (114, 'حواله تغيير نوع انبار'), (116, 'حواله فروش'),
  (120, zt_gen.real('حواله‌ي ارسال كالا براي تعمير يا كاليبراسيون نزد پيمانكار خارج از شركت', 'حواله نوع 120')),
  (180, 'حواله موجودي پايان دوره'), (181, 'حواله اصلاحي'),
  (255, 'سند تعديل بدون اثر')) v(id, dsc);

INSERT INTO aTarakonesh (TarakoneshID, Dsc, Tartib, Disabled)
SELECT id,
       zt_gen.name(coalesce(nt.dsc, CASE WHEN id < 100 THEN 'رسيد نوع ' ELSE 'حواله نوع ' END || id::text), 100),
       CASE WHEN id = 255 THEN 999 ELSE (id % 100) * 2 + (id / 100) END,
       CASE WHEN nt.id IS NULL AND id % 100 BETWEEN 40 AND 79 THEN 1 ELSE 0 END
FROM (SELECT generate_series(1, 81) AS id UNION ALL SELECT generate_series(101, 181)
      UNION ALL SELECT 255) ids
     LEFT JOIN zt_gen.named_types nt USING (id);

-- Document parties: companies, shops and people, some with a legal form or a branch after
-- the name (a long address for one in thirteen); every fifth one is a project party. Party
-- 3.101's name is 150 characters.
INSERT INTO aTarafeSanad (TarafeSanadSN, TarafeSanadCode, Dsc, isprojeh)
SELECT p + 0.101,
       (1000 + p)::text,
       CASE WHEN p = 3 AND NOT (SELECT short FROM zt_gen.mode)
            THEN zt_gen.fill('شركت توليدي، بازرگاني و خدمات پس از فروش صنايع فلزي و ماشين‌آلات كشاورزي البرزگستر پارس (سهامي خاص) - دفتر مركزي تهران، خيابان وليعصر، پلاك 3', 150)
            ELSE zt_gen.name(nm, 150) END,
       CASE WHEN p % 5 = 0 THEN 1 ELSE 0 END
FROM zt_gen.scale, generate_series(1, nparty) p,
     LATERAL (SELECT
       (ARRAY['شركت ', 'فروشگاه ', 'آقاي ', 'كارگاه ', 'پيمانكاري '])[1 + zt_gen.pick(p, 11, 5)]
       || (ARRAY['البرز', 'پارس', 'كوثر', 'نيكان', 'سپهر', 'ياس', 'مهرگان', 'كيان', 'آريا',
                 'ستاره', 'رضايي', 'كريمي', 'يزدي', 'تهراني', 'نيكو'])[1 + zt_gen.pick(p, 12, 15)]
       || CASE WHEN (SELECT short FROM zt_gen.mode) THEN ''
               WHEN p % 13 = 7 THEN ' - دفتر مركزي، خيابان وليعصر، بالاتر از پارك ساعي، كوچه‌ي نيلوفر، پلاك 24' ELSE '' END
       || (ARRAY['', '', '', '', '', '', ' و شركا', ' (سهامي خاص)', ' - نمايندگي فروش استان تهران',
                 ' صنعت‌گستر', ' بازرگاني و خدمات فني مهندسي', '', '', '',
                 ' - دفتر مركزي، خيابان وليعصر، بالاتر از پارك ساعي، كوچه‌ي نيلوفر، پلاك 24'])[CASE WHEN (SELECT short FROM zt_gen.mode) THEN 1 ELSE 1 + zt_gen.pick(p, 16, 15) END]
       || ' ' || p::text AS nm) nn;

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
SELECT s.start + p.o AS pd, p.o, p.t, p.vaziyat, p.touched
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

-- Transfers: an issue to another warehouse (105) falls on an even document; the odd document
-- after it is the receiving warehouse's receipt (5) that answers it (MarjaSanadID, the same items,
-- now and then a smaller quantity). Receipts of type 5 drawn on their own answer nothing. The
-- last document of the previous year transfers nothing (its receipt would fall in the next).
-- In the worst case the documents go round every warehouse and type and every named
-- transaction type, one place further each round (so that the type after 105, whose document
-- becomes the transfer's receipt, comes round on its own too).
CREATE TABLE zt_gen.worsttypes AS
SELECT (row_number() OVER (ORDER BY id) - 1)::integer AS i, id FROM zt_gen.named_types;
CREATE UNLOGGED TABLE zt_gen.docs0 AS
SELECT d, CASE WHEN pl.o = 1 AND NOT md.worst THEN 1 ELSE anbar END AS anbar,
       CASE WHEN pl.o = 1 AND NOT md.worst THEN 1.101
            WHEN md.worst THEN (ARRAY[1.101, 2.101, 3.101, 4.101, 5.101])[1 + ((d - 1) / 8) % 5]
            ELSE (ARRAY[1.101, 1.101, 2.101, 2.101, 2.101, 3.101, 5.101])[1 + zt_gen.pick(d, 32, 7)] END AS noeanbar,
       CASE WHEN pl.pd IS NOT NULL THEN pl.t WHEN t0 = 105 AND (d % 2 = 1 OR d = b.n1) THEN 101 ELSE t0 END AS tarakonesh,
       1 + (anbar + zt_gen.pick(d, 43, 7)) % 8 AS edanbar,
       dy.k AS dk, dy.six AS moaserdate,
       CASE WHEN pl.pd IS NOT NULL THEN pl.vaziyat
            WHEN zt_gen.pick(d, 34, 100) < 12
              OR (d > nd.n * 29 / 30 AND zt_gen.pick(d, 35, 2) = 0) THEN 1 ELSE 4 END AS vaziyat,
       coalesce(pl.touched, false) AS touched, coalesce(pl.o = 1 AND NOT md.worst, false) AS deliberate
FROM zt_gen.ndocs nd CROSS JOIN zt_gen.typecount tc CROSS JOIN zt_gen.blocks b CROSS JOIN zt_gen.mode md,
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
       b.dk, b.moaserdate, b.vaziyat, b.touched, b.deliberate
FROM zt_gen.docs0 b
     LEFT JOIN zt_gen.docs0 m ON m.d = b.d - 1 AND b.d % 2 = 1 AND m.tarakonesh = 105;
ALTER TABLE zt_gen.docs ADD PRIMARY KEY (d);
DROP TABLE zt_gen.docs0;

-- Rows: receipts carry MeghdareVaredeh, issues MeghdareSadereh; the other quantity is 0 or NULL,
-- and now and then both are NULL. Most quantities are small (receipts 5-204, issues 1-60, a
-- half now and then); one row in forty moves thousands with three decimals (issues hundreds),
-- one receipt row in four hundred millions, and the first row of the anchor year's planned
-- purchase 9,999,999.999, the most a quantity box is laid out for. Rows of some documents were
-- touched by a correction. The rows of a receipt that answers a transfer repeat the items of
-- the transfer's rows with the quantities sent, one row in ten received one less; rows beyond
-- the transfer's own take its items again, with nothing received. In the worst case every
-- quantity is 9,999,999.999.
CREATE TABLE zt_gen.topdoc AS
SELECT min(pl.pd) AS d FROM zt_gen.planned pl, zt_gen.blocks b WHERE pl.t = 1 AND pl.pd > b.n1;
-- The one-row tables are analysed first: unanalysed, each counts as thousands of rows, and the
-- join below would be planned as a hash over hundreds of millions of rows in half a million
-- batches (gigabytes of temporary files and minutes at --scale 1000000).
ANALYZE zt_gen.scale, zt_gen.mode, zt_gen.topdoc, zt_gen.rows, zt_gen.docs;
CREATE UNLOGGED TABLE zt_gen.rowvals AS
SELECT x.r, x.d, x.j, x.k, dc.tarakonesh, dc.answers,
       CASE WHEN dc.deliberate AND x.j = 1 THEN 3 ELSE 1 + zt_gen.pick(r, 51, sc.nkala) END AS kala,
       zt_gen.pick(r, 56, 100) = 0 AND NOT md.worst AS blank,
       zt_gen.pick(r, 53, 2) = 0 AS zero,
       CASE WHEN md.worst THEN 9999999.999
            WHEN NOT md.short AND x.d = td.d AND x.j = 1 THEN 9999999.999
            WHEN NOT md.short AND dc.tarakonesh < 100 AND size = 0 THEN 1000000 + zt_gen.pick(r, 61, 8999000) + zt_gen.pick(r, 62, 1000) / 1000.0
            WHEN NOT md.short AND dc.tarakonesh < 100 AND size <= 10 THEN 1000 + zt_gen.pick(r, 61, 99000) + zt_gen.pick(r, 62, 1000) / 1000.0
            WHEN NOT md.short AND size <= 10 THEN 100 + zt_gen.pick(r, 61, 9900) + zt_gen.pick(r, 62, 1000) / 1000.0
            WHEN dc.tarakonesh < 100 THEN (5 + zt_gen.pick(r, 52, 200))::numeric
                                          + CASE WHEN zt_gen.pick(r, 54, 5) = 0 THEN 0.5 ELSE 0 END
            ELSE (1 + zt_gen.pick(r, 52, 60))::numeric + CASE WHEN zt_gen.pick(r, 54, 5) = 0 THEN 0.5 ELSE 0 END
       END AS qty,
       CASE WHEN dc.touched OR (dc.tarakonesh NOT IN (81, 181) AND zt_gen.pick(x.d, 55, 40) = 0) THEN 1 END AS esvaziyat
FROM zt_gen.rows x JOIN zt_gen.docs dc ON dc.d = x.d CROSS JOIN zt_gen.scale sc
     CROSS JOIN zt_gen.mode md CROSS JOIN zt_gen.topdoc td,
     LATERAL (SELECT zt_gen.pick(r, 60, 400) AS size) sz;
CREATE INDEX ON zt_gen.rowvals (d, j);

CREATE UNLOGGED TABLE zt_gen.rowq AS
SELECT v.r, v.d,
       coalesce(src.kala, v.kala) AS kala,
       CASE WHEN src.r IS NOT NULL
              THEN CASE WHEN src.blank THEN NULL
                        WHEN v.j > src.k AND NOT md.worst THEN 0
                        WHEN zt_gen.pick(v.r, 59, 10) = 0 AND NOT md.worst THEN greatest(src.qty - 1, 0) ELSE src.qty END
            WHEN v.blank THEN NULL
            WHEN v.tarakonesh < 100 THEN v.qty
            WHEN v.zero THEN 0 END AS varedeh,
       CASE WHEN src.r IS NOT NULL THEN CASE WHEN v.zero THEN 0 END
            WHEN v.blank THEN NULL
            WHEN v.tarakonesh > 100 THEN v.qty
            WHEN v.zero THEN 0 END AS sadereh,
       v.esvaziyat
FROM zt_gen.rowvals v CROSS JOIN zt_gen.mode md
     LEFT JOIN zt_gen.rowvals src
       ON v.answers IS NOT NULL AND src.d = v.answers
      AND src.j = (v.j - 1) % (SELECT s2.k FROM zt_gen.rows s2 WHERE s2.d = v.answers AND s2.j = 1) + 1;

-- Opening receipts: each year starts with a receipt "رسيد موجودي اول دوره" (type 80, final)
-- per warehouse and type, dated its first day, with one row per item that the year's issues
-- would otherwise take below zero: the stock they need, rounded up to a whole number (over
-- final documents alone and over all of them; type 255 moves nothing). So book stock never goes negative, except for the deliberate cases: the items
-- whose number is 3 modulo 97 (item 3.101 at every scale) get no opening stock, and each year's
-- planned consumption (the plan's second document, in warehouse 1.101 with type 1.101) issues
-- item 3.101 in its first row. The worst case
-- has no opening receipts (its stock runs negative at its largest).
CREATE UNLOGGED TABLE zt_gen.moves AS
SELECT q.r, dc.anbar, dc.noeanbar, q.kala, CASE WHEN dc.d <= b.n1 THEN 1 ELSE 2 END AS y,
       coalesce(q.varedeh, 0) - coalesce(q.sadereh, 0) AS net, dc.vaziyat = 4 AS final
FROM zt_gen.rowq q JOIN zt_gen.docs dc ON dc.d = q.d CROSS JOIN zt_gen.blocks b
WHERE dc.tarakonesh <> 255;
CREATE UNLOGGED TABLE zt_gen.need AS
SELECT anbar, noeanbar, kala, y,
       ceil(greatest(0, -least(min(run_all), min(run_final)))) AS deficit,
       coalesce(sum(net) FILTER (WHERE final), 0) AS sumfinal
FROM (SELECT m.*, sum(net) OVER w AS run_all, sum(CASE WHEN final THEN net ELSE 0 END) OVER w AS run_final
      FROM zt_gen.moves m
      WINDOW w AS (PARTITION BY anbar, noeanbar, kala, y ORDER BY r ROWS UNBOUNDED PRECEDING)) m
GROUP BY anbar, noeanbar, kala, y;
CREATE UNLOGGED TABLE zt_gen.openq AS
SELECT anbar, noeanbar, kala, y, deficit AS qty FROM zt_gen.need;
DELETE FROM zt_gen.openq WHERE qty <= 0 OR kala % 97 = 3 OR (SELECT worst FROM zt_gen.mode);
-- The opening documents (od: 1, 2, ... in each year) and rows (oj: 1, 2, ... in each year).
CREATE UNLOGGED TABLE zt_gen.openrows AS
SELECT o.*, dense_rank() OVER (PARTITION BY y ORDER BY anbar, noeanbar) AS od,
       row_number() OVER (PARTITION BY y ORDER BY anbar, noeanbar, kala) AS oj
FROM zt_gen.openq o;
-- Keys: the opening documents and rows of a year come before the year's other ones.
CREATE TABLE zt_gen.shift AS
SELECT b.n1,
       (SELECT coalesce(max(r), 0) FROM zt_gen.rows WHERE d <= b.n1) AS r1,
       coalesce((SELECT max(od) FROM zt_gen.openrows WHERE y = 1), 0) AS m1,
       coalesce((SELECT max(od) FROM zt_gen.openrows WHERE y = 2), 0) AS m2,
       coalesce((SELECT max(oj) FROM zt_gen.openrows WHERE y = 1), 0) AS o1,
       coalesce((SELECT max(oj) FROM zt_gen.openrows WHERE y = 2), 0) AS o2
FROM zt_gen.blocks b;
CREATE FUNCTION zt_gen.newdoc(d bigint) RETURNS bigint
LANGUAGE sql STABLE PARALLEL SAFE AS $$
  SELECT d + s.m1 + CASE WHEN d > s.n1 THEN s.m2 ELSE 0 END FROM zt_gen.shift s
$$;
CREATE FUNCTION zt_gen.newrow(r bigint) RETURNS bigint
LANGUAGE sql STABLE PARALLEL SAFE AS $$
  SELECT r + s.o1 + CASE WHEN r > s.r1 THEN s.o2 ELSE 0 END FROM zt_gen.shift s
$$;

-- Every document under its final key (sn), the opening receipts among them (d NULL).
CREATE UNLOGGED TABLE zt_gen.alldocs AS
SELECT zt_gen.newdoc(d) AS sn, d, anbar, noeanbar, tarakonesh, edanbar, ednoeanbar, answers, dk,
       moaserdate, vaziyat
FROM zt_gen.docs
UNION ALL
SELECT DISTINCT CASE WHEN o.y = 1 THEN o.od ELSE s.n1 + s.m1 + o.od END, NULL::bigint, o.anbar, o.noeanbar, 80,
       NULL::integer, NULL::numeric, NULL::bigint, CASE WHEN o.y = 1 THEN 0 ELSE b.nd1 END,
       zt_gen.sdate(CASE WHEN o.y = 1 THEN 0 ELSE b.nd1 END), 4
FROM zt_gen.openrows o, zt_gen.shift s, zt_gen.blocks b;

INSERT INTO aSanad (SanadSN, AnbarID, NoeAnbarID, TarakoneshID, TarafeSanadID, EDAnbarID,
                    EDNoeAnbarID, MoaserDate, Shomareh, Shomareh1, Vaziyat, tozih, MarjaSanadID,
                    BarnamehID)
SELECT sn + 0.101,
       anbar + 0.101,
       noeanbar,
       tarakonesh,
       CASE WHEN d IS NULL THEN NULL
            WHEN tarakonesh IN (1, 2, 3, 6, 102, 106, 108, 116)
              OR (tarakonesh NOT IN (5, 105, 14, 114, 80, 180) AND zt_gen.pick(d, 41, 3) = 0)
            THEN (1 + zt_gen.pick(d, 42, sc.nparty)) + 0.101 END,
       edanbar + 0.101,
       ednoeanbar,
       moaserdate,
       row_number() OVER (PARTITION BY anbar, noeanbar, tarakonesh < 100 ORDER BY sn)::integer,
       CASE WHEN d IS NOT NULL AND zt_gen.pick(d, 44, 3) = 0 THEN 7000 + zt_gen.pick(d, 45, 2000) END,
       vaziyat,
       CASE WHEN d IS NULL THEN zt_gen.name('موجودي اول دوره سال ' || sp.century || left(moaserdate, 2), 250)
            WHEN (d = 3 AND NOT md.short) OR md.worst
              THEN zt_gen.fill('بابت درخواست شماره ' || (300 + d % 700)::text || ' واحد نگهداري و تعميرات، تحويل به سرپرست خط توليد طبق صورت‌جلسه‌ي كميته‌ي فني و با هماهنگي واحد برنامه‌ريزي توليد و كنترل موجودي', 250)
            WHEN zt_gen.pick(d, 50, 16) = 0 AND NOT md.short
              THEN 'بابت درخواست شماره ' || (300 + d % 700)::text || ' واحد نگهداري و تعميرات، تحويل به سرپرست خط توليد طبق صورت‌جلسه‌ي كميته‌ي فني'
            ELSE CASE zt_gen.pick(d, 46, 4) WHEN 0 THEN NULL WHEN 1 THEN 'بابت درخواست شماره ' || (300 + d % 700)::text
                      WHEN 2 THEN 'تحويل به واحد توليد' ELSE 'طبق فاكتور پيوست' END END,
       CASE WHEN answers IS NOT NULL THEN zt_gen.newdoc(answers) + 0.101
            WHEN tarakonesh IN (81, 181) AND d > 1 THEN zt_gen.newdoc(1 + zt_gen.pick(d, 47, d - 1)) + 0.101 END,
       CASE WHEN tarakonesh IN (105, 116) AND zt_gen.pick(d, 48, 2) = 0
            THEN (1 + zt_gen.pick(d, 49, 50)) + 0.101 END
FROM zt_gen.alldocs CROSS JOIN zt_gen.scale sc CROSS JOIN zt_gen.span sp CROSS JOIN zt_gen.mode md;

INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, MeghdareSadereh, ESVaziyat)
SELECT zt_gen.newrow(r) + 0.101, zt_gen.newdoc(d) + 0.101, kala + 0.101, varedeh, sadereh, esvaziyat
FROM zt_gen.rowq
UNION ALL
SELECT CASE WHEN o.y = 1 THEN o.oj ELSE s.r1 + s.o1 + o.oj END + 0.101,
       CASE WHEN o.y = 1 THEN o.od ELSE s.n1 + s.m1 + o.od END + 0.101,
       o.kala + 0.101, o.qty, 0, NULL
FROM zt_gen.openrows o, zt_gen.shift s;

-- Rial values: one record per row (a few rows have none): the quantity times the item's unit
-- price on the document's day. Most prices are 10 000 - 509 000 rial, one item in 25 costs
-- 1 - 100 million; prices rise 4 % every two months, so an item has several prices in a year.
-- The row of 9,999,999.999 is valued at 89,999,999 rial apiece: 899,999,989,910,000, 15 digits
-- (the most a rial box is laid out for) within the range of the application's currency values
-- (922,337,203,685,477), and no value is larger. In the worst case every value is
-- 999,999,999,999,999, past that range.
INSERT INTO aRialeSanad (RialeSanadSN, RadifeSanadID, GheymateVaredeh, GheymateSadereh)
SELECT r.RadifeSanadSN, r.RadifeSanadSN,
       CASE WHEN s.TarakoneshID < 100 THEN zt_gen.big(least(round(coalesce(r.MeghdareVaredeh, 0) * p.price), 899999999999999), 999999999999999) END,
       CASE WHEN s.TarakoneshID > 100 THEN zt_gen.big(least(round(coalesce(r.MeghdareSadereh, 0) * p.price), 899999999999999), 999999999999999) END
FROM aRadifeSanad r JOIN aSanad s ON s.SanadSN = r.SanadID,
     LATERAL (SELECT CASE WHEN coalesce(r.MeghdareVaredeh, r.MeghdareSadereh) = 9999999.999 THEN 89999999::numeric
                          ELSE round(base * (1 + 0.04 * (dbo.JDayNumber(s.MoaserDate) - sp0.first) / 61), -1) END AS price
              FROM (SELECT CASE WHEN zt_gen.pick(r.KalaID::bigint, 63, 25) = 0 AND NOT (SELECT short FROM zt_gen.mode)
                                THEN (1000000 + 10000 * zt_gen.pick(r.KalaID::bigint, 64, 9900))::numeric
                                ELSE (10000 + 1000 * zt_gen.pick(r.KalaID::bigint, 57, 500))::numeric END AS base) bb,
                   (SELECT dbo.JDayNumber(six) AS first FROM zt_gen.days WHERE k = 0) sp0) p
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
  (15, 'SharhEmza', 106, 2, 'نسخه انبار,نسخه امين اموال'),
  -- The sample company's name, 60 characters: the name the test hosts sign in with.
  (16, 'CompanyName', NULL, NULL, CASE WHEN (SELECT short FROM zt_gen.mode) THEN 'شركت نمونه' ELSE zt_gen.fill('شركت توليدي و بازرگاني صنايع فلزي البرزگستر پارس (سهامي خاص)', 60) END);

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
       zt_gen.name(CASE WHEN substr(c.date, 3, 2) = '12' THEN 'انبار گرداني پايان سال ' ELSE 'انبار گرداني ميان سال ' END
                   || sp.century || left(c.date, 2) || ' - ' || a.Dsc, 100),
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
SELECT GorooheKalaCode::integer, zt_gen.name(Dsc, 100) FROM aGorooheKala;

INSERT INTO pos.Product (ProductId, CategoryId, StockUnitId, pName)
SELECT k.KalaSN, g.GorooheKalaCode::integer, k.VahedeSanjeshID,
       zt_gen.name(CASE WHEN k.KalaSN::integer % 11 = 0 THEN k.Dsc || ' (فروشگاهي)' ELSE k.Dsc END, 150)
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
  (3, 6.101, zt_gen.real(zt_gen.fill('فروشگاه شمال - شعبه‌ي بلوار ساحلي نوشهر، جنب پارك ساحلي، مجتمع تجاري نگين شمال، طبقه‌ي همكف', 100), 'فروشگاه شمال')),
  (4, 3.101, 'فروشگاه كارخانه');
UPDATE pos.store SET StoreName = zt_gen.name(StoreName, 100);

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

DROP SCHEMA zt_gen CASCADE;
SET session_replication_role = DEFAULT;
ANALYZE;
