-- Texts of the group validator's own checks on plan notices: the plan forms
-- of the date, station-class, noise-temperature and bandwidth checks, the
-- plan bands of the frequency edges, and the checks that plan notices share
-- with the others. A text already given for a key is kept.

WITH m(val_no, rul_id, seq_no, sever_code, msg_txt) AS (VALUES
    (603, '3.1', 1, 'F', 'Date of bringing into use before the date of receipt'),
    (603, '3.2', 1, 'F', 'Date of bringing into use more than 96 months after the date of receipt'),
    (603, '3.3', 1, 'F', 'Date of bringing into use before the date of receipt'),
    (603, '3.3', 2, 'F', 'Date of bringing into use not within 3 to 36 months after the date of receipt'),
    (603, '4.1', 1, 'F', 'Date of bringing into use not within 24 to 96 months after the date of receipt'),
    (603, '4.2', 1, 'F', 'Date of bringing into use more than 36 months after the date of receipt'),
    (603, '5.1', 1, 'F', 'Date of bringing into use more than 36 months after the date of receipt'),
    (603, '5.2', 1, 'F', 'Date of bringing into use more than 3 months before the date of receipt'),
    (603, '5.3', 1, 'F', 'Date of bringing into use more than 78 months after the date of receipt'),
    (603, '5.4', 1, 'F', 'Date of bringing into use before the date of receipt'),
    (605, '3', 1, 'F', 'Operating agency not listed for the notifying administration'),
    (605, '3', 2, 'W', 'Operating agency 999 not listed for the notifying administration'),
    (606, '3', 1, 'F', 'Responsible administration not listed for the notifying administration'),
    (606, '3', 2, 'W', 'Responsible administration XX not listed for the notifying administration'),
    (607, '3', 1, 'F', 'Under provision A30B#6.25 the group must have f_ap30b_art6 set to Y'),
    (631, '3', 1, 'F', 'Class of station of a down-link plan group must be EB or EV'),
    (631, '4', 1, 'F', 'Class of station of an up-link plan group must be EC'),
    (631, '5', 1, 'F', 'Class of station must be ED, EK or ER for this category'),
    (631, '6', 1, 'F', 'Class of station must be EC, ED, EK or ER for this category'),
    (631, '6', 2, 'F', 'The group needs a class of station EC'),
    (632, '3', 1, 'F', 'Class of station and nature of service repeat an earlier row of the group'),
    (642, '3', 1, 'F', 'Bandwidth outside 1000 to 14000 kHz'),
    (642, '4', 1, 'F', 'Bandwidth outside 1 to 54000 kHz'),
    (642, '5', 1, 'F', 'Bandwidth outside 1 to 500000 kHz'),
    (642, '6.1', 1, 'F', 'Bandwidth of the channel at 13000 MHz must be 500000 kHz'),
    (642, '6.2', 1, 'F', 'Bandwidth of the channels at 10825, 11325, 12875 and 13125 MHz must be 250000 kHz'),
    (642, '6.3', 1, 'F', 'Bandwidth of the channels at 4650 and 6875 MHz must be 300000 kHz'),
    (643, '4', 1, 'F', 'Noise temperature below 0 K'),
    (643, '4', 2, 'F', 'Noise temperature outside 10 to 6000 K'),
    (643, '5', 1, 'F', 'Noise temperature below 0 K'),
    (643, '5', 2, 'F', 'Noise temperature outside 10 to 1500 K (Ku band)'),
    (643, '5', 3, 'F', 'Noise temperature outside 10 to 1000 K (C band)'),
    (643, '6', 1, 'F', 'Groups of the beam in 14500-14800 MHz state different noise temperatures'),
    (643, '6', 2, 'F', 'Groups of the beam in 17300-18100 MHz state different noise temperatures'),
    (643, '6', 3, 'F', 'Groups of the beam in 6725-7025 MHz state different noise temperatures'),
    (643, '6', 4, 'F', 'Groups of the beam in 10700-13250 MHz state different noise temperatures'),
    (647, '3', 1, 'W', 'Area number given for a group that does not modify another'),
    (648, '3', 1, 'F', 'attch_reg missing for classes EG, EI, EJ or EU between 1000 and 3000 MHz'),
    (662, '3', 1, 'F', 'Peak pfd missing for a transmitting group of class EC in 6700-7075 MHz'),
    (663, '3', 1, 'F', 'Lowest frequency of the receiving group outside 6725-7025 and 12750-13250 MHz'),
    (663, '4', 1, 'F', 'Lowest frequency of the emitting group outside 4500-4800, 10700-10950 and 11200-11450 MHz'),
    (664, '3', 1, 'F', 'Highest frequency of the receiving group outside 6725-7025 and 12750-13250 MHz'),
    (664, '4', 1, 'F', 'Highest frequency of the emitting group outside 4500-4800, 10700-10950 and 11200-11450 MHz'))
INSERT INTO vr_val_msg ("language", spa_earth, ntc_code, emi_rcp, val_no, rul_id, seq_no, sever_code, msg_txt)
    SELECT DISTINCT 'E', b.spa_earth, b.ntc_code, 'B', m.val_no, m.rul_id, m.seq_no, m.sever_code, m.msg_txt
    FROM m JOIN vr_basic b ON b.val_no = m.val_no AND b.spa_earth = 'S'
    WHERE NOT EXISTS (SELECT 1 FROM vr_val_msg x WHERE x.spa_earth = b.spa_earth AND x.ntc_code = b.ntc_code
                      AND x.val_no = m.val_no AND x.rul_id = m.rul_id AND x.seq_no = m.seq_no);
