-- 126500005: Appendix-30 notification of plan assignments (notification
-- reason N, provision 5.1.2, plan 30_2) of the broadcasting-satellite network
-- ALDEBARAN-7W at 7 degrees west, validated with demo_plan_rules.sql.
-- It takes the whole plan path: the geostationary row, planned straps and
-- notice links, straps and NGMA rows, a down-link beam with two groups and
-- a feeder-link beam with one, each group with its assignments, emissions,
-- modulation characteristics, provisions, publications, service classes
-- and areas, associated space and earth stations.
-- Group ids: 1265005 and a two-digit group number.
-- Its deliberate errors are added by the scripts 126500005_*.sql beside
-- this one (a notice link to itself, a strap symbol X, a negative NGMA
-- noise temperature, planned straps crossed and one turned round, a
-- provision repeated).

INSERT INTO notice (ntc_id, act_code, adm, adm_ref_id, ntc_type, ntf_rsn, ntf_occurs, prov, plan_id, ntwk_org, st_cur, st_prv, d_st_cur, d_rcv, d_adm, d_upd, tgt_ntc_id, f_adm_proxi, f_int_ext, f_aes_char, f_aa_type, f_mod_type) VALUES
    (126500005, 'A', 'F', 'ALD7W-P01', 'G', 'N', '1', '5.1.2', '30_2', NULL, '07', '05', '2024-09-02 00:00:00', '2024-08-19 00:00:00', '2024-08-12 00:00:00', '2024-09-02 00:00:00', NULL, 'N', 'E', 'N', NULL, NULL);

INSERT INTO com_el (ntc_id, act_code, adm, adm_ref_id, ntc_type, ntf_rsn, ntwk_org, plan_id, prov, st_cur, d_rcv, tgt_ntc_id, sat_name, stn_name, ctry, long_nom, lat_dec, long_dec) VALUES
    (126500005, 'A', 'F', 'ALD7W-P01', 'G', 'N', NULL, '30_2', '5.1.2', '07', '2024-08-19 00:00:00', NULL, 'ALDEBARAN-7W', NULL, NULL, -7, NULL, NULL);

INSERT INTO adm_assoc (ntc_id, adm) VALUES
    (126500005, 'LUX');

INSERT INTO geo (ntc_id, sat_name, long_nom, long_orig, tol_east, tol_west, inclin_exc, f_active, f_off_axis, f_pfd_lim) VALUES
    (126500005, 'ALDEBARAN-7W', -7, NULL, 0.1, 0.1, 0.05, 'Y', 'N', 'N');

-- The plan submission of the operator's other network, coordinated with it.
INSERT INTO ntc_lnk (ntc_id, lnk_ntc_id, ntf_rsn, lnkntf_rsn) VALUES
    (126500005, 126500004, 'N', 'P');

INSERT INTO s_beam (ntc_id, emi_rcp, beam_name, act_code, beam_old, gain, pnt_acc, diag_gain, pattern_id, f_steer, sr_type) VALUES
    (126500005, 'E', 'ALD7W-BSS', 'A', NULL, 38, 0.1, NULL, 1, 'N', NULL),
    (126500005, 'R', 'ALD7W-FL', 'A', NULL, 40, 0.1, NULL, 10, 'N', NULL);

INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp, act_code, adm_resp, area_no, bdwdth, d_inuse, d_rcv, eirp_nom, freq_min, freq_max, noise_t, op_agcy, polar_type, polar_ang, prd_valid, prov, pwr_max, plan_categ, plan_status, st_cur) VALUES
    (126500501, 126500005, 'ALD7W-BSS', 'E', 'A', 'F', NULL, 27000, '2026-03-01 00:00:00', '2024-08-19 00:00:00', 57, 12245.36, 12245.36, NULL, 1, 'L', NULL, 15, '5.1.2', 18, '2', 'A', '07'),
    (126500502, 126500005, 'ALD7W-BSS', 'E', 'A', 'F', NULL, 27000, '2026-03-01 00:00:00', '2024-08-19 00:00:00', 57, 12274.52, 12274.52, NULL, 1, 'R', NULL, 15, '5.1.2', 18, '2', 'A', '07'),
    (126500503, 126500005, 'ALD7W-FL', 'R', 'A', 'F', NULL, 27000, '2026-03-01 00:00:00', '2024-08-19 00:00:00', NULL, 17345.36, 17374.52, 800, 1, 'L', NULL, 15, '5.1.2', NULL, '2', 'A', '07');

INSERT INTO srv_cls (grp_id, seq_no, stn_cls, nat_srv) VALUES
    (126500501, 1, 'EB', 'CV'),
    (126500502, 1, 'EB', 'CV'),
    (126500503, 1, 'EC', 'CP');

INSERT INTO srv_area (grp_id, ctry) VALUES
    (126500501, 'F'),
    (126500501, 'LUX'),
    (126500502, 'F');

INSERT INTO assgn (grp_id, seq_no, freq_assgn, freq_sym, freq_mhz) VALUES
    (126500501, 1, 12245.36, 'M', 12245.36),
    (126500502, 1, 12274.52, 'M', 12274.52),
    (126500503, 1, 17345.36, 'M', 17345.36),
    (126500503, 2, 17374.52, 'M', 17374.52);

INSERT INTO freq (grp_id, seq_no, ntc_id, ntc_type, emi_rcp, beam_name, freq_assgn, freq_sym, freq_mhz, freq_min, freq_max, bdwdth) VALUES
    (126500501, 1, 126500005, 'G', 'E', 'ALD7W-BSS', 12245.36, 'M', 12245.36, 12231.86, 12258.86, 27000),
    (126500502, 1, 126500005, 'G', 'E', 'ALD7W-BSS', 12274.52, 'M', 12274.52, 12261.02, 12288.02, 27000),
    (126500503, 1, 126500005, 'G', 'R', 'ALD7W-FL', 17345.36, 'M', 17345.36, 17331.86, 17358.86, 27000),
    (126500503, 2, 126500005, 'G', 'R', 'ALD7W-FL', 17374.52, 'M', 17374.52, 17361.02, 17388.02, 27000);

INSERT INTO emiss (grp_id, seq_no, design_emi, pep_max, pep_min, pwr_ds_max, pwr_ds_min, c_to_n) VALUES
    (126500501, 1, '27M0G7W', 18, NULL, -56.3, NULL, 11),
    (126500502, 1, '27M0G7W', 18, NULL, -56.3, NULL, 11),
    (126500503, 1, '27M0G7W', 30, NULL, -44.3, NULL, 15);

INSERT INTO mod_char (grp_id, seq_emiss, i_nrgy_dsp, i_mod_typ, i_mplx_typ, bit_rate, nbr_phase) VALUES
    (126500501, 1, '4', '2', '2', 45000, 8),
    (126500502, 1, '4', '2', '2', 45000, 8),
    (126500503, 1, '4', '2', '2', 45000, 8);

INSERT INTO provn (grp_id, seq_no, coord_prov, agree_st, adm, ctry, ntwk_org, coord_st) VALUES
    (126500501, 1, '4.1.1A', 'C', 'E', NULL, NULL, NULL),
    (126500502, 1, '4.1.1A', 'C', 'I', NULL, NULL, NULL),
    (126500503, 1, '4.1.1A', 'A', 'E', NULL, NULL, NULL);

INSERT INTO gpub (grp_id, seq_no, pub_ref, pub_no) VALUES
    (126500501, 1, 'AP30/E', 812),
    (126500502, 1, 'AP30/E', 812),
    (126500503, 1, 'AP30A/E', 812);

-- Reception at a typical dish; the feeder link from the uplink station.
INSERT INTO e_as_stn (grp_id, seq_no, stn_name, stn_type, act_code, ctry, lat_deg, lat_ns, lat_min, lat_sec, long_deg, long_ew, long_min, long_sec, lat_dec, long_dec, ant_alt, ant_diam, bmwdth, gain, noise_t, pattern_id) VALUES
    (126500501, 1, 'TYPICAL-BSS-1', 'T', 'A', 'F', 46, 'N', 0, 0, 2, 'E', 0, 0, 46, 2, NULL, 0.45, 3.7, 34, 160, 1),
    (126500503, 1, 'ROUSSET-FL', 'S', 'A', 'F', 43, 'N', 28, 30, 5, 'E', 37, 0, 43.475, 5.6167, 320, 7, 0.18, 60.2, NULL, 1);

INSERT INTO e_srvcls (grp_id, seq_e_as, seq_no, stn_cls, nat_srv) VALUES
    (126500501, 1, 1, 'TB', 'CV'),
    (126500503, 1, 1, 'TC', 'CP');

-- The down-link groups are relayed by a beam of the operator's satellite at 5 west.
INSERT INTO s_as_stn (grp_id, sat_name, beam_name, act_code, sat_old, beam_old, stn_type, long_nom) VALUES
    (126500502, 'ALDEBARAN-5W', 'ALD5W-ISL', 'A', NULL, NULL, 'G', -5);

-- Feeder-link channels strapped to down-link channels.
INSERT INTO pl_strap (ntc_id, grp_id_up, grp_id_dn, freq_up, freq_dn, pbeam_name, multibeam_set, exop_set, f_victim_op, agg_tolerance) VALUES
    (126500005, 126500503, 126500501, 17345.36, 12245.36, 'ALD7W-BSS', NULL, NULL, 'N', 0.45),
    (126500005, 126500503, 126500502, 17374.52, 12274.52, 'ALD7W-BSS', NULL, NULL, 'N', 0.45);

INSERT INTO strap (ntc_id, strp_id, act_code, beam_up, beam_dn, freq_symup, freq_symdn, freq_up, freq_dn) VALUES
    (126500005, 1, 'A', 'ALD7W-FL', 'ALD7W-BSS', 'M', 'M', 17345.36, 12245.36),
    (126500005, 2, 'A', 'ALD7W-FL', 'ALD7W-BSS', 'M', 'M', 17374.52, 12274.52);

INSERT INTO ngma (ntc_id, ngma_id, act_code, strp_id_fr, strp_id_to, stn_name, noise_t_lo, gain_as_lo, noise_t_hr, gain_as_hr) VALUES
    (126500005, 1, 'A', 1, 2, 'ROUSSET-FL', 800, 60.2, 1200, 58);
