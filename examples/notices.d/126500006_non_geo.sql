-- 126500006: non-geostationary system POLARIS-LEO (Norway): three
-- circular polar planes of two satellites at 1100 km, the constellation
-- limited to latitudes of 80 degrees, a Ka-band beam each way linked to
-- the satellites by orbit links. It carries no deliberate error yet: each
-- validator adds its own.
-- Group ids: 1265006 and a two-digit group number.

INSERT INTO notice (ntc_id, act_code, adm, adm_ref_id, ntc_type, ntf_rsn, ntf_occurs, prov, plan_id, ntwk_org, st_cur, st_prv, d_st_cur, d_rcv, d_adm, d_upd, tgt_ntc_id, f_adm_proxi, f_int_ext, f_aes_char, f_aa_type, f_mod_type) VALUES
    (126500006, 'A', 'NOR', 'POL-LEO-01', 'N', 'N', '1', '11.2', NULL, NULL, '07', '05', '2024-10-07 00:00:00', '2024-09-23 00:00:00', '2024-09-16 00:00:00', '2024-10-07 00:00:00', NULL, 'N', 'E', 'N', NULL, NULL);

INSERT INTO com_el (ntc_id, act_code, adm, adm_ref_id, ntc_type, ntf_rsn, ntwk_org, plan_id, prov, st_cur, d_rcv, tgt_ntc_id, sat_name, stn_name, ctry, long_nom, lat_dec, long_dec) VALUES
    (126500006, 'A', 'NOR', 'POL-LEO-01', 'N', 'N', NULL, NULL, '11.2', '07', '2024-09-23 00:00:00', NULL, 'POLARIS-LEO', NULL, NULL, NULL, NULL, NULL);

INSERT INTO non_geo (ntc_id, sat_name, ref_body, nbr_plane, nbr_sat_td, nbr_sat_nh, nbr_sat_sh, density, avg_dist, f_x_zone, x_zone, attch_x_zone, f_epfd, f_active, f_pfd_lim) VALUES
    (126500006, 'POLARIS-LEO', 'E', 3, 6, 3, 3, NULL, NULL, 'Y', 5, NULL, 'N', 'Y', 'N');

INSERT INTO sat_oper (ntc_id, lat_fr, lat_to, nbr_op_sat) VALUES
    (126500006, -80, 0, 3),
    (126500006, 0, 80, 3);

INSERT INTO orbit (ntc_id, orb_id, nbr_sat_pl, right_asc, inclin_ang, perig_arg, long_asc, keep_rnge, prd_ddd, prd_hh, prd_mm, apog, apog_exp, perig, perig_exp, op_ht, op_ht_exp, f_precess, precession, f_stn_keep, rpt_prd_dd, rpt_prd_hh, rpt_prd_mm, rpt_prd_ss) VALUES
    (126500006, 1, 2, 0, 87.9, 0, NULL, NULL, 0, 1, 47, 1100, NULL, 1100, NULL, NULL, NULL, 'N', NULL, 'Y', NULL, NULL, NULL, NULL),
    (126500006, 2, 2, 60, 87.9, 0, NULL, NULL, 0, 1, 47, 1100, NULL, 1100, NULL, NULL, NULL, 'N', NULL, 'Y', NULL, NULL, NULL, NULL),
    (126500006, 3, 2, 120, 87.9, 0, NULL, NULL, 0, 1, 47, 1100, NULL, 1100, NULL, NULL, NULL, 'N', NULL, 'Y', NULL, NULL, NULL, NULL);

INSERT INTO phase (ntc_id, orb_id, orb_sat_id, phase_ang, d_ref) VALUES
    (126500006, 1, 1, 0, '2026-01-01 00:00:00'),
    (126500006, 1, 2, 180, '2026-01-01 00:00:00'),
    (126500006, 2, 1, 60, '2026-01-01 00:00:00'),
    (126500006, 2, 2, 240, '2026-01-01 00:00:00'),
    (126500006, 3, 1, 120, '2026-01-01 00:00:00'),
    (126500006, 3, 2, 300, '2026-01-01 00:00:00');

INSERT INTO s_beam (ntc_id, emi_rcp, beam_name, act_code, beam_old, gain, pnt_acc, pattern_id, f_steer, sr_type, ang_alpha, ang_beta) VALUES
    (126500006, 'E', 'POL-KA-DL', 'A', NULL, 36, NULL, NULL, 'Y', NULL, NULL, NULL),
    (126500006, 'R', 'POL-KA-UL', 'A', NULL, 38, NULL, NULL, 'Y', NULL, NULL, NULL);

-- Every satellite carries both beams.
INSERT INTO orbit_lnk (ntc_id, emi_rcp, beam_name, orb_id, orb_sat_id) VALUES
    (126500006, 'E', 'POL-KA-DL', 1, 1),
    (126500006, 'E', 'POL-KA-DL', 1, 2),
    (126500006, 'E', 'POL-KA-DL', 2, 1),
    (126500006, 'E', 'POL-KA-DL', 2, 2),
    (126500006, 'E', 'POL-KA-DL', 3, 1),
    (126500006, 'E', 'POL-KA-DL', 3, 2),
    (126500006, 'R', 'POL-KA-UL', 1, 1),
    (126500006, 'R', 'POL-KA-UL', 1, 2),
    (126500006, 'R', 'POL-KA-UL', 2, 1),
    (126500006, 'R', 'POL-KA-UL', 2, 2),
    (126500006, 'R', 'POL-KA-UL', 3, 1),
    (126500006, 'R', 'POL-KA-UL', 3, 2);

INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp, act_code, adm_resp, bdwdth, d_inuse, d_rcv, eirp_nom, freq_min, freq_max, noise_t, op_agcy, polar_type, polar_ang, prd_valid, prov, pwr_max, st_cur) VALUES
    (126500601, 126500006, 'POL-KA-DL', 'E', 'A', NULL, 500000, '2027-01-01 00:00:00', '2024-09-23 00:00:00', 48, 19700, 20200, NULL, NULL, 'R', NULL, 15, '11.2', 12, '07'),
    (126500602, 126500006, 'POL-KA-UL', 'R', 'A', NULL, 500000, '2027-01-01 00:00:00', '2024-09-23 00:00:00', NULL, 29500, 30000, 600, NULL, 'L', NULL, 15, '11.2', NULL, '07');

INSERT INTO srv_cls (grp_id, seq_no, stn_cls, nat_srv) VALUES
    (126500601, 1, 'EC', 'CP'),
    (126500602, 1, 'EC', 'CP');

INSERT INTO assgn (grp_id, seq_no, freq_assgn, freq_sym, freq_mhz) VALUES
    (126500601, 1, 19.95, 'G', 19950),
    (126500602, 1, 29.75, 'G', 29750);

INSERT INTO freq (grp_id, seq_no, ntc_id, ntc_type, emi_rcp, beam_name, freq_assgn, freq_sym, freq_mhz, freq_min, freq_max, bdwdth) VALUES
    (126500601, 1, 126500006, 'N', 'E', 'POL-KA-DL', 19.95, 'G', 19950, 19700, 20200, 500000),
    (126500602, 1, 126500006, 'N', 'R', 'POL-KA-UL', 29.75, 'G', 29750, 29500, 30000, 500000);

INSERT INTO emiss (grp_id, seq_no, design_emi, pep_max, pep_min, pwr_ds_max, pwr_ds_min, c_to_n) VALUES
    (126500601, 1, '500MG7W', 12, 2, -75, -85, 3),
    (126500602, 1, '500MG7W', 28, 15, -59, -72, 5);

INSERT INTO gpub (grp_id, seq_no, pub_ref, pub_no) VALUES
    (126500601, 1, 'API/A', 5021),
    (126500602, 1, 'API/A', 5021);

INSERT INTO e_as_stn (grp_id, seq_no, stn_name, stn_type, act_code, ctry, lat_deg, lat_ns, lat_min, lat_sec, long_deg, long_ew, long_min, long_sec, lat_dec, long_dec, ant_alt, ant_diam, bmwdth, gain, noise_t, pattern_id) VALUES
    (126500601, 1, 'TYPICAL-KA-1', 'T', 'A', 'NOR', 60, 'N', 0, 0, 10, 'E', 0, 0, 60, 10, NULL, 0.6, 1.8, 40.5, 200, 1),
    (126500602, 1, 'TYPICAL-KA-1', 'T', 'A', 'NOR', 60, 'N', 0, 0, 10, 'E', 0, 0, 60, 10, NULL, 0.6, 1.2, 44, NULL, 1);

INSERT INTO e_srvcls (grp_id, seq_e_as, seq_no, stn_cls, nat_srv) VALUES
    (126500601, 1, 1, 'TC', 'CP'),
    (126500602, 1, 1, 'TC', 'CP');
