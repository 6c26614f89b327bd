-- 126500005: the elliptical plan beams of ALDEBARAN-7W: boresight, axes
-- (their ellipse gives the stated gain within 0.1 dB) and the frequency
-- limits of the plan beam.
UPDATE s_beam SET bore_long = 2, bore_lat = 46.5, maj_axis = 2.5, min_axis = 1.765, orient = 15, rot_acc = 1,
    freq_min = 10700, freq_max = 10950
    WHERE ntc_id = 126500005 AND emi_rcp = 'E' AND beam_name = 'ALD7W-BSS';
UPDATE s_beam SET bore_long = 5.6, bore_lat = 43.5, maj_axis = 1.75, min_axis = 1.591, orient = 0, rot_acc = 1,
    freq_min = 12750, freq_max = 13250
    WHERE ntc_id = 126500005 AND emi_rcp = 'R' AND beam_name = 'ALD7W-FL';
