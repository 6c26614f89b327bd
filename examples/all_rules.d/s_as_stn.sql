-- Rules of the associated space stations of a space group (s_as_stn): the
-- texts of the validator's own checks, and those checks switched on.

WITH m(val_no, rul_id, seq_no, sever_code, msg_txt) AS (VALUES
    (735, '3', 1, 'W', 'Associated space stations of the group of different station types'),
    (735, '4', 1, 'F', 'Non-geostationary associated space station in an advance publication under 9.1/IB'),
    (736, '4', 1, 'F', 'Associated space station more than 162.5 degrees from the satellite, or at its longitude'))
INSERT INTO vr_val_msg ("language", spa_earth, ntc_code, emi_rcp, val_no, rul_id, seq_no, sever_code, msg_txt)
    SELECT DISTINCT 'E', b.spa_earth, b.ntc_code, 'B', m.val_no, m.rul_id, m.seq_no, m.sever_code, m.msg_txt
    FROM m JOIN vr_basic b ON b.val_no = m.val_no AND b.spa_earth = 'S'
    WHERE NOT EXISTS (SELECT 1 FROM vr_val_msg x WHERE x.spa_earth = b.spa_earth AND x.ntc_code = b.ntc_code
                      AND x.val_no = m.val_no AND x.rul_id = m.rul_id AND x.seq_no = m.seq_no);

UPDATE vr_basic SET xtend_chk = -1 WHERE spa_earth = 'S' AND val_no IN (735, 736);
