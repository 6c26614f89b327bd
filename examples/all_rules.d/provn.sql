-- Texts of the coordination-provision validator's own findings (provn), in
-- space notices (620-624) and earth-station notices (1620-1624), for both
-- rules databases: a plan run records them too (the ntf_occurs gate of
-- coord_prov and the repeated rows of adm run whatever the checks switched
-- on). Which checks are on is each rules database's own choice.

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
