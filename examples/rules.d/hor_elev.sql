-- Horizon rows: the first row's checks against the horizon diagram
-- switched on, and their texts.

UPDATE vr_basic SET xtend_chk = -1 WHERE spa_earth = 'E' AND val_no IN (1025, 1026);

INSERT INTO vr_val_msg ("language", spa_earth, ntc_code, emi_rcp, val_no, rul_id, seq_no, sever_code, msg_txt) VALUES
    ('E', 'E', 'all', 'B', 1025, '4', 1, 'F', 'Horizon missing: give either horizon elevations or a horizon diagram'),
    ('E', 'E', 'all', 'B', 1025, '5', 1, 'W', 'Horizon elevations given together with a horizon diagram'),
    ('E', 'E', 'all', 'B', 1025, '6', 1, 'W', 'Horizon elevations must start at azimuth 0'),
    ('E', 'E', 'all', 'B', 1026, '5', 1, 'F', 'Horizon elevation of the first azimuth missing'),
    ('E', 'E', 'all', 'B', 1026, '6', 1, 'W', 'Horizon elevation given together with a horizon diagram');
