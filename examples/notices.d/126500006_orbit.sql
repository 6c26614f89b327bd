-- 126500006 POLARIS-LEO: the planes' orbital elements in the form of the
-- notice (mantissa and power of ten): circular at 1.1e3 km, the operating
-- height as well, a repeat period of one day. Deliberate errors for the
-- orbit validator in plane 3: its apogee typed as 9.5e2 km, below the
-- perigee although its mantissa is the larger, and a repeat period of 12
-- hours without its days, minutes and seconds.
UPDATE orbit SET apog = 1.1, apog_exp = 3, perig = 1.1, perig_exp = 3, op_ht = 1.1, op_ht_exp = 3,
    rpt_prd_dd = 1, rpt_prd_hh = 0, rpt_prd_mm = 0, rpt_prd_ss = 0
    WHERE ntc_id = 126500006;
UPDATE orbit SET apog = 9.5, apog_exp = 2, rpt_prd_dd = NULL, rpt_prd_hh = 12, rpt_prd_mm = NULL, rpt_prd_ss = NULL
    WHERE ntc_id = 126500006 AND orb_id = 3;
