-- 126500005: the feeder-link group 126500503 is coordinated with Spain
-- under 9.7 as well, and names that provision twice (provn.adm, rule 4: a
-- provision repeated with the same status, administration and
-- organisation).
INSERT INTO provn (grp_id, seq_no, coord_prov, agree_st, adm, ctry, ntwk_org, coord_st) VALUES
    (126500503, 2, '9.7', 'A', 'E', NULL, NULL, NULL),
    (126500503, 3, '9.7', 'A', 'E', NULL, NULL, NULL);
