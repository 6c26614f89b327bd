-- The group validator's own checks switched on for the group fields of plan
-- notices that have one. The frequency edges keep theirs off: their plan
-- bands are those of the fixed-satellite plan, and the demo plan notices are
-- broadcasting-satellite ones at 12 and 17 GHz, where every group would fail.
-- The repeated class and nature of service is the nature of service's
-- duplicate check.

UPDATE vr_basic SET xtend_chk = -1
    WHERE spa_earth = 'S' AND val_no IN (601, 603, 605, 606, 607, 631, 642, 643, 644, 646, 647, 648, 662, 667);

UPDATE vr_basic SET dupl_chk = -1 WHERE spa_earth = 'S' AND val_no = 632;
