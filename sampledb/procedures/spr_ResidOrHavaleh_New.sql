-- spr_ResidOrHavaleh_New: the documents that the documents print dialog selects, in the row
-- shape of spr_ResidOrHavaleh_3 (see there for the columns derived from the keys), one row
-- per document row, the rows of a document together.
--
-- Parameters, in the order the dialog sets them (a filter that is NULL, or left without a
-- value, selects everything):
--   SanadSNs         a key list of documents (" , 12.101 , 14.101"); '': every document
--   FDate, TDate     the range of effective dates, yymmdd, compared as text
--   AnbarSNs, NoeAnbarSNs, TarakoneshIDs    key lists of warehouses, warehouse types and
--                    transaction types; '': every one
--   FShomareh, TShomareh   the range of document numbers
--   TarafeSanadCode  the party's code, as a number
--   AnbarEDCode      the receiving (counterpart) warehouse's code, as a number
--   Shomareh1        the reference number, as text
--   Tozih            a part of the description
--   FTime, TTime     the range of registration times "HH:MM", compared as text ("24:00" is the
--                    end of the day)
-- A key list is split at its commas; blanks around the keys and empty entries are ignored.

CREATE FUNCTION dbo.spr_ResidOrHavaleh_New(
  SanadSNs        varchar DEFAULT '',
  FDate           varchar DEFAULT NULL,
  TDate           varchar DEFAULT NULL,
  AnbarSNs        varchar DEFAULT '',
  NoeAnbarSNs     varchar DEFAULT '',
  TarakoneshIDs   varchar DEFAULT '',
  FShomareh       double precision DEFAULT NULL,
  TShomareh       double precision DEFAULT NULL,
  TarafeSanadCode numeric DEFAULT NULL,
  AnbarEDCode     numeric DEFAULT NULL,
  Shomareh1       varchar DEFAULT NULL,
  Tozih           varchar DEFAULT NULL,
  FTime           varchar DEFAULT '00:00',
  TTime           varchar DEFAULT '24:00')
RETURNS SETOF dbo.ResidOrHavalehRow
LANGUAGE sql STABLE AS $$
  SELECT * FROM dbo.ResidOrHavaleh_Rows(ARRAY(
    SELECT s.SanadSN FROM aSanad s
    LEFT JOIN aAnbar ea ON ea.AnbarSN = s.EDAnbarID
    LEFT JOIN aTarafeSanad p ON p.TarafeSanadSN = s.TarafeSanadID
  CROSS JOIN (SELECT spr_ResidOrHavaleh_New.SanadSNs AS SanadSNs, spr_ResidOrHavaleh_New.FDate AS FDate,
                     spr_ResidOrHavaleh_New.TDate AS TDate, spr_ResidOrHavaleh_New.AnbarSNs AS AnbarSNs,
                     spr_ResidOrHavaleh_New.NoeAnbarSNs AS NoeAnbarSNs,
                     spr_ResidOrHavaleh_New.TarakoneshIDs AS TarakoneshIDs,
                     spr_ResidOrHavaleh_New.FShomareh AS FShomareh, spr_ResidOrHavaleh_New.TShomareh AS TShomareh,
                     spr_ResidOrHavaleh_New.TarafeSanadCode AS TarafeSanadCode,
                     spr_ResidOrHavaleh_New.AnbarEDCode AS AnbarEDCode,
                     spr_ResidOrHavaleh_New.Shomareh1 AS Shomareh1, spr_ResidOrHavaleh_New.Tozih AS Tozih,
                     spr_ResidOrHavaleh_New.FTime AS FTime, spr_ResidOrHavaleh_New.TTime AS TTime) f
  WHERE (coalesce(btrim(f.SanadSNs), '') = ''
         OR s.SanadSN IN (SELECT btrim(x)::numeric FROM unnest(string_to_array(f.SanadSNs, ',')) x
                          WHERE btrim(x) <> ''))
    AND (f.FDate IS NULL OR s.MoaserDate >= f.FDate)
    AND (f.TDate IS NULL OR s.MoaserDate <= f.TDate)
    AND (coalesce(btrim(f.AnbarSNs), '') = ''
         OR s.AnbarID IN (SELECT btrim(x)::numeric FROM unnest(string_to_array(f.AnbarSNs, ',')) x
                          WHERE btrim(x) <> ''))
    AND (coalesce(btrim(f.NoeAnbarSNs), '') = ''
         OR s.NoeAnbarID IN (SELECT btrim(x)::numeric FROM unnest(string_to_array(f.NoeAnbarSNs, ',')) x
                             WHERE btrim(x) <> ''))
    AND (coalesce(btrim(f.TarakoneshIDs), '') = ''
         OR s.TarakoneshID IN (SELECT btrim(x)::numeric FROM unnest(string_to_array(f.TarakoneshIDs, ',')) x
                               WHERE btrim(x) <> ''))
    AND (f.FShomareh IS NULL OR s.Shomareh >= f.FShomareh)
    AND (f.TShomareh IS NULL OR s.Shomareh <= f.TShomareh)
    AND (f.TarafeSanadCode IS NULL OR dbo.tsql_code(p.TarafeSanadCode)::numeric = f.TarafeSanadCode)
    AND (f.AnbarEDCode IS NULL OR dbo.tsql_code(ea.AnbarCode)::numeric = f.AnbarEDCode)
    AND (f.Shomareh1 IS NULL OR s.Shomareh1::varchar = btrim(f.Shomareh1))
    AND (f.Tozih IS NULL OR s.tozih LIKE '%' || f.Tozih || '%')
    AND (f.FTime IS NULL OR dbo.ResidOrHavaleh_Time(s.SanadSN) >= f.FTime)
    AND (f.TTime IS NULL OR dbo.ResidOrHavaleh_Time(s.SanadSN) <= f.TTime)
  ))
$$;
