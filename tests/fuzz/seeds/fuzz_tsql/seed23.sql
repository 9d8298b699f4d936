SELECT CAST(x AS varchar(25)) + cast(y as int), LEFT(a, 2) FROM t LEFT OUTER JOIN u ON 1=1
