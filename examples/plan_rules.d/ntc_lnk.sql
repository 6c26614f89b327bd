-- Rules of the notice-link validator (ntc_lnk): a plan notice is never
-- linked to itself (cross-check "21" of lnk_ntc_id against the notice's own
-- id, val_no 1), and the run stops on a link that cannot be validated.
UPDATE vr_basic SET cx_chk = -1 WHERE spa_earth = 'S' AND val_no = 790;

INSERT INTO vr_cx_chk (spa_earth, val_no, rul_id, seq_no, ntc_code, emi_rcp, chk_type, cmp_op, value_cx, relbool_op, cxbool_op, bool_expr) VALUES
    ('S', 790, '21', 1, 'plan', 'B', 'F', '<>', 'x(1)', NULL, NULL, NULL);

INSERT INTO vr_val_msg ("language", spa_earth, ntc_code, emi_rcp, val_no, rul_id, seq_no, sever_code, msg_txt) VALUES
    ('E', 'S', 'plan', 'B', 790, '21', 1, 'F', 'ntc_lnk.lnk_ntc_id (linked notice id): a notice cannot be linked to itself');

UPDATE vr_val_msg SET msg_txt = 'Validation of the notice links stopped: fatal error in ntc_lnk.lnk_ntc_id' WHERE val_no = 0 AND rul_id = 'A' AND seq_no = 790;
