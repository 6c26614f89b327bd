-- Straps, NGMA rows and planned straps of 126500005 with deliberate errors
-- for the strap, NGMA and planned-strap validators. The notice's first rows
-- (straps 1 and 2, NGMA row 1, the two straight planned straps) are sound.
--
-- Straps:
--   3  the same beams, frequencies and symbols as strap 2 (a duplicate), and
--      outside every NGMA range;
--   4  up-link beam ALD7W-BSS, which only emits; symbol X, not a frequency
--      symbol; down-link 12260 MHz, no assignment of ALD7W-BSS; outside every
--      NGMA range;
--   6  17345.36 up, 12274.52 down: sound, in the range of NGMA row 3, whose
--      station does not receive it;
--   7  suppressed (act_code S, not validated row by row); its down-link
--      12230 MHz is no assignment, so its up-link emission has no down-link.
-- NGMA rows:
--   2  strap 1 measured at TYPICAL-BSS-1 (160 K) behind the feeder-link group
--      (800 K): at 3 dB the low-gain temperature must be at least
--      160 + 800 x 10^0.3 = 1756 K, 1700 K is stated; at 0 dB 960 K, as
--      stated;
--   3  straps 6 to 8: strap 8 does not exist; a negative noise temperature.
INSERT INTO strap (ntc_id, strp_id, act_code, beam_up, beam_dn, freq_symup, freq_symdn, freq_up, freq_dn) VALUES
    (126500005, 3, 'A', 'ALD7W-FL', 'ALD7W-BSS', 'M', 'M', 17374.52, 12274.52),
    (126500005, 4, 'A', 'ALD7W-BSS', 'ALD7W-BSS', 'X', 'M', 17345.36, 12260),
    (126500005, 6, 'A', 'ALD7W-FL', 'ALD7W-BSS', 'M', 'M', 17345.36, 12274.52),
    (126500005, 7, 'S', 'ALD7W-FL', 'ALD7W-BSS', 'M', 'M', 17374.52, 12230);

INSERT INTO ngma (ntc_id, ngma_id, act_code, strp_id_fr, strp_id_to, stn_name, noise_t_lo, gain_as_lo, noise_t_hr, gain_as_hr) VALUES
    (126500005, 2, 'A', 1, 1, 'TYPICAL-BSS-1', 1700, 3, 960, 0),
    (126500005, 3, NULL, 6, 8, 'ROUSSET-FL', -5, 60, 1000, 58);

-- Planned straps: channels 2 and 4 of the feeder link crossed to channels 4
-- and 2 of the down link, so that each group of the planned beam has more
-- straps than frequencies; and one planned strap whose ends are turned
-- round (an emission group as up-link, a reception group as down-link).
INSERT INTO pl_strap (ntc_id, grp_id_up, grp_id_dn, freq_up, freq_dn, pbeam_name, multibeam_set, exop_set, f_victim_op, agg_tolerance) VALUES
    (126500005, 126500503, 126500502, 17345.36, 12274.52, 'ALD7W-BSS', NULL, NULL, 'N', 0.45),
    (126500005, 126500503, 126500501, 17374.52, 12245.36, 'ALD7W-BSS', NULL, NULL, 'N', 0.45),
    (126500005, 126500501, 126500503, 17345.36, 12245.36, 'ALD7W-BSS', NULL, NULL, 'N', 0.45);

INSERT INTO beam_tr (ntc_id, pbeam_name, grp_id, beam_name, emi_rcp) VALUES
    (126500005, 'ALD7W-BSS', 126500501, 'ALD7W-BSS', 'E'),
    (126500005, 'ALD7W-BSS', 126500502, 'ALD7W-BSS', 'E'),
    (126500005, 'ALD7W-BSS', 126500503, 'ALD7W-FL', 'R');
