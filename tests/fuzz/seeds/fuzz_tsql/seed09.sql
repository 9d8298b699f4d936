select * from t where x in (select top 1 y from u order by z)
