-- Gain limits of associated earth stations (gain type E) in the bands of
-- the demo space notices.

INSERT INTO rf_gain (seq_no, freq_lo_fr, freq_lo_to, gain_min, freq_hi_fr, freq_hi_to, gain_max, gain_type) VALUES
    (20, 10700, 12750, 25, 10700, 12750, 60, 'E'),
    (21, 13750, 14500, 30, 13750, 14500, 65, 'E'),
    (22, 17300, 18100, 35, 17300, 18100, 65, 'E');

-- A satellite beyond the reach of the demo satellites near 13 east.
INSERT INTO rf_sat_name (sat_name, sat_type, long_nom, adm) VALUES
    ('PACIFICA-170W', 'G', '-170', 'USA');

-- The relay satellite of the demo plan network, and the broadcasting
-- receive class in the 11.7-12.75 GHz band.
INSERT INTO rf_sat_name (sat_name, sat_type, long_nom, adm) VALUES
    ('ALDEBARAN-5W', 'G', '-5', 'F');
INSERT INTO rf_stnclsx (e_stn_cls, s_stn_cls, freq_fr, freq_to) VALUES
    ('TB', 'EB', 11700, 12750);
