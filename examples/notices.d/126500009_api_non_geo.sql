-- 126500009: advance publication (notification reason A, provision 9.1/IA)
-- of the non-geostationary system BOREAL-NG (Norway): two circular planes of
-- two satellites at 800 km inclined at 70 degrees, a Ku-band beam each way
-- linked to every satellite, each group published with its band and one
-- carrier. An advance publication gives the system's constellation and its
-- frequency bands: the system data of a notification (the satellites in
-- view, exclusion zone, epfd and the operation by latitude) are not given
-- and not asked for.
-- Group ids: 1265009 and a two-digit group number.
-- The groups state their bands (freq_min, freq_max), which stand for their
-- bandwidth in an advance publication.
-- Deliberate errors:
--   * the down-link emission is 300 MHz wide, wider than the 250 MHz band
--     of its group (emiss.design_emi)
--   * the beamwidth of the typical up-link station is typed as 280 degrees
--     (e_as_stn.bmwdth beyond 0.01 to 180, reported with the text of the
--     advance publication of a non-geostationary system)

INSERT INTO notice (ntc_id, act_code, adm, adm_ref_id, ntc_type, ntf_rsn, ntf_occurs, prov, plan_id, ntwk_org, st_cur, st_prv, d_st_cur, d_rcv, d_adm, d_upd, tgt_ntc_id, f_adm_proxi, f_int_ext, f_aes_char, f_aa_type, f_mod_type) VALUES
    (126500009, 'A', 'NOR', 'BOR-NG-A01', 'N', 'A', NULL, '9.1/IA', NULL, NULL, '07', '05', '2026-05-04 00:00:00', '2026-04-20 00:00:00', '2026-04-13 00:00:00', '2026-05-04 00:00:00', NULL, 'N', 'E', NULL, NULL, NULL);

INSERT INTO com_el (ntc_id, act_code, adm, adm_ref_id, ntc_type, ntf_rsn, ntwk_org, plan_id, prov, st_cur, d_rcv, tgt_ntc_id, sat_name, stn_name, ctry, long_nom, lat_dec, long_dec) VALUES
    (126500009, 'A', 'NOR', 'BOR-NG-A01', 'N', 'A', NULL, NULL, '9.1/IA', '07', '2026-04-20 00:00:00', NULL, 'BOREAL-NG', NULL, NULL, NULL, NULL, NULL);

INSERT INTO non_geo (ntc_id, sat_name, ref_body, nbr_plane, nbr_sat_td, nbr_sat_nh, nbr_sat_sh, density, avg_dist, f_x_zone, x_zone, attch_x_zone, f_epfd, f_active, f_pfd_lim) VALUES
    (126500009, 'BOREAL-NG', 'E', 2, NULL, 2, 2, NULL, NULL, NULL, NULL, NULL, NULL, 'Y', NULL);

INSERT INTO orbit (ntc_id, orb_id, nbr_sat_pl, right_asc, inclin_ang, perig_arg, long_asc, keep_rnge, prd_ddd, prd_hh, prd_mm, apog, apog_exp, perig, perig_exp, op_ht, op_ht_exp, f_precess, precession, f_stn_keep, rpt_prd_dd, rpt_prd_hh, rpt_prd_mm, rpt_prd_ss) VALUES
    (126500009, 1, 2, 0, 70, 0, NULL, NULL, 0, 1, 41, 8, 2, 8, 2, 8, 2, 'N', NULL, 'Y', NULL, NULL, NULL, NULL),
    (126500009, 2, 2, 180, 70, 0, NULL, NULL, 0, 1, 41, 8, 2, 8, 2, 8, 2, 'N', NULL, 'Y', NULL, NULL, NULL, NULL);

INSERT INTO phase (ntc_id, orb_id, orb_sat_id, phase_ang, d_ref) VALUES
    (126500009, 1, 1, 0, '2027-01-01 00:00:00'),
    (126500009, 1, 2, 180, '2027-01-01 00:00:00'),
    (126500009, 2, 1, 90, '2027-01-01 00:00:00'),
    (126500009, 2, 2, 270, '2027-01-01 00:00:00');

INSERT INTO s_beam (ntc_id, emi_rcp, beam_name, act_code, beam_old, gain, pnt_acc, pattern_id, f_steer, sr_type, ang_alpha, ang_beta) VALUES
    (126500009, 'E', 'BOR-KU-DL', 'A', NULL, 30, NULL, NULL, 'N', NULL, NULL, NULL),
    (126500009, 'R', 'BOR-KU-UL', 'A', NULL, 31, NULL, NULL, 'N', NULL, NULL, NULL);

INSERT INTO orbit_lnk (ntc_id, emi_rcp, beam_name, orb_id, orb_sat_id) VALUES
    (126500009, 'E', 'BOR-KU-DL', 1, 1),
    (126500009, 'E', 'BOR-KU-DL', 1, 2),
    (126500009, 'E', 'BOR-KU-DL', 2, 1),
    (126500009, 'E', 'BOR-KU-DL', 2, 2),
    (126500009, 'R', 'BOR-KU-UL', 1, 1),
    (126500009, 'R', 'BOR-KU-UL', 1, 2),
    (126500009, 'R', 'BOR-KU-UL', 2, 1),
    (126500009, 'R', 'BOR-KU-UL', 2, 2);

INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp, act_code, adm_resp, bdwdth, d_inuse, d_rcv, eirp_nom, freq_min, freq_max, noise_t, op_agcy, polar_type, polar_ang, prd_valid, prov, pwr_max, st_cur) VALUES
    (126500901, 126500009, 'BOR-KU-DL', 'E', 'A', 'NOR', NULL, '2028-06-01 00:00:00', '2026-04-20 00:00:00', NULL, 10700, 10950, NULL, '1', 'R', NULL, 15, '9.1/IA', 11, '07'),
    (126500902, 126500009, 'BOR-KU-UL', 'R', 'A', 'NOR', NULL, '2028-06-01 00:00:00', '2026-04-20 00:00:00', NULL, 14250, 14500, 650, '1', 'L', NULL, 15, '9.1/IA', NULL, '07');

INSERT INTO srv_cls (grp_id, seq_no, stn_cls, nat_srv) VALUES
    (126500901, 1, 'EC', 'CP'),
    (126500902, 1, 'EC', 'CP');

INSERT INTO assgn (grp_id, seq_no, freq_assgn, freq_sym, freq_mhz) VALUES
    (126500901, 1, 10.825, 'G', 10825),
    (126500902, 1, 14.375, 'G', 14375);

INSERT INTO freq (grp_id, seq_no, ntc_id, ntc_type, emi_rcp, beam_name, freq_assgn, freq_sym, freq_mhz, freq_min, freq_max, bdwdth) VALUES
    (126500901, 1, 126500009, 'N', 'E', 'BOR-KU-DL', 10.825, 'G', 10825, 10700, 10950, NULL),
    (126500902, 1, 126500009, 'N', 'R', 'BOR-KU-UL', 14.375, 'G', 14375, 14250, 14500, NULL);

INSERT INTO emiss (grp_id, seq_no, design_emi, pep_max, pep_min, pwr_ds_max, pwr_ds_min, c_to_n) VALUES
    (126500901, 1, '300MG7W--', 11, 1, -72, -83, 4),
    (126500902, 1, '250MG7W--', 26, 13, -57, -71, 6);

INSERT INTO gpub (grp_id, seq_no, pub_ref, pub_no) VALUES
    (126500901, 1, 'API/A', 5203),
    (126500902, 1, 'API/A', 5203);

-- Error: the up-link station's beamwidth of 280 degrees.
INSERT INTO e_as_stn (grp_id, seq_no, stn_name, stn_type, act_code, ctry, lat_deg, lat_ns, lat_min, lat_sec, long_deg, long_ew, long_min, long_sec, lat_dec, long_dec, ant_alt, ant_diam, bmwdth, gain, noise_t, pattern_id) VALUES
    (126500901, 1, 'TYPICAL-KU-1', 'T', 'A', 'NOR', 60, 'N', 0, 0, 10, 'E', 0, 0, 60, 10, NULL, 0.75, 2.6, 36.5, 140, 1),
    (126500902, 1, 'TYPICAL-KU-1', 'T', 'A', 'NOR', 60, 'N', 0, 0, 10, 'E', 0, 0, 60, 10, NULL, 0.75, 280, 39, NULL, 1);

INSERT INTO e_srvcls (grp_id, seq_e_as, seq_no, stn_cls, nat_srv) VALUES
    (126500901, 1, 1, 'TC', 'CP'),
    (126500902, 1, 1, 'TC', 'CP');
