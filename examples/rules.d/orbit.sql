-- Rules of the orbit validator (orbit, phase): its hard-coded checks
-- switched on (apogee against perigee, argument of perigee of an
-- elliptical orbit, operating height, height between perigee and apogee,
-- repeat period) and their texts.

UPDATE vr_basic SET xtend_chk = -1 WHERE spa_earth = 'S' AND val_no IN (240, 241, 242, 243, 248);

-- Apogee against perigee is the check of perig_exp, on mantissa x 10^exponent:
-- the cross-check of the mantissas alone (perig <= apog) goes, as it fails
-- every orbit whose two exponents differ.
DELETE FROM vr_cx_chk WHERE spa_earth = 'S' AND val_no = 239 AND rul_id = '21';
UPDATE vr_basic SET cx_chk = 0 WHERE spa_earth = 'S' AND val_no = 239;

-- Rule 2 of op_ht is both the range of its mantissa and the height check.
UPDATE vr_val_msg SET sever_code = 'F',
    msg_txt = 'orbit.op_ht (operating height): mantissa outside 0 to 999999, '
              || 'or height op_ht x 10^op_ht_exp outside 700 to 36000 km'
    WHERE spa_earth = 'S' AND val_no = 242 AND rul_id = '2' AND seq_no = 1;

WITH m(val_no, rul_id, seq_no, sever_code, msg_txt) AS (VALUES
    (240, '4', 1, 'F', 'Apogee (apog x 10^apog_exp) below the perigee (perig x 10^perig_exp)'),
    (241, '3', 1, 'F', 'Argument of the perigee missing: the apogee and perigee of the plane differ'),
    (243, '5', 1, 'F', 'Operating height not between the perigee and the apogee of the plane'),
    (248, '3', 1, 'F', 'Repeat period missing for a plane that keeps its station (f_stn_keep Y)'),
    (248, '4', 1, 'F', 'Repeat period given in part: days, hours, minutes and seconds go together'))
INSERT INTO vr_val_msg ("language", spa_earth, ntc_code, emi_rcp, val_no, rul_id, seq_no, sever_code, msg_txt)
    SELECT DISTINCT 'E', b.spa_earth, b.ntc_code, 'B', m.val_no, m.rul_id, m.seq_no, m.sever_code, m.msg_txt
    FROM m JOIN vr_basic b ON b.val_no = m.val_no AND b.spa_earth = 'S'
    WHERE NOT EXISTS (SELECT 1 FROM vr_val_msg x WHERE x.spa_earth = b.spa_earth AND x.ntc_code = b.ntc_code
                      AND x.val_no = m.val_no AND x.rul_id = m.rul_id AND x.seq_no = m.seq_no);

-- "Both exponents or neither" is the rule of perig_exp, the later of the
-- two: a plane's slots are filled field by field, so a rule on apog_exp
-- would read the perigee exponent of the plane before (or none, on the
-- first plane).
UPDATE vr_dpnd SET val_no = 240, rel_val_no = '238' WHERE spa_earth = 'S' AND val_no = 238 AND rul_id = '31';
UPDATE vr_val_msg SET val_no = 240 WHERE spa_earth = 'S' AND val_no = 238 AND rul_id = '31';
UPDATE vr_basic SET dpnd_chk = 0 WHERE spa_earth = 'S' AND val_no = 238;
UPDATE vr_basic SET dpnd_chk = -1 WHERE spa_earth = 'S' AND val_no = 240;
