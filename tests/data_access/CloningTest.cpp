/*
 * Runs cCloning against a seeded notice database and compares each copy with its source, after
 * mapping the new ids back to the old ones. The fixture opens the database, loads the transfer
 * notices and then the extra cloning rows, and puts the connection in the global state, because
 * the cloner is given none by the tests. A test sets the switches, calls a cloner and reads
 * outputs such as newgrp_id or newntc_id to find the copy. The failure tests compare snapshots of
 * the tables taken before and after, and on a file backend the bytes of the file as well.
 */
#include "cCloning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BasicRuntime.h"
#include "Error.h"
#include "InjectedFailure.h"
#include "TableRows.h"
#include "Transaction.h"
#include "TamblinState.h"
#include "TamblinTestSupport.h"
#include "TransferFixtures.h"

namespace nimbrel {
namespace {

using testing_support::CaughtError;
using testing_support::DumpRows;
using testing_support::ErrorNumber;
using testing_support::IdMap;

// The transfer notices, and rows in every group table the cloner copies:
// the down-link group 1101 has each kind of child, the up-link group 1102 an
// associated station with its service class and diagram; 1103 is an empty
// group of the down-link beam; notice 1001 has straps, memo, orbit links and
// a network system 77 with one more member (1002).
constexpr char kCloningRows[] = R"SQL(
INSERT INTO gpub (grp_id, seq_no, pub_ref, pub_no, ssn_type) VALUES
    (1101, 2, 'CR/C/101', 4101, 'N'), (1101, 3, 'CR/B/7', 4102, 'B');
INSERT INTO provn (grp_id, seq_no, coord_prov, agree_st, adm) VALUES (1101, 3, '9.11', 'R', 'E');
INSERT INTO srv_area (grp_id, ctry) VALUES (1101, 'F'), (1101, 'D');
INSERT INTO diag_grp (grp_id, diag_type, diag_no) VALUES (1101, 'SRVA', 3);
INSERT INTO cmr_grp_lnk (ntc_id, grp_id, seq_cmr) VALUES (1001, 1101, 5);
INSERT INTO ex_op_grp (grp_id, beamgrp_id) VALUES (1101, 1102);
INSERT INTO pwr_ctrl (grp_id, seq_emiss, seq_assgn, pwr_ctrl) VALUES (1101, 1, 1, 3.5);
INSERT INTO diag_mod_char (grp_id, seq_emiss, diag_type, diag_no) VALUES (1101, 1, 'MOD', 2);
INSERT INTO s_as_stn (grp_id, sat_name, beam_name, stn_type, long_nom) VALUES (1101, 'BETA-2', 'B2-UL', 'S', 20);
INSERT INTO grp_lnk (grp_id, lnk_grp_id, ntc_id, lnk_ntc_id, ntf_rsn, lnk_ntf_rsn) VALUES (1101, 2101, 1001, 2001, 'N', 'N');
INSERT INTO diag_e_as_stn (grp_id, seq_e_as, diag_type, diag_no) VALUES (1102, 1, 'EAS', 4);
INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp, act_code, bdwdth) VALUES (1103, 1001, 'A1-DL', 'E', 'A', 1000);
INSERT INTO strap (ntc_id, strp_id, beam_up, beam_dn, freq_up, freq_dn) VALUES (1001, 1, 'A1-UL', 'A1-DL', 14225, 10950);
INSERT INTO ntc_memo (ntc_id, adm_remark) VALUES (1001, 'memo of alpha');
INSERT INTO orbit_lnk (ntc_id, emi_rcp, beam_name, orb_id, orb_sat_id) VALUES (1001, 'E', 'A1-DL', 1, 1);
UPDATE notice SET spl_ntc_id = 77 WHERE ntc_id = 1001;
INSERT INTO notice (ntc_id, act_code, adm, ntc_type, ntf_rsn, prov, st_cur, spl_ntc_id) VALUES (1002, 'A', 'F', 'G', 'U', '11.2', '01', 77);
INSERT INTO com_el (ntc_id, act_code, adm, ntc_type, ntf_rsn, st_cur, sat_name) VALUES (1002, 'A', 'F', 'G', 'U', '01', 'ALPHA-2');
INSERT INTO ntwk_syst (rs49ntc_id) VALUES (77);
INSERT INTO manufact (rs49ntc_id, seq_no, mfct_name, nbr_sat) VALUES (77, 1, 'ORBWORKS', 12);
INSERT INTO provider (rs49ntc_id, seq_no, lsp_name, ctry) VALUES (77, 1, 'LAUNCHCO', 'F');
UPDATE grp SET spl_grp_id = 3101 WHERE grp_id = 3102;
UPDATE gpub SET ssn_type = 'N' WHERE grp_id = 1101 AND seq_no = 1;
UPDATE freq SET freq_sym = 'M', freq_assgn = freq_mhz WHERE grp_id = 1101;
INSERT INTO freq (grp_id, seq_no, ntc_id, ntc_type, emi_rcp, beam_name, freq_sym, freq_assgn, freq_mhz, freq_min, freq_max, bdwdth) VALUES
    (1102, 1, 1001, 'G', 'R', 'A1-UL', 'M', 14225, 14225, 14207, 14243, 36000);
)SQL";

// Every table below a group, as the cloner copies them.
const std::vector<std::string> kGroupTables = {
    "assgn",    "emiss",         "pwr_ctrl", "mod_char",  "diag_mod_char", "gpub",      "provn",    "srv_area",
    "diag_grp", "cmr_grp_lnk",   "grp_lnk",  "srv_cls",   "ex_op_grp",     "e_as_stn",  "e_srvcls", "diag_e_as_stn",
    "s_as_stn", "fdg_ref",       "freq",     "mask_lnk1", "mask_lnk2"};

// The grp columns a copy always rewrites.
const std::vector<std::string> kRewrittenGroupColumns = {"act_code", "tgt_grp_id", "f_fdg_reqd", "attch_mux",
                                                         "diag_spect", "attch_reg", "f_cmp_rec"};

// Binary mode keeps newline translation out of the comparison, so two results are equal only if
// the stored bytes are.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Extends the shared dump with further tables the cloner may write, keyed by table name so that
// two snapshots compare with ==. A table newly written by the cloner has to be in one of the two
// lists, or rows left in it by a failed clone would go unnoticed on a backend without a file to
// compare.
std::map<std::string, std::vector<std::string>> DumpAll(Connection& cn) {
  auto out = testing_support::DumpDatabase(cn);
  for (const std::string t : {"strap", "ntc_memo", "orbit_lnk", "ntwk_syst", "manufact", "provider", "ntc_lnk",
                              "grp_lnk", "cmr_grp_lnk", "srv_area", "diag_grp", "ex_op_grp", "pwr_ctrl",
                              "diag_mod_char", "diag_e_as_stn", "overlap"}) {
    out[t] = DumpRows(cn, "SELECT * FROM " + t, {});
  }
  return out;
}

// Gives every test its own database on the backend named by the test parameter, with helpers to
// compare rows and to make inserts fail.
class CloningTest : public testing_support::TamblinFixture {
 protected:
  void SetUp() override {
    TamblinFixture::SetUp();
    if (IsSkipped()) return;
    db_ = testing_support::OpenNoticeDb(GetParam(), dir_, "NimbrelTmp", [](Connection& cn) {
      // These notices go in first because kCloningRows updates some of them and hangs child rows
      // on their groups.
      cn.ExecuteScript(testing_support::kTransferNotices);
      cn.ExecuteScript(kCloningRows);
    });
    cn_ = db_->Cn();
    // The clones and the checks share this one connection, so InTransaction and the row queries
    // see exactly the state a clone leaves behind.
    Tamblin().gCn = cn_;
  }

  // Valid only after SetUp has opened the database; in a skipped test cn_ is still null.
  Connection& cn() { return *cn_; }

  // The rows of `table` of one group (or of what `where` selects), with the
  // copy's ids mapped back to the source's and the `ignored` columns left out.
  std::vector<std::string> Rows(const std::string& table, const std::string& where, int32_t id, const IdMap& ids = {},
                                const std::vector<std::string>& ignored = {"f_cmp_rec"}) {
    // One id is bound, so `where` needs exactly one placeholder. The map goes from column to copy
    // id to source id: {{"grp_id", {{copy, 1101}}}} makes a copied row read as if it belonged to
    // 1101. Passing `ignored` replaces the default list, so f_cmp_rec is then compared unless it
    // is named again.
    return DumpRows(cn(), "SELECT * FROM " + table + " WHERE " + where, {Value(id)}, ids, ignored);
  }

  // Every child table of group `copy` equals that of `source`.
  void ExpectSameChildren(int32_t source, int32_t copy, IdMap ids) {
    // The map is taken by value, so the added pair does not reach the caller, who may use the same
    // map for several groups.
    ids["grp_id"][copy] = source;
    for (const std::string& t : kGroupTables) {
      // A receiving copy never keeps a station's noise temperature.
      const std::vector<std::string> ignored = {"f_cmp_rec", t == "e_as_stn" ? "noise_t" : "f_cmp_rec"};
      // Only the copy's side is mapped; the source is dumped as stored. For tables other than
      // e_as_stn the ignored list merely holds f_cmp_rec twice, which changes nothing.
      EXPECT_EQ(Rows(t, "grp_id = ?", source, {}, ignored), Rows(t, "grp_id = ?", copy, ids, ignored)) << "table " << t;
    }
  }

  // Injects a failure into every insert into `table`, as a full disk or a
  // lost server would half-way through a copy.
  void FailInsertsInto(const std::string& table) { InjectFailure(cn(), GetParam(), table, "INSERT"); }

  // Runs `clone` with an insert into `table` failing: the clone raises and
  // the database is as before (byte for byte on a file).
  void ExpectFailureLeavesNothing(const std::string& table, const std::function<void()>& clone) {
    // The failure is set up before the snapshots, so whatever it adds to the database is part of
    // both sides of the comparison.
    FailInsertsInto(table);
    const auto before = DumpAll(cn());
    // Only the SQLite backend has a file to read; an empty name switches the byte comparison off
    // for the others.
    const std::string file = GetParam() == TestBackend::Sqlite ? db_->DBName() : std::string();
    const std::string bytes = file.empty() ? std::string() : FileBytes(file);
    CaughtError(clone);
    // Checked before the dump, since a transaction still open on this connection would show its
    // own uncommitted rows there.
    EXPECT_FALSE(cn().InTransaction());
    EXPECT_EQ(DumpAll(cn()), before) << "failure in " << table;
    if (!file.empty()) {
      EXPECT_TRUE(FileBytes(file) == bytes) << "the file changed";
    }
  }

  std::shared_ptr<cDb> db_;
  std::shared_ptr<Connection> cn_;
};

// ---- group cloner -------------------------------------------------------------

TEST_P(CloningTest, CloneGroupCopiesTheRowAndEveryChildTable) {
  const auto before = DumpAll(cn());
  cCloning clone;
  // These four switches are off by default. With them on, every table in kGroupTables should match
  // the source without exceptions for findings, publications, provisions or links.
  clone.clone_findings(true);
  clone.clone_ssns_QX(true);
  clone.clone_provn_QX(true);
  clone.clone_links(true);
  clone.CloneGroup(1001, 1001, 1101, "A1-DL", "E");
  const int32_t copy = clone.newgrp_id();
  EXPECT_GT(copy, 3102) << "a new group id (per year on a server)";
  ExpectSameChildren(1101, copy, {});
  // The columns the copy rewrites are left out here; two of them, act_code and f_fdg_reqd, are
  // then checked to be Null, as this is not a split.
  EXPECT_EQ(Rows("grp", "grp_id = ?", 1101, {}, kRewrittenGroupColumns),
            Rows("grp", "grp_id = ?", copy, {{"grp_id", {{copy, 1101}}}}, kRewrittenGroupColumns));
  const SourceRows grp = ReadRows(cn(), "SELECT act_code, f_fdg_reqd FROM grp WHERE grp_id = ?", {Value(copy)});
  EXPECT_TRUE(grp.Get(0, "act_code").IsNull());
  EXPECT_TRUE(grp.Get(0, "f_fdg_reqd").IsNull());
  // Nothing of the source changed: the database is the old one plus the copy's rows.
  auto after = DumpAll(cn());
  // Looks for each old row in the new dump instead of comparing whole tables, because the copy's
  // own rows are expected to be there in addition.
  for (auto& [table, rows] : before) {
    for (const std::string& row : rows) {
      EXPECT_NE(std::find(after[table].begin(), after[table].end(), row), after[table].end()) << table << ": " << row;
    }
  }
}

TEST_P(CloningTest, DefaultSwitchesLeaveOutFindingsQxRowsAndLinks) {
  cCloning clone;
  clone.CloneGroup(1001, 1001, 1101, "A1-DL", "E");
  const int32_t copy = clone.newgrp_id();
  const IdMap ids = {{"grp_id", {{copy, 1101}}}};
  EXPECT_TRUE(Rows("fdg_ref", "grp_id = ?", copy).empty());
  EXPECT_TRUE(Rows("grp_lnk", "grp_id = ?", copy).empty());
  // The source side is filtered down to what should be copied: publications 1 and 2 have ssn_type
  // 'N', while number 3 has 'B' and stays behind. For provisions the test is agree_st, so the
  // seeded row with 'R' is kept.
  EXPECT_EQ(Rows("gpub", "grp_id = ?", copy, ids), Rows("gpub", "grp_id = ? AND ssn_type = 'N'", 1101));
  EXPECT_EQ(Rows("provn", "grp_id = ?", copy, ids), Rows("provn", "grp_id = ? AND agree_st IN ('O', 'R')", 1101));
  const Value fdg = cn().Scalar("SELECT fdg_reg FROM grp WHERE grp_id = ?", {Value(copy)});
  EXPECT_TRUE(fdg.IsNull());
}

// A split keeps act_code and f_fdg_reqd, which a plain copy sets to Null, and records the source
// group in spl_grp_id. It also writes to the notice: f_mod becomes 'R', so a split changes more
// than the new group's rows.
TEST_P(CloningTest, SplitModeKeepsProcessingDataAndMarksTheNotice) {
  cCloning clone;
  clone.split_grp(true);
  clone.CloneGroup(1001, 1001, 1101, "A1-DL", "E");
  const SourceRows grp = ReadRows(cn(), "SELECT act_code, f_fdg_reqd, spl_grp_id FROM grp WHERE grp_id = ?",
                                  {Value(clone.newgrp_id())});
  EXPECT_EQ(basic::CStr(grp.Get(0, "act_code")), "A");
  EXPECT_EQ(basic::CStr(grp.Get(0, "f_fdg_reqd")), "Y");
  EXPECT_EQ(basic::CLng(grp.Get(0, "spl_grp_id")), 1101);
  EXPECT_EQ(basic::CStr(cn().Scalar("SELECT f_mod FROM notice WHERE ntc_id = 1001")), "R");
}

// Fills group 1103, which has a grp row but no children, from 1101 with all four optional switches
// on. The target's own row is read first to show that only child tables are written.
TEST_P(CloningTest, CloneGroupChildrenFillsAnExistingGroupWithDefaultSwitches) {
  const std::vector<std::string> target_row = Rows("grp", "grp_id = ?", 1103);
  cCloning clone;
  clone.clone_findings(true);
  clone.clone_ssns_QX(true);
  clone.clone_provn_QX(true);
  clone.clone_links(true);
  clone.CloneGroupChildren(1101, 1103);
  EXPECT_EQ(Rows("grp", "grp_id = ?", 1103), target_row) << "the target's own row stays";
  for (const std::string& t : kGroupTables) {
    if (t == "freq") continue;  // rebuilt from the copied assignments under the target's bandwidth
    EXPECT_EQ(Rows(t, "grp_id = ?", 1101), Rows(t, "grp_id = ?", 1103, {{"grp_id", {{1103, 1101}}}})) << t;
  }
  // Only the number of frequencies is compared, because their limits follow the bandwidth of the
  // group: in the seeded row of 1102, a bdwdth of 36000 around 14225 spans 14207 to 14243, and
  // 1103 has a bdwdth of just 1000.
  EXPECT_EQ(basic::CLng(cn().Scalar("SELECT count(*) FROM freq WHERE grp_id = 1103")), 2);
}

// Group 1101 has an associated space station, which group 2101 of an earth station may not
// receive. The equal dumps show that the refusal leaves no child rows behind, whichever tables
// come before the check.
TEST_P(CloningTest, CloneGroupChildrenRefusesStationsIntoAnEarthStation) {
  const auto before = DumpAll(cn());
  cCloning clone;
  const Error e = CaughtError([&] { clone.CloneGroupChildren(1101, 2101); });
  EXPECT_EQ(e.Number(), err::kObjectErrorBase + 1151);
  EXPECT_EQ(e.Description(), "Invalid Clone.  Cannot clone e_as_stn or s_as_stn into an earth station.");
  EXPECT_EQ(DumpAll(cn()), before);
}

// A failing insert into diag_grp does not end the clone, unlike those into the tables in
// AFailureMidCloneLeavesTheDatabaseAsItWas. The copy is kept without its diagrams, newgrp_id is
// set, and srv_area is still complete.
TEST_P(CloningTest, AFailingDiagramTableIsPassedOver) {
  FailInsertsInto("diag_grp");
  cCloning clone;
  clone.CloneGroup(1001, 1001, 1101, "A1-DL", "E");
  EXPECT_TRUE(Rows("diag_grp", "grp_id = ?", clone.newgrp_id()).empty());
  EXPECT_EQ(Rows("srv_area", "grp_id = ?", 1101), Rows("srv_area", "grp_id = ?", clone.newgrp_id(),
                                                      {{"grp_id", {{clone.newgrp_id(), 1101}}}}));
}

// ---- notice cloner --------------------------------------------------------------

TEST_P(CloningTest, CloneNoticeCopiesEveryTableUnderNewIds) {
  cCloning clone;
  clone.clone_findings(true);
  clone.clone_ssns_QX(true);
  clone.clone_provn_QX(true);
  clone.clone_links(true);
  // With Null for the notice id the cloner picks the next one itself, here 3002 after the plan
  // notice 3001, and publishes it in newntc_id.
  clone.CloneNotice(1001, Value::Null(), Value::Null(), Value::Null(), Value::Null(), Value::Null());
  const int32_t n = clone.newntc_id();
  EXPECT_EQ(n, 3002);
  std::map<long, long> groups;
  const SourceRows copies = ReadRows(cn(), "SELECT grp_id FROM grp WHERE ntc_id = ? ORDER BY grp_id", {Value(n)});
  // Stops the test on a wrong count, as the pairing below reads three rows by index.
  ASSERT_EQ(copies.rows.size(), 3u);
  // Beams in emi_rcp order: the down-link groups 1101 and 1103, then 1102.
  const long sources[] = {1101, 1103, 1102};
  // New group ids rise in the order of copying, so sorting the copies by id lines them up with
  // this list: the lowest new id belongs to 1101, the highest to 1102.
  for (size_t i = 0; i < 3; ++i) groups[basic::CLng(copies.rows[i][0])] = sources[i];
  IdMap ids = {{"ntc_id", {{n, 1001}}}, {"grp_id", groups}};
  for (const auto& [copy, source] : groups) {
    ExpectSameChildren(static_cast<int32_t>(source), static_cast<int32_t>(copy), ids);
  }
  for (const std::string t : {"com_el", "geo", "strap", "ntc_memo", "orbit_lnk"}) {
    EXPECT_EQ(Rows(t, "ntc_id = ?", 1001, {}, {"act_code"}), Rows(t, "ntc_id = ?", n, ids, {"act_code"})) << t;
  }
  EXPECT_EQ(Rows("s_beam", "ntc_id = ?", 1001, {}, {"act_code"}), Rows("s_beam", "ntc_id = ?", n, ids, {"act_code"}));
  EXPECT_EQ(Rows("grp", "ntc_id = ?", 1001, {}, kRewrittenGroupColumns),
            Rows("grp", "ntc_id = ?", n, ids, kRewrittenGroupColumns));
  // These notice columns may differ between copy and source; f_int_ext is checked separately below
  // and must be 'E'.
  const std::vector<std::string> notice_rewritten = {"f_int_ext", "f_mod_type", "spl_ntc_id", "f_aa_type"};
  EXPECT_EQ(Rows("notice", "ntc_id = ?", 1001, {}, notice_rewritten), Rows("notice", "ntc_id = ?", n, ids, notice_rewritten));
  EXPECT_EQ(basic::CStr(cn().Scalar("SELECT f_int_ext FROM notice WHERE ntc_id = ?", {Value(n)})), "E");
  EXPECT_EQ(basic::CStr(cn().Scalar("SELECT hist_text FROM history WHERE ntc_id = ?", {Value(n)})), "Cloned from 1001");
  // The note about cloning goes to the copy's history only, so the source still has its five
  // entries.
  EXPECT_EQ(basic::CLng(cn().Scalar("SELECT count(*) FROM history WHERE ntc_id = 1001")), 5);
}

TEST_P(CloningTest, ANotificationCopyTakesTheProvisionOfItsPlan) {
  cCloning clone;
  // The caller chooses the id 5000 here, so the checks below query that number and cannot rely on
  // newntc_id. The provision has to come out as 11.2 in both notice and com_el, and tgt_ntc_id
  // must point back at 1001.
  clone.CloneNotice(1001, Value(5000), Value("S"), Value("N"), Value::Null(), Value("01"));
  EXPECT_EQ(clone.newntc_id(), 0) << "a given id is not published";
  EXPECT_EQ(basic::CStr(cn().Scalar("SELECT prov FROM notice WHERE ntc_id = 5000")), "11.2");
  EXPECT_EQ(basic::CStr(cn().Scalar("SELECT prov FROM com_el WHERE ntc_id = 5000")), "11.2");
  EXPECT_EQ(basic::CLng(cn().Scalar("SELECT tgt_ntc_id FROM notice WHERE ntc_id = 5000")), 1001);
  // "S" copies no beams, groups or straps.
  EXPECT_EQ(basic::CLng(cn().Scalar("SELECT count(*) FROM grp WHERE ntc_id = 5000")), 0);
  EXPECT_EQ(basic::CLng(cn().Scalar("SELECT count(*) FROM strap WHERE ntc_id = 5000")), 0);
  EXPECT_EQ(basic::CLng(cn().Scalar("SELECT count(*) FROM geo WHERE ntc_id = 5000")), 1);
}

TEST_P(CloningTest, AFailedNoticeCloneLeavesTheDatabaseAsItWas) {
  cCloning clone;
  // A new id has been needed by the time the history row is written, yet newntc_id must stay 0:
  // outputs are set only for a clone that succeeded, so a caller never gets the id of a notice
  // that was rolled back.
  ExpectFailureLeavesNothing("history", [&] {
    clone.CloneNotice(1001, Value::Null(), Value::Null(), Value::Null(), Value::Null(), Value::Null());
  });
  EXPECT_EQ(clone.newntc_id(), 0);
}

// ---- plan data ------------------------------------------------------------------

TEST_P(CloningTest, APlanCopyRemapsItsStrapsAndReferences) {
  cCloning clone;
  // Without this switch the plan tables compared below, such as pl_strap, are not part of a notice
  // copy.
  clone.clone_plan(true);
  clone.clone_findings(true);
  clone.CloneNotice(3001, Value::Null(), Value::Null(), Value::Null(), Value::Null(), Value::Null());
  const int32_t n = clone.newntc_id();
  ASSERT_EQ(clone.grp_id_pairs().size(), 2u);
  std::map<long, long> groups;
  // grp_id_pairs lists old and new ids together, so no guess from the copying order is needed. The
  // same map then serves each column that holds a group id, whether it is called grp_id,
  // grp_id_up, grp_id_dn or grp_id_a.
  for (const GrpIdPair& p : clone.grp_id_pairs()) groups[p.new_id] = p.old_id;
  const IdMap ids = {{"ntc_id", {{n, 3001}}}, {"grp_id", groups}, {"grp_id_up", groups}, {"grp_id_dn", groups},
                     {"grp_id_a", groups}};
  // The strap without a down-link group gets 0 for it and its frequency.
  EXPECT_EQ(Rows("pl_strap", "ntc_id = ? AND grp_id_dn <> 0", 3001), Rows("pl_strap", "ntc_id = ? AND grp_id_dn <> 0", n, ids));
  EXPECT_EQ(basic::CLng(cn().Scalar("SELECT freq_dn FROM pl_strap WHERE ntc_id = ? AND grp_id_dn = 0", {Value(n)})), 0);
  // The reference rows are selected through the groups of the notice, so one condition works for
  // source and copy alike.
  const std::string agg = "grp_id_dn IN (SELECT grp_id FROM grp WHERE ntc_id = ?)";
  EXPECT_EQ(Rows("ap30b_ref_agg", agg, 3001), Rows("ap30b_ref_agg", agg, n, ids));
  const std::string se = "grp_id_a IN (SELECT grp_id FROM grp WHERE ntc_id = ?)";
  EXPECT_EQ(Rows("ap30b_ref_se", se, 3001), Rows("ap30b_ref_se", se, n, ids));
  EXPECT_EQ(Rows("link_epm", "grp_id IN (SELECT grp_id FROM grp WHERE ntc_id = ?)", 3001),
            Rows("link_epm", "grp_id IN (SELECT grp_id FROM grp WHERE ntc_id = ?)", n, ids));

  // The split link follows the copy; an array longer than the recorded
  // pairs fixes what it can and reads nothing past them.
  const std::vector<Value> longer(5, Value(0));
  // Five elements are passed while only two pairs were recorded, so the call must be limited by
  // the shorter of the two.
  clone.Fix30BSplGrpId(longer);
  const int32_t new_up = clone.grp_id_pairs()[1].new_id;  // beams are copied emitting first
  const int32_t new_dn = clone.grp_id_pairs()[0].new_id;
  ASSERT_EQ(clone.grp_id_pairs()[1].old_id, 3101);
  // Source group 3102 points at 3101. Its copy must point at the copy of 3101 instead, while the
  // source row keeps 3101, as the next check shows.
  EXPECT_EQ(basic::CLng(cn().Scalar("SELECT spl_grp_id FROM grp WHERE grp_id = ?", {Value(new_dn)})), new_up);
  EXPECT_EQ(basic::CLng(cn().Scalar("SELECT spl_grp_id FROM grp WHERE grp_id = 3102")), 3101);
}

TEST_P(CloningTest, ClonePLStrapTakesTheSideOfTheGroupsDirection) {
  cCloning clone;
  // "R" selects straps by grp_id_up. Both straps of notice 3001 use 3101 there, so notice 4000
  // gets two copies with 9101 in its place.
  clone.ClonePLStrap(4000, 3101, 9101, "R");
  EXPECT_EQ(basic::CLng(cn().Scalar("SELECT count(*) FROM pl_strap WHERE ntc_id = 4000 AND grp_id_up = 9101")), 2);
  // The down-link side meets the source's strap and the copy just made of it.
  clone.ClonePLStrap(4000, 3102, 9102, "E");
  EXPECT_EQ(basic::CLng(cn().Scalar("SELECT count(*) FROM pl_strap WHERE ntc_id = 4000 AND grp_id_dn = 9102")), 2);
  EXPECT_EQ(basic::CLng(cn().Scalar("SELECT count(*) FROM pl_strap WHERE grp_id_up = 3101 AND grp_id_dn = 9102")), 1);
  EXPECT_EQ(basic::CLng(cn().Scalar("SELECT count(*) FROM pl_strap WHERE ntc_id = 3001")), 2);
}

// ---- beams, networks, stations ----------------------------------------------------

TEST_P(CloningTest, CloneBeamToTheOtherDirectionCopiesItsGroups) {
  cCloning clone;
  // The switch is off, but a copy from "E" to "R" is still expected to bring both groups of the
  // beam, 1101 and 1103, now with emi_rcp 'R'.
  clone.clone_groups(false);
  clone.CloneBeam(1001, 1001, "A1-DL", "E", "A1-RX", "R");
  EXPECT_EQ(basic::CLng(cn().Scalar("SELECT count(*) FROM s_beam WHERE ntc_id = 1001 AND beam_name = 'A1-RX'")), 1);
  EXPECT_EQ(basic::CLng(cn().Scalar("SELECT count(*) FROM grp WHERE beam_name = 'A1-RX' AND emi_rcp = 'R'")), 2);
  EXPECT_EQ(basic::CLng(cn().Scalar("SELECT count(*) FROM orbit_lnk WHERE beam_name = 'A1-RX'")), 1);
}

// A notice copied from its advance publication to a notification: the
// publication's own beam "ADVP" stays behind, no group keeps its provision,
// and the copy is linked to its source, once as a notice and once per group.
TEST_P(CloningTest, AnAdvancePublicationCopyLeavesItsAdvpBeamAndLinksToItsSource) {
  // Adds a beam ADVP with a group of its own, so its absence from the copy proves that it was left
  // out and not just missing in the source.
  cn().ExecuteScript(
      "INSERT INTO s_beam (ntc_id, emi_rcp, beam_name, act_code, gain, pnt_acc, f_steer) VALUES "
      "(1001, 'E', 'ADVP', 'A', 30, 0.1, 'N');\n"
      "INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp, act_code, bdwdth, prov) VALUES "
      "(1104, 1001, 'ADVP', 'E', 'A', 1000, '9.1');");
  cCloning clone;
  clone.cloneAPItoNotif(true);
  clone.CloneNotice(1001, Value::Null(), Value::Null(), Value::Null(), Value::Null(), Value::Null());
  const int32_t n = clone.newntc_id();
  ASSERT_NE(n, 0);
  EXPECT_EQ(DumpRows(cn(), "SELECT beam_name, emi_rcp FROM s_beam WHERE ntc_id = ?", {Value(n)}),
            (std::vector<std::string>{"beam_name='A1-DL'; emi_rcp='E'; ", "beam_name='A1-UL'; emi_rcp='R'; "}));
  // Groups in beam order (A1-DL: 1101, 1103; A1-UL: 1102), ids ascending.
  const SourceRows copies =
      ReadRows(cn(), "SELECT grp_id, prov FROM grp WHERE ntc_id = ? ORDER BY grp_id", {Value(n)});
  // The source has four groups by now; 1104 stays behind with its beam, which leaves three.
  ASSERT_EQ(copies.rows.size(), 3u);
  const int32_t sources[] = {1101, 1103, 1102};
  std::vector<std::string> links;
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(copies.Get(i, "prov").IsNull()) << "group " << sources[i];
    links.push_back("grp_id=" + std::to_string(basic::CLng(copies.rows[i][0])) + "; lnk_grp_id=" +
                    std::to_string(sources[i]) + "; lnk_ntc_id=1001; lnk_ntf_rsn='A'; ntc_id=" + std::to_string(n) +
                    "; ntf_rsn='N'; ");
  }
  // DumpRows gives its rows in text order, while the list was built in order of numeric ids, so
  // the expected lines are sorted as text too.
  std::sort(links.begin(), links.end());
  EXPECT_EQ(DumpRows(cn(), "SELECT * FROM grp_lnk WHERE ntc_id = ?", {Value(n)}), links);
  // The column is spelled lnkntf_rsn in this table but lnk_ntf_rsn in grp_lnk, and the expected
  // text has to follow each spelling.
  EXPECT_EQ(DumpRows(cn(), "SELECT * FROM ntc_lnk WHERE ntc_id = ?", {Value(n)}),
            (std::vector<std::string>{"lnk_ntc_id=1001; lnkntf_rsn='A'; ntc_id=" + std::to_string(n) + "; ntf_rsn='N'; "}));

  // A group copy under the switch drops the provision and links nothing.
  clone.CloneGroup(1001, 1001, 1101, "A1-DL", "E");
  EXPECT_TRUE(cn().Scalar("SELECT prov FROM grp WHERE grp_id = ?", {Value(clone.newgrp_id())}).IsNull());
  EXPECT_EQ(basic::CLng(cn().Scalar("SELECT count(*) FROM grp_lnk WHERE grp_id = ?", {Value(clone.newgrp_id())})), 0);
}

// keep_processing_data: a beam copy keeps the beam's f_fdg_reqd and copies
// its groups in split mode (their act_code, f_fdg_reqd and the link to the
// source kept), without marking the notice; the object stays in split mode,
// so its next group copy marks it. Without it the processing data goes.
TEST_P(CloningTest, KeepingProcessingDataCopiesABeamInSplitMode) {
  // Gives the beam a value to lose, so that the kept and the dropped case can be told apart.
  cn().Execute("UPDATE s_beam SET f_fdg_reqd = 'Y' WHERE ntc_id = 1001 AND beam_name = 'A1-DL'");
  struct Case {
    bool keep;
    const char* beam;
    const char* beam_fdg;  // "" for Null
    const char* grp_act_code;
    const char* grp_fdg;
    int32_t spl_grp_id;  // 0 for Null
  };
  // Without first: the kept case's group copy marks the notice.
  for (const Case& c : {Case{false, "A1-DL3", "", "", "", 0}, Case{true, "A1-DL2", "Y", "A", "Y", 1101}}) {
    SCOPED_TRACE(c.keep ? "kept" : "not kept");
    // Both cases run on the same database, so the value is read afresh for each, and each case
    // uses a beam name of its own.
    const Value f_mod_before = cn().Scalar("SELECT f_mod FROM notice WHERE ntc_id = 1001");
    cCloning clone;
    clone.keep_processing_data(c.keep);
    clone.CloneBeam(1001, 1001, "A1-DL", "E", c.beam, "E");
    // Turns Null into an empty string, which lets the case table state its expectations as plain
    // text.
    const auto text = [](const Value& v) { return v.IsNull() ? std::string() : basic::CStr(v); };
    EXPECT_EQ(text(cn().Scalar("SELECT f_fdg_reqd FROM s_beam WHERE beam_name = ?", {Value(c.beam)})), c.beam_fdg);
    const SourceRows copy = ReadRows(
        cn(), "SELECT act_code, f_fdg_reqd, spl_grp_id FROM grp WHERE beam_name = ? ORDER BY grp_id", {Value(c.beam)});
    // Two groups are copied with the beam. The checks below read row 0, the copy with the lowest
    // id, which was made from 1101 as spl_grp_id confirms.
    ASSERT_EQ(copy.rows.size(), 2u);
    EXPECT_EQ(text(copy.Get(0, "act_code")), c.grp_act_code);
    EXPECT_EQ(text(copy.Get(0, "f_fdg_reqd")), c.grp_fdg);
    EXPECT_EQ(copy.Get(0, "spl_grp_id").IsNull() ? 0 : basic::CLng(copy.Get(0, "spl_grp_id")), c.spl_grp_id);
    // CloneBeam leaves split_grp switched on after a copy that keeps the processing data. The
    // group copy below never sets it, yet marks the notice with 'R' in that case.
    EXPECT_EQ(clone.split_grp(), c.keep);
    EXPECT_EQ(text(cn().Scalar("SELECT f_mod FROM notice WHERE ntc_id = 1001")), text(f_mod_before));
    clone.CloneGroup(1001, 1001, 1102, "A1-UL", "R");
    EXPECT_EQ(text(cn().Scalar("SELECT f_mod FROM notice WHERE ntc_id = 1001")),
              c.keep ? std::string("R") : text(f_mod_before));
  }
}

// Members are the notices whose spl_ntc_id names the system, here 1001 and 1002. The copies become
// 3002 and 3003, so newntc_id ends on the second one. Both link columns must be set to 78,
// spl_ntc_id in notice and rs49ntc_id in com_el, although the seeded com_el row of 1002 gives no
// rs49ntc_id.
TEST_P(CloningTest, CloneNetworkSystemCopiesTheSystemAndItsMembers) {
  cCloning clone;
  clone.CloneNetworkSystem(77);
  EXPECT_EQ(clone.newrs49ntc_id(), 78);
  const IdMap ids = {{"rs49ntc_id", {{78, 77}}}};
  for (const std::string t : {"ntwk_syst", "manufact", "provider"}) {
    EXPECT_EQ(Rows(t, "rs49ntc_id = ?", 77), Rows(t, "rs49ntc_id = ?", 78, ids)) << t;
  }
  EXPECT_EQ(basic::CLng(cn().Scalar("SELECT count(*) FROM notice WHERE spl_ntc_id = 78")), 2);
  EXPECT_EQ(basic::CLng(cn().Scalar("SELECT count(*) FROM com_el WHERE rs49ntc_id = 78")), 2);
  EXPECT_EQ(clone.newntc_id(), 3003) << "the last member copied";
}

// Although clone_beams is set to 0, the beams and all three groups are expected in the copy. Just
// act_code is left out of the comparison, so unlike CloneNotice this cloner must keep f_int_ext
// and spl_ntc_id, and the new notice still belongs to system 77.
TEST_P(CloningTest, CloneNetworkCopiesTheNoticeUnchanged) {
  cCloning clone;
  clone.clone_beams(0);
  clone.CloneNetwork(1001);
  const int32_t n = clone.newntc_id();
  const IdMap ids = {{"ntc_id", {{n, 1001}}}};
  for (const std::string t : {"notice", "com_el", "geo", "strap", "ntc_memo", "s_beam", "orbit_lnk"}) {
    EXPECT_EQ(Rows(t, "ntc_id = ?", 1001, {}, {"act_code"}), Rows(t, "ntc_id = ?", n, ids, {"act_code"})) << t;
  }
  EXPECT_EQ(basic::CLng(cn().Scalar("SELECT count(*) FROM grp WHERE ntc_id = ?", {Value(n)})), 3);
}

TEST_P(CloningTest, CloneE_as_stnTakesTheNextStationNumberWithItsRows) {
  cCloning clone;
  // The target group comes first and the source second, the reverse of CloneGroupChildren. Group
  // 1101 has no earth station yet, so the copy gets number 1, the same as in 1102, and the rows
  // match with only the group id mapped.
  clone.CloneE_as_stn(1101, 1102, 1);
  const IdMap ids = {{"grp_id", {{1101, 1102}}}};
  for (const std::string t : {"e_as_stn", "e_srvcls", "diag_e_as_stn"}) {
    EXPECT_EQ(Rows(t, "grp_id = ?", 1102), Rows(t, "grp_id = ?", 1101, ids)) << t;
  }
  // A second copy into the same group: the next number, and a duplicate
  // of all stations fails as a whole.
  clone.CloneE_as_stn(1101, 1102, 1);
  EXPECT_EQ(basic::CLng(cn().Scalar("SELECT max(seq_no) FROM e_as_stn WHERE grp_id = 1101")), 2);
  const auto before = DumpAll(cn());
  // Station 1 is already in 1101, so copying all stations of 1102 under their own numbers
  // collides, and the whole call has to be undone.
  CaughtError([&] { clone.CloneTestpnts(1101, 1102); });
  EXPECT_EQ(DumpAll(cn()), before);
}

// Turning a receiving group into a transmitting one needs the matching pattern of the other
// direction. Pattern 12 is 'AP8 ' with coefficient 29; 13 agrees once the trailing blank is
// disregarded, while 14 has the same name but coefficient 32. The station must therefore end up
// with 13.
TEST_P(CloningTest, CloningToTheOtherDirectionSwapsPatternsAndStopsEmissions) {
  cn().Execute(
      "INSERT INTO ant_type (pattern_id, f_ant_type, emi_rcp, pattern, coefa) VALUES "
      "(12, 'ND', 'R', 'AP8 ', 29), (13, 'ND', 'E', 'AP8', 29), (14, 'ND', 'E', 'AP8', 32)");
  cn().Execute("UPDATE grp SET sr_type = 'DEEP' WHERE grp_id = 1102");
  // Gives the source an emission, so the empty result for the copy shows that it was held back.
  cn().Execute("INSERT INTO emiss (grp_id, seq_no, design_emi) VALUES (1102, 1, '1M00G7W')");
  cCloning clone;
  clone.CloneGroup(1001, 1001, 1102, "A1-DL", "E");
  const int32_t copy = clone.newgrp_id();
  EXPECT_EQ(basic::CLng(cn().Scalar("SELECT pattern_id FROM e_as_stn WHERE grp_id = ?", {Value(copy)})), 13);
  EXPECT_TRUE(cn().Scalar("SELECT noise_t FROM grp WHERE grp_id = ?", {Value(copy)}).IsNull());
  EXPECT_TRUE(Rows("emiss", "grp_id = ?", copy).empty()) << "a space-research source keeps its emissions";
  // The cloner switches clone_emiss off on the object itself, so later copies made with the same
  // object are affected unless the caller turns it on again.
  EXPECT_FALSE(clone.clone_emiss()) << "and the switch stays off";
}

// Each cloner with an insert failing half-way: it raises, and the database
// (and the object's outputs) are as before, byte for byte on a file.
TEST_P(CloningTest, AFailureMidCloneLeavesTheDatabaseAsItWas) {
  // One cloner call together with the table whose inserts are made to fail while it runs; `what`
  // names the case in a failure message.
  struct Case {
    const char* what;
    const char* failing_table;
    std::function<void(cCloning&)> clone;
  };
  // Two of the lambdas capture this by reference, so it has to live as long as the cases do.
  const Value null = Value::Null();
  // Each source must have at least one row for its failing table, or the injected failure would
  // never be reached. That is why the earth station case copies from 1102, which has the service
  // class, and the plan case from 3001, which has the straps.
  const Case cases[] = {
      {.what = "group", .failing_table = "provn",
       .clone = [](cCloning& c) { c.CloneGroup(1001, 1001, 1101, "X", "E"); }},
      {.what = "group's mask links", .failing_table = "mask_lnk2",
       .clone = [](cCloning& c) { c.CloneGroup(1001, 1001, 1102, "X", "R"); }},
      {.what = "group children", .failing_table = "assgn",
       .clone = [](cCloning& c) { c.CloneGroupChildren(1101, 1103); }},
      {.what = "notice", .failing_table = "history",
       .clone = [&](cCloning& c) { c.CloneNotice(1001, null, null, null, null, null); }},
      {.what = "plan data", .failing_table = "pl_strap",
       .clone = [&](cCloning& c) {
         // Needed for this case to reach pl_strap at all.
         c.clone_plan(true);
         c.CloneNotice(3001, null, null, null, null, null);
       }},
      {.what = "beam", .failing_table = "orbit_lnk",
       .clone = [](cCloning& c) { c.CloneBeam(1001, 1001, "A1-DL", "E", "A1-B", "E"); }},
      {.what = "network", .failing_table = "ntc_memo", .clone = [](cCloning& c) { c.CloneNetwork(1001); }},
      {.what = "network system", .failing_table = "com_el",
       .clone = [](cCloning& c) { c.CloneNetworkSystem(77); }},
      {.what = "earth station", .failing_table = "e_srvcls",
       .clone = [](cCloning& c) { c.CloneE_as_stn(1101, 1102, 1); }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    // A new object per case, so a zero output means that this failed clone published nothing.
    cCloning clone;
    ExpectFailureLeavesNothing(test.failing_table, [&] { test.clone(clone); });
    EXPECT_EQ(clone.newgrp_id(), 0);
    EXPECT_EQ(clone.newntc_id(), 0);
    EXPECT_EQ(clone.newrs49ntc_id(), 0);
    EXPECT_TRUE(clone.grp_id_pairs().empty());
    // The cases share one database; removing the failure lets the next case meet only its own.
    RemoveInjectedFailure(cn(), GetParam(), test.failing_table);
  }
}

TEST_P(CloningTest, ACloneInsideTheCallersTransactionIsOneStepOfIt) {
  cCloning clone;
  {
    // Opens an outer transaction, inside which each clone must work as a nested step and neither
    // commit nor roll back the whole.
    Transaction caller(cn());
    clone.CloneGroup(1001, 1001, 1101, "A1-DL", "E");
    EXPECT_TRUE(cn().InTransaction()) << "the caller's transaction stays open";
    EXPECT_EQ(ErrorNumber([&] { clone.CloneGroupChildren(1101, 2101); }), err::kObjectErrorBase + 1151);
    // The refused call comes after a successful one, so finding the first copy still there shows
    // that the rollback stopped at the start of the second call.
    EXPECT_EQ(basic::CLng(cn().Scalar("SELECT count(*) FROM grp WHERE grp_id = ?", {Value(clone.newgrp_id())})), 1)
        << "a refused step undoes only itself";
  }  // not committed: the caller's rollback takes the copy too
  // newgrp_id still holds the id although its row is gone: the object's outputs do not follow a
  // rollback by the caller.
  EXPECT_EQ(basic::CLng(cn().Scalar("SELECT count(*) FROM grp WHERE grp_id = ?", {Value(clone.newgrp_id())})), 0);
}

// Runs every test once per backend. The parameter decides which database SetUp opens, how inserts
// are made to fail and whether file bytes are compared.
INSTANTIATE_TEST_SUITE_P(Backends, CloningTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
