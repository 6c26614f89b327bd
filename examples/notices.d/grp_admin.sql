-- The operating agency and responsible administration of the groups of the
-- notifications that state them, each listed for the notifying
-- administration; and one group brought into use too late, found by the
-- check of its date of bringing into use.

UPDATE grp SET adm_resp = 'F' WHERE ntc_id IN (126500003, 126500004) AND adm_resp IS NULL;
UPDATE grp SET op_agcy = '1', adm_resp = 'NOR' WHERE ntc_id = 126500006;
UPDATE grp SET adm_resp = 'NOR' WHERE ntc_id = 126500007;

-- Geostationary notice received on 2026-03-14: a group brought into use in
-- June 2029, more than 36 months later.
UPDATE grp SET d_inuse = '2029-06-01 00:00:00' WHERE grp_id = 126500103;

-- The non-geostationary advance publication: Altair's agency, under the
-- United States (the notice's own administration is a deliberate error).
UPDATE grp SET op_agcy = '2', adm_resp = 'USA' WHERE ntc_id = 126500002;
