-- Demo rules database for plan notices: the rules of demo_rules.sql, read
-- first, with the differences of plan notices that this file makes. Build
-- it with:
--   sqlite3 demo_plan_rules.db < schema/rules.sql
--   sqlite3 demo_plan_rules.db < examples/demo_rules.sql
--   sqlite3 demo_plan_rules.db < examples/demo_plan_rules.sql
--
-- Plan notices are geostationary space notices, so every rule row has kind
-- S. Fields that only plan notices carry use the notice code plan, the plan
-- category of a notice decides the mandatory option of the group plan
-- fields (vr_plan_mand_opt), and the notice and group of an Article-7
-- submission (provision 7.2 or A30B#7.2) are covered.

-- Kind of the rules database
UPDATE vr_ooak SET f_plan = 'P';

-- No rules of earth-station notices.
DELETE FROM vr_db_str WHERE spa_earth = 'E';
DELETE FROM vr_basic WHERE spa_earth = 'E';
DELETE FROM vr_bas_lst WHERE spa_earth = 'E';
DELETE FROM vr_cx_chk WHERE spa_earth = 'E';
DELETE FROM vr_cx_lst WHERE spa_earth = 'E';
DELETE FROM vr_cx_rel WHERE spa_earth = 'E';
DELETE FROM vr_dpnd WHERE spa_earth = 'E';
DELETE FROM vr_ntc_str WHERE spa_earth = 'E';
DELETE FROM vr_dupl WHERE spa_earth = 'E';
DELETE FROM vr_val_msg WHERE spa_earth = 'E';

-- The fields that only plan notices carry (the cross-polar and elliptical
-- beam data, the group's plan flags and frequency limits, the power density
-- in the necessary bandwidth, the modulation characteristics, the planned
-- straps and the notice links) take the notice code plan, with their texts.
-- In plan runs the modulation field's rule 1 is its presence: the text of
-- the emission without modulation characteristics gives way to it.
DELETE FROM vr_val_msg WHERE spa_earth = 'S' AND ntc_code = 'plan' AND val_no = 770 AND rul_id = '1' AND seq_no = 1;
UPDATE vr_db_str SET ntc_code = 'plan'
    WHERE spa_earth = 'S' AND ntc_code = 'all' AND val_no IN (513, 515, 516, 531, 532, 533, 534, 535, 536, 537, 538,
        539, 540, 607, 608, 609, 663, 664, 675, 709, 760, 762, 763, 764, 765, 766, 767, 768, 769, 770, 771, 772, 781,
        782, 783, 784, 790);
UPDATE vr_basic SET ntc_code = 'plan'
    WHERE spa_earth = 'S' AND ntc_code = 'all' AND val_no IN (SELECT val_no FROM vr_db_str WHERE ntc_code = 'plan');
UPDATE vr_bas_lst SET ntc_code = 'plan'
    WHERE spa_earth = 'S' AND ntc_code = 'all' AND val_no IN (SELECT val_no FROM vr_db_str WHERE ntc_code = 'plan');
UPDATE vr_val_msg SET ntc_code = 'plan'
    WHERE spa_earth = 'S' AND ntc_code = 'all' AND val_no IN (SELECT val_no FROM vr_db_str WHERE ntc_code = 'plan');

-- The plan category decides whether a group's plan category and status are
-- mandatory.
UPDATE vr_basic SET mand_opt = 'P' WHERE spa_earth = 'S' AND val_no IN (608, 609);
INSERT INTO vr_plan_mand_opt (val_no, f_val_cat, mand_opt) VALUES
    (608, '1', 'M'),
    (608, '2', 'M'),
    (608, '3', 'O'),
    (608, '4', 'O'),
    (608, '5', 'M'),
    (608, '6', 'M'),
    (608, '7', 'M'),
    (609, '1', 'M'),
    (609, '2', 'M'),
    (609, '3', 'O'),
    (609, '4', 'O'),
    (609, '5', 'O'),
    (609, '6', 'O'),
    (609, '7', 'M');

-- Provisions and notification reasons of plan notices.
DELETE FROM vr_bas_lst WHERE spa_earth = 'S' AND val_no IN (5, 13);
INSERT INTO vr_bas_lst (spa_earth, ntc_code, emi_rcp, val_no, seq_no, sym_lst) VALUES
    ('S', 'all', 'B', 5, 1, '4.1.3'),
    ('S', 'all', 'B', 5, 2, '4.1.12'),
    ('S', 'all', 'B', 5, 3, '4.1.26'),
    ('S', 'all', 'B', 5, 4, '5.1.2'),
    ('S', 'all', 'B', 5, 5, '6.1'),
    ('S', 'all', 'B', 5, 6, '6.17'),
    ('S', 'all', 'B', 5, 7, '6.25'),
    ('S', 'all', 'B', 5, 8, '7.2'),
    ('S', 'all', 'B', 5, 9, '8.1'),
    ('S', 'all', 'B', 5, 10, 'A30B#6.1A'),
    ('S', 'all', 'B', 5, 11, 'A30B#6.17'),
    ('S', 'all', 'B', 5, 12, 'A30B#7.2'),
    ('S', 'all', 'B', 5, 13, 'A30B#8.1'),
    ('S', 'all', 'B', 13, 1, 'B'),
    ('S', 'all', 'B', 13, 2, 'N'),
    ('S', 'all', 'B', 13, 3, 'P');
UPDATE vr_val_msg SET msg_txt = 'notice.prov (provision): value not allowed (allowed: 4.1.3, 4.1.12, 4.1.26, 5.1.2, 6.1, 6.17, 6.25, 7.2, 8.1, A30B#6.1A, A30B#6.17, A30B#7.2, A30B#8.1)'
    WHERE spa_earth = 'S' AND val_no = 5 AND rul_id = '2' AND seq_no = 1;
UPDATE vr_val_msg SET msg_txt = 'notice.ntf_rsn (notification reason): value not allowed (allowed: B, N, P)'
    WHERE spa_earth = 'S' AND val_no = 13 AND rul_id = '2' AND seq_no = 1;

-- The notice validator's own checks of the notice id, the provision, the
-- action code, the notification reason and the aeronautical earth-station
-- flag stay off: the ranges and reasons they test are those of other
-- notices. Their texts go with them.
UPDATE vr_basic SET xtend_chk = 0 WHERE spa_earth = 'S' AND val_no IN (1, 5, 6, 13, 17);
DELETE FROM vr_val_msg
    WHERE spa_earth = 'S' AND ntc_code = 'all'
      AND ((val_no = 1 AND rul_id IN ('3', '4', '5', '6.1', '6.2', '6.3', '6.4', '6.5'))
           OR (val_no = 5 AND rul_id = '2' AND seq_no = 2)
           OR (val_no = 6 AND rul_id = '4')
           OR (val_no = 17 AND rul_id = '3'));

-- Neither the publication references of Resolution 46 nor the advance
-- publication of a non-geostationary system concern plan notices.
DELETE FROM vr_val_msg
    WHERE spa_earth = 'S' AND ntc_code = 'all'
      AND ((val_no = 611 AND rul_id IN ('4.1', '4.2')) OR (val_no = 695 AND rul_id IN ('1', '2') AND seq_no = 2));

-- Every plan notice has planned straps and links to other notices.
INSERT INTO vr_ntc_str (spa_earth, val_no, val_table, rul_id, seq_no, ntc_code, emi_rcp, sql_stmt) VALUES
    ('S', 9999, 'pl_strap', '1', 1, 'all', 'B', 'select count(*) as n from pl_strap where ntc_id = &1'),
    ('S', 9999, 'ntc_lnk', '1', 1, 'all', 'B', 'select count(*) as n from ntc_lnk where ntc_id = &1');

-- Texts of the plan strapping checks, whose findings carry the check's text.
INSERT INTO vr_val_msg ("language", spa_earth, ntc_code, emi_rcp, val_no, rul_id, seq_no, sever_code, msg_txt) VALUES
    ('E', 'S', 'plan', 'B', 0, 'A', 300, 'F', 'Assignment frequency without a planned strap:'),
    ('E', 'S', 'all', 'B', 0, 'A', 300, 'F', 'Assignment frequency without a planned strap:'),
    ('E', 'S', 'plan', 'B', 0, 'A', 301, 'F', 'Number of frequencies and of planned straps of a planned beam differ:'),
    ('E', 'S', 'all', 'B', 0, 'A', 301, 'F', 'Number of frequencies and of planned straps of a planned beam differ:'),
    ('E', 'S', 'plan', 'B', 0, 'A', 302, 'F', 'Channel order of the planned straps differs between up-link and down-link:'),
    ('E', 'S', 'all', 'B', 0, 'A', 302, 'F', 'Channel order of the planned straps differs between up-link and down-link:');
