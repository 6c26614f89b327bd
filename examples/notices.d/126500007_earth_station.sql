-- 126500007: specific earth station SKIBOTN-2 (Norway) working with
-- POLARIS-LEO, a transmitting and a receiving antenna, the antennas'
-- minimum elevation at eight azimuths and a horizon of twelve points.
-- A station tracking a low orbit gives no operating arc and no minimum
-- or maximum elevation of its own (its antennas' minimum elevations stand
-- in e_ant_elev; a maximum elevation belongs to type R notices). It carries no deliberate error yet: each validator adds
-- its own.
-- Group ids: 1265007 and a two-digit group number.

INSERT INTO notice (ntc_id, act_code, adm, adm_ref_id, ntc_type, ntf_rsn, ntf_occurs, prov, plan_id, ntwk_org, st_cur, st_prv, d_st_cur, d_rcv, d_adm, d_upd, tgt_ntc_id, f_adm_proxi, f_int_ext, f_aes_char, f_aa_type, f_mod_type) VALUES
    (126500007, 'A', 'NOR', 'SKIBOTN-2-01', 'S', 'N', '1', '11.2', NULL, NULL, '07', '05', '2024-11-04 00:00:00', '2024-10-21 00:00:00', '2024-10-14 00:00:00', '2024-11-04 00:00:00', NULL, 'N', 'E', 'N', NULL, NULL);

INSERT INTO com_el (ntc_id, act_code, adm, adm_ref_id, ntc_type, ntf_rsn, ntwk_org, plan_id, prov, st_cur, d_rcv, tgt_ntc_id, sat_name, stn_name, ctry, long_nom, lat_dec, long_dec) VALUES
    (126500007, 'A', 'NOR', 'SKIBOTN-2-01', 'S', 'N', NULL, NULL, '11.2', '07', '2024-10-21 00:00:00', NULL, 'POLARIS-LEO', 'SKIBOTN-2', 'NOR', NULL, 69.3917, 20.2667);

INSERT INTO e_stn (ntc_id, stn_name, ctry, lat_deg, lat_ns, lat_min, lat_sec, long_deg, long_ew, long_min, long_sec, lat_dec, long_dec, sat_name, long_nom, ant_alt, azm_fr, azm_to, elev_min, elev_max, diag_hor, f_active, f_pfd_se) VALUES
    (126500007, 'SKIBOTN-2', 'NOR', 69, 'N', 23, 30, 20, 'E', 16, 0, 69.3917, 20.2667, 'POLARIS-LEO', NULL, 150, NULL, NULL, NULL, NULL, NULL, 'Y', 'N');

INSERT INTO hor_elev (ntc_id, azm, elev_ang, hor_dist) VALUES
    (126500007, 0, 4, 6.5),
    (126500007, 30, 5.5, 4.2),
    (126500007, 60, 7, 3.1),
    (126500007, 90, 6, 3.8),
    (126500007, 120, 3.5, 8),
    (126500007, 150, 2, 12.4),
    (126500007, 180, 1.5, 15),
    (126500007, 210, 2.5, 10.7),
    (126500007, 240, 3, 9.3),
    (126500007, 270, 2, 11.6),
    (126500007, 300, 1, 20),
    (126500007, 330, 2.5, 9.9);

INSERT INTO e_ant (ntc_id, emi_rcp, beam_name, act_code, beam_old, bmwdth, gain, ant_diam, diag_e, diag_crdn, pattern_id) VALUES
    (126500007, 'E', 'SKB2-TX', 'A', NULL, 0.34, 54, 4.8, NULL, 70071, 1),
    (126500007, 'R', 'SKB2-RX', 'A', NULL, 0.5, 50.6, 4.8, NULL, 70072, 10);

-- Tracking a low orbit: the antennas go down to the horizon's elevation.
INSERT INTO e_ant_elev (ntc_id, azm, elev_ang) VALUES
    (126500007, 0, 5),
    (126500007, 45, 7),
    (126500007, 90, 6),
    (126500007, 135, 5),
    (126500007, 180, 5),
    (126500007, 225, 5),
    (126500007, 270, 5),
    (126500007, 315, 5);

INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp, act_code, bdwdth, d_inuse, d_rcv, freq_min, freq_max, noise_t, op_agcy, polar_type, polar_ang, prd_valid, prov, pwr_max, elev_min, st_cur) VALUES
    (126500701, 126500007, 'SKB2-TX', 'E', 'A', 500000, '2027-01-01 00:00:00', '2024-10-21 00:00:00', 29500, 30000, NULL, 3, 'L', NULL, 15, '11.2', 28, 5, '07'),
    (126500702, 126500007, 'SKB2-RX', 'R', 'A', 500000, '2027-01-01 00:00:00', '2024-10-21 00:00:00', 19700, 20200, 180, 3, 'R', NULL, 15, '11.2', NULL, 5, '07');

INSERT INTO srv_cls (grp_id, seq_no, stn_cls, nat_srv) VALUES
    (126500701, 1, 'TC', 'CP'),
    (126500702, 1, 'TC', 'CP');

INSERT INTO assgn (grp_id, seq_no, freq_assgn, freq_sym, freq_mhz) VALUES
    (126500701, 1, 29.75, 'G', 29750),
    (126500702, 1, 19.95, 'G', 19950);

INSERT INTO freq (grp_id, seq_no, ntc_id, ntc_type, emi_rcp, beam_name, freq_assgn, freq_sym, freq_mhz, freq_min, freq_max, bdwdth) VALUES
    (126500701, 1, 126500007, 'S', 'E', 'SKB2-TX', 29.75, 'G', 29750, 29500, 30000, 500000),
    (126500702, 1, 126500007, 'S', 'R', 'SKB2-RX', 19.95, 'G', 19950, 19700, 20200, 500000);

INSERT INTO emiss (grp_id, seq_no, design_emi, pep_max, pep_min, pwr_ds_max, pwr_ds_min, c_to_n) VALUES
    (126500701, 1, '500MG7W', 28, 15, -59, -72, 5),
    (126500702, 1, '500MG7W', 12, 2, -75, -85, 3);

INSERT INTO provn (grp_id, seq_no, coord_prov, agree_st, adm, ctry, ntwk_org, coord_st) VALUES
    (126500701, 1, '9.7', 'C', 'S', NULL, NULL, NULL),
    (126500702, 1, '9.7', 'C', 'FIN', NULL, NULL, NULL);

INSERT INTO gpub (grp_id, seq_no, pub_ref, pub_no) VALUES
    (126500701, 1, 'CR/C', 5188),
    (126500702, 1, 'CR/C', 5188);
