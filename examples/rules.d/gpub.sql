-- Rules of the publication-reference validator (gpub): the texts of the
-- group check of pub_ref (611 in space notices, 1611 in earth-station
-- notices), the references it asks for, and the check switched on.

WITH m(val_no, rul_id, seq_no, sever_code, msg_txt) AS (VALUES
    (611, '4.1', 1, 'F', 'Publication references RES46/A and RES46/C both needed for a notification under 9.11A or Resolution 46'),
    (611, '4.2', 1, 'F', 'Coordination reference given but the nominal longitude of the earth station is missing'),
    (611, '5.1', 1, 'F', 'Advance publication or coordination request reference (AR11/A, API/A, SPA-AA or AP30-30A/F/C) missing'),
    (611, '5.2', 1, 'F', 'Reference RES46/A or API/A needed for coordination under 9.11A or Resolution 46'),
    (611, '5.3', 1, 'F', 'Publication references RES46/A and RES46/C both needed for a notification under 9.11A or Resolution 46'),
    (611, '6.1', 1, 'F', 'Reference AP30-30A/F/C given for a group with station classes other than ED, EK, ER and ET'),
    (611, '6.2', 1, 'F', 'Reference AP30-30A/F/C given but no assignment of the group lies in the bands of that procedure'))
INSERT INTO vr_val_msg ("language", spa_earth, ntc_code, emi_rcp, val_no, rul_id, seq_no, sever_code, msg_txt)
    SELECT DISTINCT 'E', b.spa_earth, b.ntc_code, 'B', b.val_no, m.rul_id, m.seq_no, m.sever_code, m.msg_txt
    FROM m JOIN vr_basic b ON (b.spa_earth = 'S' AND b.val_no = m.val_no) OR (b.spa_earth = 'E' AND b.val_no = m.val_no + 1000)
    WHERE NOT EXISTS (SELECT 1 FROM vr_val_msg x WHERE x.spa_earth = b.spa_earth AND x.ntc_code = b.ntc_code
                      AND x.val_no = b.val_no AND x.rul_id = m.rul_id AND x.seq_no = m.seq_no);

-- References of the special procedures that the group check recognises.
INSERT INTO vr_bas_lst (spa_earth, ntc_code, emi_rcp, val_no, seq_no, sym_lst)
    SELECT b.spa_earth, b.ntc_code, b.emi_rcp, b.val_no, s.seq_no, s.sym_lst
    FROM vr_basic b JOIN (SELECT 9 AS seq_no, 'SPA-AA' AS sym_lst UNION ALL SELECT 10, 'AP30-30A/F/C') s ON 1 = 1
    WHERE b.val_no IN (611, 1611)
      AND NOT EXISTS (SELECT 1 FROM vr_bas_lst x WHERE x.spa_earth = b.spa_earth AND x.val_no = b.val_no
                      AND x.sym_lst = s.sym_lst);

UPDATE vr_basic SET xtend_chk = -1 WHERE val_no IN (611, 1611);
