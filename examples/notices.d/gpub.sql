-- Publication references of HESPERIA-13E (126500001), a notification (reason
-- N) that must refer to its advance publication. Group 126500101 does
-- (API/A). Deliberate errors:
--   * group 126500102 refers only to its coordination request CR/C
--     (gpub.pub_ref, rule 5.1)
--   * group 126500103 ends with the reference AP30-30A/F/C of the
--     feeder-link procedure, although its station class is EC
--     (gpub.pub_ref, rule 6.1)
INSERT INTO gpub (grp_id, seq_no, pub_ref, pub_no) VALUES
    (126500101, 2, 'API/A', 4790),
    (126500103, 2, 'AP30-30A/F/C', 5112);
