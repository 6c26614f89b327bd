-- Rules of the space-station beam validator (s_beam) of plan notices: the texts of its own
-- checks, and those checks switched on. The angle checks (val_no 551, 552)
-- read the notice's ref_body and the boresight check (531) the satellite's
-- longitude, which the non-geostationary and position validators store
-- before the beams are validated.

-- Texts of the beam validator's own checks, under the notice code of each
-- field's rule.
WITH m(val_no, rul_id, seq_no, sever_code, msg_txt) AS (VALUES
    (501, '3', 1, 'F', 'Modified beam not found in the notice referred to, and no former beam name given'),
    (502, '4', 1, 'F', 'Action code of the beam missing in a notice that modifies another'),
    (504, '4', 1, 'W', 'Antenna gain outside the limits of the band of the assigned frequencies'),
    (504, '3', 1, 'W', 'Antenna gain differs by more than 0.1 dB from the gain of the elliptical beam'),
    (505, '4', 1, 'W', 'Pointing accuracy larger than the beamwidth implied by the gain'),
    (506, '4', 1, 'F', 'Gain contour diagram missing'),
    (506, '4', 3, 'W', 'Gain contour diagram missing for the modified beam'),
    (507, '3', 1, 'F', 'Diagram of the orbital arc missing for a beam in a planned band'),
    (507, '3', 2, 'W', 'Diagram of the orbital arc missing for the modified beam in a planned band'),
    (511, '6', 1, 'F', 'Pattern coefficients A and B do not go with the antenna type'),
    (514, '5', 1, 'F', 'Antenna pattern not found in the reference patterns'),
    (514, '4', 1, 'F', 'Antenna pattern not found in the reference patterns'),
    (515, '4', 1, 'F', 'Cross-polar antenna pattern not found in the reference patterns'),
    (533, '4.1', 1, 'F', 'Major axis below 1.6 degrees (C band)'),
    (533, '4.1', 2, 'F', 'Major axis above 17.38 degrees'),
    (533, '4.2', 1, 'F', 'Major axis below 0.8 degrees (Ku band)'),
    (533, '4.2', 2, 'F', 'Major axis above 17.38 degrees'),
    (533, '5.1', 1, 'F', 'Major axis below 0.6 degrees for this plan'),
    (533, '5.1', 2, 'F', 'Major axis above 17.38 degrees'),
    (533, '5.2', 1, 'F', 'Major axis below 0.8 degrees for this plan'),
    (533, '5.2', 2, 'F', 'Major axis above 17.38 degrees'),
    (534, '5.1', 1, 'F', 'Minor axis below 1.6 degrees (C band)'),
    (534, '5.1', 2, 'F', 'Minor axis above 17.38 degrees'),
    (534, '5.2', 1, 'F', 'Minor axis below 0.8 degrees (Ku band)'),
    (534, '5.2', 2, 'F', 'Minor axis above 17.38 degrees'),
    (534, '6.1', 1, 'F', 'Minor axis below 0.6 degrees for this plan'),
    (534, '6.1', 2, 'F', 'Minor axis above 17.38 degrees'),
    (534, '6.2', 1, 'F', 'Minor axis below 0.8 degrees for this plan'),
    (534, '6.2', 2, 'F', 'Minor axis above 17.38 degrees'),
    (539, '3', 1, 'F', 'Lowest frequency of the receiving beam outside 6725-7025 and 12750-13250 MHz'),
    (539, '4', 1, 'F', 'Lowest frequency of the emitting beam outside 4500-4800, 10700-10950 and 11200-11450 MHz'),
    (540, '3', 1, 'F', 'Highest frequency of the receiving beam outside 6725-7025 and 12750-13250 MHz'),
    (540, '4', 1, 'F', 'Highest frequency of the emitting beam outside 4500-4800, 10700-10950 and 11200-11450 MHz'),
    (550, '4', 1, 'F', 'Sensor type P of the beam differs from the sensor type of a group'),
    (550, '5', 1, 'F', 'Sensor type A of the beam differs from the sensor type of a group'),
    (550, '6', 1, 'F', 'Sensor type A needs a beam of the same name and sensor type A in the other direction'),
    (551, '4', 1, 'F', 'Angle alpha missing for a beam in a 9.11A band'),
    (551, '5', 1, 'F', 'Angle alpha missing for a beam of sensor type A or P'),
    (552, '6', 1, 'F', 'Angle beta missing for a beam in a 9.11A band'),
    (552, '7', 1, 'F', 'Angle beta missing for a beam of sensor type A or P'))
INSERT INTO vr_val_msg ("language", spa_earth, ntc_code, emi_rcp, val_no, rul_id, seq_no, sever_code, msg_txt)
    SELECT DISTINCT 'E', b.spa_earth, b.ntc_code, 'B', m.val_no, m.rul_id, m.seq_no, m.sever_code, m.msg_txt
    FROM m JOIN vr_basic b ON b.val_no = m.val_no AND b.spa_earth = 'S'
    WHERE NOT EXISTS (SELECT 1 FROM vr_val_msg x WHERE x.spa_earth = b.spa_earth AND x.ntc_code = b.ntc_code
                      AND x.val_no = m.val_no AND x.rul_id = m.rul_id AND x.seq_no = m.seq_no);

UPDATE vr_basic SET xtend_chk = -1
    WHERE spa_earth = 'S' AND val_no IN (501, 502, 504, 505, 506, 507, 511, 514, 515, 533, 534, 538, 539, 540, 531, 550, 551, 552);

-- The boresight check shares rule id 2 with the range of bore_long: one text
-- for both.
UPDATE vr_val_msg SET msg_txt = 's_beam.bore_long (boresight longitude): value outside -180 to 180, or the satellite is below the horizon seen from the boresight'
    WHERE spa_earth = 'S' AND val_no = 531 AND rul_id = '2' AND seq_no = 1;
