-- Deliberate errors in the groups of the demo notices, their station
-- classes and their service areas, each found by the group validator's
-- rules or gates.

-- Geostationary notice: a second station class of a class the list does
-- not know, a target group id of 0 and a negative aggregate bandwidth.
INSERT INTO srv_cls (grp_id, seq_no, stn_cls, nat_srv) VALUES
    (126500102, 2, 'ZZ', 'CR');
UPDATE grp SET tgt_grp_id = 0 WHERE grp_id = 126500102;
UPDATE grp SET bdwdth_aggr = -5 WHERE grp_id = 126500103;

-- Earth station of type S: a class of observation, which only radio
-- astronomy stations give, and a receiver sensitivity, which only space
-- notices give.
UPDATE grp SET observ_cls = 'CO', sensitivity = -150 WHERE grp_id = 126500302;

-- A polarisation angle given with circular polarisation, found by the
-- cross-check of polar_type against the group's own polar_ang.
UPDATE grp SET polar_ang = 45 WHERE grp_id = 126500102;
