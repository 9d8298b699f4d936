SELECT  dbo.aAnbar.Dsc AS [نام انبار], 'x' = 1, [Y] = 2, 3 AS 'z', [KalaCode] FROM t ORDER BY [نام انبار], x
