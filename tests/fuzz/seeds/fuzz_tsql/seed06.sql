SELECT  dbo.aAnbar.Dsc AS [نام انبار], 'x' = 1, [Y] = 2, AS 'z' FROM t
