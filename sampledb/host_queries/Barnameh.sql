SELECT s.SanadSN,
       CASE WHEN b.BarnamehCode IS NULL THEN CONVERT(varchar(20), s.Shomareh) ELSE b.BarnamehCode END AS Shomareh,
       ISNULL(b.BarnamehDate, s.MoaserDate) AS aBarnamehDate,
       s.Shomareh AS asanad_Shomareh, k.KalaCode, k.Dsc AS KalaDsc, t.Dsc AS aTarafeSanadDsc,
       r.MeghdareVaredeh, v.Dsc AS VahedeSanjeshDsc, s.MoaserDate AS Date2,
       ISNULL(b.TimeVorood, '') AS TimeVorood
FROM aSanad s
LEFT OUTER JOIN aBarnameh b ON b.BarnamehSN = s.BarnamehID
LEFT OUTER JOIN aTarafeSanad t ON t.TarafeSanadSN = s.TarafeSanadID
INNER JOIN aRadifeSanad r ON r.SanadID = s.SanadSN
INNER JOIN aKala k ON k.KalaSN = r.KalaID
INNER JOIN aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID
WHERE s.TarakoneshID < 100 AND s.SanadSN IN (@Keys)
ORDER BY s.SanadSN, r.RadifeSanadSN
