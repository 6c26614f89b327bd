-- 126500010: radio astronomy station TALLOWMERE (United Kingdom), an earth
-- station notice of type R: one receiving antenna observing the 1400-1427
-- MHz band (spectral-line observations of a single dish), pointed within an
-- azimuth range and between a minimum and a maximum elevation. A radio
-- astronomy station emits nothing and states no satellite, nominal
-- longitude, horizon, antenna altitude, gain, beamwidth or diameter.
-- Group id: 1265010 and a two-digit group number.
-- Deliberate errors:
--   * the antenna's gain of 45 dBi is given (e_ant.gain, not on type R)
--   * the azimuth range from 60 to 300 degrees is wider than 180 degrees
--     (e_stn.azm_to)
--   * the minimum elevation of the station is missing (e_stn.elev_min,
--     needed on type R)

INSERT INTO notice (ntc_id, act_code, adm, adm_ref_id, ntc_type, ntf_rsn, ntf_occurs, prov, plan_id, ntwk_org, st_cur, st_prv, d_st_cur, d_rcv, d_adm, d_upd, tgt_ntc_id, f_adm_proxi, f_int_ext, f_aes_char, f_aa_type, f_mod_type) VALUES
    (126500010, 'A', 'G', 'TLM-RA-01', 'R', 'N', '1', '11.2', NULL, NULL, '07', '05', '2026-06-22 00:00:00', '2026-06-08 00:00:00', '2026-06-01 00:00:00', '2026-06-22 00:00:00', NULL, 'N', 'E', 'N', NULL, NULL);

INSERT INTO com_el (ntc_id, act_code, adm, adm_ref_id, ntc_type, ntf_rsn, ntwk_org, plan_id, prov, st_cur, d_rcv, tgt_ntc_id, sat_name, stn_name, ctry, long_nom, lat_dec, long_dec) VALUES
    (126500010, 'A', 'G', 'TLM-RA-01', 'R', 'N', NULL, NULL, '11.2', '07', '2026-06-08 00:00:00', NULL, NULL, 'TALLOWMERE', 'G', NULL, 54.3417, -3.1708);

INSERT INTO e_stn (ntc_id, stn_name, ctry, lat_deg, lat_ns, lat_min, lat_sec, long_deg, long_ew, long_min, long_sec, lat_dec, long_dec, sat_name, long_nom, ant_alt, azm_fr, azm_to, elev_min, elev_max, diag_hor, f_active, f_pfd_se) VALUES
    (126500010, 'TALLOWMERE', 'G', 54, 'N', 20, 30, 3, 'W', 10, 15, 54.3417, -3.1708, NULL, NULL, NULL, 60, 300, NULL, 85, NULL, 'Y', NULL);

INSERT INTO e_ant (ntc_id, emi_rcp, beam_name, act_code, beam_old, bmwdth, gain, ant_diam, diag_e, diag_crdn, pattern_id) VALUES
    (126500010, 'R', 'TLM-RA', 'A', NULL, NULL, 45, NULL, NULL, NULL, 1);

INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp, act_code, adm_resp, bdwdth, d_inuse, d_rcv, freq_min, freq_max, noise_t, op_agcy, polar_type, polar_ang, prd_valid, prov, pwr_max, elev_min, observ_cls, reg_op_fr, reg_op_to, ra_stn_type, st_cur) VALUES
    (126501001, 126500010, 'TLM-RA', 'R', 'A', 'G', 27000, '2027-01-01 00:00:00', '2026-06-08 00:00:00', 1400, 1427, 20, 1, NULL, NULL, NULL, '11.2', NULL, 5, 'SP', 0, 24, 'S', '07');

INSERT INTO srv_cls (grp_id, seq_no, stn_cls, nat_srv) VALUES
    (126501001, 1, 'RA', NULL);

INSERT INTO assgn (grp_id, seq_no, freq_assgn, freq_sym, freq_mhz) VALUES
    (126501001, 1, 1413.5, 'M', 1413.5);

INSERT INTO freq (grp_id, seq_no, ntc_id, ntc_type, emi_rcp, beam_name, freq_assgn, freq_sym, freq_mhz, freq_min, freq_max, bdwdth) VALUES
    (126501001, 1, 126500010, 'R', 'R', 'TLM-RA', 1413.5, 'M', 1413.5, 1400, 1427, 27000);
