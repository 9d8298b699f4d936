-- _spr_MojoodiAVBSNNoEslahi: the stock movement summary of the general warehouse report
-- ("MojoodiAVBSN"), without the corrections: the rows a correction touched and the correction documents (81, 181) are left out. Columns and rules: ledger_MojoodiAVBSNRows.
--
-- Parameters in the dialog's order; each may be left without a value (NULL):
--   FromDate, ToDate (yymmdd), AzKalaCode, TaKalaCode (item codes as numbers), AnbarID,
--   NoeAnbarID.

CREATE FUNCTION dbo._spr_MojoodiAVBSNNoEslahi(
  FromDate   varchar DEFAULT NULL,
  ToDate     varchar DEFAULT NULL,
  AzKalaCode numeric DEFAULT NULL,
  TaKalaCode numeric DEFAULT NULL,
  AnbarID    numeric DEFAULT NULL,
  NoeAnbarID numeric DEFAULT NULL)
RETURNS TABLE (
  "KalaCode"      varchar,
  "KalaDsc"       varchar,
  "VahedeSanjesh" varchar,
  "MA" numeric, "MV" numeric, "MB" numeric, "MS" numeric, "MN" numeric)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN QUERY SELECT * FROM dbo.ledger_MojoodiAVBSNRows(FromDate, ToDate, AzKalaCode, TaKalaCode,
                                                         AnbarID, NoeAnbarID, true);
END
$$;
