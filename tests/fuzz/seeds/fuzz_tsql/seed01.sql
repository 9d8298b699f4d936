SELECT tarakoneshid,Dsc  From atarakonesh WHERE  (Disabled = 0)  ORDER BY tartib;
