select * from dbo.aKala with (nolock) INNER JOIN dbo.aRadifeSanad With(NoLock) ON dbo.aKala.KalaSN = dbo.aRadifeSanad.KalaID
