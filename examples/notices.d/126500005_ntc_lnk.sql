-- 126500005 ALDEBARAN-7W: a deliberate error for the notice-link validator:
-- besides its link to the operator's Article-7 submission, the notice is
-- linked to itself.
INSERT INTO ntc_lnk (ntc_id, lnk_ntc_id, ntf_rsn, lnkntf_rsn) VALUES
    (126500005, 126500005, 'N', 'N');
