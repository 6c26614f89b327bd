-- The operating agency and responsible administration of the groups of the
-- Norwegian notices, each listed for their administration.

UPDATE grp SET op_agcy = '1', adm_resp = 'NOR' WHERE ntc_id = 126500006;
UPDATE grp SET adm_resp = 'NOR' WHERE ntc_id = 126500007;
