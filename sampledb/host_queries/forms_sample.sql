-- A few exit permits and documents dispatches over the generated data, for the demo and the
-- tests (keys from 900001.101). A permit of an issue is dated on the issue's day, the others and
-- the dispatches on the last days of the data. PostgreSQL text, one statement; its own rows go
-- first, so it may run again.
DO $$
DECLARE
  anbar numeric := (SELECT min(AnbarSN) FROM dbo.aAnbar);
  issue numeric := (SELECT min(SanadSN) FROM dbo.aSanad WHERE TarakoneshID > 100 AND AnbarID = (SELECT min(AnbarSN) FROM dbo.aAnbar));
  party numeric := (SELECT min(TarafeSanadSN) FROM dbo.aTarafeSanad);
  items numeric[] := ARRAY(SELECT KalaSN FROM dbo.aKala ORDER BY KalaSN LIMIT 5);
  docs numeric[] := ARRAY(SELECT SanadSN FROM dbo.aSanad WHERE AnbarID = (SELECT min(AnbarSN) FROM dbo.aAnbar) ORDER BY SanadSN LIMIT 6);
  -- The data's last days, newest first (the generator dates documents up to its anchor).
  last varchar(6)[] := ARRAY(SELECT d FROM (SELECT DISTINCT MoaserDate AS d FROM dbo.aSanad) x
                             ORDER BY d DESC LIMIT 3);
  issued varchar(6) := coalesce((SELECT MoaserDate FROM dbo.aSanad WHERE SanadSN = issue), last[1]);
  i integer;
BEGIN
  DELETE FROM dbo.aRadifeMojavezKhorooj WHERE MojavezID >= 900000;
  DELETE FROM dbo.aMojavezKhorooj WHERE MojavezSN >= 900000;
  DELETE FROM dbo.aRadifeErsal WHERE ErsalID >= 900000;
  DELETE FROM dbo.aErsal WHERE ErsalSN >= 900000;

  -- Warehouse goods: three permits of 5, 3 and 2 rows; the second is cancelled.
  INSERT INTO dbo.aMojavezKhorooj VALUES
    (900001.101, 1, 501, issued, anbar, issue, NULL, 'تهران', '08:30', 'احمد محمدي', '1234567', '12ب345-11', 'باربري البرز', 'تحويل فوري', 1),
    (900002.101, 1, 502, issued, anbar, issue, NULL, 'قزوين', '10:15', 'حسن رضايي', '7654321', '45ج678-22', 'باربري البرز', NULL, 4),
    (900003.101, 1, 503, coalesce(last[3], last[1]), anbar, NULL, NULL, 'كرج', '14:00', 'محمود نوري', '1112223', '78د901-33', 'باربري پارس', NULL, 2);
  FOR i IN 1..5 LOOP
    INSERT INTO dbo.aRadifeMojavezKhorooj VALUES (900000 + i + 0.101, 900001.101, items[i], NULL, NULL, NULL, 10 * i);
  END LOOP;
  FOR i IN 1..3 LOOP
    INSERT INTO dbo.aRadifeMojavezKhorooj VALUES (900010 + i + 0.101, 900002.101, items[i], NULL, NULL, NULL, 2 * i);
  END LOOP;
  FOR i IN 1..2 LOOP
    INSERT INTO dbo.aRadifeMojavezKhorooj VALUES (900020 + i + 0.101, 900003.101, items[i + 3], NULL, NULL, NULL, 1.5 * i);
  END LOOP;

  -- Goods that are not warehouse stock: one permit of two rows.
  INSERT INTO dbo.aMojavezKhorooj VALUES
    (900011.101, 2, 601, coalesce(last[2], last[1]), anbar, NULL, 'كارخانه شماره دو', 'اصفهان', '09:45', 'علي كريمي', '3334445', '11الف222-44', 'باربري پارس', 'قالب تعميري', 1);
  INSERT INTO dbo.aRadifeMojavezKhorooj VALUES
    (900031.101, 900011.101, NULL, '9001', 'قالب فلزي', 'عدد', 2),
    (900032.101, 900011.101, NULL, '9002', 'پالت چوبي', 'عدد', 12);

  -- Dispatches of four and two documents.
  INSERT INTO dbo.aErsal VALUES
    (900001.101, anbar, 71, 'مدير انبار', party, coalesce(last[2], last[1]), '11:20'),
    (900002.101, anbar, 72, 'مدير انبار', party, last[1], '12:40');
  FOR i IN 1..4 LOOP
    INSERT INTO dbo.aRadifeErsal VALUES (900000 + i + 0.101, 900001.101, docs[i]);
  END LOOP;
  FOR i IN 5..6 LOOP
    INSERT INTO dbo.aRadifeErsal VALUES (900000 + i + 0.101, 900002.101, docs[i]);
  END LOOP;

  -- Arrival times of the waybills.
  UPDATE dbo.aBarnameh SET TimeVorood = lpad((7 + (BarnamehSN::integer % 10))::text, 2, '0') || ':' || lpad(((BarnamehSN::integer * 7) % 60)::text, 2, '0')
  WHERE TimeVorood IS NULL;
END
$$;
