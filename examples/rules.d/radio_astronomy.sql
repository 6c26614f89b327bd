-- Radio astronomy stations (earth-station notices of type R) state no
-- antenna gain, coordination diagram or nature of service. Those fields take
-- the notice codes of the fields that such notices leave out (axra: not on
-- type R; ax97r: not on type R nor under provision 9.7A), so that a type R
-- notice that leaves them empty is not asked for them; every other notice
-- keeps their rules and texts. The class of a radio astronomy station, RA,
-- is one of the classes of an earth station.

UPDATE vr_db_str SET ntc_code = 'axra' WHERE spa_earth = 'E' AND val_no IN (1034, 1632);
UPDATE vr_basic SET ntc_code = 'axra' WHERE spa_earth = 'E' AND val_no IN (1034, 1632);
UPDATE vr_bas_lst SET ntc_code = 'axra' WHERE spa_earth = 'E' AND val_no IN (1034, 1632);
UPDATE vr_val_msg SET ntc_code = 'axra' WHERE spa_earth = 'E' AND val_no IN (1034, 1632);

UPDATE vr_db_str SET ntc_code = 'ax97r' WHERE spa_earth = 'E' AND val_no = 1043;
UPDATE vr_basic SET ntc_code = 'ax97r' WHERE spa_earth = 'E' AND val_no = 1043;
UPDATE vr_val_msg SET ntc_code = 'ax97r' WHERE spa_earth = 'E' AND val_no = 1043;

-- A value in a column that does not apply to the notice is reported under
-- the notice code of the field looked up last, which may now be one of
-- these: the text is there under each.
INSERT INTO vr_val_msg ("language", spa_earth, ntc_code, emi_rcp, val_no, rul_id, seq_no, sever_code, msg_txt) VALUES
    ('E', 'E', 'axra', 'B', 9999, '0', 1, 'W', 'Value given in a column that does not apply to this notice'),
    ('E', 'E', 'ax97r', 'B', 9999, '0', 1, 'W', 'Value given in a column that does not apply to this notice');

INSERT INTO vr_bas_lst (spa_earth, ntc_code, emi_rcp, val_no, seq_no, sym_lst) VALUES
    ('E', 'all', 'B', 1631, 13, 'RA');
UPDATE vr_val_msg
    SET msg_txt = 'srv_cls.stn_cls (class of station): value not allowed (allowed: TC, TB, TT, TH, TK, TN, TO, TQ, TD, TR, TU, TW, RA)'
    WHERE spa_earth = 'E' AND val_no = 1631 AND rul_id = '2' AND seq_no = 1;
