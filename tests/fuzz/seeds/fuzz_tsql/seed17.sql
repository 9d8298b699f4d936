SELECT a.GorooheKalaCode, b.x FROM a UNION SELECT CONVERT(INT,P.CategoryId), 0 FROM p ORDER BY GorooheKalaCode
