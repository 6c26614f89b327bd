-- Nimbrel notice database: the tables of a notice and of everything below
-- it (beams and antennas, groups, stations, orbits, straps), the tables of
-- network systems, masks and plan references that hang on notices and
-- groups, the validation report tables and the schema version table.
--
-- One file serves both engines. SQLite runs it as it stands. For
-- PostgreSQL the loader first declares every text column with NOCASE
-- (VARCHAR(n) or TEXT) as CITEXT COLLATE "C", and any other text column
-- COLLATE "C", so that text compares without regard to case (of A to Z)
-- and sorts byte by byte on both engines, as the programs expect
-- (docs/server.md: the database's own locale must be C for that).
--
-- Conventions:
-- * Identifiers are lower case. A column whose name is an SQL keyword is
--   written in double quotes everywhere.
-- * SMALLINT holds 16-bit integers: sequence numbers, counts, codes that
--   are numbers, and 16-bit -1/0 flags. INTEGER holds 32-bit integers:
--   notice, group, mask and pattern ids. REAL and DOUBLE PRECISION hold
--   single and double floats, TIMESTAMP dates and times.
-- * Text widths tell what a column holds. Neither engine enforces them
--   here, so a wider value is kept as it is.
-- * Every statement ends at the end of its last line, and no other line
--   carries the statement terminator, so a loader may split on it.
-- * A primary key is declared only where the programs keep a row unique
--   by that key, and its columns are NOT NULL on both engines. Elsewhere
--   plain indexes cover the columns that the programs select by.
-- * No foreign keys: the programs delete child rows themselves, table by
--   table, in their own order.

-- Notice level: the notice, its summary row and the rows keyed by ntc_id

CREATE TABLE notice (
    ntc_id INTEGER NOT NULL,
    act_code VARCHAR(1) COLLATE NOCASE,
    adm VARCHAR(3) COLLATE NOCASE,
    adm_ref_id VARCHAR(20) COLLATE NOCASE,
    ntc_type VARCHAR(1) COLLATE NOCASE,
    ntf_rsn VARCHAR(1) COLLATE NOCASE,
    ntf_occurs VARCHAR(1) COLLATE NOCASE,
    prov VARCHAR(12) COLLATE NOCASE,
    plan_id VARCHAR(10) COLLATE NOCASE,
    ntwk_org VARCHAR(20) COLLATE NOCASE,
    ntwk_pack VARCHAR(20) COLLATE NOCASE,
    st_cur VARCHAR(2) COLLATE NOCASE,
    st_prv VARCHAR(2) COLLATE NOCASE,
    d_st_cur TIMESTAMP,
    d_rcv TIMESTAMP,
    d_adm TIMESTAMP,
    d_wic TIMESTAMP,
    d_upd TIMESTAMP,
    wic_no SMALLINT,
    wic_part VARCHAR(4) COLLATE NOCASE,
    tgt_ntc_id INTEGER,
    spl_ntc_id INTEGER,
    cmp_ntc_id INTEGER,
    f_adm_proxi VARCHAR(1) COLLATE NOCASE,
    f_basic VARCHAR(1) COLLATE NOCASE,
    f_mod_type VARCHAR(1) COLLATE NOCASE,
    f_int_ext VARCHAR(1) COLLATE NOCASE,
    f_spl VARCHAR(1) COLLATE NOCASE,
    f_cmp_str VARCHAR(1) COLLATE NOCASE,
    f_cmp_rec VARCHAR(1) COLLATE NOCASE,
    f_cmp_orb VARCHAR(1) COLLATE NOCASE,
    f_cmp_strp VARCHAR(1) COLLATE NOCASE,
    f_cmp_ngma VARCHAR(1) COLLATE NOCASE,
    f_cmp_hori VARCHAR(1) COLLATE NOCASE,
    f_cmp_pfd VARCHAR(1) COLLATE NOCASE,
    f_cmp_oper VARCHAR(1) COLLATE NOCASE,
    f_cmp_elev VARCHAR(1) COLLATE NOCASE,
    f_cfex VARCHAR(1) COLLATE NOCASE,
    f_val VARCHAR(1) COLLATE NOCASE,
    f_mod VARCHAR(1) COLLATE NOCASE,
    f_aa_type VARCHAR(1) COLLATE NOCASE,
    f_aes_char VARCHAR(1) COLLATE NOCASE,
    f_rs46 VARCHAR(1) COLLATE NOCASE,
    f_val_cat VARCHAR(1) COLLATE NOCASE,
    PRIMARY KEY (ntc_id)
);
CREATE INDEX ix_notice_spl_ntc_id ON notice (spl_ntc_id);
CREATE INDEX ix_notice_plan_id ON notice (plan_id, ntwk_pack);

-- The summary row repeats the notice's identity and status and adds the
-- satellite or station name and position, for lists of notices.
CREATE TABLE com_el (
    ntc_id INTEGER NOT NULL,
    act_code VARCHAR(1) COLLATE NOCASE,
    adm VARCHAR(3) COLLATE NOCASE,
    adm_ref_id VARCHAR(20) COLLATE NOCASE,
    ntc_type VARCHAR(1) COLLATE NOCASE,
    ntf_rsn VARCHAR(1) COLLATE NOCASE,
    ntwk_org VARCHAR(20) COLLATE NOCASE,
    plan_id VARCHAR(10) COLLATE NOCASE,
    prov VARCHAR(12) COLLATE NOCASE,
    st_cur VARCHAR(2) COLLATE NOCASE,
    d_rcv TIMESTAMP,
    tgt_ntc_id INTEGER,
    wic_no SMALLINT,
    wic_part VARCHAR(4) COLLATE NOCASE,
    rs49ntc_id INTEGER,
    sat_name VARCHAR(20) COLLATE NOCASE,
    stn_name VARCHAR(20) COLLATE NOCASE,
    ctry VARCHAR(3) COLLATE NOCASE,
    long_nom REAL,
    lat_dec REAL,
    long_dec REAL,
    PRIMARY KEY (ntc_id)
);
CREATE INDEX ix_com_el_st_cur ON com_el (st_cur);
CREATE INDEX ix_com_el_tgt_ntc_id ON com_el (tgt_ntc_id);
CREATE INDEX ix_com_el_sat_name ON com_el (sat_name);
CREATE INDEX ix_com_el_stn_name ON com_el (stn_name);
CREATE INDEX ix_com_el_long_nom ON com_el (long_nom);

CREATE TABLE history (
    ntc_id INTEGER NOT NULL,
    seq_no SMALLINT NOT NULL,
    oper_id VARCHAR(20) COLLATE NOCASE,
    d_hist TIMESTAMP,
    st_cur VARCHAR(2) COLLATE NOCASE,
    hist_text VARCHAR(254) COLLATE NOCASE,
    PRIMARY KEY (ntc_id, seq_no)
);

-- Same columns as history. Its sequence numbers are not kept unique.
CREATE TABLE hist_del (
    ntc_id INTEGER,
    seq_no SMALLINT,
    oper_id VARCHAR(20) COLLATE NOCASE,
    d_hist TIMESTAMP,
    st_cur VARCHAR(2) COLLATE NOCASE,
    hist_text VARCHAR(254) COLLATE NOCASE
);
CREATE INDEX ix_hist_del_ntc_id ON hist_del (ntc_id, seq_no);

-- Remarks of a notice, and of a network system under its system number,
-- so an id may carry more than one row.
CREATE TABLE ntc_memo (
    ntc_id INTEGER,
    adm_remark TEXT COLLATE NOCASE,
    qx_comment TEXT COLLATE NOCASE
);
CREATE INDEX ix_ntc_memo_ntc_id ON ntc_memo (ntc_id);

CREATE TABLE adm_assoc (
    ntc_id INTEGER NOT NULL,
    adm VARCHAR(3) COLLATE NOCASE NOT NULL,
    PRIMARY KEY (ntc_id, adm)
);

CREATE TABLE ntc_lnk (
    ntc_id INTEGER NOT NULL,
    lnk_ntc_id INTEGER NOT NULL,
    ntf_rsn VARCHAR(1) COLLATE NOCASE,
    lnkntf_rsn VARCHAR(1) COLLATE NOCASE,
    PRIMARY KEY (ntc_id, lnk_ntc_id)
);
CREATE INDEX ix_ntc_lnk_lnk_ntc_id ON ntc_lnk (lnk_ntc_id);

CREATE TABLE pub_ssn (
    ntc_id INTEGER NOT NULL,
    seq_no SMALLINT NOT NULL,
    ssn_ref VARCHAR(10) COLLATE NOCASE,
    ssn_no INTEGER,
    ssn_rev_no SMALLINT,
    ssn_rev VARCHAR(4) COLLATE NOCASE,
    PRIMARY KEY (ntc_id, seq_no)
);

CREATE TABLE sat_oper (
    ntc_id INTEGER NOT NULL,
    lat_fr REAL NOT NULL,
    lat_to REAL NOT NULL,
    nbr_op_sat SMALLINT,
    PRIMARY KEY (ntc_id, lat_fr, lat_to)
);

CREATE TABLE c_pfd (
    ntc_id INTEGER NOT NULL,
    seq_no SMALLINT NOT NULL,
    freq_min DOUBLE PRECISION,
    freq_max DOUBLE PRECISION,
    pfd REAL,
    bdwdth INTEGER,
    ra_stn_type VARCHAR(4) COLLATE NOCASE,
    PRIMARY KEY (ntc_id, seq_no)
);

CREATE TABLE attch (
    ntc_id INTEGER NOT NULL,
    attch_no SMALLINT NOT NULL,
    attch_type VARCHAR(4) COLLATE NOCASE,
    file_name VARCHAR(254) COLLATE NOCASE,
    "extension" VARCHAR(10) COLLATE NOCASE,
    text_info TEXT COLLATE NOCASE,
    PRIMARY KEY (ntc_id, attch_no)
);

-- Coordination: affected networks and provisions of a notice.
CREATE TABLE tr_aff_ntw (
    ntc_id INTEGER,
    aff_ntc_id INTEGER,
    coord_prov VARCHAR(12) COLLATE NOCASE,
    agree_st VARCHAR(4) COLLATE NOCASE,
    adm VARCHAR(3) COLLATE NOCASE,
    ctry VARCHAR(3) COLLATE NOCASE,
    ntwk_org VARCHAR(20) COLLATE NOCASE,
    sat_name VARCHAR(20) COLLATE NOCASE,
    long_nom DOUBLE PRECISION,
    ntf_rsn VARCHAR(1) COLLATE NOCASE,
    st_aff VARCHAR(2) COLLATE NOCASE,
    f_cause VARCHAR(1) COLLATE NOCASE,
    f_rec VARCHAR(1) COLLATE NOCASE,
    coord_st VARCHAR(4) COLLATE NOCASE
);
CREATE INDEX ix_tr_aff_ntw_ntc_id ON tr_aff_ntw (ntc_id, coord_prov, agree_st);
CREATE INDEX ix_tr_aff_ntw_aff_ntc_id ON tr_aff_ntw (aff_ntc_id);

-- seq_no counts within a notice, wic_no, provision and status, and is
-- renumbered through a temporary offset, so it is not kept unique.
CREATE TABLE tr_provn (
    ntc_id INTEGER,
    seq_no SMALLINT,
    coord_prov VARCHAR(12) COLLATE NOCASE,
    agree_st VARCHAR(4) COLLATE NOCASE,
    wic_no SMALLINT,
    adm VARCHAR(3) COLLATE NOCASE,
    ctry VARCHAR(3) COLLATE NOCASE,
    ntwk_org VARCHAR(20) COLLATE NOCASE,
    coord_st VARCHAR(4) COLLATE NOCASE
);
CREATE INDEX ix_tr_provn_ntc_id ON tr_provn (ntc_id, wic_no, coord_prov, agree_st);

-- Network systems: systems, launch providers, manufacturers, notice particulars

CREATE TABLE ntwk_syst (
    rs49ntc_id INTEGER NOT NULL,
    PRIMARY KEY (rs49ntc_id)
);

-- New rows arrive with seq_no 0 and are numbered afterwards.
CREATE TABLE provider (
    rs49ntc_id INTEGER,
    seq_no SMALLINT,
    lsp_name VARCHAR(50) COLLATE NOCASE,
    vehicle VARCHAR(50) COLLATE NOCASE,
    facility VARCHAR(50) COLLATE NOCASE,
    ctry VARCHAR(3) COLLATE NOCASE,
    lat_deg SMALLINT,
    lat_ns VARCHAR(1) COLLATE NOCASE,
    lat_min SMALLINT,
    lat_sec REAL,
    long_deg SMALLINT,
    long_ew VARCHAR(1) COLLATE NOCASE,
    long_min SMALLINT,
    long_sec REAL,
    lat_dec DOUBLE PRECISION,
    long_dec DOUBLE PRECISION,
    d_exe TIMESTAMP,
    d_deliv_fr TIMESTAMP,
    d_deliv_to TIMESTAMP
);
CREATE INDEX ix_provider_rs49ntc_id ON provider (rs49ntc_id, seq_no);

CREATE TABLE manufact (
    rs49ntc_id INTEGER,
    seq_no SMALLINT,
    mfct_name VARCHAR(50) COLLATE NOCASE,
    nbr_sat SMALLINT,
    d_exe TIMESTAMP,
    d_deliv_fr TIMESTAMP,
    d_deliv_to TIMESTAMP
);
CREATE INDEX ix_manufact_rs49ntc_id ON manufact (rs49ntc_id, seq_no);

CREATE TABLE cmr_syst (
    ntc_id INTEGER NOT NULL,
    seq_no SMALLINT NOT NULL,
    ntwk_name VARCHAR(30) COLLATE NOCASE,
    lsp_name VARCHAR(50) COLLATE NOCASE,
    vehicle VARCHAR(50) COLLATE NOCASE,
    facility VARCHAR(50) COLLATE NOCASE,
    ctry VARCHAR(3) COLLATE NOCASE,
    lat_deg SMALLINT,
    lat_ns VARCHAR(1) COLLATE NOCASE,
    lat_min SMALLINT,
    lat_sec REAL,
    long_deg SMALLINT,
    long_ew VARCHAR(1) COLLATE NOCASE,
    long_min SMALLINT,
    long_sec REAL,
    lat_dec DOUBLE PRECISION,
    long_dec DOUBLE PRECISION,
    d_exe TIMESTAMP,
    d_deliv_fr TIMESTAMP,
    d_deliv_to TIMESTAMP,
    mfct_name VARCHAR(50) COLLATE NOCASE,
    nbr_sat SMALLINT,
    d_exe_m TIMESTAMP,
    d_deliv_fr_m TIMESTAMP,
    d_deliv_to_m TIMESTAMP,
    PRIMARY KEY (ntc_id, seq_no)
);

-- Links a group of a notice to a cmr_syst row of that notice (seq_cmr).
CREATE TABLE cmr_grp_lnk (
    ntc_id INTEGER,
    grp_id INTEGER,
    seq_cmr INTEGER
);
CREATE INDEX ix_cmr_grp_lnk_ntc_id ON cmr_grp_lnk (ntc_id);
CREATE INDEX ix_cmr_grp_lnk_grp_id ON cmr_grp_lnk (grp_id, seq_cmr);

-- Masks: masks with their points, and the links of groups and stations to masks

CREATE TABLE mask_info (
    mask_id INTEGER NOT NULL,
    mask_type VARCHAR(10) COLLATE NOCASE,
    freq_min DOUBLE PRECISION,
    freq_max DOUBLE PRECISION,
    f_mask VARCHAR(1) COLLATE NOCASE,
    PRIMARY KEY (mask_id)
);
CREATE INDEX ix_mask_info_mask_type ON mask_info (mask_type);

CREATE TABLE mask_eirp (
    mask_id INTEGER NOT NULL,
    theta REAL NOT NULL,
    eirp REAL,
    PRIMARY KEY (mask_id, theta)
);

CREATE TABLE mask_pfd (
    mask_id INTEGER NOT NULL,
    lat_dec REAL NOT NULL,
    theta REAL NOT NULL,
    phi REAL,
    pfd REAL,
    PRIMARY KEY (mask_id, lat_dec, theta)
);

CREATE TABLE mask_lnk1 (
    grp_id INTEGER NOT NULL,
    seq_no SMALLINT NOT NULL,
    ntc_id INTEGER,
    mask_id INTEGER,
    orb_id SMALLINT,
    PRIMARY KEY (grp_id, seq_no)
);
CREATE INDEX ix_mask_lnk1_ntc_id ON mask_lnk1 (ntc_id, orb_id, mask_id);
CREATE INDEX ix_mask_lnk1_mask_id ON mask_lnk1 (mask_id);

CREATE TABLE mask_lnk2 (
    grp_id INTEGER NOT NULL,
    seq_e_as SMALLINT NOT NULL,
    seq_no SMALLINT NOT NULL,
    ntc_id INTEGER,
    mask_id INTEGER,
    orb_id SMALLINT,
    PRIMARY KEY (grp_id, seq_e_as, seq_no)
);
CREATE INDEX ix_mask_lnk2_ntc_id ON mask_lnk2 (ntc_id, orb_id, mask_id);
CREATE INDEX ix_mask_lnk2_mask_id ON mask_lnk2 (mask_id);

-- Group level: the groups of a beam and the rows keyed by grp_id

-- grp_id is unique over the whole database, not only within a notice.
CREATE TABLE grp (
    grp_id INTEGER NOT NULL,
    ntc_id INTEGER,
    beam_name VARCHAR(20) COLLATE NOCASE,
    emi_rcp VARCHAR(1) COLLATE NOCASE,
    act_code VARCHAR(1) COLLATE NOCASE,
    adm_resp VARCHAR(3) COLLATE NOCASE,
    area_name VARCHAR(20) COLLATE NOCASE,
    area_no SMALLINT,
    attch_mux SMALLINT,
    attch_reg SMALLINT,
    bdwdth INTEGER,
    bdwdth_aggr INTEGER,
    cmp_grp_id INTEGER,
    "comment" VARCHAR(254) COLLATE NOCASE,
    d_inuse TIMESTAMP,
    d_prot_eff TIMESTAMP,
    d_rcv TIMESTAMP,
    d_st_cur TIMESTAMP,
    d_upd TIMESTAMP,
    d_wic TIMESTAMP,
    diag_area INTEGER,
    diag_spect INTEGER,
    elev_min REAL,
    eirp_nom REAL,
    f_ap30b_art6 VARCHAR(1) COLLATE NOCASE,
    f_cmp_eas VARCHAR(1) COLLATE NOCASE,
    f_cmp_emi VARCHAR(1) COLLATE NOCASE,
    f_cmp_fdg VARCHAR(1) COLLATE NOCASE,
    f_cmp_freq VARCHAR(1) COLLATE NOCASE,
    f_cmp_gpub VARCHAR(1) COLLATE NOCASE,
    f_cmp_prov VARCHAR(1) COLLATE NOCASE,
    f_cmp_rec VARCHAR(1) COLLATE NOCASE,
    f_cmp_sas VARCHAR(1) COLLATE NOCASE,
    f_cmp_str VARCHAR(1) COLLATE NOCASE,
    f_cost_rec VARCHAR(1) COLLATE NOCASE,
    f_fdg_reqd VARCHAR(1) COLLATE NOCASE,
    f_no_intfr VARCHAR(1) COLLATE NOCASE,
    f_trp_band VARCHAR(1) COLLATE NOCASE,
    fdg_observ VARCHAR(10) COLLATE NOCASE,
    fdg_plan VARCHAR(10) COLLATE NOCASE,
    fdg_reg VARCHAR(10) COLLATE NOCASE,
    fdg_tex VARCHAR(10) COLLATE NOCASE,
    freq_min DOUBLE PRECISION,
    freq_max DOUBLE PRECISION,
    gso_sep REAL,
    noise_t INTEGER,
    observ_cls VARCHAR(4) COLLATE NOCASE,
    op_agcy SMALLINT,
    page_no SMALLINT,
    pfd_pk_7g REAL,
    plan_categ VARCHAR(4) COLLATE NOCASE,
    plan_status VARCHAR(4) COLLATE NOCASE,
    polar_ang REAL,
    polar_type VARCHAR(2) COLLATE NOCASE,
    prd_valid SMALLINT,
    prov VARCHAR(12) COLLATE NOCASE,
    pwr_max REAL,
    ra_stn_type VARCHAR(4) COLLATE NOCASE,
    reg_op_fr SMALLINT,
    reg_op_to SMALLINT,
    remark VARCHAR(254) COLLATE NOCASE,
    sensitivity REAL,
    spl_grp_id INTEGER,
    sr_type VARCHAR(4) COLLATE NOCASE,
    srv_code VARCHAR(4) COLLATE NOCASE,
    st_cur VARCHAR(2) COLLATE NOCASE,
    tgt_grp_id INTEGER,
    wic_no SMALLINT,
    wic_part VARCHAR(4) COLLATE NOCASE,
    PRIMARY KEY (grp_id)
);
CREATE INDEX ix_grp_ntc_id ON grp (ntc_id, beam_name, emi_rcp);
CREATE INDEX ix_grp_spl_grp_id ON grp (spl_grp_id);

-- Group ids given out per year on server databases: the last one of each
-- year.
CREATE TABLE alloc_id (
    ntc_year SMALLINT NOT NULL,
    grp_id_last INTEGER,
    PRIMARY KEY (ntc_year)
);

-- At most one row per group.
CREATE TABLE ex_op_grp (
    grp_id INTEGER NOT NULL,
    beamgrp_id INTEGER,
    PRIMARY KEY (grp_id)
);

CREATE TABLE assgn (
    grp_id INTEGER NOT NULL,
    seq_no SMALLINT NOT NULL,
    freq_assgn DOUBLE PRECISION,
    freq_sym VARCHAR(1) COLLATE NOCASE,
    freq_mhz DOUBLE PRECISION,
    chan_no SMALLINT,
    f_cmp_rec VARCHAR(1) COLLATE NOCASE,
    PRIMARY KEY (grp_id, seq_no)
);

-- Derived from assgn, grp and notice: the band that each assignment
-- occupies, with the group and notice columns that frequency queries need
-- without joins.
CREATE TABLE freq (
    grp_id INTEGER NOT NULL,
    seq_no SMALLINT NOT NULL,
    ntc_id INTEGER,
    ntc_type VARCHAR(1) COLLATE NOCASE,
    emi_rcp VARCHAR(1) COLLATE NOCASE,
    beam_name VARCHAR(20) COLLATE NOCASE,
    freq_assgn DOUBLE PRECISION,
    freq_sym VARCHAR(1) COLLATE NOCASE,
    freq_mhz DOUBLE PRECISION,
    freq_min DOUBLE PRECISION,
    freq_max DOUBLE PRECISION,
    bdwdth INTEGER,
    fdg_reg VARCHAR(10) COLLATE NOCASE,
    d_prot_eff TIMESTAMP,
    wic_no SMALLINT,
    PRIMARY KEY (grp_id, seq_no)
);
CREATE INDEX ix_freq_ntc_id ON freq (ntc_id, emi_rcp, beam_name);
CREATE INDEX ix_freq_freq_min ON freq (freq_min);

-- Derived from freq: the distinct bands of a notice.
CREATE TABLE overlap (
    ntc_id INTEGER,
    freq_min DOUBLE PRECISION,
    freq_max DOUBLE PRECISION
);
CREATE INDEX ix_overlap_ntc_id ON overlap (ntc_id);

CREATE TABLE emiss (
    grp_id INTEGER NOT NULL,
    seq_no SMALLINT NOT NULL,
    design_emi VARCHAR(12) COLLATE NOCASE,
    pep_max REAL,
    pep_min REAL,
    pwr_ds_max REAL,
    pwr_ds_min REAL,
    pwr_ds_nbw REAL,
    c_to_n REAL,
    f_emi_type VARCHAR(1) COLLATE NOCASE,
    attch_pep SMALLINT,
    attch_mpd SMALLINT,
    attch_c2n SMALLINT,
    pulse_length DOUBLE PRECISION,
    pulse_rep DOUBLE PRECISION,
    f_cmp_rec VARCHAR(1) COLLATE NOCASE,
    PRIMARY KEY (grp_id, seq_no)
);
CREATE INDEX ix_emiss_design_emi ON emiss (design_emi);

-- At most one power-control row per emission (seq_emiss).
CREATE TABLE pwr_ctrl (
    grp_id INTEGER NOT NULL,
    seq_emiss SMALLINT NOT NULL,
    seq_assgn SMALLINT,
    pwr_ctrl REAL,
    PRIMARY KEY (grp_id, seq_emiss)
);

-- One row per emission (seq_emiss).
CREATE TABLE mod_char (
    grp_id INTEGER NOT NULL,
    seq_emiss SMALLINT NOT NULL,
    range_agc REAL,
    i_nrgy_dsp VARCHAR(4) COLLATE NOCASE,
    i_nrgy_dsp_typ VARCHAR(4) COLLATE NOCASE,
    i_baseband VARCHAR(4) COLLATE NOCASE,
    i_mod_typ VARCHAR(4) COLLATE NOCASE,
    i_mplx_typ VARCHAR(4) COLLATE NOCASE,
    i_pre_emph VARCHAR(4) COLLATE NOCASE,
    i_sound_bc VARCHAR(4) COLLATE NOCASE,
    i_tv_sys VARCHAR(4) COLLATE NOCASE,
    freq_dev DOUBLE PRECISION,
    freq_dev_fm DOUBLE PRECISION,
    freq_dev_tv DOUBLE PRECISION,
    freq_swp DOUBLE PRECISION,
    freq_low DOUBLE PRECISION,
    freq_hi DOUBLE PRECISION,
    bit_rate INTEGER,
    nbr_phase SMALLINT,
    ampl_mod VARCHAR(4) COLLATE NOCASE,
    attch_sig SMALLINT,
    attch_mod SMALLINT,
    PRIMARY KEY (grp_id, seq_emiss)
);

-- Carrier frequencies of an emission, seq_no counted per emission.
CREATE TABLE carrier_fr (
    grp_id INTEGER NOT NULL,
    seq_emiss SMALLINT NOT NULL,
    seq_no SMALLINT NOT NULL,
    freq_carr DOUBLE PRECISION,
    PRIMARY KEY (grp_id, seq_emiss, seq_no)
);

-- seq_no counts within a group, provision and status, and is renumbered
-- through a temporary offset, so it is not kept unique.
CREATE TABLE provn (
    grp_id INTEGER,
    seq_no SMALLINT,
    coord_prov VARCHAR(12) COLLATE NOCASE,
    agree_st VARCHAR(4) COLLATE NOCASE,
    adm VARCHAR(3) COLLATE NOCASE,
    ctry VARCHAR(3) COLLATE NOCASE,
    ntwk_org VARCHAR(20) COLLATE NOCASE,
    coord_st VARCHAR(4) COLLATE NOCASE
);
CREATE INDEX ix_provn_grp_id ON provn (grp_id, coord_prov, agree_st);

CREATE TABLE gpub (
    grp_id INTEGER NOT NULL,
    seq_no SMALLINT NOT NULL,
    pub_ref VARCHAR(20) COLLATE NOCASE,
    pub_no INTEGER,
    ssn_type VARCHAR(1) COLLATE NOCASE,
    ssn_rev_no SMALLINT,
    ssn_rev VARCHAR(4) COLLATE NOCASE,
    PRIMARY KEY (grp_id, seq_no)
);

CREATE TABLE fdg_ref (
    grp_id INTEGER NOT NULL,
    seq_no SMALLINT NOT NULL,
    d_fdg_rev TIMESTAMP,
    d_type VARCHAR(1) COLLATE NOCASE,
    fdg_prov VARCHAR(12) COLLATE NOCASE,
    PRIMARY KEY (grp_id, seq_no)
);

CREATE TABLE srv_cls (
    grp_id INTEGER NOT NULL,
    seq_no SMALLINT NOT NULL,
    stn_cls VARCHAR(2) COLLATE NOCASE,
    nat_srv VARCHAR(2) COLLATE NOCASE,
    PRIMARY KEY (grp_id, seq_no)
);

-- Service areas of a group, one country code per row.
CREATE TABLE srv_area (
    grp_id INTEGER,
    ctry VARCHAR(3) COLLATE NOCASE
);
CREATE INDEX ix_srv_area_grp_id ON srv_area (grp_id, ctry);

-- Station classes of an associated earth station (seq_e_as), seq_no
-- counted per station.
CREATE TABLE e_srvcls (
    grp_id INTEGER NOT NULL,
    seq_e_as SMALLINT NOT NULL,
    seq_no SMALLINT NOT NULL,
    stn_cls VARCHAR(2) COLLATE NOCASE,
    nat_srv VARCHAR(2) COLLATE NOCASE,
    PRIMARY KEY (grp_id, seq_e_as, seq_no)
);

-- Links between the groups of linked notices. ntf_rsn may hold the
-- notice's category (such as PLAN_NOTIF) instead of its reason letter.
CREATE TABLE grp_lnk (
    grp_id INTEGER NOT NULL,
    lnk_grp_id INTEGER NOT NULL,
    ntc_id INTEGER,
    lnk_ntc_id INTEGER,
    ntf_rsn VARCHAR(12) COLLATE NOCASE,
    lnk_ntf_rsn VARCHAR(1) COLLATE NOCASE,
    PRIMARY KEY (grp_id, lnk_grp_id)
);
CREATE INDEX ix_grp_lnk_ntc_id ON grp_lnk (ntc_id, lnk_ntf_rsn);
CREATE INDEX ix_grp_lnk_lnk_grp_id ON grp_lnk (lnk_grp_id);
CREATE INDEX ix_grp_lnk_lnk_ntc_id ON grp_lnk (lnk_ntc_id);

-- Value per down-link station, assignment and emission against an
-- up-link group (grp_id_up).
CREATE TABLE ovrl_epm (
    grp_id INTEGER,
    grp_id_up INTEGER,
    seq_e_as_dn SMALLINT,
    seq_asn_dn SMALLINT,
    seq_emi_dn SMALLINT,
    seq_asn_up SMALLINT,
    seq_emi_up SMALLINT,
    oepm REAL
);
CREATE INDEX ix_ovrl_epm_grp_id ON ovrl_epm (grp_id);
CREATE INDEX ix_ovrl_epm_grp_id_up ON ovrl_epm (grp_id_up);

-- Value per associated earth station, assignment and emission of a group.
CREATE TABLE link_epm (
    grp_id INTEGER,
    seq_e_as SMALLINT,
    seq_assgn SMALLINT,
    seq_emiss SMALLINT,
    epm REAL
);
CREATE INDEX ix_link_epm_grp_id ON link_epm (grp_id, seq_e_as, seq_assgn, seq_emiss);

-- Numbered diagrams of a type, of a group, of an emission (seq_emiss) and
-- of an associated earth station (seq_e_as). diag_type may be empty.
CREATE TABLE diag_grp (
    grp_id INTEGER,
    diag_type VARCHAR(10) COLLATE NOCASE,
    diag_no SMALLINT
);
CREATE INDEX ix_diag_grp_grp_id ON diag_grp (grp_id, diag_type, diag_no);

CREATE TABLE diag_mod_char (
    grp_id INTEGER,
    seq_emiss SMALLINT,
    diag_type VARCHAR(10) COLLATE NOCASE,
    diag_no SMALLINT
);
CREATE INDEX ix_diag_mod_char_grp_id ON diag_mod_char (grp_id, seq_emiss, diag_type, diag_no);

CREATE TABLE diag_e_as_stn (
    grp_id INTEGER,
    seq_e_as SMALLINT,
    diag_type VARCHAR(10) COLLATE NOCASE,
    diag_no SMALLINT
);
CREATE INDEX ix_diag_e_as_stn_grp_id ON diag_e_as_stn (grp_id, seq_e_as, diag_type, diag_no);

-- Cost-recovery rows of a group.
CREATE TABLE cost_recov (
    grp_id INTEGER
);
CREATE INDEX ix_cost_recov_grp_id ON cost_recov (grp_id);

-- Plan references: C/I values, AP30B references and results, package results

-- Key columns may be empty. The programs select such rows with IS NULL.
CREATE TABLE c2i_aggr (
    grp_id_up INTEGER,
    grp_id_dn INTEGER,
    seq_e_as SMALLINT,
    aggr_c2i DOUBLE PRECISION
);
CREATE INDEX ix_c2i_aggr_grp_id_up ON c2i_aggr (grp_id_up, grp_id_dn, seq_e_as);
CREATE INDEX ix_c2i_aggr_grp_id_dn ON c2i_aggr (grp_id_dn);

CREATE TABLE c2i_se (
    grp_id_aup INTEGER,
    grp_id_adn INTEGER,
    grp_id_iup INTEGER,
    grp_id_idn INTEGER,
    seq_e_as SMALLINT,
    se_c2i DOUBLE PRECISION
);
CREATE INDEX ix_c2i_se_grp_id_aup ON c2i_se (grp_id_aup, grp_id_adn, seq_e_as);
CREATE INDEX ix_c2i_se_grp_id_adn ON c2i_se (grp_id_adn);

CREATE TABLE ap30b_ref_agg (
    grp_id_up INTEGER,
    grp_id_dn INTEGER
);
CREATE INDEX ix_ap30b_ref_agg_grp_id_dn ON ap30b_ref_agg (grp_id_dn);
CREATE INDEX ix_ap30b_ref_agg_grp_id_up ON ap30b_ref_agg (grp_id_up);

CREATE TABLE ap30b_ref_se (
    grp_id_a INTEGER,
    grp_id_i INTEGER
);
CREATE INDEX ix_ap30b_ref_se_grp_id_a ON ap30b_ref_se (grp_id_a);
CREATE INDEX ix_ap30b_ref_se_grp_id_i ON ap30b_ref_se (grp_id_i);

CREATE TABLE ap30b_tr_res (
    ntc_id INTEGER,
    ntc_id_i INTEGER,
    ntc_id_a INTEGER
);
CREATE INDEX ix_ap30b_tr_res_ntc_id ON ap30b_tr_res (ntc_id);
CREATE INDEX ix_ap30b_tr_res_ntc_id_i ON ap30b_tr_res (ntc_id_i);
CREATE INDEX ix_ap30b_tr_res_ntc_id_a ON ap30b_tr_res (ntc_id_a);

-- Results of a network package, shared by the notices of one plan that
-- carry the package. ntc_id is left empty on package-wide rows.
CREATE TABLE ostrel_results (
    ntc_id INTEGER,
    ntwk_pack VARCHAR(20) COLLATE NOCASE
);
CREATE INDEX ix_ostrel_results_ntwk_pack ON ostrel_results (ntwk_pack);
CREATE INDEX ix_ostrel_results_ntc_id ON ostrel_results (ntc_id);

CREATE TABLE ostrel_a30b_results (
    ntc_id INTEGER,
    ntwk_pack VARCHAR(20) COLLATE NOCASE
);
CREATE INDEX ix_ostrel_a30b_results_ntwk_pack ON ostrel_a30b_results (ntwk_pack);
CREATE INDEX ix_ostrel_a30b_results_ntc_id ON ostrel_a30b_results (ntc_id);

CREATE TABLE sat_sys_provn (
    plan_id VARCHAR(10) COLLATE NOCASE,
    ntwk_pack VARCHAR(20) COLLATE NOCASE
);
CREATE INDEX ix_sat_sys_provn_ntwk_pack ON sat_sys_provn (ntwk_pack, plan_id);

CREATE TABLE vrs_ntwk (
    ntc_id INTEGER
);
CREATE INDEX ix_vrs_ntwk_ntc_id ON vrs_ntwk (ntc_id);

-- Beams and stations: beams, antennas, earth stations, antenna patterns

CREATE TABLE s_beam (
    ntc_id INTEGER NOT NULL,
    emi_rcp VARCHAR(1) COLLATE NOCASE NOT NULL,
    beam_name VARCHAR(20) COLLATE NOCASE NOT NULL,
    act_code VARCHAR(1) COLLATE NOCASE,
    beam_old VARCHAR(20) COLLATE NOCASE,
    beamlet REAL,
    bore_lat REAL,
    bore_long REAL,
    ang_alpha REAL,
    ang_beta REAL,
    maj_axis REAL,
    min_axis REAL,
    orient REAL,
    pnt_acc REAL,
    rot_acc REAL,
    gain REAL,
    gain_x REAL,
    loss_attch SMALLINT,
    pwr_avg_1m REAL,
    pwr_avg_4k REAL,
    pwr_max_1m REAL,
    pwr_max_4k REAL,
    diag_e INTEGER,
    diag_e_x INTEGER,
    diag_elev INTEGER,
    diag_gain INTEGER,
    diag_gainx INTEGER,
    diag_orb_e INTEGER,
    pattern_id INTEGER,
    pattern_id_x INTEGER,
    freq_min DOUBLE PRECISION,
    freq_max DOUBLE PRECISION,
    f_steer VARCHAR(1) COLLATE NOCASE,
    prot_ratio REAL,
    sr_type VARCHAR(4) COLLATE NOCASE,
    f_fdg_reqd VARCHAR(1) COLLATE NOCASE,
    cmp_ntc_id INTEGER,
    cmp_beam VARCHAR(20) COLLATE NOCASE,
    f_cmp_str VARCHAR(1) COLLATE NOCASE,
    f_cmp_rec VARCHAR(1) COLLATE NOCASE,
    PRIMARY KEY (ntc_id, emi_rcp, beam_name)
);

CREATE TABLE e_ant (
    ntc_id INTEGER NOT NULL,
    emi_rcp VARCHAR(1) COLLATE NOCASE NOT NULL,
    beam_name VARCHAR(20) COLLATE NOCASE NOT NULL,
    act_code VARCHAR(1) COLLATE NOCASE,
    beam_old VARCHAR(20) COLLATE NOCASE,
    bmwdth REAL,
    gain REAL,
    ant_diam REAL,
    diag_e INTEGER,
    diag_e_x INTEGER,
    diag_crdn INTEGER,
    pattern_id INTEGER,
    pattern_id_x INTEGER,
    f_fdg_reqd VARCHAR(1) COLLATE NOCASE,
    cmp_ntc_id INTEGER,
    cmp_beam VARCHAR(20) COLLATE NOCASE,
    f_cmp_str VARCHAR(1) COLLATE NOCASE,
    f_cmp_rec VARCHAR(1) COLLATE NOCASE,
    PRIMARY KEY (ntc_id, emi_rcp, beam_name)
);

-- Planned beams of a plan notice: the groups that make up each one.
CREATE TABLE beam_tr (
    ntc_id INTEGER,
    pbeam_name VARCHAR(20) COLLATE NOCASE,
    grp_id INTEGER,
    beam_name VARCHAR(20) COLLATE NOCASE,
    emi_rcp VARCHAR(1) COLLATE NOCASE
);
CREATE INDEX ix_beam_tr_ntc_id ON beam_tr (ntc_id, beam_name, emi_rcp);
CREATE INDEX ix_beam_tr_grp_id ON beam_tr (grp_id);

-- At most one earth station per notice.
CREATE TABLE e_stn (
    ntc_id INTEGER NOT NULL,
    stn_name VARCHAR(20) COLLATE NOCASE,
    ctry VARCHAR(3) COLLATE NOCASE,
    lat_deg SMALLINT,
    lat_ns VARCHAR(1) COLLATE NOCASE,
    lat_min SMALLINT,
    lat_sec SMALLINT,
    long_deg SMALLINT,
    long_ew VARCHAR(1) COLLATE NOCASE,
    long_min SMALLINT,
    long_sec SMALLINT,
    lat_dec REAL,
    long_dec REAL,
    sat_name VARCHAR(20) COLLATE NOCASE,
    long_nom REAL,
    ant_alt REAL,
    azm_fr REAL,
    azm_to REAL,
    elev_min REAL,
    elev_max REAL,
    diag_hor INTEGER,
    f_active VARCHAR(1) COLLATE NOCASE,
    f_pfd_se VARCHAR(1) COLLATE NOCASE,
    PRIMARY KEY (ntc_id)
);

-- Horizon of the earth station, one row per azimuth.
CREATE TABLE hor_elev (
    ntc_id INTEGER NOT NULL,
    azm REAL NOT NULL,
    elev_ang REAL,
    hor_dist REAL,
    f_cmp_rec VARCHAR(1) COLLATE NOCASE,
    PRIMARY KEY (ntc_id, azm)
);

-- Minimum elevation of the station's antennas, one row per azimuth.
CREATE TABLE e_ant_elev (
    ntc_id INTEGER NOT NULL,
    azm DOUBLE PRECISION NOT NULL,
    elev_ang REAL,
    f_cmp_rec VARCHAR(1) COLLATE NOCASE,
    PRIMARY KEY (ntc_id, azm)
);

-- Associated space stations of a group. Names may be left empty, so the
-- rows are not kept unique.
CREATE TABLE s_as_stn (
    grp_id INTEGER,
    sat_name VARCHAR(20) COLLATE NOCASE,
    beam_name VARCHAR(20) COLLATE NOCASE,
    act_code VARCHAR(1) COLLATE NOCASE,
    sat_old VARCHAR(20) COLLATE NOCASE,
    beam_old VARCHAR(20) COLLATE NOCASE,
    stn_type VARCHAR(1) COLLATE NOCASE,
    long_nom REAL,
    f_cmp_rec VARCHAR(1) COLLATE NOCASE
);
CREATE INDEX ix_s_as_stn_grp_id ON s_as_stn (grp_id, sat_name, beam_name);

-- Associated earth stations of a group, numbered by seq_no in the group.
CREATE TABLE e_as_stn (
    grp_id INTEGER NOT NULL,
    seq_no SMALLINT NOT NULL,
    stn_name VARCHAR(20) COLLATE NOCASE,
    stn_type VARCHAR(1) COLLATE NOCASE,
    stn_old VARCHAR(20) COLLATE NOCASE,
    act_code VARCHAR(1) COLLATE NOCASE,
    ctry VARCHAR(3) COLLATE NOCASE,
    rcp_type VARCHAR(4) COLLATE NOCASE,
    clim_zone VARCHAR(2) COLLATE NOCASE,
    lat_deg SMALLINT,
    lat_ns VARCHAR(1) COLLATE NOCASE,
    lat_min SMALLINT,
    lat_sec SMALLINT,
    long_deg SMALLINT,
    long_ew VARCHAR(1) COLLATE NOCASE,
    long_min SMALLINT,
    long_sec SMALLINT,
    lat_dec REAL,
    long_dec REAL,
    ant_alt REAL,
    ant_diam REAL,
    ant_eff REAL,
    bmwdth REAL,
    gain REAL,
    gain_lobe REAL,
    pnt_acc REAL,
    noise_t INTEGER,
    pwr_max REAL,
    bdwdth_aggr INTEGER,
    diag_e INTEGER,
    diag_e_x INTEGER,
    pattern_id SMALLINT,
    pattern_id_x SMALLINT,
    f_trp_band VARCHAR(1) COLLATE NOCASE,
    f_cmp_rec VARCHAR(1) COLLATE NOCASE,
    PRIMARY KEY (grp_id, seq_no)
);

-- Antenna patterns. Older data may hold a row without pattern_id.
CREATE TABLE ant_type (
    pattern_id INTEGER,
    f_ant_type VARCHAR(4) COLLATE NOCASE,
    f_sub_type VARCHAR(1) COLLATE NOCASE,
    emi_rcp VARCHAR(1) COLLATE NOCASE,
    pattern VARCHAR(30) COLLATE NOCASE,
    coefa REAL,
    coefb REAL,
    coefc REAL,
    coefd REAL,
    phi1 REAL,
    f_ant_new VARCHAR(1) COLLATE NOCASE,
    apl_name VARCHAR(50) COLLATE NOCASE
);
CREATE INDEX ix_ant_type_pattern_id ON ant_type (pattern_id);

-- Orbits and positions: satellite position, planes, satellites, beam links

CREATE TABLE geo (
    ntc_id INTEGER NOT NULL,
    sat_name VARCHAR(20) COLLATE NOCASE,
    long_nom REAL,
    long_orig REAL,
    tol_east REAL,
    tol_west REAL,
    inclin_exc REAL,
    f_active VARCHAR(1) COLLATE NOCASE,
    f_off_axis VARCHAR(1) COLLATE NOCASE,
    f_pfd_lim VARCHAR(1) COLLATE NOCASE,
    PRIMARY KEY (ntc_id)
);

CREATE TABLE non_geo (
    ntc_id INTEGER NOT NULL,
    sat_name VARCHAR(20) COLLATE NOCASE,
    ref_body VARCHAR(10) COLLATE NOCASE,
    nbr_plane SMALLINT,
    nbr_sat_td SMALLINT,
    nbr_sat_nh SMALLINT,
    nbr_sat_sh SMALLINT,
    density REAL,
    avg_dist REAL,
    f_x_zone VARCHAR(1) COLLATE NOCASE,
    x_zone REAL,
    attch_x_zone SMALLINT,
    f_epfd VARCHAR(1) COLLATE NOCASE,
    f_active VARCHAR(1) COLLATE NOCASE,
    f_pfd_lim VARCHAR(1) COLLATE NOCASE,
    PRIMARY KEY (ntc_id)
);

-- Orbital planes of a non-geostationary notice. apog, perig and op_ht
-- are scaled by ten to the power of their _exp column.
CREATE TABLE orbit (
    ntc_id INTEGER NOT NULL,
    orb_id SMALLINT NOT NULL,
    nbr_sat_pl SMALLINT,
    right_asc REAL,
    inclin_ang REAL,
    perig_arg REAL,
    long_asc REAL,
    keep_rnge REAL,
    prd_ddd SMALLINT,
    prd_hh SMALLINT,
    prd_mm SMALLINT,
    apog DOUBLE PRECISION,
    apog_exp SMALLINT,
    perig DOUBLE PRECISION,
    perig_exp SMALLINT,
    op_ht REAL,
    op_ht_exp SMALLINT,
    f_precess VARCHAR(1) COLLATE NOCASE,
    precession REAL,
    f_stn_keep VARCHAR(1) COLLATE NOCASE,
    rpt_prd_dd SMALLINT,
    rpt_prd_hh SMALLINT,
    rpt_prd_mm SMALLINT,
    rpt_prd_ss SMALLINT,
    f_cmp_pha VARCHAR(1) COLLATE NOCASE,
    f_cmp_rec VARCHAR(1) COLLATE NOCASE,
    PRIMARY KEY (ntc_id, orb_id)
);

-- One row per satellite (orb_sat_id) of a plane.
CREATE TABLE phase (
    ntc_id INTEGER NOT NULL,
    orb_id SMALLINT NOT NULL,
    orb_sat_id SMALLINT NOT NULL,
    phase_ang REAL,
    d_ref TIMESTAMP,
    f_cmp_rec VARCHAR(1) COLLATE NOCASE,
    PRIMARY KEY (ntc_id, orb_id, orb_sat_id)
);

-- Which beam works with which plane and satellite.
CREATE TABLE orbit_lnk (
    ntc_id INTEGER NOT NULL,
    emi_rcp VARCHAR(1) COLLATE NOCASE NOT NULL,
    beam_name VARCHAR(20) COLLATE NOCASE NOT NULL,
    orb_id SMALLINT NOT NULL,
    orb_sat_id SMALLINT NOT NULL,
    PRIMARY KEY (ntc_id, emi_rcp, beam_name, orb_id, orb_sat_id)
);
CREATE INDEX ix_orbit_lnk_orb_id ON orbit_lnk (ntc_id, orb_id, orb_sat_id);

-- Straps: straps, planned straps between groups, NGMA rows that refer to straps

CREATE TABLE strap (
    ntc_id INTEGER NOT NULL,
    strp_id SMALLINT NOT NULL,
    act_code VARCHAR(1) COLLATE NOCASE,
    beam_up VARCHAR(20) COLLATE NOCASE,
    beam_dn VARCHAR(20) COLLATE NOCASE,
    freq_symup VARCHAR(1) COLLATE NOCASE,
    freq_symdn VARCHAR(1) COLLATE NOCASE,
    freq_up DOUBLE PRECISION,
    freq_dn DOUBLE PRECISION,
    f_cmp_rec VARCHAR(1) COLLATE NOCASE,
    PRIMARY KEY (ntc_id, strp_id)
);

-- Planned straps of a plan notice, from an up-link group to a down-link
-- group. A pair of groups may be strapped at several frequencies.
CREATE TABLE pl_strap (
    ntc_id INTEGER,
    grp_id_up INTEGER,
    grp_id_dn INTEGER,
    freq_up DOUBLE PRECISION,
    freq_dn DOUBLE PRECISION,
    pbeam_name VARCHAR(20) COLLATE NOCASE,
    multibeam_set VARCHAR(20) COLLATE NOCASE,
    exop_set VARCHAR(20) COLLATE NOCASE,
    f_victim_op VARCHAR(1) COLLATE NOCASE,
    agg_tolerance REAL
);
CREATE INDEX ix_pl_strap_ntc_id ON pl_strap (ntc_id, grp_id_up, freq_up);
CREATE INDEX ix_pl_strap_grp_id_up ON pl_strap (grp_id_up);
CREATE INDEX ix_pl_strap_grp_id_dn ON pl_strap (grp_id_dn);

CREATE TABLE ngma (
    ntc_id INTEGER NOT NULL,
    ngma_id SMALLINT NOT NULL,
    act_code VARCHAR(1) COLLATE NOCASE,
    strp_id_fr SMALLINT,
    strp_id_to SMALLINT,
    stn_name VARCHAR(20) COLLATE NOCASE,
    noise_t_lo INTEGER,
    gain_as_lo REAL,
    noise_t_hr INTEGER,
    gain_as_hr REAL,
    f_cmp_rec VARCHAR(1) COLLATE NOCASE,
    PRIMARY KEY (ntc_id, ngma_id)
);

-- Report tables: one header row per validated notice, one row per finding

CREATE TABLE vr_rep_com (
    ntc_id INTEGER NOT NULL,
    "language" VARCHAR(10) COLLATE NOCASE,
    spa_earth VARCHAR(1) COLLATE NOCASE,
    oper_id VARCHAR(20) COLLATE NOCASE,
    st_cur VARCHAR(2) COLLATE NOCASE,
    d_val TIMESTAMP,
    d_start TIMESTAMP,
    d_end TIMESTAMP,
    PRIMARY KEY (ntc_id)
);

CREATE TABLE vr_rep_det (
    ntc_id INTEGER NOT NULL,
    val_no SMALLINT NOT NULL,
    rul_id VARCHAR(4) COLLATE NOCASE NOT NULL,
    seq_no SMALLINT NOT NULL,
    sever_code VARCHAR(1) COLLATE NOCASE,
    msg_txt TEXT COLLATE NOCASE,
    beam_name VARCHAR(20) COLLATE NOCASE,
    emi_rcp VARCHAR(1) COLLATE NOCASE,
    grp_id INTEGER,
    table_name VARCHAR(30) COLLATE NOCASE,
    field_name VARCHAR(30) COLLATE NOCASE,
    value_val VARCHAR(254) COLLATE NOCASE,
    seq_no_rec SMALLINT,
    PRIMARY KEY (ntc_id, val_no, rul_id, seq_no)
);
CREATE INDEX ix_vr_rep_det_table_name ON vr_rep_det (ntc_id, table_name, seq_no_rec);
CREATE INDEX ix_vr_rep_det_sever_code ON vr_rep_det (ntc_id, sever_code);
-- Whether the notice, a beam, a group or one row of a group already has a
-- fatal finding of a validation number is answered from these indexes
-- alone, whatever the size of the report (inside a run most questions are
-- answered from memory; these serve the rest and those asked outside a
-- run's transaction).
-- They hold the fatal findings only, the few of a report: every other
-- finding a run writes or clears costs no entry in them.
CREATE INDEX ix_vr_rep_det_grp ON vr_rep_det (ntc_id, grp_id, val_no, seq_no_rec) WHERE sever_code = 'F';
CREATE INDEX ix_vr_rep_det_val ON vr_rep_det (ntc_id, val_no, beam_name, emi_rcp) WHERE sever_code = 'F';

-- Version: the schema version, read and write-probed when a database is opened

CREATE TABLE kadrix_ooak (
    version_no SMALLINT,
    version_no_sub SMALLINT
);
