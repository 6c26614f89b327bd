-- Demo reference database. Build it with:
--   sqlite3 demo_reference.db < schema/reference.sql
--   sqlite3 demo_reference.db < examples/demo_reference.sql

-- Small invented lists, enough for the demo notices to be validated.
-- The lists with a validity period (rf_adm, rf_ctry) carry one closed row
-- each, which the validation run does not load.

-- Administrations. URS was closed and is no longer in force.
INSERT INTO rf_adm (adm, adm_name, d_fr, d_to) VALUES
    ('F', 'France', '1963-01-01 00:00:00', NULL),
    ('D', 'Germany', '1963-01-01 00:00:00', NULL),
    ('G', 'United Kingdom', '1963-01-01 00:00:00', NULL),
    ('USA', 'United States', '1963-01-01 00:00:00', NULL),
    ('J', 'Japan', '1963-01-01 00:00:00', NULL),
    ('CHN', 'China', '1963-01-01 00:00:00', NULL),
    ('IND', 'India', '1963-01-01 00:00:00', NULL),
    ('B', 'Brazil', '1963-01-01 00:00:00', NULL),
    ('AUS', 'Australia', '1963-01-01 00:00:00', NULL),
    ('CAN', 'Canada', '1963-01-01 00:00:00', NULL),
    ('RUS', 'Russian Federation', '1992-01-01 00:00:00', NULL),
    ('I', 'Italy', '1963-01-01 00:00:00', NULL),
    ('E', 'Spain', '1963-01-01 00:00:00', NULL),
    ('LUX', 'Luxembourg', '1963-01-01 00:00:00', NULL),
    ('NOR', 'Norway', '1963-01-01 00:00:00', NULL),
    ('CUB', 'Cuba', '1963-01-01 00:00:00', NULL),
    ('BLR', 'Belarus', '1992-01-01 00:00:00', NULL),
    ('URS', 'Former administration', '1963-01-01 00:00:00', '1991-12-31 00:00:00');

-- Countries and geographical areas with their administrations
INSERT INTO rf_ctry (ctry, adm, ctry_name, d_fr, d_to) VALUES
    ('F', 'F', 'France', '1963-01-01 00:00:00', NULL),
    ('GUF', 'F', 'French Guiana', '1963-01-01 00:00:00', NULL),
    ('REU', 'F', 'Reunion', '1963-01-01 00:00:00', NULL),
    ('D', 'D', 'Germany', '1963-01-01 00:00:00', NULL),
    ('G', 'G', 'United Kingdom', '1963-01-01 00:00:00', NULL),
    ('USA', 'USA', 'United States', '1963-01-01 00:00:00', NULL),
    ('ALS', 'USA', 'Alaska', '1963-01-01 00:00:00', NULL),
    ('HWA', 'USA', 'Hawaii', '1963-01-01 00:00:00', NULL),
    ('J', 'J', 'Japan', '1963-01-01 00:00:00', NULL),
    ('CHN', 'CHN', 'China', '1963-01-01 00:00:00', NULL),
    ('IND', 'IND', 'India', '1963-01-01 00:00:00', NULL),
    ('B', 'B', 'Brazil', '1963-01-01 00:00:00', NULL),
    ('AUS', 'AUS', 'Australia', '1963-01-01 00:00:00', NULL),
    ('CAN', 'CAN', 'Canada', '1963-01-01 00:00:00', NULL),
    ('RUS', 'RUS', 'Russian Federation', '1992-01-01 00:00:00', NULL),
    ('I', 'I', 'Italy', '1963-01-01 00:00:00', NULL),
    ('E', 'E', 'Spain', '1963-01-01 00:00:00', NULL),
    ('LUX', 'LUX', 'Luxembourg', '1963-01-01 00:00:00', NULL),
    ('NOR', 'NOR', 'Norway', '1963-01-01 00:00:00', NULL),
    ('URS', 'URS', 'Former country', '1963-01-01 00:00:00', '1991-12-31 00:00:00');

-- Areas that a service area may name
INSERT INTO rf_ctry_area (ctry, adm, area_name) VALUES
    ('ALS', 'USA', 'Alaska'),
    ('AUS', 'AUS', 'Australia'),
    ('B', 'B', 'Brazil'),
    ('CAN', 'CAN', 'Canada'),
    ('CHN', 'CHN', 'China'),
    ('D', 'D', 'Germany'),
    ('E', 'E', 'Spain'),
    ('F', 'F', 'France'),
    ('G', 'G', 'United Kingdom'),
    ('GUF', 'F', 'French Guiana'),
    ('HWA', 'USA', 'Hawaii'),
    ('I', 'I', 'Italy'),
    ('IND', 'IND', 'India'),
    ('J', 'J', 'Japan'),
    ('LUX', 'LUX', 'Luxembourg'),
    ('NOR', 'NOR', 'Norway'),
    ('REU', 'F', 'Reunion'),
    ('RUS', 'RUS', 'Russian Federation'),
    ('USA', 'USA', 'United States');

-- Satellite organisations and their member administrations
INSERT INTO rf_sat_org (org_sym, adm, org_name) VALUES
    ('ESO', 'D', 'European space organisation'),
    ('ESO', 'E', 'European space organisation'),
    ('ESO', 'F', 'European space organisation'),
    ('ESO', 'G', 'European space organisation'),
    ('ESO', 'I', 'European space organisation'),
    ('EUT', 'D', 'European telecommunications satellite organisation'),
    ('EUT', 'F', 'European telecommunications satellite organisation'),
    ('EUT', 'I', 'European telecommunications satellite organisation'),
    ('EUT', 'LUX', 'European telecommunications satellite organisation'),
    ('EUT', 'NOR', 'European telecommunications satellite organisation'),
    ('IK', 'IND', 'Intersputnik'),
    ('IK', 'RUS', 'Intersputnik');

-- Operating agencies, numbered within their administration
INSERT INTO rf_op_agcy (adm, op_agcy, agcy_name) VALUES
    ('AUS', '1', 'Southern Cross Satellite Pty'),
    ('B', '1', 'Cruzeiro Satelites'),
    ('CAN', '1', 'Aurora Space Communications'),
    ('CHN', '1', 'China Orbital Services'),
    ('D', '1', 'Rheinsat Betriebsgesellschaft'),
    ('D', '2', 'Deutsche Erdfunkstellen'),
    ('E', '1', 'Iberiasat'),
    ('F', '1', 'Hesperia Satellites'),
    ('F', '2', 'Kerlan Teleport'),
    ('G', '1', 'Albion Space Operations'),
    ('I', '1', 'Tirreno Spazio'),
    ('IND', '1', 'Deccan Satellite Services'),
    ('J', '1', 'Sakura Space Communications'),
    ('LUX', '1', 'Moselle Satellite Operations'),
    ('NOR', '1', 'Nordlys Romkommunikasjon'),
    ('RUS', '1', 'Volga Space Systems'),
    ('USA', '1', 'Polaris Orbital Inc.'),
    ('USA', '2', 'Altair Constellation LLC');

-- Responsible-administration codes allowed for an administration
INSERT INTO rf_adm_resp (adm, adm_resp) VALUES
    ('D', 'D'),
    ('F', 'F'),
    ('F', 'GUF'),
    ('G', 'G'),
    ('J', 'J'),
    ('LUX', 'LUX'),
    ('NOR', 'NOR'),
    ('USA', 'USA'),
    ('USA', 'HWA');

-- Classes of station: E.. space stations, T.. earth stations
INSERT INTO rf_stn_cls (stn_cls, stn_cls_name) VALUES
    ('EB', 'Space station, broadcasting-satellite service'),
    ('EC', 'Space station, fixed-satellite service'),
    ('ED', 'Space telecommand space station'),
    ('EH', 'Space station, space research service'),
    ('EK', 'Space tracking space station'),
    ('EN', 'Space station, radionavigation-satellite service'),
    ('EO', 'Space station, aeronautical radionavigation-satellite service'),
    ('EQ', 'Space station, maritime radionavigation-satellite service'),
    ('ER', 'Space telemetering space station'),
    ('ES', 'Space station, inter-satellite service'),
    ('ET', 'Space operation space station'),
    ('EU', 'Space station, land mobile-satellite service'),
    ('EW', 'Space station, Earth exploration-satellite service'),
    ('TB', 'Earth station, broadcasting-satellite service (feeder link)'),
    ('TC', 'Earth station, fixed-satellite service'),
    ('TD', 'Space telecommand earth station'),
    ('TH', 'Earth station, space research service'),
    ('TK', 'Space tracking earth station'),
    ('TN', 'Earth station, radionavigation-satellite service'),
    ('TO', 'Earth station, aeronautical radionavigation-satellite service'),
    ('TQ', 'Earth station, maritime radionavigation-satellite service'),
    ('TR', 'Space telemetering earth station'),
    ('TT', 'Space operation earth station'),
    ('TU', 'Land mobile earth station'),
    ('TW', 'Earth station, Earth exploration-satellite service');

-- Notice statuses
INSERT INTO rf_status (st_code, st_name) VALUES
    ('01', 'Received'),
    ('02', 'Captured'),
    ('05', 'Under examination'),
    ('06', 'Validated, paired notice'),
    ('07', 'Awaiting validation'),
    ('08', 'Validated'),
    ('31', 'Returned to the administration'),
    ('50', 'Published'),
    ('60', 'Recorded'),
    ('99', 'Suppressed');

-- Polarisation types
INSERT INTO rf_polar (polar_type, polar_name) VALUES
    ('D', 'Dual circular'),
    ('H', 'Linear, horizontal'),
    ('L', 'Circular, left-hand'),
    ('R', 'Circular, right-hand'),
    ('S', 'Linear, slant'),
    ('V', 'Linear, vertical'),
    ('X', 'Linear, in the reference plane'),
    ('Y', 'Linear, perpendicular to the reference plane');

-- Option numbers of the coded columns of mod_char. Only language E is
-- loaded, the French rows show the filter.
INSERT INTO rf_charact (field_code, lang, option_no, option_text) VALUES
    ('i_pre_emph', 'E', 1, 'No pre-emphasis'),
    ('i_pre_emph', 'E', 2, 'CCIR pre-emphasis'),
    ('i_pre_emph', 'E', 3, 'Other pre-emphasis'),
    ('i_mplx_typ', 'E', 1, 'Frequency-division multiplex'),
    ('i_mplx_typ', 'E', 2, 'Time-division multiplex'),
    ('i_mplx_typ', 'E', 3, 'No multiplex'),
    ('i_nrgy_dsp', 'E', 1, 'No energy dispersal'),
    ('i_nrgy_dsp', 'E', 2, 'Triangular sweep'),
    ('i_nrgy_dsp', 'E', 3, 'Sinusoidal sweep'),
    ('i_nrgy_dsp', 'E', 4, 'Digital scrambling'),
    ('i_tv_sys', 'E', 1, 'PAL'),
    ('i_tv_sys', 'E', 2, 'SECAM'),
    ('i_tv_sys', 'E', 3, 'NTSC'),
    ('i_tv_sys', 'E', 4, 'Digital television'),
    ('i_mod_typ', 'E', 1, 'Frequency modulation'),
    ('i_mod_typ', 'E', 2, 'Phase-shift keying'),
    ('i_mod_typ', 'E', 3, 'Quadrature amplitude modulation'),
    ('i_mod_typ', 'E', 4, 'Other modulation'),
    ('i_baseband', 'E', 1, 'Television'),
    ('i_baseband', 'E', 2, 'Multichannel telephony'),
    ('i_baseband', 'E', 3, 'Data'),
    ('i_sound_bc', 'E', 1, 'Analogue sound sub-carrier'),
    ('i_sound_bc', 'E', 2, 'Digital sound'),
    ('i_sound_bc', 'E', 3, 'No sound broadcasting'),
    ('i_mod_typ', 'F', 1, 'Modulation de frequence'),
    ('i_tv_sys', 'F', 1, 'PAL');

-- Satellite names (sat_type G: geostationary, N: non-geostationary,
-- long_nom the nominal longitude as text)
INSERT INTO rf_sat_name (sat_name, sat_type, long_nom, adm) VALUES
    ('ALTAIR-NG', 'N', NULL, 'USA'),
    ('BOREAL-NG', 'N', NULL, 'NOR'),
    ('CORVUS-19.2E', 'G', '19.2', 'LUX'),
    ('DELPHI-101W', 'G', '-101', 'USA'),
    ('HESPERIA-13E', 'G', '13', 'F'),
    ('KESTREL-110E', 'G', '110', 'J'),
    ('MERIDIAN-33W', 'G', '-33.5', 'F'),
    ('NORDLYS-1W', 'G', '-0.8', 'NOR'),
    ('SAKURA-128E', 'G', '128', 'J'),
    ('TAMARIND-83E', 'G', '83', 'IND'),
    ('VEGA-30W', 'G', '-30', 'E');

-- Earth-station names
INSERT INTO rf_stn_name (stn_name, ctry) VALUES
    ('BRESSEY-TT', 'F'),
    ('HALMSTAD-E', 'NOR'),
    ('KERLAN-1', 'F'),
    ('LAURANNE', 'F'),
    ('MONTEBLANCO', 'E'),
    ('OKINORO-TC', 'J'),
    ('TALLOWMERE', 'G'),
    ('USINGEN-TT', 'D');

-- Pairs of earth-station and space-station classes (0 0: every band)
INSERT INTO rf_stnclsx (e_stn_cls, s_stn_cls, freq_fr, freq_to) VALUES
    ('TB', 'EB', 17300, 18100),
    ('TC', 'EC', 0, 0),
    ('TC', 'EB', 10700, 12750),
    ('TD', 'ED', 0, 0),
    ('TH', 'EH', 0, 0),
    ('TK', 'EK', 0, 0),
    ('TR', 'ER', 0, 0),
    ('TT', 'ET', 0, 0),
    ('TT', 'ED', 0, 0),
    ('TU', 'EU', 0, 0),
    ('TW', 'EW', 0, 0);

-- Antenna gain windows by band
INSERT INTO rf_gain (seq_no, freq_lo_fr, freq_lo_to, gain_min, freq_hi_fr, freq_hi_to, gain_max, gain_type) VALUES
    (1, 3400, 4200, 15, 3400, 4200, 45, 'S'),
    (2, 5725, 7075, 15, 5725, 7075, 45, 'S'),
    (3, 10700, 12750, 20, 10700, 12750, 50, 'S'),
    (4, 13750, 14500, 20, 13750, 14500, 50, 'S'),
    (5, 17300, 21200, 25, 17300, 21200, 55, 'S'),
    (6, 27000, 31000, 25, 27000, 31000, 58, 'S'),
    (7, 1525, 1559, 0, 1525, 1559, 35, 'E');

-- Bands of the broadcasting-satellite plans
INSERT INTO rf_freqbid (freq_fr, freq_to) VALUES
    (11700, 12200),
    (11700, 12500),
    (12200, 12700),
    (14500, 14800),
    (17300, 18100),
    (21400, 22000);

-- Bandwidth limits (kHz) by highest frequency of the group (MHz)
INSERT INTO rf_bdwdth (freq_hi, bdwdth_max) VALUES
    (30, 100),
    (470, 8000),
    (3000, 72000),
    (10000, 500000),
    (30000, 2000000),
    (300000, 5000000);

-- Bands of the non-geostationary fixed-satellite service
INSERT INTO rf_ngfss (freq_fr, freq_to, emi_rcp) VALUES
    ('10700', '11700', 'E'),
    ('11700', '12750', 'E'),
    ('12750', '13250', 'R'),
    ('13750', '14500', 'R'),
    ('17800', '18600', 'E'),
    ('19700', '20200', 'E'),
    ('27500', '29500', 'R'),
    ('29500', '30000', 'R');

-- Cost-recovery ranges of the later scheme with their station classes.
-- The ranges of provision 9.11A are also loaded by every validation run.
INSERT INTO rf_cr_freq_rnge_482 (rnge_id, freq_fr, freq_to, ntc_type, provn) VALUES
    (1, 620, 790, NULL, '9.11A'),
    (2, 1452, 1492, NULL, '9.11A'),
    (3, 2520, 2670, NULL, '9.11A'),
    (4, 2500, 2520, 'N', '9.11A'),
    (10, 3400, 4200, 'G', '9.7'),
    (11, 5725, 7075, 'G', '9.7'),
    (12, 10700, 12750, 'G', '9.7'),
    (13, 13750, 14500, 'G', '9.7'),
    (14, 17300, 21200, NULL, '9.7'),
    (15, 27000, 31000, NULL, '9.7'),
    (20, 10700, 12750, 'N', '9.12'),
    (21, 13750, 14500, 'N', '9.12');
INSERT INTO rf_cr_rnge_cls_482 (rnge_id, cls_stn, emi_rcp) VALUES
    (1, 'EB', 'E'),
    (2, 'EB', 'E'),
    (3, 'EB', 'E'),
    (3, 'EK', 'E'),
    (4, 'EU', 'E'),
    (10, 'EC', 'E'),
    (11, 'EC', 'R'),
    (12, 'EC', 'E'),
    (12, 'EB', 'E'),
    (13, 'EC', 'R'),
    (14, 'EC', 'E'),
    (15, 'EC', 'R'),
    (20, 'EC', 'E'),
    (21, 'EC', 'R');

-- Ranges of the earlier splitting scheme
INSERT INTO rf_split_freq (rnge_id, freq_fr, freq_to, ntc_type, provn) VALUES
    (1, 3400, 4200, 'G', '9.7'),
    (2, 5725, 7075, 'G', '9.7'),
    (3, 10700, 12750, NULL, '9.7'),
    (4, 13750, 14500, NULL, '9.7'),
    (5, 17300, 21200, NULL, '9.7'),
    (6, 27000, 31000, NULL, '9.7');
INSERT INTO rf_cr_freqrnge (rnge_id, freq_fr, freq_to, ntc_type, provn) VALUES
    (1, 3400, 4200, 'G', '9.7'),
    (2, 5725, 7075, 'G', '9.7'),
    (3, 10700, 12750, NULL, '9.7'),
    (4, 13750, 14500, NULL, '9.7'),
    (5, 17300, 21200, NULL, '9.7'),
    (6, 27000, 31000, NULL, '9.7');
INSERT INTO rf_split_freq_cls (rnge_id, cls_stn) VALUES
    (1, 'EC'),
    (2, 'EC'),
    (3, 'EC'),
    (3, 'EB'),
    (4, 'EC'),
    (5, 'EC'),
    (6, 'EC');

-- Fees of the cost-recovery categories and coordination forms
INSERT INTO rf_cr_cat (cr_cat, cr_flat_fee, cr_flat_fee_units, cr_add_units_fee) VALUES
    (1, 570, 100, 39),
    (2, 7140, 1000, 39),
    (3, 12990, 2000, 39),
    (4, 27830, 4000, 39),
    (81, 10430, 1000, 39),
    (82, 15650, 2000, 39);
INSERT INTO rf_cr_cat_482 (cr_cat, ntf_rsn, cr_flat_fee, cr_flat_fee_units, cr_start_fee, cr_unit_fee) VALUES
    (1, 'A', 570, 100, 570, 39),
    (1, 'C', 7140, 1000, 7140, 39),
    (1, 'N', 9050, 1000, 9050, 39),
    (2, 'C', 12990, 2000, 12990, 39),
    (2, 'N', 20670, 2000, 20670, 39);
INSERT INTO rf_cr_coord_form (prov, coord_form) VALUES
    ('9.7', 'C'),
    ('9.11A', 'C'),
    ('9.12', 'C'),
    ('9.21', 'D'),
    ('11.2', 'N'),
    ('RS46', 'C');
INSERT INTO rf_coord_prov (prov, ntc_type, ntf_rsn) VALUES
    ('9.7', 'G', 'C'),
    ('9.7', 'G', 'N'),
    ('9.11A', 'N', 'C'),
    ('9.12', 'N', 'C'),
    ('9.12', 'N', 'N'),
    ('9.13', 'G', 'N'),
    ('9.21', 'G', 'N'),
    ('9.7A', 'S', 'N'),
    ('9.7', 'S', 'N');

-- Number formats of the fields that carry decimals
INSERT INTO rf_morvik (table_name, field_name, format) VALUES
    ('geo', 'long_nom', '999.99'),
    ('geo', 'tol_east', '9.99'),
    ('geo', 'tol_west', '9.99'),
    ('geo', 'inclin_exc', '99.99'),
    ('orbit', 'right_asc', '999.99'),
    ('orbit', 'inclin_ang', '999.99'),
    ('s_beam', 'gain', '99.9'),
    ('s_beam', 'pnt_acc', '99.99'),
    ('s_beam', 'bore_long', '999.99'),
    ('s_beam', 'bore_lat', '99.99'),
    ('grp', 'polar_ang', '999.9'),
    ('grp', 'pwr_max', '999.9'),
    ('assgn', 'freq_assgn', '9(6).9(6)'),
    ('assgn', 'freq_mhz', '9(6).9(6)'),
    ('emiss', 'pep_max', '999.9'),
    ('emiss', 'pwr_ds_max', '999.9'),
    ('emiss', 'pep_min', '999.9'),
    ('emiss', 'pwr_ds_min', '999.9'),
    ('s_as_stn', 'long_nom', '999.99'),
    ('e_as_stn', 'gain', '99.9'),
    ('e_as_stn', 'long_dec', '999.9999'),
    ('e_as_stn', 'lat_dec', '99.9999'),
    ('e_stn', 'long_sec', '99.9'),
    ('e_stn', 'lat_sec', '99.9'),
    ('e_stn', 'long_nom', '999.99'),
    ('e_stn', 'lat_dec', '99.9999'),
    ('e_stn', 'long_dec', '999.9999'),
    ('e_ant', 'gain', '99.9');

-- Channel plans: first up-link and down-link channels and spacing (MHz)
INSERT INTO rf_plan (plan_id, freq_up, freq_down, chan_space) VALUES
    ('30_1', 17327.48, 11727.48, 19.18),
    ('30_2', 17324, 12224, 14.58),
    ('30_3', 17327.48, 11727.48, 19.18),
    ('30A_1', 17327.48, 11727.48, 19.18),
    ('30A_2', 17324, 12224, 14.58),
    ('00DN', 17312.48, 11712.48, 19.18),
    ('30B', 6725, 4500, 0);

-- Reference antenna patterns (f_sub_type O: outdated, not used)
INSERT INTO rf_ant_type (pattern_id, f_sub_type, emi_rcp, pattern, coefa, coefb, coefc, coefd, phi1) VALUES
    (1, NULL, 'E', 'REC-465', 32, 25, NULL, NULL, NULL),
    (2, NULL, 'E', 'REC-580', 29, 25, NULL, NULL, NULL),
    (3, 'O', 'E', 'REC-465 (superseded)', 32, 25, NULL, NULL, NULL),
    (10, NULL, 'R', 'A-B*LOG(FI)', 29, 25, NULL, NULL, NULL),
    (11, NULL, 'R', 'ELLIPTICAL BEAM', NULL, NULL, NULL, NULL, NULL),
    (42, NULL, 'E', 'A-B*LOG(FI) WITH SIDELOBE FLOOR', 29, 25, -10, 0, 1);
INSERT INTO rf_ant_type_convert_rtoe (pattern_id, emi_rcp, pattern_id_e) VALUES
    (10, 'R', 2),
    (11, 'R', NULL);
INSERT INTO rf_ap30b_grouping (beamgrp_id, grp_type) VALUES
    ('HES-MB-01', 'MB'),
    ('HES-SB-02', 'SB');
