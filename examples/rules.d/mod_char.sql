-- Rules of the modulation-characteristics validator (mod_char) outside
-- plan notices: a group of a non-geostationary notice in a 9.11A band must
-- give the modulation type of each emission (770, rule "3"; under notice
-- code "ngr46" for an emission without characteristics).

INSERT INTO vr_val_msg ("language", spa_earth, ntc_code, emi_rcp, val_no, rul_id, seq_no, sever_code, msg_txt)
    SELECT 'E', 'S', c.ntc_code, 'B', 770, '3', 1, 'F', c.msg_txt
    FROM (SELECT 'all' AS ntc_code, 'Modulation type missing for an emission of a group in a 9.11A band' AS msg_txt
          UNION ALL SELECT 'ngr46', 'Modulation characteristics missing for an emission of a group in a 9.11A band') c
    WHERE NOT EXISTS (SELECT 1 FROM vr_val_msg x WHERE x.spa_earth = 'S' AND x.ntc_code = c.ntc_code
                      AND x.val_no = 770 AND x.rul_id = '3' AND x.seq_no = 1);

UPDATE vr_basic SET xtend_chk = -1 WHERE spa_earth = 'S' AND val_no = 770;
