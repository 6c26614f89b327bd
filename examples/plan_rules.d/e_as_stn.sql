-- Plan rules of the associated earth stations of a space group (e_as_stn)
-- and of their service classes (e_srvcls): the texts of the validator's
-- own checks, with the reference values of the plan categories, and those
-- checks switched on.

WITH m(val_no, rul_id, seq_no, sever_code, msg_txt) AS (VALUES
    (680, '3', 1, 'F', 'Name of the associated earth station missing'),
    (680, '4', 1, 'F', 'An associated earth station of the same name in this beam has other data'),
    (685, '5', 1, 'F', 'Longitude of 0 degrees coded west'),
    (685, '5', 2, 'F', 'Longitude of 180 degrees coded west'),
    (688, '5', 1, 'F', 'No minutes or seconds at 180 degrees longitude'),
    (692, '5', 1, 'F', 'No minutes or seconds at 90 degrees latitude'),
    (693, '5', 1, 'W', 'Noise temperature outside 10 to 140 K in the C band'),
    (693, '6', 1, 'W', 'Noise temperature outside 10 to 200 K in the Ku band, or below 0'),
    (694, '3', 1, 'F', 'Antenna gain outside the range of the plan category'),
    (694, '4', 1, 'F', 'Antenna gain differs from the gain that the diameter implies'),
    (694, '5', 1, 'W', 'Antenna gain outside the limits of the band of the assigned frequencies'),
    (695, '3', 1, 'F', 'Beamwidth outside the range of the plan category'),
    (695, '3', 2, 'F', 'Beamwidth differs from the beamwidth that the diameter implies'),
    (695, '4', 1, 'F', 'Beamwidth outside the range of the plan category'),
    (695, '4', 2, 'F', 'Beamwidth differs from the beamwidth that the gain implies'),
    (695, '5.1', 1, 'F', 'Beamwidth missing'),
    (695, '5.2', 1, 'W', 'Beamwidth outside the range that the gain allows'),
    (702, '4', 1, 'F', 'Pattern coefficients incomplete for the antenna type'),
    (702, '5', 1, 'W', 'Antenna type given beside a complete set of pattern coefficients'),
    (706, '3', 1, 'F', 'Station class goes with no service class of the group'),
    (706, '4', 1, 'F', 'A service class of the group is not covered by the station'),
    (706, '4', 2, 'F', 'The group has more service classes than the station'),
    (707, '3', 1, 'F', 'Station class and nature of service given twice'),
    (707, '4', 1, 'F', 'Nature of service not declared by the group for this class'),
    (708, '4', 1, 'F', 'Antenna pattern not in the reference list'),
    (710, '3', 1, 'F', 'Antenna diameter outside the range of the plan category'),
    (710, '3', 2, 'F', 'Antenna diameter differs from the reference diameter of the pattern; expected'))
INSERT INTO vr_val_msg ("language", spa_earth, ntc_code, emi_rcp, val_no, rul_id, seq_no, sever_code, msg_txt)
    SELECT DISTINCT 'E', b.spa_earth, b.ntc_code, 'B', m.val_no, m.rul_id, m.seq_no, m.sever_code, m.msg_txt
    FROM m JOIN vr_basic b ON b.val_no = m.val_no AND b.spa_earth = 'S'
    WHERE NOT EXISTS (SELECT 1 FROM vr_val_msg x WHERE x.spa_earth = b.spa_earth AND x.ntc_code = b.ntc_code
                      AND x.val_no = m.val_no AND x.rul_id = m.rul_id AND x.seq_no = m.seq_no);

UPDATE vr_basic SET xtend_chk = -1 WHERE spa_earth = 'S'
    AND val_no IN (680, 685, 688, 692, 693, 694, 695, 702, 706, 707, 708, 710);
