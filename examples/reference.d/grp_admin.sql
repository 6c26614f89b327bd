-- The Norwegian operator of the Skibotn earth station, the operating agency
-- that its groups state.
INSERT INTO rf_op_agcy (adm, op_agcy, agcy_name) VALUES
    ('NOR', '3', 'Skibotn Jordstasjon');
