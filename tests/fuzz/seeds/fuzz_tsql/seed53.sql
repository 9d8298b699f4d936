select PrefVarCharValue from preferences where preferencekey='SharhEmza' and PrefInt1Value=1 and PrefInt2Value=1
