-- Nimbrel rules database: the validation rules that a run loads at its
-- start, the message texts of the findings, the plan table of mandatory
-- options, the kind of the database and the templates of the two report
-- tables.
--
-- A rules database serves either plan notices or all other notices (the
-- kind is the f_plan letter of vr_ooak). Inside it every rule table is
-- split by notice kind: spa_earth "S" holds the rules of space notices
-- (notice types G and N), "E" those of earth-station notices (S, T, R).
-- A field of a notice table is known to the rules by its validation
-- number (val_no), which the field map vr_db_str gives it per kind.
--
-- One file serves both engines, with the conventions of notice.sql:
-- * Identifiers are lower case. A column whose name is an SQL keyword
--   ("table", "language") is written in double quotes everywhere.
-- * For PostgreSQL the loader declares every text column with NOCASE as
--   CITEXT COLLATE "C".
-- * SMALLINT holds validation numbers, sequence numbers and the -1/0
--   flags of the basic rules, REAL and DOUBLE PRECISION the bounds,
--   TIMESTAMP the dates.
-- * Every statement ends at the end of its last line, and no other line
--   carries the statement terminator, so a loader may split on it.
-- * No primary keys on the rule tables: the loaders read every row of a
--   kind in a fixed order and the first matching row wins, so the tables
--   do not promise uniqueness. Plain indexes cover the columns that the
--   loaders filter, join and order by.
-- * No foreign keys.

-- Field map: which validation number a column of a notice table has,
-- per notice kind, with the notice code and emission/reception code of
-- its messages. The loader joins it with vr_basic on spa_earth, val_no
-- and emi_rcp and orders it by val_no. format repeats the number format
-- that the reference table rf_morvik gives the field.

CREATE TABLE vr_db_str (
    spa_earth VARCHAR(1) COLLATE NOCASE,
    val_no SMALLINT,
    "table" VARCHAR(30) COLLATE NOCASE,
    field VARCHAR(30) COLLATE NOCASE,
    emi_rcp VARCHAR(1) COLLATE NOCASE,
    ntc_code VARCHAR(10) COLLATE NOCASE,
    format VARCHAR(20) COLLATE NOCASE
);
CREATE INDEX ix_vr_db_str_val_no ON vr_db_str (spa_earth, val_no, emi_rcp);
CREATE INDEX ix_vr_db_str_table ON vr_db_str ("table", field);

-- Basic rules: one row per field and kind. mand_opt is M (mandatory),
-- O (optional), C (conditional), N (not applicable) or P (taken from
-- vr_plan_mand_opt by the plan category). chk_type is L (symbol list in
-- vr_bas_lst), R (numeric range value_fr..value_to, bounds included when
-- f_inc_fr / f_inc_to is I, excluded when E), D (date range d_fr..d_to),
-- T (reference list) or P (Like patterns in like_patt, separated by
-- semicolons). data_type N asks for a number. f_adm_qx I limits the rule
-- to administration mode, E applies it in every run. The four flags are -1 (true) or 0 (false) and
-- ask for cross-checks, duplicate rules, dependency rules and the
-- validator's own hard-coded check of the field.

CREATE TABLE vr_basic (
    spa_earth VARCHAR(1) COLLATE NOCASE,
    ntc_code VARCHAR(10) COLLATE NOCASE,
    emi_rcp VARCHAR(1) COLLATE NOCASE,
    val_no SMALLINT,
    f_adm_qx VARCHAR(1) COLLATE NOCASE,
    chk_type VARCHAR(1) COLLATE NOCASE,
    data_type VARCHAR(1) COLLATE NOCASE,
    mand_opt VARCHAR(1) COLLATE NOCASE,
    f_inc_fr VARCHAR(1) COLLATE NOCASE,
    value_fr DOUBLE PRECISION,
    f_inc_to VARCHAR(1) COLLATE NOCASE,
    value_to DOUBLE PRECISION,
    d_fr TIMESTAMP,
    d_to TIMESTAMP,
    bool_expr VARCHAR(254) COLLATE NOCASE,
    like_patt VARCHAR(254) COLLATE NOCASE,
    rf_table VARCHAR(30) COLLATE NOCASE,
    cx_chk SMALLINT,
    dupl_chk SMALLINT,
    dpnd_chk SMALLINT,
    xtend_chk SMALLINT
);
CREATE INDEX ix_vr_basic_val_no ON vr_basic (spa_earth, val_no, emi_rcp);

-- Allowed symbols of a field whose basic rule has chk_type L, one symbol
-- per row, in seq_no order.

CREATE TABLE vr_bas_lst (
    spa_earth VARCHAR(1) COLLATE NOCASE,
    ntc_code VARCHAR(10) COLLATE NOCASE,
    emi_rcp VARCHAR(1) COLLATE NOCASE,
    val_no SMALLINT,
    seq_no SMALLINT,
    sym_lst VARCHAR(30) COLLATE NOCASE
);
CREATE INDEX ix_vr_bas_lst_val_no ON vr_bas_lst (spa_earth, val_no, seq_no);

-- Cross-checks of a field (val_no), one row per check: rul_id names the
-- check, seq_no is the message number of its finding. chk_type L (a
-- premise on the field, then relations on related fields in vr_cx_rel),
-- F (comparison with the field of the placeholder x(n) in value_cx),
-- T (fixed test) or B (boolean expression bool_expr, where &n stands for
-- the value of field n). cmp_op is one of = <> < > <= >= IN, value_cx the
-- comparison value, blank, null, x(n), &LV or &LR (the premise is the list
-- of values or intervals in vr_cx_lst) or an interval such as [0-360).
-- cxbool_op combines the list entries, relbool_op the related fields
-- (O any, A all).

CREATE TABLE vr_cx_chk (
    spa_earth VARCHAR(1) COLLATE NOCASE,
    val_no SMALLINT,
    rul_id VARCHAR(4) COLLATE NOCASE,
    seq_no SMALLINT,
    ntc_code VARCHAR(10) COLLATE NOCASE,
    emi_rcp VARCHAR(1) COLLATE NOCASE,
    chk_type VARCHAR(1) COLLATE NOCASE,
    cmp_op VARCHAR(4) COLLATE NOCASE,
    value_cx VARCHAR(254) COLLATE NOCASE,
    relbool_op VARCHAR(1) COLLATE NOCASE,
    cxbool_op VARCHAR(1) COLLATE NOCASE,
    bool_expr VARCHAR(254) COLLATE NOCASE
);
CREATE INDEX ix_vr_cx_chk_val_no ON vr_cx_chk (spa_earth, val_no, rul_id, seq_no);

-- List entries of an L cross-check whose value_cx is &LV or &LR, in
-- cx_seq_no order: a value with its operator, or an interval with IN.

CREATE TABLE vr_cx_lst (
    spa_earth VARCHAR(1) COLLATE NOCASE,
    val_no SMALLINT,
    rul_id VARCHAR(4) COLLATE NOCASE,
    seq_no SMALLINT,
    cx_seq_no SMALLINT,
    ntc_code VARCHAR(10) COLLATE NOCASE,
    emi_rcp VARCHAR(1) COLLATE NOCASE,
    cmp_op VARCHAR(4) COLLATE NOCASE,
    value_cx VARCHAR(254) COLLATE NOCASE
);
CREATE INDEX ix_vr_cx_lst_val_no ON vr_cx_lst (spa_earth, val_no, rul_id, seq_no, cx_seq_no);

-- Related fields of an L cross-check: the field rel_val_no must compare
-- with value_rel by cmp_op, and bool_op combines the rows of one related
-- field (O any, A all).

CREATE TABLE vr_cx_rel (
    spa_earth VARCHAR(1) COLLATE NOCASE,
    val_no SMALLINT,
    rul_id VARCHAR(4) COLLATE NOCASE,
    seq_no SMALLINT,
    rel_val_no SMALLINT,
    lst_seq_no SMALLINT,
    ntc_code VARCHAR(10) COLLATE NOCASE,
    emi_rcp VARCHAR(1) COLLATE NOCASE,
    cmp_op VARCHAR(4) COLLATE NOCASE,
    bool_op VARCHAR(1) COLLATE NOCASE,
    value_rel VARCHAR(254) COLLATE NOCASE
);
CREATE INDEX ix_vr_cx_rel_val_no ON vr_cx_rel (spa_earth, val_no, rul_id, seq_no, rel_val_no, lst_seq_no);
CREATE INDEX ix_vr_cx_rel_rel_val_no ON vr_cx_rel (spa_earth, rel_val_no);

-- Dependency rules: which fields of a row are given together. One row
-- per related field (rel_val_no, kept as text) of a rule. The first row
-- of a rule gives the pattern: bool_op A (all), O (at least one), X
-- (exactly one) or Y (all or none), provid_chk Y (count the fields that
-- are given) or N (count those that are not).

CREATE TABLE vr_dpnd (
    spa_earth VARCHAR(1) COLLATE NOCASE,
    val_no SMALLINT,
    rul_id VARCHAR(4) COLLATE NOCASE,
    seq_no SMALLINT,
    bool_op VARCHAR(1) COLLATE NOCASE,
    provid_chk VARCHAR(1) COLLATE NOCASE,
    ntc_code VARCHAR(10) COLLATE NOCASE,
    emi_rcp VARCHAR(1) COLLATE NOCASE,
    rel_val_no VARCHAR(10) COLLATE NOCASE
);
CREATE INDEX ix_vr_dpnd_val_no ON vr_dpnd (spa_earth, val_no, rul_id, seq_no);

-- Notice-structure rules: per notice table (val_table) a SELECT on the
-- notice database that returns the number of rows in a column named n.
-- The placeholders &1 (notice id), &2 (beam name), &3 (emission/reception
-- code) and &4 (group id) are filled in before the statement runs. The
-- first row of a table in the loader's order is the one used.

CREATE TABLE vr_ntc_str (
    spa_earth VARCHAR(1) COLLATE NOCASE,
    val_no SMALLINT,
    val_table VARCHAR(30) COLLATE NOCASE,
    rul_id VARCHAR(4) COLLATE NOCASE,
    seq_no SMALLINT,
    ntc_code VARCHAR(10) COLLATE NOCASE,
    emi_rcp VARCHAR(1) COLLATE NOCASE,
    sql_stmt TEXT COLLATE NOCASE
);
CREATE INDEX ix_vr_ntc_str_val_no ON vr_ntc_str (spa_earth, val_no, val_table, rul_id, seq_no);

-- Duplicate rules: loaded with the others (a kind without any row stops
-- the run at its start) but applied by no validator.

CREATE TABLE vr_dupl (
    spa_earth VARCHAR(1) COLLATE NOCASE,
    val_no SMALLINT,
    rul_id VARCHAR(4) COLLATE NOCASE,
    seq_no SMALLINT,
    ntc_code VARCHAR(10) COLLATE NOCASE,
    emi_rcp VARCHAR(1) COLLATE NOCASE
);
CREATE INDEX ix_vr_dupl_val_no ON vr_dupl (spa_earth, val_no, rul_id, seq_no);

-- Message texts, looked up by language, kind, notice code, validation
-- number, rule id and message sequence number. Administrative (rul_id A)
-- and run-time (rul_id R) texts have spa_earth B, ntc_code all,
-- emi_rcp B and val_no 0. sever_code is F (fatal) or W (warning).

CREATE TABLE vr_val_msg (
    "language" VARCHAR(2) COLLATE NOCASE,
    spa_earth VARCHAR(1) COLLATE NOCASE,
    ntc_code VARCHAR(10) COLLATE NOCASE,
    emi_rcp VARCHAR(1) COLLATE NOCASE,
    val_no SMALLINT,
    rul_id VARCHAR(4) COLLATE NOCASE,
    seq_no SMALLINT,
    sever_code VARCHAR(1) COLLATE NOCASE,
    msg_txt VARCHAR(254) COLLATE NOCASE
);
CREATE INDEX ix_vr_val_msg_key ON vr_val_msg ("language", spa_earth, ntc_code, val_no, rul_id, seq_no);

-- Plan notices: the mandatory option of a field whose basic rule says P,
-- per validation category of the notice (f_val_cat, kept as text). Read
-- by query during the run, not loaded.

CREATE TABLE vr_plan_mand_opt (
    val_no SMALLINT,
    f_val_cat VARCHAR(2) COLLATE NOCASE,
    mand_opt VARCHAR(1) COLLATE NOCASE
);
CREATE INDEX ix_vr_plan_mand_opt_val_no ON vr_plan_mand_opt (val_no, f_val_cat);

-- Kind of the rules database: f_plan P for plan notices, N (or no row)
-- for the others. The version columns tell the release of the rules.

CREATE TABLE vr_ooak (
    f_plan VARCHAR(1) COLLATE NOCASE,
    version_no SMALLINT,
    version_no_sub SMALLINT
);

-- Templates of the report tables. A notice database that lacks one of
-- them gets it copied from here, with the same columns as in notice.sql.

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
