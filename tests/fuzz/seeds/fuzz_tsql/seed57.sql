exec zt_bridge_run'insert into #Sarjam select Replicate(''0'',16-Len(Ltrim(rtrim(KalaCode)))) + Ltrim(rtrim(KalaCode)), Dsc from bk with (nolock) where KalaCode >= ''12''',موجودي
