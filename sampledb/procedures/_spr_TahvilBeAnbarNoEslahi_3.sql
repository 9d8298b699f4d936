-- _spr_TahvilBeAnbarNoEslahi_3: the deliveries of the general warehouse report ("TahvilBeAnbar"),
-- without the corrections (the rows a correction touched are left out). Columns (named in Persian) and rules: ledger_TahvilBeAnbarRows.
--
-- Parameters in the dialog's order; each may be left without a value (NULL):
--   FromDate, ToDate (yymmdd), AzKalaCode, TaKalaCode (item codes as numbers), AnbarID,
--   NoeAnbarID, EDAnbarID, EDNoeAnbarID, TarakoneshID (116 sales issues, 105 transfers; the
--   default), TarafeSanadID.

CREATE FUNCTION dbo._spr_TahvilBeAnbarNoEslahi_3(
  FromDate      varchar DEFAULT NULL,
  ToDate        varchar DEFAULT NULL,
  AzKalaCode    numeric DEFAULT NULL,
  TaKalaCode    numeric DEFAULT NULL,
  AnbarID       numeric DEFAULT NULL,
  NoeAnbarID    numeric DEFAULT NULL,
  EDAnbarID     numeric DEFAULT NULL,
  EDNoeAnbarID  numeric DEFAULT NULL,
  TarakoneshID  integer DEFAULT 105,
  TarafeSanadID numeric DEFAULT NULL)
RETURNS TABLE (
  "انبار تحويل گيرنده/طرف گيرنده" varchar,
  "نوع انبار"     varchar,
  "كد كالا"       varchar,
  "شرح كالا"      varchar,
  "واحد سنجش"     varchar,
  "مقدار تحويلي"  numeric)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN QUERY SELECT * FROM dbo.ledger_TahvilBeAnbarRows(FromDate, ToDate, AzKalaCode, TaKalaCode,
      AnbarID, NoeAnbarID, EDAnbarID, EDNoeAnbarID, TarakoneshID, TarafeSanadID, true);
END
$$;
