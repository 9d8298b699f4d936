SELECT KalaSN, Replicate('0',16-Len(Ltrim(rtrim(KalaCode)))) + Ltrim(rtrim(KalaCode)) As KalaCode , Dsc From aKala ORDER BY KalaCode
