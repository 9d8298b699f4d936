SELECT b.ShomarehBarg, k.KalaCode, k.Dsc AS aKalaDsc, v.Dsc AS aVahedeSanjeshDsc,
       CASE @Count WHEN 0 THEN b.Shomaresh1 WHEN 1 THEN b.Shomaresh2 ELSE b.ShomareshNahaei END AS ShomareshHa,
       g.Vaziyat4 AS VaziyatHa
FROM aBargShomaresh b
INNER JOIN aAnbarGardani g ON g.AnbarGardaniSN = b.AnbarGardaniID
INNER JOIN aKala k ON k.KalaSN = b.KalaID
INNER JOIN aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID
WHERE b.AnbarGardaniID = @Key
ORDER BY b.ShomarehBarg
