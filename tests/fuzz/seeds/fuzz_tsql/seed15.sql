create table #t (a int, b varchar(10) NOT NULL, c money, d decimal(18,3))
drop table #t
