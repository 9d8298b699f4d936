-- ledger_MoghaEnteAnbarsRows: the transfer reconciliation behind spr_MoghaEnteAnbars and
-- spr_MoghaEnteAnbarsNoEslahi: what a warehouse issued to other warehouses (type 105) against
-- what the receiving warehouses recorded as received.
--
-- The issues: type 105 of the sending warehouse (and its type, when given), dated in the
-- period, to the receiving warehouse (and its type, when given); NULL selects every one.
-- The receipts that count: type 5 documents that answer an issue (MarjaSanadID = the issue),
-- whatever their date, with the same status rule; receipts of their own (no MarjaSanadID) and
-- receipts answering an issue outside the selection do not count. Status 4: final documents
-- only; 1 (or any other value): temporary and final ones.
--
-- Quantities are summed per issue and item on either side, so an item entered twice in one
-- document counts once with its whole quantity; an item received but never sent appears with
-- nothing sent, an issue nobody answered with empty receipt columns.
--
-- Kind 2 (detailed): one row per issue and item: the issue's date, number and quantity sent,
-- the receiving warehouse, and the answering receipt's date and number (the earliest when
-- several answer it) with the quantity received; in the order item code (as a number), issue
-- date, issue number. Kind 1 (summary): one row per item and receiving warehouse with the
-- totals sent (HAVALEH) and received (RESID), in the order item code, receiving warehouse
-- code. The columns of the other kind are NULL.

CREATE FUNCTION dbo.ledger_MoghaEnteAnbarsRows(
  FromDate     varchar,
  ToDate       varchar,
  AzKalaCode   numeric,
  TaKalaCode   numeric,
  AnbarID      numeric,
  EDAnbarID    numeric,
  Vaziyat      smallint,
  NoeGozaresh  smallint,
  NoeAnbarID   numeric,
  EDNoeAnbarID numeric,
  NoEslahi     boolean)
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
LANGUAGE sql STABLE AS $$
  WITH issues AS (
    SELECT h.SanadSN, h.MoaserDate, h.Shomareh, h.EDAnbarID
    FROM dbo.aSanad h
    WHERE h.TarakoneshID = 105
      AND ($5 IS NULL OR h.AnbarID = $5)
      AND ($6 IS NULL OR h.EDAnbarID = $6)
      AND ($9 IS NULL OR h.NoeAnbarID = $9)
      AND ($10 IS NULL OR h.EDNoeAnbarID = $10)
      AND ($1 IS NULL OR h.MoaserDate >= $1)
      AND ($2 IS NULL OR h.MoaserDate <= $2)
      AND (CASE WHEN $7 = 4 THEN h.Vaziyat = 4 ELSE h.Vaziyat IN (1, 4) END)),
  sent AS (
    SELECT r.SanadID AS issue, r.KalaID, sum(coalesce(r.MeghdareSadereh, 0)) AS qty
    FROM issues i JOIN dbo.aRadifeSanad r ON r.SanadID = i.SanadSN
    WHERE NOT $11 OR r.ESVaziyat IS NULL
    GROUP BY r.SanadID, r.KalaID),
  answers AS (
    SELECT a.MarjaSanadID AS issue, r.KalaID, sum(coalesce(r.MeghdareVaredeh, 0)) AS qty,
           min(a.MoaserDate) AS date2, min(a.Shomareh) AS number2
    FROM issues i
    JOIN dbo.aSanad a ON a.MarjaSanadID = i.SanadSN AND a.TarakoneshID = 5
    JOIN dbo.aRadifeSanad r ON r.SanadID = a.SanadSN
    WHERE (CASE WHEN $7 = 4 THEN a.Vaziyat = 4 ELSE a.Vaziyat IN (1, 4) END)
      AND (NOT $11 OR r.ESVaziyat IS NULL)
    GROUP BY a.MarjaSanadID, r.KalaID),
  pairs AS (
    SELECT coalesce(s.issue, a.issue) AS issue, coalesce(s.KalaID, a.KalaID) AS KalaID,
           s.qty AS sent, a.qty AS received, a.date2, a.number2
    FROM sent s FULL JOIN answers a ON a.issue = s.issue AND a.KalaID = s.KalaID),
  detail AS (
    SELECT k.KalaCode, k.KalaSN, k.Dsc AS KalaDsc, i.MoaserDate, i.Shomareh, i.SanadSN,
           coalesce(p.sent, 0) AS sent, p.received, p.date2, p.number2,
           ea.AnbarSN AS EDAnbarSN, ea.AnbarCode AS EDAnbarCode, ea.Dsc AS EDAnbarDsc
    FROM pairs p
    JOIN issues i ON i.SanadSN = p.issue
    JOIN dbo.aKala k ON k.KalaSN = p.KalaID
    LEFT JOIN dbo.aAnbar ea ON ea.AnbarSN = i.EDAnbarID
    WHERE ($3 IS NULL OR dbo.tsql_code(k.KalaCode)::numeric >= $3)
      AND ($4 IS NULL OR dbo.tsql_code(k.KalaCode)::numeric <= $4))
  SELECT u.KalaCode, u.KalaDsc, u.Date, u.Shomareh, u.MeghdareSadereh, u.EDAnbarDsc, u.Date2,
         u.Shomareh2, u.MeghdareVaredeh, u.HAVALEH, u.RESID
  FROM (
    SELECT KalaCode::varchar AS KalaCode, KalaDsc::varchar AS KalaDsc, MoaserDate::varchar AS Date,
           Shomareh, sent AS MeghdareSadereh, EDAnbarDsc::varchar AS EDAnbarDsc, date2::varchar AS Date2,
           number2 AS Shomareh2, received AS MeghdareVaredeh, NULL::numeric AS HAVALEH, NULL::numeric AS RESID,
           dbo.tsql_code(KalaCode)::numeric AS code, KalaSN AS item, MoaserDate AS sort2, Shomareh::numeric AS sort3,
           SanadSN AS sort4
    FROM detail WHERE $8 = 2
    UNION ALL
    SELECT min(KalaCode)::varchar, min(KalaDsc)::varchar, NULL, NULL, NULL, min(EDAnbarDsc)::varchar,
           NULL, NULL, NULL, sum(sent), coalesce(sum(received), 0),
           dbo.tsql_code(min(KalaCode))::numeric, KalaSN, NULL, dbo.tsql_code(min(EDAnbarCode))::numeric, EDAnbarSN
    FROM detail WHERE $8 <> 2
    GROUP BY KalaSN, EDAnbarSN) u
  ORDER BY u.code, u.item, u.sort2, u.sort3, u.sort4
$$;
