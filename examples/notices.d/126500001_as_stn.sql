-- Associated stations of HESPERIA-13E (126500001) with deliberate errors:
--   * station 2 of group 126500102 bears the name of the station of group
--     126500101 on the same beam with another gain (e_as_stn.stn_name)
--   * station 3 of group 126500102 at 180 degrees west with no minutes or
--     seconds (e_as_stn.long_deg) and at 90 degrees north with 30 seconds
--     (e_as_stn.lat_sec)
--   * the up-link group 126500103 also works with PACIFICA-170W, more than
--     162.5 degrees from the satellite (s_as_stn.long_nom)

INSERT INTO e_as_stn (grp_id, seq_no, stn_name, stn_type, act_code, ctry, lat_deg, lat_ns, lat_min, lat_sec, long_deg, long_ew, long_min, long_sec, lat_dec, long_dec, ant_alt, ant_diam, bmwdth, gain, noise_t, pattern_id) VALUES
    (126500102, 2, 'TYPICAL-TC-1', 'T', 'A', 'F', 45, 'N', 0, 0, 2, 'E', 0, 0, 45, 2, NULL, 0.9, 2.6, 36, 120, 1),
    (126500102, 3, 'DATELINE-TC', 'T', 'A', 'F', 90, 'N', 0, 30, 180, 'W', 0, 0, 90, -180, NULL, 0.6, 3.1, 35, 120, 1);

INSERT INTO e_srvcls (grp_id, seq_e_as, seq_no, stn_cls, nat_srv) VALUES
    (126500102, 2, 1, 'TC', 'CR'),
    (126500102, 3, 1, 'TC', 'CR');

INSERT INTO s_as_stn (grp_id, sat_name, beam_name, act_code, sat_old, beam_old, stn_type, long_nom) VALUES
    (126500103, 'PACIFICA-170W', 'PAC170W-FEED', 'A', NULL, NULL, 'G', -170);
