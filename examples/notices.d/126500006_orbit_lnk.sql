-- 126500006 POLARIS-LEO: deliberate errors for the orbit-link validator:
-- the second satellite of plane 3 carries a Ku-band down-link beam that the
-- notice does not have, and its up-link is given to a third satellite that
-- plane 3 (two satellites) does not have.
UPDATE orbit_lnk SET beam_name = 'POL-KU-DL' WHERE ntc_id = 126500006 AND emi_rcp = 'E' AND orb_id = 3 AND orb_sat_id = 2;
UPDATE orbit_lnk SET orb_sat_id = 3 WHERE ntc_id = 126500006 AND emi_rcp = 'R' AND orb_id = 3 AND orb_sat_id = 2;
