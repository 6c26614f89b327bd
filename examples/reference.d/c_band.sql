-- The C-band network VEGA-30W (126500008): gain limits of its down-link beam
-- (gain type S) and of associated earth stations (gain type E) in its
-- down-link and up-link bands, and the responsible administration of its
-- groups, listed for Spain.

INSERT INTO rf_gain (seq_no, freq_lo_fr, freq_lo_to, gain_min, freq_hi_fr, freq_hi_to, gain_max, gain_type) VALUES
    (8, 4500, 4800, 15, 4500, 4800, 45, 'S'),
    (23, 4500, 4800, 20, 4500, 4800, 55, 'E'),
    (24, 6725, 7025, 25, 6725, 7025, 60, 'E');

INSERT INTO rf_adm_resp (adm, adm_resp) VALUES
    ('E', 'E');
