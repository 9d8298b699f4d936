-- Transfers for the general warehouse reports over the generated data (documents from key
-- 910001.101, rows from 910001.101): from the first warehouse and type to the second warehouse,
-- final, in the last month of the anchor's year's data.
--   1. an issue nobody answered (two items);
--   2. an issue of 10 answered by a receipt of 12 (over-received);
--   3. an issue of one item on two rows (4 and 6) answered by one row of 10, and of another item
--      on two rows (0.1 and 0.2) answered by 0.3;
--   4. an issue of 10 answered by 10 and of 10 answered by 7;
-- and, in the sending warehouse and type, stock movements whose numbers the layouts print:
--   a purchase (type 1, with a party) of 1234.5, 0.25, 1200, 5 and 10.5 of five further items,
--   a consumption (101) of the 5 and a sale (116, to the same party) of 3 of the 10.5,
--   a return from sale (3) of 4, a receipt correction (81) of 2 and a purchase row a
--   correction touched (ESVaziyat = 1) of 6, and an adjustment without effect (255) of 999.
-- PostgreSQL text, one statement; its own rows go first, so it may run again.
DO $$
DECLARE
  sender numeric := (SELECT min(AnbarSN) FROM dbo.aAnbar);
  receiver numeric := (SELECT min(AnbarSN) FROM dbo.aAnbar WHERE AnbarSN > (SELECT min(AnbarSN) FROM dbo.aAnbar));
  kind numeric := (SELECT min(NoeAnbarSN) FROM dbo.aNoeAnbar);
  items numeric[] := ARRAY(SELECT KalaSN FROM dbo.aKala ORDER BY KalaCode::numeric LIMIT 13);
  party numeric := (SELECT min(TarafeSanadSN) FROM dbo.aTarafeSanad);
  last varchar(6) := (SELECT max(MoaserDate) FROM dbo.aSanad WHERE SanadSN < 900000);
  day varchar(6);
BEGIN
  DELETE FROM dbo.aRadifeSanad WHERE SanadID >= 910000 AND SanadID < 920000;
  DELETE FROM dbo.aSanad WHERE SanadSN >= 910000 AND SanadSN < 920000;
  -- A day some weeks before the data's end, in the same year.
  day := left(last, 2) || lpad(greatest(1, substr(last, 3, 2)::int - 1)::text, 2, '0') || '10';

  INSERT INTO dbo.aSanad (SanadSN, AnbarID, NoeAnbarID, TarakoneshID, TarafeSanadID, EDAnbarID, EDNoeAnbarID,
                          MoaserDate, Shomareh, Vaziyat, tozih, MarjaSanadID) VALUES
    (910001.101, sender, kind, 105, NULL, receiver, kind, day, 9001, 4, 'انتقال بي پاسخ', NULL),
    (910002.101, sender, kind, 105, NULL, receiver, kind, day, 9002, 4, 'انتقال با دريافت بيشتر', NULL),
    (910003.101, receiver, kind, 5, NULL, sender, kind, day, 9002, 4, NULL, 910002.101),
    (910004.101, sender, kind, 105, NULL, receiver, kind, day, 9003, 4, 'يك كالا در دو رديف', NULL),
    (910005.101, receiver, kind, 5, NULL, sender, kind, day, 9003, 4, NULL, 910004.101),
    (910006.101, sender, kind, 105, NULL, receiver, kind, day, 9004, 4, 'انتقال با كسري', NULL),
    (910007.101, receiver, kind, 5, NULL, sender, kind, day, 9004, 4, NULL, 910006.101),
    (910011.101, sender, kind, 1, party, NULL, NULL, day, 9011, 4, 'خريد', NULL),
    (910012.101, sender, kind, 101, NULL, NULL, NULL, day, 9012, 4, 'مصرف', NULL),
    (910013.101, sender, kind, 116, party, NULL, NULL, day, 9013, 4, 'فروش', NULL),
    (910014.101, sender, kind, 3, party, NULL, NULL, day, 9014, 4, 'برگشت از فروش', NULL),
    (910015.101, sender, kind, 81, NULL, NULL, NULL, day, 9015, 4, 'رسيد اصلاحي', 910011.101),
    (910016.101, sender, kind, 255, NULL, NULL, NULL, day, 9016, 4, 'تعديل بدون اثر', NULL);

  INSERT INTO dbo.aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, MeghdareSadereh, ESVaziyat) VALUES
    (910001.101, 910001.101, items[1], 0, 5, NULL),
    (910002.101, 910001.101, items[2], 0, 2.5, NULL),
    (910003.101, 910002.101, items[3], 0, 10, NULL),
    (910004.101, 910003.101, items[3], 12, 0, NULL),
    (910005.101, 910004.101, items[4], 0, 4, NULL),
    (910006.101, 910004.101, items[4], 0, 6, NULL),
    (910007.101, 910004.101, items[5], 0, 0.1, NULL),
    (910008.101, 910004.101, items[5], 0, 0.2, NULL),
    (910009.101, 910005.101, items[4], 10, 0, NULL),
    (910010.101, 910005.101, items[5], 0.3, 0, NULL),
    (910011.101, 910006.101, items[6], 0, 10, NULL),
    (910012.101, 910006.101, items[1], 0, 10, NULL),
    (910013.101, 910007.101, items[6], 10, 0, NULL),
    (910014.101, 910007.101, items[1], 7, 0, NULL),
    (910021.101, 910011.101, items[7], 1234.5, 0, NULL),
    (910022.101, 910011.101, items[8], 0.25, 0, NULL),
    (910023.101, 910011.101, items[9], 1200, 0, NULL),
    (910024.101, 910011.101, items[10], 5, 0, NULL),
    (910025.101, 910011.101, items[11], 10.5, 0, NULL),
    (910026.101, 910011.101, items[13], 6, 0, 1),
    (910027.101, 910012.101, items[10], 0, 5, NULL),
    (910028.101, 910013.101, items[11], 0, 3, NULL),
    (910029.101, 910014.101, items[12], 4, 0, NULL),
    (910030.101, 910015.101, items[12], 2, 0, NULL),
    (910031.101, 910016.101, items[7], 999, 0, NULL);
END
$$;
