-- ledger_TahvilBeAnbarRows: the deliveries behind _spr_TahvilBeAnbar_3 and
-- _spr_TahvilBeAnbarNoEslahi_3: what the warehouse and type issued on the transaction type
-- (105 to other warehouses, 116 sales issues), per receiver and item, in the order receiver,
-- receiving type, item code (as a number). The receiver is the receiving warehouse, or the
-- party where the document names no receiving warehouse. An empty receiving warehouse, type or
-- party (NULL) selects every one. Type 0 (neither choice) selects nothing.

CREATE FUNCTION dbo.ledger_TahvilBeAnbarRows(
  FromDate      varchar,
  ToDate        varchar,
  AzKalaCode    numeric,
  TaKalaCode    numeric,
  AnbarID       numeric,
  NoeAnbarID    numeric,
  EDAnbarID     numeric,
  EDNoeAnbarID  numeric,
  TarakoneshID  integer,
  TarafeSanadID numeric,
  NoEslahi      boolean)
RETURNS TABLE (
  "انبار تحويل گيرنده/طرف گيرنده" varchar,
  "نوع انبار"     varchar,
  "كد كالا"       varchar,
  "شرح كالا"      varchar,
  "واحد سنجش"     varchar,
  "مقدار تحويلي"  numeric)
LANGUAGE sql STABLE AS $$
  SELECT coalesce(ea.Dsc, ts.Dsc)::varchar, en.Dsc::varchar, k.KalaCode::varchar, k.Dsc::varchar,
         v.Dsc::varchar, sum(d.Sadereh)
  FROM dbo.ledger_DocumentRows($1, $2, $3, $4, $5, $6, $11) d
  JOIN dbo.aKala k ON k.KalaSN = d.KalaID
  JOIN dbo.aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID
  LEFT JOIN dbo.aAnbar ea ON ea.AnbarSN = d.EDAnbarID
  LEFT JOIN dbo.aNoeAnbar en ON en.NoeAnbarSN = d.EDNoeAnbarID
  LEFT JOIN dbo.aTarafeSanad ts ON ts.TarafeSanadSN = d.TarafeSanadID
  WHERE d.TarakoneshID = $9
    AND ($7 IS NULL OR d.EDAnbarID = $7)
    AND ($8 IS NULL OR d.EDNoeAnbarID = $8)
    AND ($10 IS NULL OR d.TarafeSanadID = $10)
  GROUP BY coalesce(ea.Dsc, ts.Dsc), en.Dsc, k.KalaSN, k.KalaCode, k.Dsc, v.Dsc
  ORDER BY 1, 2, dbo.tsql_code(k.KalaCode)::numeric, k.KalaSN
$$;
