SELECT KalaSN, KalaCode, Convert(varchar(10), KalaCode) + ' - ' + Dsc AS Dsc From aKala ORDER BY Convert(bigint,  aKala.KalaCode)
