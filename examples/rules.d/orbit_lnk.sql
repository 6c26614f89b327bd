-- Rules of the orbit-link validator (orbit_lnk): the checks that hold a
-- link against the notice's beams (beam_name), its number of planes
-- (orb_id) and the satellites of the link's plane (orb_sat_id), switched
-- on. A link names a beam of the notice, whose form is the beam's own rule:
-- rule "2" of the link's beam is the check's. The range of a plane or a
-- satellite shares its text with the check (rule "2", message 1); message
-- 2 is the check's when the system or the plane has no row to count.
UPDATE vr_basic SET xtend_chk = -1, chk_type = NULL, like_patt = NULL WHERE spa_earth = 'S' AND val_no = 301;
UPDATE vr_basic SET xtend_chk = -1 WHERE spa_earth = 'S' AND val_no IN (302, 303);

UPDATE vr_val_msg SET sever_code = 'F', msg_txt = 'orbit_lnk.beam_name (beam of the link): no beam of this name in the notice (s_beam)' WHERE spa_earth = 'S' AND val_no = 301 AND rul_id = '2' AND seq_no = 1;
UPDATE vr_val_msg SET sever_code = 'F', msg_txt = 'orbit_lnk.orb_id (orbital plane of the link): value must be a number from 1 to the number of planes of the system (non_geo.nbr_plane)' WHERE spa_earth = 'S' AND val_no = 302 AND rul_id = '2' AND seq_no = 1;
UPDATE vr_val_msg SET sever_code = 'F', msg_txt = 'orbit_lnk.orb_sat_id (satellite of the link): value must be a number from 1 to the number of satellites of its plane (orbit.nbr_sat_pl)' WHERE spa_earth = 'S' AND val_no = 303 AND rul_id = '2' AND seq_no = 1;

WITH m(val_no, msg_txt) AS (VALUES
    (302, 'orbit_lnk.orb_id (orbital plane of the link): the system has no non_geo row giving its number of planes'),
    (303, 'orbit_lnk.orb_sat_id (satellite of the link): the plane of the link has no orbit row'))
INSERT INTO vr_val_msg ("language", spa_earth, ntc_code, emi_rcp, val_no, rul_id, seq_no, sever_code, msg_txt)
    SELECT DISTINCT 'E', b.spa_earth, b.ntc_code, 'B', m.val_no, '2', 2, 'F', m.msg_txt
    FROM m JOIN vr_basic b ON b.val_no = m.val_no AND b.spa_earth = 'S'
    WHERE NOT EXISTS (SELECT 1 FROM vr_val_msg x WHERE x.spa_earth = b.spa_earth AND x.ntc_code = b.ntc_code
                      AND x.val_no = m.val_no AND x.rul_id = '2' AND x.seq_no = 2);
