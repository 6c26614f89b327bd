-- Emissions in plan runs: the designation of emission is tested position
-- by position by its hard-coded check (nine characters), so its basic rule
-- only asks for a value; the designation check is switched on with its
-- texts, and the density in the necessary bandwidth is checked.

UPDATE vr_basic SET chk_type = NULL, like_patt = NULL WHERE val_no = 669;
UPDATE vr_basic SET xtend_chk = -1 WHERE val_no IN (669, 675);
UPDATE vr_val_msg SET msg_txt = 'emiss.design_emi (designation of emission): must have nine characters'
    WHERE val_no = 669 AND rul_id = '2' AND seq_no = 1;

WITH m (val_no, rul_id, seq_no, sever_code, msg_txt) AS (VALUES
    (669, '3.1', 1, 'F', 'Designation of emission: character 1 must be a digit 1-9 or H'),
    (669, '3.2', 1, 'F', 'Designation of emission: character 2 must be a digit or a unit letter H, K, M, G'),
    (669, '3.2', 2, 'F', 'Designation of emission: character 3 must be a digit or a unit letter H, K, M, G'),
    (669, '3.2', 3, 'F', 'Designation of emission: character 4 must be a digit or a unit letter H, K, M, G'),
    (669, '3.3', 1, 'F', 'Designation of emission: necessary bandwidth cannot be read'),
    (669, '3.3', 2, 'W', 'Designation of emission: the group states no bandwidth to compare with'),
    (669, '3.3', 3, 'F', 'Necessary bandwidth of the designation exceeds the group bandwidth'),
    (669, '4.1', 1, 'F', 'Designation of emission: character 5 is no type of modulation allowed in the plan'),
    (669, '4.2', 1, 'F', 'Designation of emission: character 6 is no nature of the modulating signal'),
    (669, '4.3', 1, 'F', 'Designation of emission: character 7 is no type of information'),
    (669, '4.4', 1, 'F', 'Designation of emission: character 8 is no detail of the signal'),
    (669, '4.5', 1, 'F', 'Designation of emission: character 9 is no nature of multiplexing'),
    (669, '5', 1, 'F', 'Designation of emission missing'),
    (669, '5.1', 1, 'F', 'Designation must be 500M at 13000 MHz'),
    (669, '5.2', 1, 'F', 'Designation must be 250M at 12875, 13125, 10825 or 11325 MHz'),
    (669, '5.3', 1, 'F', 'Designation must be 300M at 6875 or 4650 MHz'),
    (675, '2.1', 1, 'F', 'Power density in the necessary bandwidth outside -80 to -20 dBW/Hz'),
    (675, '2.2', 1, 'F', 'Power density in the necessary bandwidth differs from the peak power over the bandwidth'),
    (675, '3.1', 1, 'F', 'Power density in the necessary bandwidth outside the plan range of the up-link band'),
    (675, '3.2', 1, 'F', 'Power density in the necessary bandwidth outside the plan range of the down-link band'))
INSERT INTO vr_val_msg ("language", spa_earth, ntc_code, emi_rcp, val_no, rul_id, seq_no, sever_code, msg_txt)
    SELECT DISTINCT 'E', 'S', b.ntc_code, 'B', m.val_no, m.rul_id, m.seq_no, m.sever_code, m.msg_txt
    FROM m JOIN vr_basic b ON b.val_no = m.val_no AND b.spa_earth = 'S';
