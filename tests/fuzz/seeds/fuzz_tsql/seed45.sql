delete from aPrint_Asnad_Temp where userid = 5 and stationid = 'S' and hostid = '7'
