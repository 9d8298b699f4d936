-- spr_TahvilBeMarkazeKhas: the items issued to one value centre (the receiving warehouse stands for it), per centre and item. Columns, rules and order:
-- ledger_PartyOrCentreRows.
--
-- Parameters in the dialog's order; each may be left without a value (NULL):
--   FromDate, ToDate (yymmdd), AzKalaCode, TaKalaCode (item codes as numbers), AnbarID,
--   NoeAnbarID, MarkazeArzeshID (the value centre).

CREATE FUNCTION dbo.spr_TahvilBeMarkazeKhas(
  FromDate   varchar DEFAULT NULL,
  ToDate     varchar DEFAULT NULL,
  AzKalaCode numeric DEFAULT NULL,
  TaKalaCode numeric DEFAULT NULL,
  AnbarID    numeric DEFAULT NULL,
  NoeAnbarID numeric DEFAULT NULL,
  MarkazeArzeshID  numeric DEFAULT NULL)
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
                                                            NoeAnbarID, false, spr_TahvilBeMarkazeKhas.MarkazeArzeshID, false);
END
$$;
