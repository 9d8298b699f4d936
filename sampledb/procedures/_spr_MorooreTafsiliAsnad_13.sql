-- _spr_MorooreTafsiliAsnad_13: the rows of the detailed document review in quantities,
-- corrective documents included, one row per document row (dbo.MorooreTafsiliRow, made by
-- dbo.MorooreTafsiliAsnad_Rows in sql/50_review.sql), the rows of one warehouse together.
--
-- Parameters, in the order the detailed document review dialog sets them; a filter left
-- without a value (or NULL) selects everything:
--    1 SanadSNs          a key list of documents (" , 12.101 , 14.101"); the dialog passes one
--                        blank, which lists no key: every document
--    2, 3 FDate, TDate   the range of effective dates, yymmdd, compared as text
--    4, 5 FKalaCode, TKalaCode               the range of item codes, as numbers
--    6, 7 FGorooheKalaCode, TGorooheKalaCode the range of item-group codes, as numbers
--    8, 9, 10 AnbarSNs, NoeAnbarSNs, TarakoneshIDs   key lists of warehouses, warehouse types
--                        and transaction types; an empty text lists every one (the dialog never
--                        sends an empty warehouse or type list: it has nothing to report then)
--   11 Vaziyat           1 temporary documents only, 4 final documents only; none: both
--   12, 13 FShomareh, TShomareh   the range of document numbers
--   14 TarafeSanadCode   the party's code, as a number
--   15 AnbarEDCode       the counterpart (receiving or sending) warehouse's code, as a number
--   16 Shomareh1         the reference number, as text
--   17 Tozih             a part of the description
--   18 MojavezNo         the exit permit number (dbo.fnc_MojavezNo), as a number.

CREATE FUNCTION dbo._spr_MorooreTafsiliAsnad_13(
  SanadSNs         varchar DEFAULT '',
  FDate            varchar DEFAULT NULL,
  TDate            varchar DEFAULT NULL,
  FKalaCode        double precision DEFAULT NULL,
  TKalaCode        double precision DEFAULT NULL,
  FGorooheKalaCode double precision DEFAULT NULL,
  TGorooheKalaCode double precision DEFAULT NULL,
  AnbarSNs         varchar DEFAULT '',
  NoeAnbarSNs      varchar DEFAULT '',
  TarakoneshIDs    varchar DEFAULT '',
  Vaziyat          integer DEFAULT NULL,
  FShomareh        double precision DEFAULT NULL,
  TShomareh        double precision DEFAULT NULL,
  TarafeSanadCode  double precision DEFAULT NULL,
  AnbarEDCode      double precision DEFAULT NULL,
  Shomareh1        varchar DEFAULT NULL,
  Tozih            varchar DEFAULT NULL,
  MojavezNo        numeric DEFAULT NULL)
RETURNS SETOF dbo.MorooreTafsiliRow
LANGUAGE sql STABLE AS $$
  SELECT * FROM dbo.MorooreTafsiliAsnad_Rows($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15,
                                           $16, $17, trim_scale($18)::varchar, false, false)
$$;
