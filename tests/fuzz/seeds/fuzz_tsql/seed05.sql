FROM aTarakonesh  With(NoLock) INNER JOIN aRadifeSanad
