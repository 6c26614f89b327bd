-- Rules of the coordination-provision validator (provn): the texts of its
-- own checks, in space notices (620-624) and earth-station notices
-- (1620-1624), the agreement statuses of a notification, and the checks
-- switched on.

WITH m(val_no, rul_id, seq_no, sever_code, msg_txt) AS (VALUES
    (620, '4', 1, 'W', 'Provisions given in a notice notified for coordination (reason C): check that they apply'),
    (621, '2', 2, 'F', 'Coordination provision missing in a notice that records the outcome of coordination (ntf_occurs R)'),
    (622, '3', 1, 'W', 'Agreement status must be O (agreement obtained) or R (refused) in a notification'),
    (623, '4', 1, 'F', 'Provision repeated: same provision, agreement status, administration and organisation as an earlier row'),
    (623, '5', 1, 'F', 'Provision repeated: same provision and agreement status as an earlier row, neither naming an administration or organisation'),
    (624, '3', 1, 'W', 'The administration is not a member of the network organisation'))
INSERT INTO vr_val_msg ("language", spa_earth, ntc_code, emi_rcp, val_no, rul_id, seq_no, sever_code, msg_txt)
    SELECT DISTINCT 'E', b.spa_earth, b.ntc_code, 'B', b.val_no, m.rul_id, m.seq_no, m.sever_code, m.msg_txt
    FROM m JOIN vr_basic b ON (b.spa_earth = 'S' AND b.val_no = m.val_no) OR (b.spa_earth = 'E' AND b.val_no = m.val_no + 1000)
    WHERE NOT EXISTS (SELECT 1 FROM vr_val_msg x WHERE x.spa_earth = b.spa_earth AND x.ntc_code = b.ntc_code
                      AND x.val_no = b.val_no AND x.rul_id = m.rul_id AND x.seq_no = m.seq_no);

-- A notification states the outcome of coordination: obtained or refused.
INSERT INTO vr_bas_lst (spa_earth, ntc_code, emi_rcp, val_no, seq_no, sym_lst)
    SELECT b.spa_earth, b.ntc_code, b.emi_rcp, b.val_no, s.seq_no, s.sym_lst
    FROM vr_basic b JOIN (SELECT 4 AS seq_no, 'O' AS sym_lst UNION ALL SELECT 5, 'R') s ON 1 = 1
    WHERE b.val_no IN (622, 1622)
      AND NOT EXISTS (SELECT 1 FROM vr_bas_lst x WHERE x.spa_earth = b.spa_earth AND x.val_no = b.val_no
                      AND x.sym_lst = s.sym_lst);

UPDATE vr_basic SET xtend_chk = -1 WHERE val_no IN (620, 622, 623, 624, 1620, 1622, 1623, 1624);
