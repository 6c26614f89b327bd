-- Earth-station antennas: the hard-coded checks of e_ant switched on, and
-- their texts.

UPDATE vr_basic SET xtend_chk = -1 WHERE spa_earth = 'E' AND val_no IN (1030, 1031, 1035, 1043, 1044, 1045);

INSERT INTO vr_val_msg ("language", spa_earth, ntc_code, emi_rcp, val_no, rul_id, seq_no, sever_code, msg_txt) VALUES
    ('E', 'E', 'all', 'B', 1030, '3', 1, 'F', 'No transmitting antenna under this provision'),
    ('E', 'E', 'all', 'B', 1031, '3', 1, 'F', 'Modified antenna not found in the notice it modifies'),
    ('E', 'E', 'all', 'B', 1035, '4', 1, 'W', 'Beamwidth outside the range that the gain allows'),
    ('E', 'E', 'all', 'B', 1043, '3', 2, 'W', 'Coordination diagram missing'),
    ('E', 'E', 'all', 'B', 1044, '3', 1, 'F', 'Antenna diameter needed: the beam works in 13750-14000 MHz'),
    ('E', 'E', 'all', 'B', 1044, '4', 1, 'W', 'Antenna diameter below the smallest allowed'),
    ('E', 'E', 'all', 'B', 1045, '4', 1, 'F', 'Antenna pattern not in the reference list');
