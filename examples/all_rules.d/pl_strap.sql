-- Texts of the planned-strap validator that no field rule carries.

INSERT INTO vr_val_msg ("language", spa_earth, ntc_code, emi_rcp, val_no, rul_id, seq_no, sever_code, msg_txt) VALUES
    ('E', 'B', 'all', 'B', 0, 'R', 98, 'F', 'Channel plan of the notice not usable: its rf_plan row is missing or gives no channel spacing');
