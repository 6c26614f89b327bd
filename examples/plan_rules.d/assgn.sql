-- Assignments in plan runs: the plan variants of the freq_assgn and
-- freq_mhz checks switched on, and their texts.

UPDATE vr_basic SET xtend_chk = -1 WHERE val_no IN (752, 753);

WITH m (val_no, rul_id, seq_no, sever_code, msg_txt) AS (VALUES
    (752, '3', 1, 'F', 'Assigned frequency and unit repeat an earlier assignment of the group'),
    (752, '4', 1, 'W', 'Assignments of the group overlap when widened by the group bandwidth'),
    (752, '5.1', 1, 'F', 'Up-link assignment is none of the plan frequencies 6875, 12875, 13000, 13125 MHz'),
    (752, '5.1', 2, 'F', 'Down-link assignment is none of the plan frequencies 4650, 10825, 11325 MHz'),
    (752, '5.2', 1, 'F', 'Up-link assignment outside the plan bands 6725-7025 and 12750-13250 MHz'),
    (752, '5.2', 2, 'F', 'Down-link assignment outside the plan bands 4500-4800, 10700-10950, 11200-11450 MHz'),
    (753, '3', 1, 'F', 'Frequency in MHz differs from the assigned frequency in its unit'),
    (753, '4.1', 1, 'F', 'Up-link frequency is none of the plan frequencies 6875, 12875, 13000, 13125 MHz'),
    (753, '4.1', 2, 'F', 'Down-link frequency is none of the plan frequencies 4650, 10825, 11325 MHz'),
    (753, '4.2', 1, 'F', 'Up-link frequency outside the plan bands 6725-7025 and 12750-13250 MHz'),
    (753, '4.2', 2, 'F', 'Down-link frequency outside the plan bands 4500-4800, 10700-10950, 11200-11450 MHz'))
INSERT INTO vr_val_msg ("language", spa_earth, ntc_code, emi_rcp, val_no, rul_id, seq_no, sever_code, msg_txt)
    SELECT DISTINCT 'E', 'S', b.ntc_code, 'B', m.val_no, m.rul_id, m.seq_no, m.sever_code, m.msg_txt
    FROM m JOIN vr_basic b ON b.val_no = m.val_no AND b.spa_earth = 'S';
