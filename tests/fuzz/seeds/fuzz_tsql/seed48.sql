SELECT [Order], [user] FROM t
