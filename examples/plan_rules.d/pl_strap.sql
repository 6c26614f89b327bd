-- Rules of the planned-strap validator (pl_strap): its own checks switched
-- on, and their texts. A frequency must be an assignment of its group, a
-- down-link group an emitting group, an up-link group a receiving group.
WITH m(val_no, seq_no, msg_txt) AS (VALUES
    (781, 1, 'Planned down-link frequency zero with a down-link group'),
    (781, 2, 'Planned down-link frequency zero'),
    (781, 3, 'Planned down-link frequency is no assignment of the emitting down-link group'),
    (782, 1, 'Planned up-link frequency zero with an up-link group'),
    (782, 2, 'Planned up-link frequency zero'),
    (782, 3, 'Planned up-link frequency is no assignment of the receiving up-link group'),
    (783, 1, 'Down-link group of the planned strap missing'),
    (783, 2, 'Down-link group of the planned strap is not an emitting group of the notice'),
    (784, 1, 'Up-link group of the planned strap missing'),
    (784, 2, 'Up-link group of the planned strap is not a receiving group of the notice'))
INSERT INTO vr_val_msg ("language", spa_earth, ntc_code, emi_rcp, val_no, rul_id, seq_no, sever_code, msg_txt)
    SELECT DISTINCT 'E', b.spa_earth, b.ntc_code, 'B', m.val_no, '3', m.seq_no, 'F', m.msg_txt
    FROM m JOIN vr_basic b ON b.val_no = m.val_no AND b.spa_earth = 'S'
    WHERE NOT EXISTS (SELECT 1 FROM vr_val_msg x WHERE x.spa_earth = b.spa_earth AND x.ntc_code = b.ntc_code
                      AND x.val_no = m.val_no AND x.rul_id = '3' AND x.seq_no = m.seq_no);

UPDATE vr_basic SET xtend_chk = -1 WHERE spa_earth = 'S' AND val_no IN (781, 782, 783, 784);
