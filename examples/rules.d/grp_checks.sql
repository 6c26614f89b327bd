-- Texts of the group validator's own checks (dates, station classes,
-- administrative fields, noise temperature, bandwidth and power, service
-- area), under the notice code of each field's rule, for space notices and,
-- where the check applies to them, earth stations (val_no + 1000). A text
-- already given for a key is kept.

WITH m(spa_earth, val_no, rul_id, seq_no, sever_code, msg_txt) AS (VALUES
    ('B', 601, '5', 1, 'F', 'Group action code missing under a beam that the notice modifies (act_code M)'),
    ('B', 603, '3.1', 1, 'F', 'Date of bringing into use more than 36 months after the date of receipt'),
    ('E', 603, '3.2', 1, 'F', 'Date of bringing into use more than 3 months before the date of receipt'),
    ('B', 603, '4.1', 1, 'F', 'Date of bringing into use beyond the time allowed after the date of receipt for this notification reason'),
    ('E', 603, '4.2', 1, 'F', 'Date of bringing into use before the date of receipt'),
    ('B', 603, '5.1', 1, 'W', 'Date of bringing into use more than 84 months after the date of receipt'),
    ('B', 603, '5.2', 1, 'W', 'Date of bringing into use more than 24 months before the date of receipt'),
    ('B', 605, '3', 1, 'F', 'Operating agency not listed for the notifying administration'),
    ('B', 605, '3', 2, 'W', 'Operating agency 999 not listed for the notifying administration'),
    ('B', 606, '3', 1, 'F', 'Responsible administration not listed for the notifying administration'),
    ('B', 606, '3', 2, 'W', 'Responsible administration XX not listed for the notifying administration'),
    ('B', 607, '3', 1, 'F', 'Under provision A30B#6.25 the group must have f_ap30b_art6 set to Y'),
    ('S', 631, '4', 1, 'F', 'Class of station ES only on a beam of associated space stations and without a service area'),
    ('E', 631, '4', 1, 'F', 'Under provision 9.7A the class of station must be TC'),
    ('S', 631, '5', 1, 'F', 'Class of station ED, ER, EK, EN, EH or ET with a service area needs a beam of associated earth stations'),
    ('S', 631, '5', 2, 'F', 'Class of station ED, ER, EK, EN, EH or ET without a service area needs a beam of associated space stations'),
    ('S', 631, '8', 1, 'F', 'Class of station ES: the associated space station must be of type G or N'),
    ('S', 631, '8', 2, 'F', 'Class of station ES: associated space station missing'),
    ('B', 632, '3', 1, 'F', 'Class of station and nature of service repeat an earlier row of the group'),
    ('B', 642, '2.1', 1, 'F', 'Bandwidth outside 1 to 3000000 kHz'),
    ('S', 642, '2.2', 1, 'F', 'Bandwidth of an active sensor outside 100 to 600000 kHz'),
    ('B', 642, '3', 1, 'F', 'Bandwidth above the maximum for the upper frequency of the group'),
    ('S', 643, '3', 1, 'F', 'Noise temperature missing for a receiving group'),
    ('S', 643, '3', 2, 'F', 'Noise temperature given for a group of passive sensors'),
    ('S', 643, '4', 1, 'W', 'Noise temperature given for a transmitting group'),
    ('B', 643, '5', 1, 'F', 'Noise temperatures of the groups of the beam differ'),
    ('E', 643, '6', 1, 'F', 'Ratio of antenna gain to noise temperature of at most 44 under provision 9.7A'),
    ('S', 644, '3', 1, 'F', 'Maximum power missing for a transmitting group without sensor type'),
    ('S', 644, '4', 1, 'F', 'Maximum power given for a receiving group of a beam of associated space stations'),
    ('S', 646, '3', 1, 'F', 'Service area missing: neither srv_area rows nor a diagram'),
    ('S', 646, '4', 1, 'F', 'Service area given both by srv_area rows and by a diagram'),
    ('S', 647, '3', 1, 'W', 'Area number given for a group that does not modify another'),
    ('B', 648, '3', 1, 'F', 'attch_reg missing for classes EG, EI, EJ or EU between 1000 and 3000 MHz'),
    ('S', 662, '3', 1, 'F', 'Peak pfd missing for a transmitting group of class EC in 6700-7075 MHz'))
INSERT INTO vr_val_msg ("language", spa_earth, ntc_code, emi_rcp, val_no, rul_id, seq_no, sever_code, msg_txt)
    SELECT DISTINCT 'E', b.spa_earth, b.ntc_code, 'B', b.val_no, m.rul_id, m.seq_no, m.sever_code, m.msg_txt
    FROM m JOIN vr_basic b
        ON (m.spa_earth IN ('B', 'S') AND b.spa_earth = 'S' AND b.val_no = m.val_no)
        OR (m.spa_earth IN ('B', 'E') AND b.spa_earth = 'E' AND b.val_no = m.val_no + 1000)
    WHERE NOT EXISTS (SELECT 1 FROM vr_val_msg x WHERE x.spa_earth = b.spa_earth AND x.ntc_code = b.ntc_code
                      AND x.val_no = b.val_no AND x.rul_id = m.rul_id AND x.seq_no = m.seq_no);
