-- Texts of the strap consistency checks (notice code gxttc): what each
-- finding of the checks of straps and NGMA rows says, in place of the
-- general text of the check number.
WITH m(val_no, rul_id, seq_no, msg_txt) AS (VALUES
    (152, '3', 1, 'Up-link beam of the strap is not a receiving beam of the notice'),
    (155, '3', 1, 'Up-link frequency and symbol of the strap are no assignment of the receiving groups of its beam'),
    (153, '3', 1, 'Down-link beam of the strap is not an emitting beam of the notice'),
    (157, '3', 1, 'Down-link frequency and symbol of the strap are no assignment of the emitting groups of its beam'),
    (155, '4', 1, 'Receiving group with strapped and unstrapped assignments'),
    (157, '4', 1, 'Emitting group with strapped and unstrapped assignments'),
    (157, '5', 1, 'Strap with the same beams, frequencies and symbols as another strap'),
    (157, '6', 1, 'Emission of a strapped group not carried by the groups at the other end of the strap'),
    (168, '4', 1, 'Station of the NGMA row is no associated earth station of the down-link groups of its straps'),
    (168, '5', 1, 'Noise temperature at the lowest gain below Te + Ts x 10^(G/10), which gives'),
    (168, '5', 2, 'Noise temperature at the highest gain below Te + Ts x 10^(G/10), which gives'),
    (163, '4', 1, 'Strap id of the NGMA range without a strap'),
    (150, '4', 1, 'Strap outside the strap range of every NGMA row'))
UPDATE vr_val_msg SET msg_txt = (SELECT m.msg_txt FROM m WHERE m.val_no = vr_val_msg.val_no
                                 AND m.rul_id = vr_val_msg.rul_id AND m.seq_no = vr_val_msg.seq_no)
    WHERE ntc_code = 'gxttc' AND EXISTS (SELECT 1 FROM m WHERE m.val_no = vr_val_msg.val_no
                                         AND m.rul_id = vr_val_msg.rul_id AND m.seq_no = vr_val_msg.seq_no);
