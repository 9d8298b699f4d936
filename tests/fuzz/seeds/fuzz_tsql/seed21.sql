declare @x int
