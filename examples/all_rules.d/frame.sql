-- Texts of the field-validator frame that every validator shares.

INSERT INTO vr_val_msg ("language", spa_earth, ntc_code, emi_rcp, val_no, rul_id, seq_no, sever_code, msg_txt) VALUES
    ('E', 'B', 'all', 'B', 0, 'R', 96, 'F', 'Unexpected error passed over; the validation went on');
