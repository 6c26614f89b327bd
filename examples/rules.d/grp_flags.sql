-- The group validator's own checks switched on for the group fields that
-- have one: action code, date of bringing into use, operating agency and
-- responsible administration, station class, bandwidth, noise temperature,
-- maximum power, service area, area number, attch_reg, peak pfd and nominal
-- e.i.r.p. on space notices; on earth stations (val_no + 1000) those whose
-- findings have texts for them. The repeated class and nature of service is
-- the nature of service's duplicate check.

UPDATE vr_basic SET xtend_chk = -1
    WHERE (spa_earth = 'S' AND val_no IN (601, 603, 605, 606, 607, 631, 642, 643, 644, 646, 647, 648, 662, 663, 664, 667))
       OR (spa_earth = 'E' AND val_no IN (1601, 1603, 1605, 1606, 1607, 1631, 1642, 1643, 1648));

UPDATE vr_basic SET dupl_chk = -1 WHERE (spa_earth = 'S' AND val_no = 632) OR (spa_earth = 'E' AND val_no = 1632);
