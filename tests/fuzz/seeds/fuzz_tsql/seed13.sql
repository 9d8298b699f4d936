exec dbo.x @a = 1, @B = N'ب'
