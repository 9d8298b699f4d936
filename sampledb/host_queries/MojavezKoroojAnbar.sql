SELECT m.MojavezSN AS SanadSN, m.Shomareh, m.MojavezDate AS [Date], m.KarkhanehDsc AS FactoryDsc,
       a.Dsc AS AnbarDsc, m.Maghsad, m.TimeKhorooj, m.NameRanandeh,
       m.ShomarehGovahinameh, m.ShomarehMashin, m.BongaheBarbari, m.Tozih, m.Vaziyat,
       r.KalaCode, r.KalaDsc AS Dsc, r.VahedeSanjeshDsc AS VahedeSanjesh, r.Meghdar
FROM aMojavezKhorooj m
INNER JOIN aAnbar a ON a.AnbarSN = m.AnbarID
INNER JOIN aRadifeMojavezKhorooj r ON r.MojavezID = m.MojavezSN
WHERE m.NoeMojavez = 2 AND m.MojavezSN IN (@Keys)
ORDER BY m.MojavezSN, r.RadifeMojavezSN
