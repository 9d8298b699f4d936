-- ledger_PartyOrCentreRows: the four delivery summaries of the general warehouse report
-- (keys "0" to "3"): what the warehouse and type issued (every issue type, above 100) in the
-- period, per receiver and item.
--   ByParty   true: the receiver is the document's party (its code and name), ReceiverID a
--             party key; false: the receiving warehouse stands for the value centre, which the
--             sample database does not keep (its code and name), ReceiverID a warehouse key
--   ReceiverID  one receiver, or NULL for every one
--   ItemFirst   true: in the order item code (as a number), receiver code; false: receiver
--             code, item code
-- Type 255 never counts; temporary and final documents count.

CREATE FUNCTION dbo.ledger_PartyOrCentreRows(
  FromDate   varchar,
  ToDate     varchar,
  AzKalaCode numeric,
  TaKalaCode numeric,
  AnbarID    numeric,
  NoeAnbarID numeric,
  ByParty    boolean,
  ReceiverID numeric,
  ItemFirst  boolean)
RETURNS TABLE (
  "Code"          varchar,
  "Dsc"           varchar,
  "KalaCode"      varchar,
  "KalaDsc"       varchar,
  "VahedeSanjesh" varchar,
  "Meghdar"       numeric)
LANGUAGE sql STABLE AS $$
  SELECT g.code::varchar, g.dsc::varchar, k.KalaCode::varchar, k.Dsc::varchar, v.Dsc::varchar, sum(d.Sadereh)
  FROM dbo.ledger_DocumentRows($1, $2, $3, $4, $5, $6, false) d
  JOIN LATERAL (
    SELECT ts.TarafeSanadSN AS sn, ts.TarafeSanadCode AS code, ts.Dsc AS dsc
    FROM dbo.aTarafeSanad ts WHERE $7 AND ts.TarafeSanadSN = d.TarafeSanadID
    UNION ALL
    SELECT a.AnbarSN, a.AnbarCode, a.Dsc
    FROM dbo.aAnbar a WHERE NOT $7 AND a.AnbarSN = d.EDAnbarID) g ON true
  JOIN dbo.aKala k ON k.KalaSN = d.KalaID
  JOIN dbo.aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID
  WHERE d.TarakoneshID > 100 AND ($8 IS NULL OR g.sn = $8)
  GROUP BY g.sn, g.code, g.dsc, k.KalaSN, k.KalaCode, k.Dsc, v.Dsc
  ORDER BY CASE WHEN $9 THEN dbo.tsql_code(k.KalaCode)::numeric ELSE dbo.tsql_code(g.code)::numeric END,
           CASE WHEN $9 THEN dbo.tsql_code(g.code)::numeric ELSE dbo.tsql_code(k.KalaCode)::numeric END, k.KalaSN
$$;
