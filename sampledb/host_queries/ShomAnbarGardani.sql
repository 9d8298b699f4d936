SELECT g.AnbarGardaniCode, g.Dsc AS aAnbarGardaniDsc, a.Dsc AS aAnbarDsc, n.Dsc AS aNoeAnbarDsc,
       g.[Date] AS [Date], g.Vaziyat4 AS VaziyatHa, b.ShomarehBarg, k.KalaCode, k.Dsc AS aKalaDsc,
       v.Dsc AS aVahedeSanjeshDsc
FROM aBargShomaresh b
INNER JOIN aAnbarGardani g ON g.AnbarGardaniSN = b.AnbarGardaniID
INNER JOIN aAnbar a ON a.AnbarSN = g.AnbarID
INNER JOIN aNoeAnbar n ON n.NoeAnbarSN = g.NoeAnbarID
INNER JOIN aKala k ON k.KalaSN = b.KalaID
INNER JOIN aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID
WHERE b.AnbarGardaniID = @Key
ORDER BY b.ShomarehBarg
