-- Earth-station row: the hard-coded checks of e_stn switched on, and their
-- texts. Rule ids are the sub-rules of each field's checks.

-- The maximum elevation is given on type R notices only, which give no
-- minimum elevation to compare it with: its cross-check is off.
UPDATE vr_basic SET cx_chk = 0 WHERE spa_earth = 'E' AND val_no = 1018;

UPDATE vr_basic SET xtend_chk = -1
    WHERE spa_earth = 'E' AND val_no IN (1002, 1006, 1010, 1012, 1014, 1015, 1016, 1019, 1020, 1021);

INSERT INTO vr_val_msg ("language", spa_earth, ntc_code, emi_rcp, val_no, rul_id, seq_no, sever_code, msg_txt) VALUES
    ('E', 'E', 'all', 'B', 1002, '4', 1, 'W', 'Country of the earth station does not belong to the notifying administration'),
    ('E', 'E', 'all', 'B', 1006, '5', 1, 'F', 'At 180 degrees of longitude the minutes and seconds must be zero'),
    ('E', 'E', 'all', 'B', 1010, '5', 1, 'F', 'At 90 degrees of latitude the minutes and seconds must be zero'),
    ('E', 'E', 'all', 'B', 1012, '3', 1, 'F', 'Nominal longitude missing for a geostationary satellite'),
    ('E', 'E', 'all', 'B', 1012, '3', 2, 'W', 'Nominal longitude given for a satellite that is not geostationary'),
    ('E', 'E', 'all', 'B', 1012, '4', 1, 'W', 'Nominal longitude differs from that of the satellite in the reference list'),
    ('E', 'E', 'all', 'B', 1014, '3', 1, 'W', 'Minimum elevation angle given where none is allowed'),
    ('E', 'E', 'all', 'B', 1014, '4', 1, 'F', 'Minimum elevation angle missing'),
    ('E', 'E', 'all', 'B', 1015, '3', 1, 'W', 'Start azimuth given where none is allowed'),
    ('E', 'E', 'all', 'B', 1015, '4', 1, 'F', 'Start azimuth missing'),
    ('E', 'E', 'all', 'B', 1016, '3', 1, 'W', 'End azimuth given where none is allowed'),
    ('E', 'E', 'all', 'B', 1016, '4', 1, 'F', 'End azimuth missing'),
    ('E', 'E', 'all', 'B', 1016, '5', 1, 'W', 'Operating arc wider than 180 degrees'),
    ('E', 'E', 'all', 'B', 1019, '5', 1, 'W', 'Decimal latitude does not match the degrees, minutes and seconds'),
    ('E', 'E', 'all', 'B', 1020, '5', 1, 'W', 'Decimal longitude does not match the degrees, minutes and seconds'),
    ('E', 'E', 'all', 'B', 1021, '3', 1, 'F', 'Pfd flag needed: a small transmitting antenna works in 13750-14000 MHz');
