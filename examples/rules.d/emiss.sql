-- Emissions: the designation of emission is tested position by position
-- by its hard-coded check (nine characters), so its basic rule only asks
-- for a value; the checks of the designation and of the powers are
-- switched on, with their texts for space notices and (numbers + 1000)
-- earth-station notices.

UPDATE vr_basic SET chk_type = NULL, like_patt = NULL WHERE val_no IN (669, 1669);
UPDATE vr_basic SET xtend_chk = -1
    WHERE val_no IN (669, 670, 671, 672, 673, 674, 677, 678, 679, 1669, 1671, 1672, 1673);

-- Rule 2 of the designation, a form the basic rule no longer tests, is now its length.
UPDATE vr_val_msg SET msg_txt = 'emiss.design_emi (designation of emission): must have nine characters'
    WHERE val_no IN (669, 1669) AND rul_id = '2' AND seq_no = 1;

WITH m (val_no, rul_id, seq_no, sever_code, msg_txt) AS (VALUES
    (669, '3.1', 1, 'F', 'Designation of emission: character 1 must be a digit 1-9 or H'),
    (669, '3.2', 1, 'F', 'Designation of emission: character 2 must be a digit or a unit letter H, K, M, G'),
    (669, '3.2', 2, 'F', 'Designation of emission: character 3 must be a digit or a unit letter H, K, M, G'),
    (669, '3.2', 3, 'F', 'Designation of emission: character 4 must be a digit or a unit letter H, K, M, G'),
    (669, '3.3', 1, 'F', 'Designation of emission: necessary bandwidth cannot be read'),
    (669, '3.3', 2, 'W', 'Designation of emission: the group states no bandwidth to compare with'),
    (669, '3.3', 3, 'F', 'Necessary bandwidth of the designation exceeds the group bandwidth'),
    (669, '4.1', 1, 'F', 'Designation of emission: character 5 is no type of modulation'),
    (669, '4.2', 1, 'F', 'Designation of emission: character 6 is no nature of the modulating signal'),
    (669, '4.3', 1, 'F', 'Designation of emission: character 7 is no type of information'),
    (669, '4.4', 1, 'F', 'Designation of emission: character 8 is no detail of the signal'),
    (669, '4.5', 1, 'F', 'Designation of emission: character 9 is no nature of multiplexing'),
    (669, '5', 1, 'F', 'Designation of emission missing for an active sensor emission'),
    (669, '5', 2, 'F', 'Designation of emission missing'),
    (670, '4', 1, 'F', 'Peak envelope power above the group maximum power'),
    (671, '3.1', 1, 'W', 'Maximum power density differs by more than 1 dB from the peak power less 36'),
    (671, '3.2', 1, 'W', 'Maximum power density differs by more than 1 dB from the peak power less 60'),
    (671, '3.3', 1, 'W', 'Maximum power density below the peak power spread over the necessary bandwidth'),
    (671, '5.1', 1, 'W', 'Maximum power density differs by more than 1 dB from the peak power less 36'),
    (671, '5.2', 1, 'W', 'Maximum power density differs by more than 1 dB from the peak power less 60'),
    (671, '5.3', 1, 'W', 'Maximum power density below the peak power spread over the necessary bandwidth'),
    (672, '3', 1, 'F', 'Minimum peak envelope power or its attachment must be given'),
    (672, '5', 1, 'W', 'Minimum peak envelope power needed for class EC near 13750-14000 MHz'),
    (672, '6', 1, 'W', 'Minimum peak envelope power needed for class TC near 13750-14000 MHz'),
    (673, '3', 1, 'F', 'Minimum power density or its attachment must be given'),
    (673, '5', 1, 'W', 'Minimum power density needed for class EC near 13750-14000 MHz'),
    (673, '6', 1, 'W', 'Minimum power density needed for class TC near 13750-14000 MHz'),
    (674, '3', 1, 'F', 'Carrier-to-noise ratio or its attachment must be given'),
    (677, '3', 1, 'F', 'Attachment of the minimum peak power or the power itself must be given'),
    (678, '3', 1, 'F', 'Attachment of the minimum power density or the density itself must be given'),
    (679, '3', 1, 'F', 'Attachment of the carrier-to-noise ratio or the ratio itself must be given'))
INSERT INTO vr_val_msg ("language", spa_earth, ntc_code, emi_rcp, val_no, rul_id, seq_no, sever_code, msg_txt)
    SELECT 'E', 'S', 'all', 'B', val_no, rul_id, seq_no, sever_code, msg_txt FROM m
    UNION ALL
    SELECT 'E', 'E', 'all', 'B', val_no + 1000, rul_id, seq_no, sever_code, msg_txt FROM m;
