insert into #Sarjam select Replicate('0',16-Len(Ltrim(rtrim(aKala.KalaCode)))) + Ltrim(rtrim(aKala.KalaCode)), aKala.Dsc as KalaDesc from dbo.aKala  with (nolock)
