create table #s (code varchar(20), n int) insert into #s select KalaCode, 1 from bk select count(*), sum(n) from #s drop table #s
