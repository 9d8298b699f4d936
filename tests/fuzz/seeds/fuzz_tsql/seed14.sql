SELECT a INTO #t FROM Pos..InvoiceH WHERE x = N'ي'
