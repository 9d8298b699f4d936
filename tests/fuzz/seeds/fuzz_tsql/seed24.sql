SELECT iif(a,1,2) FROM t
