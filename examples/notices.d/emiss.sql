-- Designations of emission have nine characters: the demo emissions state
-- the two characters after the type of information.
UPDATE emiss SET design_emi = design_emi || '--' WHERE length(design_emi) = 7;

-- Deliberate emission errors of the demo notices.
-- HES13E-DL, group 126500102: a designation without its last two characters.
UPDATE emiss SET design_emi = '27M0G7W' WHERE grp_id = 126500102 AND seq_no = 1;
-- HES13E-UL, group 126500103: a maximum density below what 20 dBW spread
-- over 36 MHz gives (-55.56 dBW/Hz).
UPDATE emiss SET pwr_ds_max = -56 WHERE grp_id = 126500103 AND seq_no = 1;
