-- spr_TahvilBeVahedeKhas: the items issued to one party (or to every party), per party and item. Columns, rules and order:
-- ledger_PartyOrCentreRows.
--
-- Parameters in the dialog's order; each may be left without a value (NULL):
--   FromDate, ToDate (yymmdd), AzKalaCode, TaKalaCode (item codes as numbers), AnbarID,
--   NoeAnbarID, TarafeSanadID (the party).

CREATE FUNCTION dbo.spr_TahvilBeVahedeKhas(
  FromDate   varchar DEFAULT NULL,
  ToDate     varchar DEFAULT NULL,
  AzKalaCode numeric DEFAULT NULL,
  TaKalaCode numeric DEFAULT NULL,
  AnbarID    numeric DEFAULT NULL,
  NoeAnbarID numeric DEFAULT NULL,
  TarafeSanadID  numeric DEFAULT NULL)
RETURNS TABLE (
  "Code"          varchar,
  "Dsc"           varchar,
  "KalaCode"      varchar,
  "KalaDsc"       varchar,
  "VahedeSanjesh" varchar,
  "Meghdar"       numeric)
LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN QUERY SELECT * FROM dbo.ledger_PartyOrCentreRows(FromDate, ToDate, AzKalaCode, TaKalaCode, AnbarID,
                                                            NoeAnbarID, true, spr_TahvilBeVahedeKhas.TarafeSanadID, false);
END
$$;
