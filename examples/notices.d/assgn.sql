-- Deliberate assignment errors of the demo notices.

-- HES13E-DL, group 126500102: a second carrier whose MHz value (11406) is
-- not its 11.46 GHz.
-- HES13E-UL, group 126500103: the carrier repeated, which also overlaps it.
INSERT INTO assgn (grp_id, seq_no, freq_assgn, freq_sym, freq_mhz) VALUES
    (126500102, 2, 11.46, 'G', 11406),
    (126500103, 2, 14225, 'M', 14225);

-- KERLAN-1 reception: a frequency written with six decimals.
UPDATE assgn SET freq_assgn = 11175.000001 WHERE grp_id = 126500302 AND seq_no = 2;
