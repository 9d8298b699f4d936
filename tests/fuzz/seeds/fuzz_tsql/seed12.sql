exec spr_ResidOrHavaleh_3 1.101, 1.101, '2', 0, 0, 0
