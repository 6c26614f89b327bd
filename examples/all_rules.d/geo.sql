-- Rules of the satellite position validators: the geostationary row (geo),
-- the aggregate pfd rows (c_pfd), the non-geostationary system (non_geo,
-- sat_oper). Their hard-coded checks switched on, and the texts of those
-- checks and of the structure findings.

UPDATE vr_basic SET xtend_chk = -1 WHERE spa_earth = 'S' AND val_no IN (100, 101, 109, 110, 273, 200, 202, 203, 210, 212);

WITH m(val_no, rul_id, seq_no, sever_code, msg_txt) AS (VALUES
    (100, '2', 2, 'W', 'Satellite name not found in the reference list rf_sat_name (modification or suppression)'),
    (100, '3', 1, 'F', 'No advance publication of this satellite name in status 50 in the production database'),
    (100, '3', 2, 'F', 'No coordination request of this satellite name in status 50 in the production database'),
    (101, '3', 1, 'F', 'Nominal longitude differs from that of the satellite in the reference list'),
    (101, '3', 2, 'W', 'Nominal longitude differs from that of the satellite in the reference list'),
    (101, '3', 3, 'W', 'Satellite name not in the reference list: nominal longitude not verified'),
    (101, '3', 4, 'F', 'Satellite name not in the reference list: nominal longitude not verified'),
    (101, '4.1', 1, 'F', 'Nominal longitude outside the orbital arc of the 11.7-12.2 GHz plan (-37.2 to 146)'),
    (101, '4.2', 1, 'F', 'Nominal longitude outside the windows of the 11.7-12.2 GHz plan'),
    (101, '4.2', 2, 'F', 'Nominal longitude reserved in the 11.7-12.2 GHz plan'),
    (101, '4.3', 1, 'F', 'Off the plan positions, every transmitting beam must keep gain + peak power at 56 dB or below'),
    (101, '5.1', 1, 'F', 'Nominal longitude outside the orbital arc of the 12.2-12.5 GHz plan (-175.2 to -44)'),
    (101, '5.2', 1, 'F', 'Nominal longitude outside the orbital arc of the 12.2-12.7 GHz plan (-175.2 to -54)'),
    (109, '3', 1, 'F', 'Off-axis flag must be Y: EC groups in 12750-13250, 13750-14500 or 29500-30000 MHz'),
    (109, '3', 2, 'W', 'Off-axis flag Y without an EC group in 12750-13250, 13750-14500 or 29500-30000 MHz'),
    (110, '3', 1, 'F', 'Pfd-limit flag must be Y: EN, EO or EQ groups in 1164-1215 MHz'),
    (110, '3', 2, 'W', 'Pfd-limit flag Y without an EN, EO or EQ group in 1164-1215 MHz'),
    (273, '5', 1, 'F', 'Aggregate pfd row 4990-5000 MHz missing (EN, EO or EQ groups in 5010-5030 MHz)'),
    (273, '6', 1, 'F', 'Aggregate pfd row 5030-5150 MHz missing (EN, EO or EQ groups in 5010-5030 MHz)'),
    (273, '7', 1, 'F', 'Aggregate pfd row 15350-15400 MHz missing (EC groups in 15430-15630 MHz)'),
    (273, '8', 1, 'F', 'Aggregate pfd row 35500-36000 MHz missing (EH, EW or EM emission groups in 35500-36000 MHz)'),
    (273, '9', 1, 'F', 'Aggregate pfd row 42500-43500 MHz missing (EC, EB or EV groups in 42000-42500 MHz)'),
    (200, '3', 1, 'F', 'Satellite system name not found in the reference list rf_sat_name'),
    (200, '3', 2, 'W', 'Satellite system name not found in the reference list rf_sat_name (modification or suppression)'),
    (200, '4', 1, 'F', 'No advance publication of this satellite system name in status 50 in the production database'),
    (202, '3', 1, 'F', 'Number of satellites in the northern hemisphere missing: EC groups in 3400-4200 MHz'),
    (203, '3', 1, 'F', 'Number of satellites in the southern hemisphere missing: EC groups in 3400-4200 MHz'),
    (210, '3', 1, 'F', 'Epfd flag must be Y: EC groups in 10700-11700 MHz'),
    (210, '4', 1, 'F', 'Epfd flag must be Y: EC groups in 11700-12750 MHz'),
    (212, '3', 1, 'F', 'Pfd-limit flag missing: EN, EO or EQ groups in 1164-1215 MHz'))
INSERT INTO vr_val_msg ("language", spa_earth, ntc_code, emi_rcp, val_no, rul_id, seq_no, sever_code, msg_txt)
    SELECT DISTINCT 'E', b.spa_earth, b.ntc_code, 'B', m.val_no, m.rul_id, m.seq_no, m.sever_code, m.msg_txt
    FROM m JOIN vr_basic b ON b.val_no = m.val_no AND b.spa_earth = 'S'
    WHERE NOT EXISTS (SELECT 1 FROM vr_val_msg x WHERE x.spa_earth = b.spa_earth AND x.ntc_code = b.ntc_code
                      AND x.val_no = m.val_no AND x.rul_id = m.rul_id AND x.seq_no = m.seq_no);

-- Structure findings of the position validators, and the production look-up
-- passed over on a site without a production database.
WITH v(val_no, msg_txt) AS (VALUES
    (150, 'Strap rows given without the straps option'),
    (160, 'NGMA rows given without the straps option'))
INSERT INTO vr_val_msg ("language", spa_earth, ntc_code, emi_rcp, val_no, rul_id, seq_no, sever_code, msg_txt)
    SELECT 'E', 'S', 'gxttc', 'B', v.val_no, '0', 1, 'F', v.msg_txt
    FROM v
    WHERE NOT EXISTS (SELECT 1 FROM vr_val_msg x WHERE x.spa_earth = 'S' AND x.ntc_code = 'gxttc'
                      AND x.val_no = v.val_no AND x.rul_id = '0' AND x.seq_no = 1);
INSERT INTO vr_val_msg ("language", spa_earth, ntc_code, emi_rcp, val_no, rul_id, seq_no, sever_code, msg_txt)
    SELECT 'E', 'B', 'all', 'B', 0, 'R', 97, 'W', 'Production database not defined: its look-up was passed over'
    WHERE NOT EXISTS (SELECT 1 FROM vr_val_msg x WHERE x.val_no = 0 AND x.rul_id = 'R' AND x.seq_no = 97);
