-- Assignments: the hard-coded checks of freq_assgn and freq_mhz switched
-- on, and their texts, for space notices and (numbers + 1000) earth-station
-- notices. Rule ids are the sub-rules of each field's checks.

UPDATE vr_basic SET xtend_chk = -1 WHERE val_no IN (752, 753, 1752, 1753);

WITH m (val_no, rul_id, seq_no, sever_code, msg_txt) AS (VALUES
    (752, '3', 1, 'F', 'Assigned frequency written with more than 5 digits before or after the decimal sign'),
    (752, '4', 1, 'F', 'Assigned frequency and unit repeat an earlier assignment of the group'),
    (752, '5', 1, 'W', 'Assignments of the group overlap when widened by the group bandwidth'),
    (752, '6', 1, 'F', 'Advance-publication range: lower end above the upper end'),
    (752, '6', 2, 'F', 'Advance-publication ranges overlap: groups'),
    (752, '6', 3, 'F', 'Advance-publication group without exactly two assignments: assignments'),
    (752, '7', 1, 'W', 'Assignment lies in the 14500-14511.8 or 14788.14-14800 MHz edge slot'),
    (752, '7', 2, 'W', 'Assignment lies in the 17300-17314 or 18089-18100 MHz edge slot'),
    (752, '7', 3, 'W', 'Assignment lies in the 17300-17312 or 17788-17800 MHz edge slot'),
    (752, '7', 4, 'W', 'Assignment lies in the 11700-11714 MHz edge slot'),
    (752, '7', 5, 'W', 'Assignment lies in the 12189-12200 MHz edge slot'),
    (752, '7', 6, 'W', 'Assignment lies in the 12489-12500 MHz edge slot'),
    (752, '7', 7, 'W', 'Assignment lies in the 12200-12212 or 12688-12700 MHz edge slot'),
    (753, '3', 1, 'F', 'Frequency in MHz differs from the assigned frequency in its unit'))
INSERT INTO vr_val_msg ("language", spa_earth, ntc_code, emi_rcp, val_no, rul_id, seq_no, sever_code, msg_txt)
    SELECT 'E', 'S', 'all', 'B', val_no, rul_id, seq_no, sever_code, msg_txt FROM m
    UNION ALL
    SELECT 'E', 'E', 'all', 'B', val_no + 1000, rul_id, seq_no, sever_code, msg_txt FROM m;
