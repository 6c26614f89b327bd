-- Rules of the modulation-characteristics validator (mod_char) in plan
-- notices: the automatic gain control range of a receiving group and the
-- energy dispersal of an analogue emission in plan categories 1 and 2.

INSERT INTO vr_val_msg ("language", spa_earth, ntc_code, emi_rcp, val_no, rul_id, seq_no, sever_code, msg_txt)
    SELECT 'E', 'S', 'plan', 'B', 768, '3', 1, 'F', 'Energy dispersal missing for an emission that is neither digital nor of modulation type 3'
    WHERE NOT EXISTS (SELECT 1 FROM vr_val_msg x WHERE x.spa_earth = 'S' AND x.ntc_code = 'plan'
                      AND x.val_no = 768 AND x.rul_id = '3' AND x.seq_no = 1);

UPDATE vr_basic SET xtend_chk = -1 WHERE spa_earth = 'S' AND val_no IN (760, 768, 770);
