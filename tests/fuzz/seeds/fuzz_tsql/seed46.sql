insert into aprint_asnad (sanadid, printdate) select sanadid, getdate() from aPrint_Asnad_Temp where pageno = 2
