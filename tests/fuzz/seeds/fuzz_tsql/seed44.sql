UPDATE t SET a = N'x', b = b + 1 WHERE c IN (1,2)
