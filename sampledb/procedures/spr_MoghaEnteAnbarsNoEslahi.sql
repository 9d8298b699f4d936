-- spr_MoghaEnteAnbarsNoEslahi: the transfer reconciliation of the general warehouse report
-- ("MoghaEnteAnbars"), without the corrections (the rows a correction touched are left out on both sides). Columns, the receipts that count and both kinds:
-- ledger_MoghaEnteAnbarsRows.
--
-- Parameters in the dialog's order; each may be left without a value (NULL):
--   FromDate, ToDate (yymmdd), AzKalaCode, TaKalaCode (item codes as numbers), AnbarID (the
--   sending warehouse), EDAnbarID (the receiving one), Vaziyat (4 final only, 1 temporary and
--   final; the default), NoeGozaresh (1 summary, the default; 2 detailed), NoeAnbarID,
--   EDNoeAnbarID (NULL: every type).

CREATE FUNCTION dbo.spr_MoghaEnteAnbarsNoEslahi(
  FromDate     varchar  DEFAULT NULL,
  ToDate       varchar  DEFAULT NULL,
  AzKalaCode   numeric  DEFAULT NULL,
  TaKalaCode   numeric  DEFAULT NULL,
  AnbarID      numeric  DEFAULT NULL,
  EDAnbarID    numeric  DEFAULT NULL,
  Vaziyat      smallint DEFAULT 1,
  NoeGozaresh  smallint DEFAULT 1,
  NoeAnbarID   numeric  DEFAULT NULL,
  EDNoeAnbarID numeric  DEFAULT NULL)
RETURNS TABLE (
  "KalaCode"        varchar,
  "KalaDsc"         varchar,
  "Date"            varchar,
  "Shomareh"        integer,
  "MeghdareSadereh" numeric,
  "EDAnbarDsc"      varchar,
  "Date2"           varchar,
  "Shomareh2"       integer,
  "MeghdareVaredeh" numeric,
  "HAVALEH"         numeric,
  "RESID"           numeric)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN QUERY SELECT * FROM dbo.ledger_MoghaEnteAnbarsRows(FromDate, ToDate, AzKalaCode, TaKalaCode,
      AnbarID, EDAnbarID, Vaziyat, NoeGozaresh, NoeAnbarID, EDNoeAnbarID, true);
END
$$;
