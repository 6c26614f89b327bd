-- Coordination provisions of HESPERIA-13E (126500001) that show the checks
-- of the provision validator. Deliberate errors:
--   * group 126500101 repeats its provision 9.7 with the same status and
--     administration (provn.adm, rule 4)
--   * group 126500102 names provision 9.11 twice without an administration
--     or organisation (provn.adm, rule 5)
--   * group 126500103 names Spain under EUTELSAT, of which it is not a
--     member (provn.ntwk_org, rule 3)
-- The statuses C and A of the first rows are not those of a notification
-- (provn.agree_st, rule 3).
INSERT INTO provn (grp_id, seq_no, coord_prov, agree_st, adm, ctry, ntwk_org, coord_st) VALUES
    (126500101, 2, '9.7', 'C', 'D', NULL, NULL, NULL),
    (126500102, 2, '9.11', 'O', NULL, NULL, NULL, NULL),
    (126500102, 3, '9.11', 'O', NULL, NULL, NULL, NULL),
    (126500103, 2, '9.21', 'O', 'E', NULL, 'EUT', NULL);
