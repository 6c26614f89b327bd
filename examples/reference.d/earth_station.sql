-- The station and satellite of the demo earth station 126500007, so that
-- its name and satellite are known to the reference lists.

INSERT INTO rf_sat_name (sat_name, sat_type, long_nom, adm) VALUES
    ('POLARIS-LEO', 'N', NULL, 'NOR');

INSERT INTO rf_stn_name (stn_name, ctry) VALUES
    ('SKIBOTN-2', 'NOR');
