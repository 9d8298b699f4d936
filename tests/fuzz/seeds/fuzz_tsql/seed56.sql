CREATE TEMP TABLE zt_x ("كد" varchar(10), Sn numeric(18,3) primary key)
