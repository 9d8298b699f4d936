SELECT (Case v When 1 Then 'موقت' When 4 Then 'نهائي' Else 'نا معتبر' End) AS Vaziyat FROM (SELECT 1 v UNION ALL SELECT 4) s ORDER BY v
