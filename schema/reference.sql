-- Nimbrel reference database: the lists against which the values of a
-- notice are checked (administrations, countries, organisations, station
-- classes, statuses, polarisations, satellite and station names, option
-- codes of modulation characteristics, frequency bands with their gain
-- and bandwidth limits, the ranges of the cost-recovery scheme), the
-- number formats of the fields, the channel plans, the antenna patterns
-- and the tables that the copy and cost-recovery tools read.
--
-- A validation run loads most lists once at its start, each by one
-- count and one ordered SELECT. A few tables (rf_ant_type, rf_plan,
-- rf_morvik and the tables of the tools) are queried when needed.
-- Lists with a validity period keep their closed rows: only rows whose
-- d_to is null are in force.
--
-- One file serves both engines, with the conventions of notice.sql:
-- * Identifiers are lower case. For PostgreSQL the loader declares every
--   text column with NOCASE as CITEXT COLLATE "C".
-- * Frequencies are in MHz as DOUBLE PRECISION, gains in dBi as REAL,
--   bandwidths in kHz as INTEGER, dates as TIMESTAMP.
-- * Every statement ends at the end of its last line, and no other line
--   carries the statement terminator, so a loader may split on it.
-- * A primary key only where a row is looked up by a key that the data
--   keeps unique. Plain indexes cover the columns that the loaders filter
--   and order by. No foreign keys.

-- Administrations and countries

CREATE TABLE rf_adm (
    adm VARCHAR(3) COLLATE NOCASE,
    adm_name VARCHAR(60) COLLATE NOCASE,
    d_fr TIMESTAMP,
    d_to TIMESTAMP
);
CREATE INDEX ix_rf_adm_adm ON rf_adm (adm, d_to);
CREATE INDEX ix_rf_adm_d_to ON rf_adm (d_to);

-- A country or geographical area with the administration responsible
-- for it. Several rows of one country may exist over time.
CREATE TABLE rf_ctry (
    ctry VARCHAR(3) COLLATE NOCASE,
    adm VARCHAR(3) COLLATE NOCASE,
    ctry_name VARCHAR(60) COLLATE NOCASE,
    d_fr TIMESTAMP,
    d_to TIMESTAMP
);
CREATE INDEX ix_rf_ctry_ctry ON rf_ctry (ctry, d_to);
CREATE INDEX ix_rf_ctry_d_to ON rf_ctry (d_to);

-- Areas that a service area of a group may name, with the
-- administration responsible for each.
CREATE TABLE rf_ctry_area (
    ctry VARCHAR(3) COLLATE NOCASE,
    adm VARCHAR(3) COLLATE NOCASE,
    area_name VARCHAR(60) COLLATE NOCASE
);
CREATE INDEX ix_rf_ctry_area_ctry ON rf_ctry_area (ctry);

-- Intergovernmental satellite organisations and their member
-- administrations, one row per member.
CREATE TABLE rf_sat_org (
    org_sym VARCHAR(20) COLLATE NOCASE,
    adm VARCHAR(3) COLLATE NOCASE,
    org_name VARCHAR(60) COLLATE NOCASE
);
CREATE INDEX ix_rf_sat_org_org_sym ON rf_sat_org (org_sym, adm);

-- Operating agencies of an administration, numbered within it. The
-- number is kept as text and read as a number.
CREATE TABLE rf_op_agcy (
    adm VARCHAR(3) COLLATE NOCASE,
    op_agcy VARCHAR(4) COLLATE NOCASE,
    agcy_name VARCHAR(80) COLLATE NOCASE
);
CREATE INDEX ix_rf_op_agcy_adm ON rf_op_agcy (adm, op_agcy);

-- Responsible-administration codes allowed for an administration.
CREATE TABLE rf_adm_resp (
    adm VARCHAR(3) COLLATE NOCASE,
    adm_resp VARCHAR(3) COLLATE NOCASE
);
CREATE INDEX ix_rf_adm_resp_adm ON rf_adm_resp (adm, adm_resp);

-- Code lists

CREATE TABLE rf_stn_cls (
    stn_cls VARCHAR(2) COLLATE NOCASE,
    stn_cls_name VARCHAR(80) COLLATE NOCASE
);
CREATE INDEX ix_rf_stn_cls_stn_cls ON rf_stn_cls (stn_cls);

CREATE TABLE rf_status (
    st_code VARCHAR(2) COLLATE NOCASE,
    st_name VARCHAR(80) COLLATE NOCASE
);
CREATE INDEX ix_rf_status_st_code ON rf_status (st_code);

CREATE TABLE rf_polar (
    polar_type VARCHAR(1) COLLATE NOCASE,
    polar_name VARCHAR(40) COLLATE NOCASE
);
CREATE INDEX ix_rf_polar_polar_type ON rf_polar (polar_type);

-- Option numbers of the coded columns of mod_char, per column
-- (field_code, the column name) and language of the description.
CREATE TABLE rf_charact (
    field_code VARCHAR(20) COLLATE NOCASE,
    lang VARCHAR(1) COLLATE NOCASE,
    option_no SMALLINT,
    option_text VARCHAR(80) COLLATE NOCASE
);
CREATE INDEX ix_rf_charact_field_code ON rf_charact (field_code, lang, option_no);

-- Names. Both lists are searched by halving in the order of their name,
-- so the loaders read them ordered by it. sat_type is the notice type of
-- the satellite (G or N), long_nom the nominal longitude as text.

CREATE TABLE rf_sat_name (
    sat_name VARCHAR(20) COLLATE NOCASE,
    sat_type VARCHAR(1) COLLATE NOCASE,
    long_nom VARCHAR(10) COLLATE NOCASE,
    adm VARCHAR(3) COLLATE NOCASE
);
CREATE INDEX ix_rf_sat_name_sat_name ON rf_sat_name (sat_name);

CREATE TABLE rf_stn_name (
    stn_name VARCHAR(20) COLLATE NOCASE,
    ctry VARCHAR(3) COLLATE NOCASE
);
CREATE INDEX ix_rf_stn_name_stn_name ON rf_stn_name (stn_name);

-- Frequency bands and limits

-- Earth-station class e_stn_cls may work with space-station class
-- s_stn_cls in freq_fr..freq_to (a zero or null edge: at every frequency).
CREATE TABLE rf_stnclsx (
    e_stn_cls VARCHAR(2) COLLATE NOCASE,
    s_stn_cls VARCHAR(2) COLLATE NOCASE,
    freq_fr DOUBLE PRECISION,
    freq_to DOUBLE PRECISION
);
CREATE INDEX ix_rf_stnclsx_e_stn_cls ON rf_stnclsx (e_stn_cls);

-- Antenna gain window of a band pair: the lowest assigned frequency in
-- freq_lo_fr..freq_lo_to, the highest in freq_hi_fr..freq_hi_to. gain_type
-- S marks a window that accepts the gain, E one that only names the band.
CREATE TABLE rf_gain (
    seq_no SMALLINT,
    freq_lo_fr DOUBLE PRECISION,
    freq_lo_to DOUBLE PRECISION,
    gain_min REAL,
    freq_hi_fr DOUBLE PRECISION,
    freq_hi_to DOUBLE PRECISION,
    gain_max REAL,
    gain_type VARCHAR(1) COLLATE NOCASE
);
CREATE INDEX ix_rf_gain_seq_no ON rf_gain (seq_no);

-- Bands of the broadcasting-satellite plans, scanned in freq_fr order.
CREATE TABLE rf_freqbid (
    freq_fr DOUBLE PRECISION,
    freq_to DOUBLE PRECISION
);
CREATE INDEX ix_rf_freqbid_freq_fr ON rf_freqbid (freq_fr);

-- Largest bandwidth (kHz) of a group whose highest frequency is at most
-- freq_hi, scanned in freq_hi order.
CREATE TABLE rf_bdwdth (
    freq_hi DOUBLE PRECISION,
    bdwdth_max INTEGER
);
CREATE INDEX ix_rf_bdwdth_freq_hi ON rf_bdwdth (freq_hi);

-- Bands of the non-geostationary fixed-satellite service, per direction.
-- The band edges are kept as text with a decimal point.
CREATE TABLE rf_ngfss (
    freq_fr VARCHAR(20) COLLATE NOCASE,
    freq_to VARCHAR(20) COLLATE NOCASE,
    emi_rcp VARCHAR(1) COLLATE NOCASE
);

-- Cost-recovery ranges of the later scheme and their station classes.
-- The ranges of provision 9.11A also serve the validation run. The same
-- two tables make up the splitting-rules database of the group splitter.
CREATE TABLE rf_cr_freq_rnge_482 (
    rnge_id INTEGER NOT NULL,
    freq_fr DOUBLE PRECISION,
    freq_to DOUBLE PRECISION,
    ntc_type VARCHAR(1) COLLATE NOCASE,
    provn VARCHAR(12) COLLATE NOCASE,
    PRIMARY KEY (rnge_id)
);
CREATE INDEX ix_rf_cr_freq_rnge_482_provn ON rf_cr_freq_rnge_482 (provn, freq_fr, freq_to);

CREATE TABLE rf_cr_rnge_cls_482 (
    rnge_id INTEGER,
    cls_stn VARCHAR(2) COLLATE NOCASE,
    emi_rcp VARCHAR(1) COLLATE NOCASE
);
CREATE INDEX ix_rf_cr_rnge_cls_482_rnge_id ON rf_cr_rnge_cls_482 (rnge_id);

-- Ranges of the earlier splitting scheme: rf_split_freq in split mode,
-- rf_cr_freqrnge in analysis mode, both with the station classes of
-- rf_split_freq_cls (no class row: every class).
CREATE TABLE rf_split_freq (
    rnge_id INTEGER NOT NULL,
    freq_fr DOUBLE PRECISION,
    freq_to DOUBLE PRECISION,
    ntc_type VARCHAR(1) COLLATE NOCASE,
    provn VARCHAR(12) COLLATE NOCASE,
    PRIMARY KEY (rnge_id)
);
CREATE INDEX ix_rf_split_freq_freq_fr ON rf_split_freq (freq_fr, freq_to);

CREATE TABLE rf_cr_freqrnge (
    rnge_id INTEGER NOT NULL,
    freq_fr DOUBLE PRECISION,
    freq_to DOUBLE PRECISION,
    ntc_type VARCHAR(1) COLLATE NOCASE,
    provn VARCHAR(12) COLLATE NOCASE,
    PRIMARY KEY (rnge_id)
);
CREATE INDEX ix_rf_cr_freqrnge_freq_fr ON rf_cr_freqrnge (freq_fr, freq_to);

CREATE TABLE rf_split_freq_cls (
    rnge_id INTEGER,
    cls_stn VARCHAR(2) COLLATE NOCASE
);
CREATE INDEX ix_rf_split_freq_cls_rnge_id ON rf_split_freq_cls (rnge_id);

-- Fees of the cost-recovery categories, of the earlier scheme and of the
-- later one (per notification reason), and the coordination form that a
-- provision belongs to.
CREATE TABLE rf_cr_cat (
    cr_cat SMALLINT NOT NULL,
    cr_flat_fee REAL,
    cr_flat_fee_units INTEGER,
    cr_add_units_fee REAL,
    PRIMARY KEY (cr_cat)
);

CREATE TABLE rf_cr_cat_482 (
    cr_cat SMALLINT NOT NULL,
    ntf_rsn VARCHAR(1) COLLATE NOCASE NOT NULL,
    cr_flat_fee REAL,
    cr_flat_fee_units INTEGER,
    cr_start_fee REAL,
    cr_unit_fee REAL,
    PRIMARY KEY (cr_cat, ntf_rsn)
);

CREATE TABLE rf_cr_coord_form (
    prov VARCHAR(12) COLLATE NOCASE,
    coord_form VARCHAR(10) COLLATE NOCASE
);
CREATE INDEX ix_rf_cr_coord_form_prov ON rf_cr_coord_form (prov);

-- Coordination provisions allowed for a notice type and notification
-- reason.
CREATE TABLE rf_coord_prov (
    prov VARCHAR(12) COLLATE NOCASE,
    ntc_type VARCHAR(1) COLLATE NOCASE,
    ntf_rsn VARCHAR(1) COLLATE NOCASE
);
CREATE INDEX ix_rf_coord_prov_prov ON rf_coord_prov (prov, ntc_type, ntf_rsn);

-- Field formats, channel plans, antenna patterns

-- Number format of a notice field, such as 999.99 or 9(5).9(6): the
-- digits after the point are the decimals the field may carry.
CREATE TABLE rf_morvik (
    table_name VARCHAR(30) COLLATE NOCASE NOT NULL,
    field_name VARCHAR(30) COLLATE NOCASE NOT NULL,
    format VARCHAR(20) COLLATE NOCASE,
    PRIMARY KEY (table_name, field_name)
);

-- Channel plan of a plan: first up-link and down-link channel
-- frequencies (MHz) and the channel spacing (MHz).
CREATE TABLE rf_plan (
    plan_id VARCHAR(10) COLLATE NOCASE NOT NULL,
    freq_up DOUBLE PRECISION,
    freq_down DOUBLE PRECISION,
    chan_space REAL,
    PRIMARY KEY (plan_id)
);

-- Reference antenna patterns: the antenna type (pattern) and its
-- coefficients. Rows whose f_sub_type is O are outdated and not used.
CREATE TABLE rf_ant_type (
    pattern_id INTEGER,
    f_sub_type VARCHAR(1) COLLATE NOCASE,
    emi_rcp VARCHAR(1) COLLATE NOCASE,
    pattern VARCHAR(60) COLLATE NOCASE,
    coefa REAL,
    coefb REAL,
    coefc REAL,
    coefd REAL,
    phi1 REAL
);
CREATE INDEX ix_rf_ant_type_pattern_id ON rf_ant_type (pattern_id, f_sub_type);

-- Replacement of reception pattern ids by earth-station ones, for the
-- mass update tool.
CREATE TABLE rf_ant_type_convert_rtoe (
    pattern_id INTEGER,
    emi_rcp VARCHAR(1) COLLATE NOCASE,
    pattern_id_e INTEGER
);
CREATE INDEX ix_rf_ant_type_convert_rtoe_pattern_id ON rf_ant_type_convert_rtoe (pattern_id, emi_rcp);

-- Beam groups of the fixed-satellite plan: MB marks a multi-beam group.
CREATE TABLE rf_ap30b_grouping (
    beamgrp_id VARCHAR(20) COLLATE NOCASE NOT NULL,
    grp_type VARCHAR(2) COLLATE NOCASE,
    PRIMARY KEY (beamgrp_id)
);
