SELECT anbarsn,Dsc AS انبار From aAnbar WHERE anbarsn IN(SELECT anbarid FROM auseranbar WHERE userid = 5 And Enabled = 1 )
