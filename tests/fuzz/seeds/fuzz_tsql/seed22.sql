select @x = 1
