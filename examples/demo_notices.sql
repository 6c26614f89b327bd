-- Demo notice database. Build it with:
--   sqlite3 demo_notices.db < schema/notice.sql
--   sqlite3 demo_notices.db < examples/demo_notices.sql
--
-- Four invented notices, validated with demo_rules.sql (the first three)
-- or demo_plan_rules.sql (the fourth) and demo_reference.sql:
--   126500001  geostationary satellite network HESPERIA-13E (France)
--   126500002  non-geostationary system ALTAIR-NG
--   126500003  earth station KERLAN-1 (France)
--   126500004  Article-7 submission of MERIDIAN-33W (plan notice)
-- Each carries a few deliberate errors, named in a comment where they
-- are, so that a run shows findings of several kinds of rule.
-- A group id is 1265, the notice's last three digits and a two-digit
-- group number. Assignments and emissions are numbered within their
-- group.

-- Schema version of the database

INSERT INTO kadrix_ooak (version_no, version_no_sub) VALUES
    (6, 2);

-- 126500001: geostationary network at 13 degrees east, two beams
-- (emission HES13E-DL, reception HES13E-UL), three groups.
-- Deliberate errors:
--   * an assignment of group 126500101 at 350000 MHz (assgn.freq_mhz
--     outside 0.009 to 300000 MHz)
--   * emission 2 of group 126500101 designated 36MOG7W, a letter O where
--     a digit belongs (emiss.design_emi matches no designation pattern)
--   * pfd row 2 whose highest frequency lies below its lowest
--     (c_pfd.freq_max cross-check against freq_min)

INSERT INTO notice (ntc_id, act_code, adm, adm_ref_id, ntc_type, ntf_rsn, ntf_occurs, prov, plan_id, ntwk_org, st_cur, st_prv, d_st_cur, d_rcv, d_adm, d_upd, tgt_ntc_id, f_adm_proxi, f_int_ext, f_aes_char, f_aa_type, f_mod_type) VALUES
    (126500001, 'A', 'F', 'HES13E-N01', 'G', 'N', '1', '11.2', NULL, 'EUT', '07', '05', '2026-04-02 00:00:00', '2026-03-14 00:00:00', '2026-03-01 00:00:00', '2026-04-02 00:00:00', NULL, 'N', 'E', 'N', NULL, NULL);

INSERT INTO com_el (ntc_id, act_code, adm, adm_ref_id, ntc_type, ntf_rsn, ntwk_org, plan_id, prov, st_cur, d_rcv, tgt_ntc_id, sat_name, stn_name, ctry, long_nom, lat_dec, long_dec) VALUES
    (126500001, 'A', 'F', 'HES13E-N01', 'G', 'N', 'EUT', NULL, '11.2', '07', '2026-03-14 00:00:00', NULL, 'HESPERIA-13E', NULL, NULL, 13, NULL, NULL);

INSERT INTO adm_assoc (ntc_id, adm) VALUES
    (126500001, 'LUX');

INSERT INTO geo (ntc_id, sat_name, long_nom, long_orig, tol_east, tol_west, inclin_exc, f_active, f_off_axis, f_pfd_lim) VALUES
    (126500001, 'HESPERIA-13E', 13, NULL, 0.1, 0.1, 0.05, 'Y', 'N', 'N');

-- Error: row 2 runs from 12500 down to 11700 MHz.
INSERT INTO c_pfd (ntc_id, seq_no, freq_min, freq_max, pfd, bdwdth, ra_stn_type) VALUES
    (126500001, 1, 10700, 11700, -150, 4, NULL),
    (126500001, 2, 12500, 11700, -148, 4, NULL);

INSERT INTO s_beam (ntc_id, emi_rcp, beam_name, act_code, beam_old, gain, pnt_acc, diag_gain, pattern_id, f_steer, sr_type) VALUES
    (126500001, 'E', 'HES13E-DL', 'A', NULL, 32.5, 0.1, 1301, NULL, 'N', NULL),
    (126500001, 'R', 'HES13E-UL', 'A', NULL, 30, 0.1, 1302, NULL, 'N', NULL);

INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp, act_code, adm_resp, area_no, bdwdth, d_inuse, d_rcv, eirp_nom, freq_min, freq_max, noise_t, op_agcy, polar_type, polar_ang, prd_valid, prov, pwr_max, st_cur) VALUES
    (126500101, 126500001, 'HES13E-DL', 'E', 'A', 'F', NULL, 36000, '2025-06-01 00:00:00', '2024-03-14 00:00:00', 52, 10950, 11200, NULL, 1, 'X', 0, 15, '11.2', 13, '07'),
    (126500102, 126500001, 'HES13E-DL', 'E', 'A', 'F', NULL, 27000, '2025-06-01 00:00:00', '2024-03-14 00:00:00', 50, 11450, 11450, NULL, 1, 'L', NULL, 15, '11.2', 10, '07'),
    (126500103, 126500001, 'HES13E-UL', 'R', 'A', 'F', NULL, 36000, '2025-06-01 00:00:00', '2024-03-14 00:00:00', NULL, 14225, 14225, 700, 1, 'Y', 90, 15, '11.2', NULL, '07');

INSERT INTO srv_cls (grp_id, seq_no, stn_cls, nat_srv) VALUES
    (126500101, 1, 'EC', 'CP'),
    (126500102, 1, 'EC', 'CR'),
    (126500103, 1, 'EC', 'CP');

INSERT INTO srv_area (grp_id, ctry) VALUES
    (126500101, 'F'),
    (126500101, 'D'),
    (126500101, 'LUX'),
    (126500102, 'F');

-- Error: assignment 3 of group 126500101 at 350 GHz.
INSERT INTO assgn (grp_id, seq_no, freq_assgn, freq_sym, freq_mhz) VALUES
    (126500101, 1, 10.975, 'G', 10975),
    (126500101, 2, 11.175, 'G', 11175),
    (126500101, 3, 350, 'G', 350000),
    (126500102, 1, 11.45, 'G', 11450),
    (126500103, 1, 14225, 'M', 14225);

INSERT INTO freq (grp_id, seq_no, ntc_id, ntc_type, emi_rcp, beam_name, freq_assgn, freq_sym, freq_mhz, freq_min, freq_max, bdwdth) VALUES
    (126500101, 1, 126500001, 'G', 'E', 'HES13E-DL', 10.975, 'G', 10975, 10957, 10993, 36000),
    (126500101, 2, 126500001, 'G', 'E', 'HES13E-DL', 11.175, 'G', 11175, 11157, 11193, 36000),
    (126500102, 1, 126500001, 'G', 'E', 'HES13E-DL', 11.45, 'G', 11450, 11436.5, 11463.5, 27000),
    (126500103, 1, 126500001, 'G', 'R', 'HES13E-UL', 14225, 'M', 14225, 14207, 14243, 36000);

-- Error: emission 2 of group 126500101 designated 36MOG7W.
INSERT INTO emiss (grp_id, seq_no, design_emi, pep_max, pep_min, pwr_ds_max, pwr_ds_min, c_to_n) VALUES
    (126500101, 1, '36M0G7W', 13, 3, -62.5, -72, 9.5),
    (126500101, 2, '36MOG7W', 12, NULL, -63, NULL, 9.5),
    (126500102, 1, '27M0G7W', 10, NULL, -60, NULL, 8),
    (126500103, 1, '36M0G7W', 20, 5, -55, -65, 11);

INSERT INTO mod_char (grp_id, seq_emiss, i_mod_typ, i_nrgy_dsp, i_mplx_typ) VALUES
    (126500101, 1, '2', '4', '2');

INSERT INTO provn (grp_id, seq_no, coord_prov, agree_st, adm, ctry, ntwk_org, coord_st) VALUES
    (126500101, 1, '9.7', 'C', 'D', NULL, NULL, NULL),
    (126500102, 1, '9.7', 'C', 'I', NULL, NULL, NULL),
    (126500103, 1, '9.7', 'A', 'E', NULL, NULL, NULL);

INSERT INTO gpub (grp_id, seq_no, pub_ref, pub_no) VALUES
    (126500101, 1, 'CR/C', 5112),
    (126500102, 1, 'CR/C', 5112),
    (126500103, 1, 'CR/C', 5112);

INSERT INTO e_as_stn (grp_id, seq_no, stn_name, stn_type, act_code, ctry, lat_deg, lat_ns, lat_min, lat_sec, long_deg, long_ew, long_min, long_sec, lat_dec, long_dec, ant_alt, ant_diam, bmwdth, gain, noise_t, pattern_id) VALUES
    (126500101, 1, 'TYPICAL-TC-1', 'T', 'A', 'F', 45, 'N', 0, 0, 2, 'E', 0, 0, 45, 2, NULL, 0.9, 2.2, 38.5, 120, 1),
    (126500102, 1, 'TYPICAL-TC-2', 'T', 'A', 'F', 45, 'N', 0, 0, 2, 'E', 0, 0, 45, 2, NULL, 0.6, 3.1, 35, 120, 1),
    (126500103, 1, 'KERLAN-1', 'S', 'A', 'F', 48, 'N', 45, 10, 3, 'W', 27, 30, 48.7528, -3.4583, 95, 9, 0.2, 57.5, NULL, 1);

-- The up-link group also works with a beam of the satellite at 19.2 east.
INSERT INTO s_as_stn (grp_id, sat_name, beam_name, act_code, sat_old, beam_old, stn_type, long_nom) VALUES
    (126500103, 'CORVUS-19.2E', 'COR192E-FEED', 'A', NULL, NULL, 'G', 19.2);

INSERT INTO e_srvcls (grp_id, seq_e_as, seq_no, stn_cls, nat_srv) VALUES
    (126500101, 1, 1, 'TC', 'CP'),
    (126500102, 1, 1, 'TC', 'CR'),
    (126500103, 1, 1, 'TC', 'CP');

-- 126500002: non-geostationary system ALTAIR-NG, two orbital planes of
-- two satellites, one beam each way.
-- Deliberate error:
--   * the notifying administration XYZ is not in the list of
--     administrations (notice.adm against rf_adm)

INSERT INTO notice (ntc_id, act_code, adm, adm_ref_id, ntc_type, ntf_rsn, ntf_occurs, prov, plan_id, ntwk_org, st_cur, st_prv, d_st_cur, d_rcv, d_adm, d_upd, tgt_ntc_id, f_adm_proxi, f_int_ext, f_aes_char, f_aa_type, f_mod_type) VALUES
    (126500002, 'A', 'XYZ', 'ALT-NG-01', 'N', 'N', '1', '11.2', NULL, NULL, '07', '05', '2026-05-20 00:00:00', '2026-05-06 00:00:00', '2026-04-30 00:00:00', '2026-05-20 00:00:00', NULL, 'N', 'E', 'N', NULL, NULL);

INSERT INTO com_el (ntc_id, act_code, adm, adm_ref_id, ntc_type, ntf_rsn, ntwk_org, plan_id, prov, st_cur, d_rcv, tgt_ntc_id, sat_name, stn_name, ctry, long_nom, lat_dec, long_dec) VALUES
    (126500002, 'A', 'XYZ', 'ALT-NG-01', 'N', 'N', NULL, NULL, '11.2', '07', '2026-05-06 00:00:00', NULL, 'ALTAIR-NG', NULL, NULL, NULL, NULL, NULL);

INSERT INTO non_geo (ntc_id, sat_name, ref_body, nbr_plane, nbr_sat_td, nbr_sat_nh, nbr_sat_sh, density, avg_dist, f_x_zone, x_zone, attch_x_zone, f_epfd, f_active, f_pfd_lim) VALUES
    (126500002, 'ALTAIR-NG', 'E', 2, 4, 2, 2, NULL, NULL, 'Y', 10, NULL, 'N', 'Y', 'N');

INSERT INTO sat_oper (ntc_id, lat_fr, lat_to, nbr_op_sat) VALUES
    (126500002, -60, 60, 4);

INSERT INTO orbit (ntc_id, orb_id, nbr_sat_pl, right_asc, inclin_ang, perig_arg, long_asc, keep_rnge, prd_ddd, prd_hh, prd_mm, apog, apog_exp, perig, perig_exp, op_ht, op_ht_exp, f_precess, precession, f_stn_keep, rpt_prd_dd, rpt_prd_hh, rpt_prd_mm, rpt_prd_ss) VALUES
    (126500002, 1, 2, 0, 53, 0, NULL, NULL, 0, 1, 49, 1200, NULL, 1200, NULL, NULL, NULL, 'N', NULL, 'Y', NULL, NULL, NULL, NULL),
    (126500002, 2, 2, 180, 53, 0, NULL, NULL, 0, 1, 49, 1200, NULL, 1200, NULL, NULL, NULL, 'N', NULL, 'Y', NULL, NULL, NULL, NULL);

INSERT INTO phase (ntc_id, orb_id, orb_sat_id, phase_ang, d_ref) VALUES
    (126500002, 1, 1, 0, '2025-01-01 00:00:00'),
    (126500002, 1, 2, 180, '2025-01-01 00:00:00'),
    (126500002, 2, 1, 90, '2025-01-01 00:00:00'),
    (126500002, 2, 2, 270, '2025-01-01 00:00:00');

INSERT INTO s_beam (ntc_id, emi_rcp, beam_name, act_code, beam_old, gain, pnt_acc, pattern_id, f_steer, sr_type, ang_alpha, ang_beta) VALUES
    (126500002, 'E', 'ALT-KU-DL', 'A', NULL, 34, NULL, NULL, 'N', NULL, NULL, NULL),
    (126500002, 'R', 'ALT-KU-UL', 'A', NULL, 35, NULL, NULL, 'N', NULL, NULL, NULL);

INSERT INTO orbit_lnk (ntc_id, emi_rcp, beam_name, orb_id, orb_sat_id) VALUES
    (126500002, 'E', 'ALT-KU-DL', 1, 1),
    (126500002, 'E', 'ALT-KU-DL', 2, 1),
    (126500002, 'R', 'ALT-KU-UL', 1, 1),
    (126500002, 'R', 'ALT-KU-UL', 2, 1);

INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp, act_code, adm_resp, bdwdth, d_inuse, d_rcv, eirp_nom, freq_min, freq_max, noise_t, op_agcy, polar_type, polar_ang, prd_valid, prov, pwr_max, st_cur) VALUES
    (126500201, 126500002, 'ALT-KU-DL', 'E', 'A', NULL, 250000, '2026-01-15 00:00:00', '2024-05-06 00:00:00', 45, 11200, 11450, NULL, NULL, 'R', NULL, 15, '11.2', 10, '07'),
    (126500202, 126500002, 'ALT-KU-UL', 'R', 'A', NULL, 250000, '2026-01-15 00:00:00', '2024-05-06 00:00:00', NULL, 14000, 14250, 550, NULL, 'L', NULL, 15, '11.2', NULL, '07');

INSERT INTO srv_cls (grp_id, seq_no, stn_cls, nat_srv) VALUES
    (126500201, 1, 'EC', 'CP'),
    (126500202, 1, 'EC', 'CP');

INSERT INTO assgn (grp_id, seq_no, freq_assgn, freq_sym, freq_mhz) VALUES
    (126500201, 1, 11.325, 'G', 11325),
    (126500202, 1, 14.125, 'G', 14125);

INSERT INTO freq (grp_id, seq_no, ntc_id, ntc_type, emi_rcp, beam_name, freq_assgn, freq_sym, freq_mhz, freq_min, freq_max, bdwdth) VALUES
    (126500201, 1, 126500002, 'N', 'E', 'ALT-KU-DL', 11.325, 'G', 11325, 11200, 11450, 250000),
    (126500202, 1, 126500002, 'N', 'R', 'ALT-KU-UL', 14.125, 'G', 14125, 14000, 14250, 250000);

INSERT INTO emiss (grp_id, seq_no, design_emi, pep_max, pep_min, pwr_ds_max, pwr_ds_min, c_to_n) VALUES
    (126500201, 1, '250MG7W', 10, 0, -74, -84, 4),
    (126500202, 1, '250MG7W', 25, 12, -59, -69, 6);

INSERT INTO gpub (grp_id, seq_no, pub_ref, pub_no) VALUES
    (126500201, 1, 'API/A', 4987),
    (126500202, 1, 'API/A', 4987);

INSERT INTO e_as_stn (grp_id, seq_no, stn_name, stn_type, act_code, ctry, lat_deg, lat_ns, lat_min, lat_sec, long_deg, long_ew, long_min, long_sec, lat_dec, long_dec, ant_alt, ant_diam, bmwdth, gain, noise_t, pattern_id) VALUES
    (126500201, 1, 'TYPICAL-UT-1', 'T', 'A', 'USA', 39, 'N', 0, 0, 98, 'W', 0, 0, 39, -98, NULL, 0.6, 3, 36.2, 150, 1),
    (126500202, 1, 'TYPICAL-UT-1', 'T', 'A', 'USA', 39, 'N', 0, 0, 98, 'W', 0, 0, 39, -98, NULL, 0.6, 3, 37.8, NULL, 1);

INSERT INTO e_srvcls (grp_id, seq_e_as, seq_no, stn_cls, nat_srv) VALUES
    (126500201, 1, 1, 'TC', 'CP'),
    (126500202, 1, 1, 'TC', 'CP');

-- 126500003: specific earth station KERLAN-1 working with HESPERIA-13E,
-- one antenna each way, a horizon of six points.
-- Deliberate errors:
--   * the degrees of the station's longitude are missing (e_stn.long_deg
--     is mandatory)
--   * a maximum elevation angle is given, which only a radio astronomy
--     station gives (e_stn.elev_max, "ra" gate of the column)

INSERT INTO notice (ntc_id, act_code, adm, adm_ref_id, ntc_type, ntf_rsn, ntf_occurs, prov, plan_id, ntwk_org, st_cur, st_prv, d_st_cur, d_rcv, d_adm, d_upd, tgt_ntc_id, f_adm_proxi, f_int_ext, f_aes_char, f_aa_type, f_mod_type) VALUES
    (126500003, 'A', 'F', 'KERLAN-1-01', 'S', 'N', '1', '11.2', NULL, NULL, '07', '05', '2026-06-11 00:00:00', '2026-06-03 00:00:00', '2026-05-28 00:00:00', '2026-06-11 00:00:00', NULL, 'N', 'E', 'N', NULL, NULL);

INSERT INTO com_el (ntc_id, act_code, adm, adm_ref_id, ntc_type, ntf_rsn, ntwk_org, plan_id, prov, st_cur, d_rcv, tgt_ntc_id, sat_name, stn_name, ctry, long_nom, lat_dec, long_dec) VALUES
    (126500003, 'A', 'F', 'KERLAN-1-01', 'S', 'N', NULL, NULL, '11.2', '07', '2026-06-03 00:00:00', NULL, 'HESPERIA-13E', 'KERLAN-1', 'F', 13, 48.7528, -3.4583);

-- Errors: long_deg missing, elev_max given on a type S station.
INSERT INTO e_stn (ntc_id, stn_name, ctry, lat_deg, lat_ns, lat_min, lat_sec, long_deg, long_ew, long_min, long_sec, lat_dec, long_dec, sat_name, long_nom, ant_alt, azm_fr, azm_to, elev_min, elev_max, diag_hor, f_active, f_pfd_se) VALUES
    (126500003, 'KERLAN-1', 'F', 48, 'N', 45, 10, NULL, 'W', 27, 30, 48.7528, -3.4583, 'HESPERIA-13E', 13, 95, 90, 250, 20, 15, NULL, 'Y', 'N');

INSERT INTO hor_elev (ntc_id, azm, elev_ang, hor_dist) VALUES
    (126500003, 0, 2.5, 1.2),
    (126500003, 60, 3, 0.8),
    (126500003, 120, 1.5, 2.4),
    (126500003, 180, 0.5, 5),
    (126500003, 240, 1, 3.1),
    (126500003, 300, 2, 1.6);

INSERT INTO e_ant (ntc_id, emi_rcp, beam_name, act_code, beam_old, bmwdth, gain, ant_diam, diag_e, diag_crdn, pattern_id) VALUES
    (126500003, 'E', 'KER1-TX', 'A', NULL, 0.15, 60.2, 9, NULL, NULL, 1),
    (126500003, 'R', 'KER1-RX', 'A', NULL, 0.2, 57.5, 9, NULL, NULL, 1);

INSERT INTO e_ant_elev (ntc_id, azm, elev_ang) VALUES
    (126500003, 0, 5),
    (126500003, 90, 5),
    (126500003, 180, 5),
    (126500003, 270, 5);

INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp, act_code, bdwdth, d_inuse, d_rcv, freq_min, freq_max, noise_t, op_agcy, polar_type, polar_ang, prd_valid, prov, pwr_max, elev_min, st_cur) VALUES
    (126500301, 126500003, 'KER1-TX', 'E', 'A', 36000, '2025-06-01 00:00:00', '2024-06-03 00:00:00', 14225, 14225, NULL, 2, 'Y', 90, 15, '11.2', 20, 20, '07'),
    (126500302, 126500003, 'KER1-RX', 'R', 'A', 36000, '2025-06-01 00:00:00', '2024-06-03 00:00:00', 10975, 11175, 120, 2, 'X', 0, 15, '11.2', NULL, 20, '07');

INSERT INTO srv_cls (grp_id, seq_no, stn_cls, nat_srv) VALUES
    (126500301, 1, 'TC', 'CP'),
    (126500302, 1, 'TC', 'CP');

INSERT INTO assgn (grp_id, seq_no, freq_assgn, freq_sym, freq_mhz) VALUES
    (126500301, 1, 14225, 'M', 14225),
    (126500302, 1, 10975, 'M', 10975),
    (126500302, 2, 11175, 'M', 11175);

INSERT INTO freq (grp_id, seq_no, ntc_id, ntc_type, emi_rcp, beam_name, freq_assgn, freq_sym, freq_mhz, freq_min, freq_max, bdwdth) VALUES
    (126500301, 1, 126500003, 'S', 'E', 'KER1-TX', 14225, 'M', 14225, 14207, 14243, 36000),
    (126500302, 1, 126500003, 'S', 'R', 'KER1-RX', 10975, 'M', 10975, 10957, 10993, 36000),
    (126500302, 2, 126500003, 'S', 'R', 'KER1-RX', 11175, 'M', 11175, 11157, 11193, 36000);

INSERT INTO emiss (grp_id, seq_no, design_emi, pep_max, pep_min, pwr_ds_max, pwr_ds_min, c_to_n) VALUES
    (126500301, 1, '36M0G7W', 20, 5, -55, -65, 11),
    (126500302, 1, '36M0G7W', 13, 3, -62.5, -72, 9.5);

INSERT INTO provn (grp_id, seq_no, coord_prov, agree_st, adm, ctry, ntwk_org, coord_st) VALUES
    (126500301, 1, '9.7', 'C', 'D', NULL, NULL, NULL),
    (126500302, 1, '9.7', 'C', 'D', NULL, NULL, NULL);

INSERT INTO gpub (grp_id, seq_no, pub_ref, pub_no) VALUES
    (126500301, 1, 'CR/C', 5140),
    (126500302, 1, 'CR/C', 5140);

-- 126500004: Article-7 submission (provision 7.2) of MERIDIAN-33W. It is
-- a plan notice: a run takes the reduced path of such submissions, with
-- the plan rules. Validation category 7 (notification reason P).
-- Deliberate error:
--   * station 2 of group 126500401 at latitude 95 degrees
--     (e_as_stn.lat_deg outside 0 to 90)

INSERT INTO notice (ntc_id, act_code, adm, adm_ref_id, ntc_type, ntf_rsn, ntf_occurs, prov, plan_id, ntwk_org, st_cur, st_prv, d_st_cur, d_rcv, d_adm, d_upd, tgt_ntc_id, f_adm_proxi, f_int_ext, f_aes_char, f_aa_type, f_mod_type) VALUES
    (126500004, 'A', 'F', 'MER33W-A7', 'G', 'P', '1', '7.2', NULL, NULL, '07', '05', '2026-07-09 00:00:00', '2026-07-01 00:00:00', '2026-06-26 00:00:00', '2026-07-09 00:00:00', NULL, 'N', 'E', 'N', NULL, NULL);

INSERT INTO com_el (ntc_id, act_code, adm, adm_ref_id, ntc_type, ntf_rsn, ntwk_org, plan_id, prov, st_cur, d_rcv, tgt_ntc_id, sat_name, stn_name, ctry, long_nom, lat_dec, long_dec) VALUES
    (126500004, 'A', 'F', 'MER33W-A7', 'G', 'P', NULL, NULL, '7.2', '07', '2026-07-01 00:00:00', NULL, 'MERIDIAN-33W', NULL, NULL, -33.5, NULL, NULL);

INSERT INTO geo (ntc_id, sat_name, long_nom, long_orig, tol_east, tol_west, inclin_exc, f_active, f_off_axis, f_pfd_lim) VALUES
    (126500004, 'MERIDIAN-33W', -33.5, NULL, 0.1, 0.1, 0.1, 'Y', 'N', 'N');

INSERT INTO s_beam (ntc_id, emi_rcp, beam_name, act_code, gain, pnt_acc, f_steer) VALUES
    (126500004, 'E', 'MER33W-DL', 'A', 31, 0.1, 'N');

INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp, act_code, bdwdth, d_inuse, d_rcv, freq_min, freq_max, op_agcy, polar_type, plan_categ, plan_status, prov, pwr_max, st_cur) VALUES
    (126500401, 126500004, 'MER33W-DL', 'E', 'A', 40000, '2025-09-01 00:00:00', '2024-07-01 00:00:00', 4500, 4800, 1, 'X', '2', 'A', '7.2', 15, '07');

INSERT INTO srv_cls (grp_id, seq_no, stn_cls, nat_srv) VALUES
    (126500401, 1, 'EC', 'CP');

INSERT INTO assgn (grp_id, seq_no, freq_assgn, freq_sym, freq_mhz) VALUES
    (126500401, 1, 4520, 'M', 4520),
    (126500401, 2, 4780, 'M', 4780);

INSERT INTO emiss (grp_id, seq_no, design_emi, pep_max, pwr_ds_max) VALUES
    (126500401, 1, '40M0G7W', 15, -61);

-- Error: station 2 at 95 degrees north.
INSERT INTO e_as_stn (grp_id, seq_no, stn_name, stn_type, act_code, ctry, lat_deg, lat_ns, lat_min, lat_sec, long_deg, long_ew, long_min, long_sec, lat_dec, long_dec, ant_diam, gain, noise_t, pattern_id) VALUES
    (126500401, 1, 'LAURANNE', 'P', 'A', 'F', 43, 'N', 36, 0, 1, 'E', 26, 0, 43.6, 1.4333, 7, 48, 90, 1),
    (126500401, 2, 'CAYENNE-P', 'P', 'A', 'GUF', 95, 'N', 55, 0, 52, 'W', 18, 0, 4.9167, -52.3, 7, 48, 90, 1);

INSERT INTO e_srvcls (grp_id, seq_e_as, seq_no, stn_cls, nat_srv) VALUES
    (126500401, 1, 1, 'TC', 'CP'),
    (126500401, 2, 1, 'TC', 'CP');

-- The operating agency and responsible administration of the groups that
-- stated none, each listed for the notifying administration (the
-- non-geostationary advance publication's own administration is a deliberate
-- error); one group brought into use too late (received 2026-03-14, in use
-- June 2029).
UPDATE grp SET adm_resp = 'F' WHERE ntc_id IN (126500003, 126500004) AND adm_resp IS NULL;
UPDATE grp SET d_inuse = '2029-06-01 00:00:00' WHERE grp_id = 126500103;
UPDATE grp SET op_agcy = '2', adm_resp = 'USA' WHERE ntc_id = 126500002;
