-- Rules of the coordination-provision validator (provn) outside plan runs:
-- the agreement statuses of a notification, and the validator's own checks
-- switched on (their texts: all_rules.d/provn.sql).

-- A notification states the outcome of coordination: obtained or refused.
INSERT INTO vr_bas_lst (spa_earth, ntc_code, emi_rcp, val_no, seq_no, sym_lst)
    SELECT b.spa_earth, b.ntc_code, b.emi_rcp, b.val_no, s.seq_no, s.sym_lst
    FROM vr_basic b JOIN (SELECT 4 AS seq_no, 'O' AS sym_lst UNION ALL SELECT 5, 'R') s ON 1 = 1
    WHERE b.val_no IN (622, 1622)
      AND NOT EXISTS (SELECT 1 FROM vr_bas_lst x WHERE x.spa_earth = b.spa_earth AND x.val_no = b.val_no
                      AND x.sym_lst = s.sym_lst);

UPDATE vr_basic SET xtend_chk = -1 WHERE val_no IN (620, 622, 623, 624, 1620, 1622, 1623, 1624);
