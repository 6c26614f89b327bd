-- 126500008: notification (reason N) of the geostationary network VEGA-30W
-- (Spain) at 30 degrees west under provision 6.24, one of the provisions
-- whose notices state their straps, but without a plan id: not a plan
-- notice, so a run with the straps option checks its straps and NGMA rows
-- against its beams, groups, assignments and stations, and the emissions
-- that each strap carries up and down.
-- A C-band transponder payload: the up-link beam VEG30W-UL receives five
-- 40 MHz channels from 6775 to 6975 MHz (group 126500803, satellite noise
-- temperature 900 K), the down-link beam VEG30W-DL emits them again from
-- 4550 to 4750 MHz in a group of 36 MHz carriers (126500801) and one of
-- 27 MHz carriers (126500802), received at a typical 2.4 m dish (100 K).
-- Group ids: 1265008 and a two-digit group number.
-- The beams, groups and stations carry no deliberate error; the straps and
-- NGMA rows do (see below).

INSERT INTO notice (ntc_id, act_code, adm, adm_ref_id, ntc_type, ntf_rsn, ntf_occurs, prov, plan_id, ntwk_org, st_cur, st_prv, d_st_cur, d_rcv, d_adm, d_upd, tgt_ntc_id, f_adm_proxi, f_int_ext, f_aes_char, f_aa_type, f_mod_type) VALUES
    (126500008, 'A', 'E', 'VEG30W-N01', 'G', 'N', '1', '6.24', NULL, NULL, '07', '05', '2026-03-02 00:00:00', '2026-02-16 00:00:00', '2026-02-09 00:00:00', '2026-03-02 00:00:00', NULL, 'N', 'E', 'N', NULL, NULL);

INSERT INTO com_el (ntc_id, act_code, adm, adm_ref_id, ntc_type, ntf_rsn, ntwk_org, plan_id, prov, st_cur, d_rcv, tgt_ntc_id, sat_name, stn_name, ctry, long_nom, lat_dec, long_dec) VALUES
    (126500008, 'A', 'E', 'VEG30W-N01', 'G', 'N', NULL, NULL, '6.24', '07', '2026-02-16 00:00:00', NULL, 'VEGA-30W', NULL, NULL, -30, NULL, NULL);

INSERT INTO geo (ntc_id, sat_name, long_nom, long_orig, tol_east, tol_west, inclin_exc, f_active, f_off_axis, f_pfd_lim) VALUES
    (126500008, 'VEGA-30W', -30, NULL, 0.1, 0.1, 0.05, 'Y', 'N', 'N');

INSERT INTO s_beam (ntc_id, emi_rcp, beam_name, act_code, beam_old, gain, pnt_acc, diag_gain, pattern_id, f_steer, sr_type) VALUES
    (126500008, 'E', 'VEG30W-DL', 'A', NULL, 28, 0.1, 3081, NULL, 'N', NULL),
    (126500008, 'R', 'VEG30W-UL', 'A', NULL, 27, 0.1, 3082, NULL, 'N', NULL);

INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp, act_code, adm_resp, area_no, bdwdth, d_inuse, d_rcv, eirp_nom, freq_min, freq_max, noise_t, op_agcy, polar_type, polar_ang, prd_valid, prov, pwr_max, st_cur) VALUES
    (126500801, 126500008, 'VEG30W-DL', 'E', 'A', 'E', NULL, 36000, '2027-03-01 00:00:00', '2025-05-12 00:00:00', NULL, 4550, 4630, NULL, 1, 'L', NULL, 15, '6.24', 12, '07'),
    (126500802, 126500008, 'VEG30W-DL', 'E', 'A', 'E', NULL, 27000, '2027-03-01 00:00:00', '2025-05-12 00:00:00', NULL, 4670, 4750, NULL, 1, 'L', NULL, 15, '6.24', 10, '07'),
    (126500803, 126500008, 'VEG30W-UL', 'R', 'A', 'E', NULL, 36000, '2027-03-01 00:00:00', '2025-05-12 00:00:00', NULL, 6775, 6975, 900, 1, 'R', NULL, 15, '6.24', NULL, '07');

INSERT INTO srv_cls (grp_id, seq_no, stn_cls, nat_srv) VALUES
    (126500801, 1, 'EC', 'CP'),
    (126500802, 1, 'EC', 'CP'),
    (126500803, 1, 'EC', 'CP');

INSERT INTO assgn (grp_id, seq_no, freq_assgn, freq_sym, freq_mhz) VALUES
    (126500801, 1, 4550, 'M', 4550),
    (126500801, 2, 4590, 'M', 4590),
    (126500801, 3, 4630, 'M', 4630),
    (126500802, 1, 4670, 'M', 4670),
    (126500802, 2, 4750, 'M', 4750),
    (126500803, 1, 6775, 'M', 6775),
    (126500803, 2, 6815, 'M', 6815),
    (126500803, 3, 6855, 'M', 6855),
    (126500803, 4, 6895, 'M', 6895),
    (126500803, 5, 6975, 'M', 6975);

INSERT INTO freq (grp_id, seq_no, ntc_id, ntc_type, emi_rcp, beam_name, freq_assgn, freq_sym, freq_mhz, freq_min, freq_max, bdwdth) VALUES
    (126500801, 1, 126500008, 'G', 'E', 'VEG30W-DL', 4550, 'M', 4550, 4532, 4568, 36000),
    (126500801, 2, 126500008, 'G', 'E', 'VEG30W-DL', 4590, 'M', 4590, 4572, 4608, 36000),
    (126500801, 3, 126500008, 'G', 'E', 'VEG30W-DL', 4630, 'M', 4630, 4612, 4648, 36000),
    (126500802, 1, 126500008, 'G', 'E', 'VEG30W-DL', 4670, 'M', 4670, 4656.5, 4683.5, 27000),
    (126500802, 2, 126500008, 'G', 'E', 'VEG30W-DL', 4750, 'M', 4750, 4736.5, 4763.5, 27000),
    (126500803, 1, 126500008, 'G', 'R', 'VEG30W-UL', 6775, 'M', 6775, 6757, 6793, 36000),
    (126500803, 2, 126500008, 'G', 'R', 'VEG30W-UL', 6815, 'M', 6815, 6797, 6833, 36000),
    (126500803, 3, 126500008, 'G', 'R', 'VEG30W-UL', 6855, 'M', 6855, 6837, 6873, 36000),
    (126500803, 4, 126500008, 'G', 'R', 'VEG30W-UL', 6895, 'M', 6895, 6877, 6913, 36000),
    (126500803, 5, 126500008, 'G', 'R', 'VEG30W-UL', 6975, 'M', 6975, 6957, 6993, 36000);

INSERT INTO emiss (grp_id, seq_no, design_emi, pep_max, pep_min, pwr_ds_max, pwr_ds_min, c_to_n) VALUES
    (126500801, 1, '36M0G7W--', 12, 2, -63.5, -73.5, 8),
    (126500802, 1, '27M0G7W--', 10, 0, -64.3, -74.3, 8),
    (126500803, 1, '36M0G7W--', 22, 10, -53.5, -65.5, 11);

INSERT INTO provn (grp_id, seq_no, coord_prov, agree_st, adm, ctry, ntwk_org, coord_st) VALUES
    (126500801, 1, '9.7', 'O', 'F', NULL, NULL, NULL),
    (126500802, 1, '9.7', 'O', 'F', NULL, NULL, NULL),
    (126500803, 1, '9.7', 'O', 'F', NULL, NULL, NULL);

INSERT INTO gpub (grp_id, seq_no, pub_ref, pub_no) VALUES
    (126500801, 1, 'API/A', 4912),
    (126500801, 2, 'CR/C', 5077),
    (126500802, 1, 'API/A', 4912),
    (126500802, 2, 'CR/C', 5077),
    (126500803, 1, 'API/A', 4912),
    (126500803, 2, 'CR/C', 5077);

-- The typical receiving dish of both down-link groups and the up-link
-- station near Madrid.
INSERT INTO e_as_stn (grp_id, seq_no, stn_name, stn_type, act_code, ctry, lat_deg, lat_ns, lat_min, lat_sec, long_deg, long_ew, long_min, long_sec, lat_dec, long_dec, ant_alt, ant_diam, bmwdth, gain, noise_t, pattern_id) VALUES
    (126500801, 1, 'TYPICAL-CE-1', 'T', 'A', 'E', 40, 'N', 0, 0, 4, 'W', 0, 0, 40, -4, NULL, 2.4, 1.9, 39, 100, 1),
    (126500802, 1, 'TYPICAL-CE-1', 'T', 'A', 'E', 40, 'N', 0, 0, 4, 'W', 0, 0, 40, -4, NULL, 2.4, 1.9, 39, 100, 1),
    (126500803, 1, 'MONTEBLANCO', 'S', 'A', 'E', 40, 'N', 28, 10, 3, 'W', 57, 20, 40.4694, -3.9556, 640, 9, 0.33, 54, NULL, 1);

INSERT INTO e_srvcls (grp_id, seq_e_as, seq_no, stn_cls, nat_srv) VALUES
    (126500801, 1, 1, 'TC', 'CP'),
    (126500802, 1, 1, 'TC', 'CP'),
    (126500803, 1, 1, 'TC', 'CP');

-- Straps, each a 40 MHz channel from the up-link to the down-link beam.
-- Deliberate errors:
--   4  6895 up (36 MHz carriers) to 4670 down (27 MHz carriers): the
--      emission carried up is not the one carried down, and the reverse;
--   6  the same beams, frequencies and symbols as strap 2 (a duplicate),
--      and outside every NGMA range;
--   7  turned round: up-link beam VEG30W-DL, which only emits, down-link
--      beam VEG30W-UL, which only receives;
--   8  up-link 6950 MHz, no assignment of VEG30W-UL; its down-link 4630 MHz
--      carries an emission that nothing carries up;
--   9  down-link 4710 MHz, no assignment of VEG30W-DL; its up-link 6855 MHz
--      carries an emission that nothing carries down.
-- Up-link 6975 MHz and down-link 4750 MHz are strapped to nothing, so both
-- groups that hold them are only partly strapped.
INSERT INTO strap (ntc_id, strp_id, act_code, beam_up, beam_dn, freq_symup, freq_symdn, freq_up, freq_dn) VALUES
    (126500008, 1, 'A', 'VEG30W-UL', 'VEG30W-DL', 'M', 'M', 6775, 4550),
    (126500008, 2, 'A', 'VEG30W-UL', 'VEG30W-DL', 'M', 'M', 6815, 4590),
    (126500008, 3, 'A', 'VEG30W-UL', 'VEG30W-DL', 'M', 'M', 6855, 4630),
    (126500008, 4, 'A', 'VEG30W-UL', 'VEG30W-DL', 'M', 'M', 6895, 4670),
    (126500008, 6, 'A', 'VEG30W-UL', 'VEG30W-DL', 'M', 'M', 6815, 4590),
    (126500008, 7, 'A', 'VEG30W-DL', 'VEG30W-UL', 'M', 'M', 6775, 4550),
    (126500008, 8, 'A', 'VEG30W-UL', 'VEG30W-DL', 'M', 'M', 6950, 4630),
    (126500008, 9, 'A', 'VEG30W-UL', 'VEG30W-DL', 'M', 'M', 6855, 4710);

-- NGMA rows: the noise temperature of the link at the typical dish, at the
-- lowest (-10 dB) and highest (-6 dB) transmission gain from the satellite
-- receiver input to the dish's: at least 100 + 900 x 10^-1 = 190 K and
-- 100 + 900 x 10^-0.6 = 326 K.
-- Deliberate errors:
--   2  straps 4 and 5: strap 5 does not exist, and 150 K and 300 K are
--      stated for the lowest and highest gain;
--   3  straps 7 to 9 measured at MONTEBLANCO, which does not receive the
--      down link.
INSERT INTO ngma (ntc_id, ngma_id, act_code, strp_id_fr, strp_id_to, stn_name, noise_t_lo, gain_as_lo, noise_t_hr, gain_as_hr) VALUES
    (126500008, 1, 'A', 1, 3, 'TYPICAL-CE-1', 190, -10, 330, -6),
    (126500008, 2, 'A', 4, 5, 'TYPICAL-CE-1', 150, -10, 300, -6),
    (126500008, 3, 'A', 7, 9, 'MONTEBLANCO', 200, -10, 340, -6);
