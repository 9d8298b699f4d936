Select InvD.ProductId , CONVERT(INT,P.CategoryId)GorooheKalaDsc From Pos..InvoiceD InvD Inner join pos..store s on 1=1
