select count(*) from (select distinct a from t) x
