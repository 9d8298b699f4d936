SELECT m.MojavezSN AS SanadSN, m.Shomareh, m.MojavezDate AS [Date], a.Dsc AS AnbarDsc,
       s.Shomareh AS SanadShomareh, m.Maghsad, m.TimeKhorooj, m.NameRanandeh,
       m.ShomarehGovahinameh, m.ShomarehMashin, m.BongaheBarbari, m.Tozih, m.Vaziyat,
       k.KalaCode, k.Dsc AS Dsc, v.Dsc AS VahedeSanjesh, r.Meghdar
FROM aMojavezKhorooj m
INNER JOIN aAnbar a ON a.AnbarSN = m.AnbarID
LEFT OUTER JOIN aSanad s ON s.SanadSN = m.SanadID
INNER JOIN aRadifeMojavezKhorooj r ON r.MojavezID = m.MojavezSN
INNER JOIN aKala k ON k.KalaSN = r.KalaID
INNER JOIN aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID
WHERE m.NoeMojavez = 1 AND m.MojavezSN IN (@Keys)
ORDER BY m.MojavezSN, r.RadifeMojavezSN
