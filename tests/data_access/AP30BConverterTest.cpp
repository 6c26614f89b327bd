// cAP30BConverter on a small AP30B plan notice, with a notice of another kind
// in the same database whose rows must come out of every run unchanged.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "BasicRuntime.h"
#include "DatabaseFile.h"
#include "IniFile.h"
#include "Notifier.h"
#include "OdbcIni.h"
#include "RecordingNotifier.h"
#include "Recordset.h"
#include "TamblinTestSupport.h"
#include "cAP30BConverter.h"

namespace nimbrel {
namespace {

using testing_support::ErrorNumber;
using testing_support::OpenNoticeDb;
using testing_support::PostgresDsnAttributes;
using testing_support::TamblinFixture;

// SetUp registers this data source name for the Postgres runs and TearDown removes it; both go
// through this one constant, so that no registration outlives its test.
constexpr const char* kPgAlias = "NimbrelPlanPg";

// The empty 6.1 template: the new-style AP30B tables and its version row.
constexpr const char* kTemplateDdl =
    "CREATE TABLE pl_strap (ntc_id INTEGER, grp_id_up INTEGER, grp_id_dn INTEGER, freq_up DOUBLE PRECISION,"
    " freq_dn DOUBLE PRECISION, pbeam_name VARCHAR(20) COLLATE NOCASE, multibeam_set VARCHAR(20) COLLATE NOCASE,"
    " exop_set VARCHAR(20) COLLATE NOCASE, f_victim_op VARCHAR(1) COLLATE NOCASE, agg_tolerance REAL);\n"
    "CREATE TABLE ap30b_ref_agg (grp_id_up INTEGER, grp_id_dn INTEGER, f_new VARCHAR(1) COLLATE NOCASE);\n"
    "CREATE TABLE ap30b_ref_se (grp_id_a INTEGER, grp_id_i INTEGER);\n"
    "CREATE TABLE ap30b_tr_res (ntc_id INTEGER, ntc_id_i INTEGER, ntc_id_a INTEGER);\n"
    "CREATE TABLE kadrix_ooak (version_no SMALLINT, version_no_sub SMALLINT);\n"
    "INSERT INTO kadrix_ooak VALUES (6, 1);\n";

// Every test runs once per backend and starts from the same two notices: 5001, which the reformat
// converts, and 6001, which it must leave alone. A test seeds what else it needs through cn_, runs
// a converter on db_, and compares table contents as sorted text. Messages the converter gives out
// land in notes_ instead of reaching a user.
class AP30BConverterTest : public TamblinFixture {
 protected:
  void SetUp() override {
    TamblinFixture::SetUp();
    // A skip in the base SetUp only returns from that function, so it has to be asked for here;
    // otherwise the set-up would go on for a backend that is not available.
    if (IsSkipped()) return;
    if (GetParam() == TestBackend::Sqlite) {
      db_ = OpenNoticeDb(GetParam(), dir_, "NimbrelPlan");
    } else {
      // The test server's own name ends with "ING", which the converter
      // refuses; the same database under another name.
      { auto fresh = OpenFreshDatabase(GetParam(), dir_); RunDdl(*fresh, NoticeSchemaDdl()); }
      // The schema was made through the connection in the block above, which is gone by now, so
      // the alias opens a database that already has its tables. The driver is taken from the test
      // server's own entry. If the registration fails, ASSERT_TRUE leaves SetUp and gtest does not
      // run the test body.
      ASSERT_TRUE(OdbcIni::WriteDsn(kPgAlias, OdbcIni::GetAttribute(PostgresDsn(), "Driver"), PostgresDsnAttributes()));
      db_ = std::make_shared<cDb>();
      db_->DsName(kPgAlias);
      db_->NTUserid(Value("NONAME"));
      db_->InitConnection();
    }
    cn_ = db_->Cn();
    auto ref = CreateDatabaseFile(dir_.File("reference.db3"), ReferenceSchemaDdl());
    // The type decides which column of pl_strap takes a beam group's number: the tests expect 12
    // (XO) in exop_set and 3 (MB) in multibeam_set.
    ref->Execute("INSERT INTO rf_ap30b_grouping (beamgrp_id, grp_type) VALUES ('3', 'MB'), ('12', 'XO')");
    ref.reset();
    IniFile::Settings().WriteString("GLOBAL", "Pellidordb", dir_.File("reference.db3"));
    // The notifier that was current is kept so that TearDown can put it back; from here on a test
    // can check that a run said nothing, or exactly what it said.
    previous_ = Notifier::SetCurrent(notes_);
    PlanNotice();
    OtherNotice();
    // Taken after both notices are stored and before any converter runs. A test that changes rows
    // of 6001 itself, as the schema 6.0 one does with its strap, cannot compare with this
    // snapshot.
    before_ = OtherRows();
  }
  void TearDown() override {
    Notifier::SetCurrent(previous_);
    if (GetParam() == TestBackend::Postgres) OdbcIni::RemoveDsn(kPgAlias);
    TamblinFixture::TearDown();
  }

  void Exec(const std::string& sql, std::initializer_list<Value> params = {}) { cn_->Execute(sql, params); }
  // Stores the notice in notice and in com_el under the same id, plan and reason; the occurrence
  // and f_aa_type go to notice alone. RowsOf reads both tables, so a run that changed only one of
  // them would show.
  void NoticeRow(int32_t id, const Value& plan_id, const std::string& rsn, const Value& occurs, const Value& aa_type) {
    Exec("INSERT INTO notice (ntc_id, plan_id, ntf_rsn, ntf_occurs, f_aa_type, st_cur, ntc_type)"
         " VALUES (?, ?, ?, ?, ?, '50', 'G')",
         {Value(id), plan_id, Value(rsn), occurs, aa_type});
    Exec("INSERT INTO com_el (ntc_id, plan_id, ntf_rsn, st_cur, ntc_type) VALUES (?, ?, ?, '50', 'G')",
         {Value(id), plan_id, Value(rsn)});
  }
  // Each group starts with bandwidth 27000 and the single emission 27M0G7W, so any other value
  // after a run was put there by the converter. A non-null spl makes the group a split of the
  // group it names, as 53 is of 51.
  void GroupRow(int32_t grp, int32_t ntc, const std::string& beam, const std::string& emi_rcp,
                const Value& spl = Value::Null()) {
    Exec("INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp, bdwdth, spl_grp_id) VALUES (?, ?, ?, ?, 27000, ?)",
         {Value(grp), Value(ntc), Value(beam), Value(emi_rcp), spl});
    Exec("INSERT INTO emiss (grp_id, seq_no, design_emi) VALUES (?, 1, '27M0G7W')", {Value(grp)});
  }
  // Stores one assignment twice: in assgn in the unit sym names, and in freq in MHz under the same
  // number. The caller gives both forms, e.g. 12.875 with "G" and 12875, and nothing checks that
  // they agree. The group must be stored first, since freq takes its notice id from the grp row.
  void Assgn(int32_t grp, int16_t seq, double freq, const std::string& sym, double mhz) {
    Exec("INSERT INTO assgn (grp_id, seq_no, freq_assgn, freq_sym, freq_mhz) VALUES (?, ?, ?, ?, ?)",
         {Value(grp), Value(seq), Value(freq), Value(sym), Value(mhz)});
    Exec("INSERT INTO freq (grp_id, seq_no, ntc_id, freq_mhz) VALUES (?, ?, (SELECT ntc_id FROM grp WHERE grp_id = ?), ?)",
         {Value(grp), Value(seq), Value(grp), Value(mhz)});
  }
  void BeamTr(int32_t ntc, const std::string& pbeam, int32_t grp, const std::string& beam, const std::string& emi_rcp) {
    Exec("INSERT INTO beam_tr (ntc_id, pbeam_name, grp_id, beam_name, emi_rcp) VALUES (?, ?, ?, ?, ?)",
         {Value(ntc), Value(pbeam), Value(grp), Value(beam), Value(emi_rcp)});
  }

  // AP30B plan notice 5001: up-link group 51 at 12875 MHz and down-link
  // group 52 at 10825 MHz strapped together in planned beam P1, up-link
  // group 54 of planned beam P2 without a strap, and split group 53.
  void PlanNotice() {
    // Plan A30B with reason P is what the reformat takes. Notice 7001 in the tests below is also
    // filed under A30B, but with reason B, and keeps its rows.
    NoticeRow(5001, Value("A30B"), "P", Value("A"), Value("P"));
    GroupRow(51, 5001, "UP1", "R");
    GroupRow(52, 5001, "DN1", "E");
    GroupRow(53, 5001, "UP1", "R", Value(51));
    GroupRow(54, 5001, "UP2", "R");
    // The numbers and units are uneven on purpose: 51 starts at number 5, 52 at 7 and 54 at 2, and
    // MHz stands beside GHz. The reformat is expected to number each group from 1 and to state
    // every frequency in GHz.
    Assgn(51, 5, 12.875, "G", 12875);
    Assgn(52, 7, 10825, "M", 10825);
    Assgn(53, 1, 12.875, "G", 12875);
    Assgn(54, 2, 14000, "M", 14000);
    Assgn(54, 3, 14.5, "G", 14500);
    BeamTr(5001, "P1", 51, "UP1", "R");
    BeamTr(5001, "P1", 52, "DN1", "E");
    BeamTr(5001, "P2", 54, "UP2", "R");
    // Strap frequencies are in MHz, whatever unit the assignments use. This one strap has to
    // follow both changes of the reformat: 12875 becoming 13000, and the second down-link
    // frequency 11325.
    Exec("INSERT INTO pl_strap (ntc_id, grp_id_up, grp_id_dn, freq_up, freq_dn) VALUES (5001, 51, 52, 12875, 10825)");
    Exec("INSERT INTO ex_op_grp (grp_id, beamgrp_id) VALUES (51, 12)");
    Exec("INSERT INTO mod_char (grp_id, seq_emiss) VALUES (51, 1)");
  }
  // Notice 6001, a notification outside any plan, with everything the
  // reformat looks for: units to convert, 10825 and 12875 MHz, a split
  // group, beam transfers, beam groups, modulation rows and a planned strap.
  void OtherNotice() {
    // No plan, but the same occurrence and f_aa_type as notice 5001, where the reformat sets both
    // to null; a run that chose its notices too widely would clear them here as well.
    NoticeRow(6001, Value::Null(), "N", Value("A"), Value("P"));
    GroupRow(61, 6001, "B1", "R");
    GroupRow(62, 6001, "B1", "R", Value(61));
    GroupRow(63, 6001, "B2", "E");
    Assgn(61, 4, 10600, "M", 10600);
    Assgn(61, 9, 12.875, "G", 12875);
    Assgn(62, 2, 10825, "M", 10825);
    Assgn(63, 3, 10.2, "G", 10200);
    BeamTr(6001, "Q1", 61, "B1", "R");
    BeamTr(6001, "Q1", 63, "B2", "E");
    Exec("INSERT INTO pl_strap (ntc_id, grp_id_up, grp_id_dn, freq_up, freq_dn) VALUES (6001, 61, 63, 12875, 10825)");
    Exec("INSERT INTO ex_op_grp (grp_id, beamgrp_id) VALUES (61, 3)");
    Exec("INSERT INTO mod_char (grp_id, seq_emiss) VALUES (61, 1)");
  }

  // Gives one string per row, the fields joined by "|" and a null written as null. Sorting makes
  // the result independent of the order in which an engine returns rows, so expected lists must be
  // in text order, where "10" comes before "2". Duplicate rows stay and count.
  std::vector<std::string> Rows(const std::string& sql) {
    std::vector<std::string> out;
    auto rs = cn_->OpenRecordset(sql, RecordsetType::Snapshot, LockType::ReadOnly);
    for (; !rs->Eof(); rs->MoveNext()) {
      std::string row;
      for (int i = 0; i < rs->FieldCount(); ++i) {
        const Value& v = rs->Field(i);
        row.append(i ? "|" : "").append(v.IsNull() ? std::string("null") : basic::ToText(v));
      }
      out.push_back(row);
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  // Every row of notice 6001 and its groups.
  std::vector<std::string> OtherRows() {
    std::vector<std::string> all;
    for (const std::string& sql :
         {std::string("SELECT * FROM notice WHERE ntc_id = 6001"), std::string("SELECT * FROM grp WHERE ntc_id = 6001"),
          std::string("SELECT * FROM beam_tr WHERE ntc_id = 6001"), std::string("SELECT * FROM pl_strap WHERE ntc_id = 6001")}) {
      for (auto& r : Rows(sql)) all.push_back(r);
    }
    // The groups are named by number and not looked up in grp, so their rows are still found if a
    // run removes the group itself. The table name in front keeps a row of one table from passing
    // for a row of another.
    for (const char* t : {"assgn", "freq", "emiss", "mod_char", "ex_op_grp"}) {
      for (auto& r : Rows(std::string("SELECT * FROM ") + t + " WHERE grp_id IN (61, 62, 63)")) all.push_back(t + r);
    }
    return all;
  }
  // Every row of a notice and of its groups in the tables the runs touch.
  std::vector<std::string> RowsOf(int32_t ntc_id) {
    const std::string id = std::to_string(ntc_id);
    std::vector<std::string> all;
    for (const char* t : {"notice", "com_el", "grp", "beam_tr", "pl_strap"}) {
      for (auto& r : Rows(std::string("SELECT * FROM ") + t + " WHERE ntc_id = " + id)) all.push_back(t + r);
    }
    for (const char* t : {"assgn", "freq", "emiss", "mod_char", "ex_op_grp"}) {
      for (auto& r : Rows(std::string("SELECT * FROM ") + t + " WHERE grp_id IN (SELECT grp_id FROM grp WHERE ntc_id = " +
                          id + ")")) {
        all.push_back(t + r);
      }
    }
    return all;
  }
  // Sets the version on the shared db_ object only, not in kadrix_ooak; a test that needs the
  // version row stores it itself. As all converters of a test work on db_, a second call also
  // changes the version an earlier one sees.
  std::shared_ptr<cAP30BConverter> Converter(int16_t version, int16_t sub) {
    db_->db_version_no(version);
    db_->db_version_no_sub(sub);
    auto c = std::make_shared<cAP30BConverter>();
    c->myDB(db_);
    return c;
  }
  // Writes the template database into the test's directory and enters its path under the setting
  // ConvertAP30B depends on, so it has to be called before the conversion.
  std::string Template() {
    const std::string path = dir_.File("EmptyDBV6.db3");
    CreateDatabaseFile(path, kTemplateDdl);
    IniFile::Settings().WriteString("GLOBAL", "EmptyDBV6", path);
    return path;
  }

  std::shared_ptr<cDb> db_;
  // The connection of db_ itself, so the tests seed and read on the connection the converter works
  // with.
  std::shared_ptr<Connection> cn_;
  std::vector<std::string> before_;
  std::shared_ptr<RecordingNotifier> notes_ = std::make_shared<RecordingNotifier>();
  std::shared_ptr<Notifier> previous_;
};

// Walks one database through its three states: no upd_hist table, where nothing runs; an empty
// one, where the reformat is due and runs; and one holding the mark, where it does not run again.
// Both calls answer -1 for yes or done and 0 otherwise, so a 0 from ReformatAp30BData can mean
// either nothing to do or a failure.
TEST_P(AP30BConverterTest, ReformatsThePlanNoticeOnceAndNothingElse) {
  auto c = Converter(6, 1);
  // Without upd_hist the mark cannot be read: no reformat is asked for.
  EXPECT_FALSE(c->NeedtoReformat());
  EXPECT_EQ(c->IsAP30BReformatRequired(), 0);
  ASSERT_EQ(c->ReformatAp30BData(), 0);
  EXPECT_EQ(Rows("SELECT freq_mhz FROM assgn WHERE grp_id = 51"), std::vector<std::string>{"12875"});
  EXPECT_TRUE(notes_->Texts().empty()) << ::testing::PrintToString(notes_->Texts());
  Exec("CREATE TABLE upd_hist (d_update TIMESTAMP NOT NULL, prog_mne VARCHAR(12), comments VARCHAR(50))");
  EXPECT_EQ(c->IsAP30BReformatRequired(), -1);
  ASSERT_EQ(c->ReformatAp30BData(), -1) << ::testing::PrintToString(notes_->Texts());
  EXPECT_TRUE(notes_->Texts().empty()) << ::testing::PrintToString(notes_->Texts());

  // Up-link 12875 MHz moves to 13000. Down-link 10825 stays and is joined by 11325, 500 MHz
  // higher, as number 2. Group 54 has neither frequency, so only its unit and numbers change:
  // 14000 M becomes 14 G, and numbers 2 and 3 become 1 and 2. Nothing is left of split group 53.
  EXPECT_EQ(Rows("SELECT grp_id, seq_no, freq_assgn, freq_sym, freq_mhz FROM assgn WHERE grp_id IN (51, 52, 53, 54)"),
            (std::vector<std::string>{"51|1|13|G|13000", "52|1|10.825|G|10825", "52|2|11.325|G|11325",
                                      "54|1|14|G|14000", "54|2|14.5|G|14500"}));
  // The bandwidth changes with the frequencies: 27000 becomes 500000 for group 51 and 250000 for
  // group 52, while 54 keeps its own. The emissions checked next say the same as 500M and 250M,
  // and asking for group 53 there would reveal rows left without their group.
  EXPECT_EQ(Rows("SELECT grp_id, bdwdth, plan_status, plan_categ FROM grp WHERE ntc_id = 5001"),
            (std::vector<std::string>{"51|500000|PLAN|null", "52|250000|PLAN|null", "54|27000|PLAN|null"}));
  EXPECT_EQ(Rows("SELECT grp_id, design_emi FROM emiss WHERE grp_id IN (51, 52, 53)"),
            (std::vector<std::string>{"51|500M", "52|250M"}));
  // The single strap becomes one for each pairing of 51's frequency with the two of 52. Group 54
  // had no strap and gets one per assignment, with 0 for the missing down-link group and
  // frequency. P1 and P2 come from beam_tr, and 12 from the ex_op_grp row of group 51.
  EXPECT_EQ(Rows("SELECT grp_id_up, grp_id_dn, freq_up, freq_dn, pbeam_name, exop_set, multibeam_set FROM pl_strap"
                 " WHERE ntc_id = 5001"),
            (std::vector<std::string>{"51|52|13000|10825|P1|12|null", "51|52|13000|11325|P1|12|null",
                                      "54|0|14000|0|P2|null|null", "54|0|14500|0|P2|null|null"}));
  // freq must carry the same numbers and frequencies as assgn, the added 11325 MHz included.
  EXPECT_EQ(Rows("SELECT grp_id, seq_no, freq_mhz FROM freq WHERE ntc_id = 5001"),
            (std::vector<std::string>{"51|1|13000", "52|1|10825", "52|2|11325", "54|1|14000", "54|2|14500"}));
  // The planned beam names and the beam group number now stand in pl_strap, and the rows they came
  // from are gone.
  EXPECT_TRUE(Rows("SELECT * FROM beam_tr WHERE ntc_id = 5001").empty());
  EXPECT_TRUE(Rows("SELECT * FROM ex_op_grp WHERE grp_id = 51").empty());
  EXPECT_TRUE(Rows("SELECT * FROM mod_char WHERE grp_id = 51").empty());
  EXPECT_EQ(Rows("SELECT ntf_occurs, f_aa_type FROM notice WHERE ntc_id = 5001"), std::vector<std::string>{"null|null"});
  // This row is the mark: with it in place the next call finds no reformat due.
  EXPECT_EQ(Rows("SELECT prog_mne FROM upd_hist"), std::vector<std::string>{"FELDANE"});
  EXPECT_EQ(OtherRows(), before_);

  // Once marked, the database is not reformatted again.
  EXPECT_EQ(c->IsAP30BReformatRequired(), 0);
  EXPECT_EQ(c->ReformatAp30BData(), 0);
  EXPECT_EQ(Rows("SELECT * FROM assgn WHERE grp_id = 52").size(), 2u);
}

// The reformat converts the A30B plan notices and nothing else: an AP30
// notice of ntf_rsn 'B' filed under plan A30B, with a victim occurrence and
// beam groups, and a notice of another plan whose group carries a victim
// finding keep every row, so that the AP30 run can still number the first
// one's planned straps from its beam groups.
TEST_P(AP30BConverterTest, ReformatLeavesTheNoticesItDoesNotConvertAsTheyWere) {
  Exec("CREATE TABLE upd_hist (d_update TIMESTAMP NOT NULL, prog_mne VARCHAR(12), comments VARCHAR(50))");
  NoticeRow(7001, Value("A30B"), "B", Value("W"), Value::Null());
  GroupRow(71, 7001, "U7", "R");
  GroupRow(72, 7001, "D7", "E");
  Assgn(71, 1, 14100, "M", 14100);
  Assgn(72, 1, 11700.5, "M", 11700.5);
  Exec("INSERT INTO ex_op_grp (grp_id, beamgrp_id) VALUES (71, 3)");
  Exec("INSERT INTO mod_char (grp_id, seq_emiss) VALUES (72, 1)");
  Exec("INSERT INTO pl_strap (ntc_id, grp_id_up, grp_id_dn, freq_up, freq_dn) VALUES (7001, 71, 72, 14100, 11700.5)");
  NoticeRow(8001, Value("30_2"), "N", Value("A"), Value::Null());
  GroupRow(81, 8001, "D8", "E");
  Exec("UPDATE grp SET f_cmp_fdg = 'W' WHERE grp_id = 81");
  Assgn(81, 1, 11800, "M", 11800);
  Exec("INSERT INTO pl_strap (ntc_id, grp_id_up, grp_id_dn, freq_up, freq_dn) VALUES (8001, 0, 81, 0, 11800)");
  // Both snapshots follow the last insert and precede the run, so any difference comes from the
  // converter.
  const std::vector<std::string> ap30_before = RowsOf(7001);
  const std::vector<std::string> other_plan_before = RowsOf(8001);
  auto c = Converter(6, 1);
  ASSERT_EQ(c->ReformatAp30BData(), -1) << ::testing::PrintToString(notes_->Texts());
  EXPECT_EQ(RowsOf(7001), ap30_before);
  EXPECT_EQ(RowsOf(8001), other_plan_before);
  EXPECT_EQ(OtherRows(), before_);
  EXPECT_TRUE(Rows("SELECT * FROM ex_op_grp WHERE grp_id = 51").empty()) << "the plan notice's own are cleared";

  // Group 71 has no beam_tr row, so no strap is added and the one stored above is completed. Its
  // set number 3 can only come from the ex_op_grp row of group 71, which is why the reformat
  // before it had to leave that row.
  ASSERT_TRUE(c->ConvertAP30_AP30A()) << ::testing::PrintToString(notes_->Texts());
  EXPECT_EQ(Rows("SELECT multibeam_set, f_victim_op FROM pl_strap WHERE ntc_id = 7001"), std::vector<std::string>{"3|Y"});
}

// A run that fails part of the way must undo all it did: frequencies, units, the removal of group
// 53 and the mark.
TEST_P(AP30BConverterTest, FailedReformatLeavesTheDatabaseAsItWas) {
  Exec("CREATE TABLE upd_hist (d_update TIMESTAMP NOT NULL, prog_mne VARCHAR(12), comments VARCHAR(50))");
  // Group 52 already holds number 2, where the 11325 MHz assignment must go.
  Assgn(52, 2, 11.325, "G", 11325);
  // Read after the extra assignment is stored, since that row too must survive the failed run.
  const std::vector<std::string> plan_before = Rows("SELECT * FROM assgn WHERE grp_id IN (51, 52, 53, 54)");
  auto c = Converter(6, 1);
  EXPECT_EQ(c->ReformatAp30BData(), 0);
  ASSERT_EQ(notes_->Texts().size(), 1u);
  // Only the start of the message is compared, by looking for it at position 0; the text after it
  // may differ between engines.
  EXPECT_EQ(notes_->Texts()[0].rfind("The AP30B converter has encountered an error and cannot continue. \r", 0), 0u);
  EXPECT_EQ(Rows("SELECT * FROM assgn WHERE grp_id IN (51, 52, 53, 54)"), plan_before);
  EXPECT_EQ(Rows("SELECT grp_id FROM grp WHERE ntc_id = 5001"), (std::vector<std::string>{"51", "52", "53", "54"}));
  // Without a mark the reformat stays due, so it can be run again once the cause is removed.
  EXPECT_TRUE(Rows("SELECT * FROM upd_hist").empty());
  EXPECT_EQ(OtherRows(), before_);
}

// An assgn table made without its (grp_id, seq_no) key takes the second
// assignment at 11325 MHz as number 2 where the group already holds a 2:
// the renumbering numbers both, in the order stored, and the reformat
// completes.
TEST_P(AP30BConverterTest, ReformatsAPlanGroupWhoseAssignmentsLackTheirKey) {
  Exec("CREATE TABLE upd_hist (d_update TIMESTAMP NOT NULL, prog_mne VARCHAR(12), comments VARCHAR(50))");
  // CREATE TABLE AS copies columns and rows but no key, so after the renaming assgn accepts two
  // rows with the same group and number.
  Exec("CREATE TABLE keyless AS SELECT * FROM assgn");
  Exec("DROP TABLE assgn");
  Exec("ALTER TABLE keyless RENAME TO assgn");
  // Group 52's number goes from 7 to 1 in both tables, to keep assgn and freq in step, which
  // leaves 2 for the 10950 MHz row that the added assignment will then collide with.
  Exec("UPDATE assgn SET seq_no = 1 WHERE grp_id = 52");
  Exec("UPDATE freq SET seq_no = 1 WHERE grp_id = 52");
  Assgn(52, 2, 10950, "M", 10950);
  auto c = Converter(6, 1);
  ASSERT_EQ(c->ReformatAp30BData(), -1) << ::testing::PrintToString(notes_->Texts());
  EXPECT_TRUE(notes_->Texts().empty()) << ::testing::PrintToString(notes_->Texts());
  EXPECT_EQ(Rows("SELECT seq_no, freq_assgn, freq_sym, freq_mhz FROM assgn WHERE grp_id = 52"),
            (std::vector<std::string>{"1|10.825|G|10825", "2|10.95|G|10950", "3|11.325|G|11325"}));
  EXPECT_EQ(Rows("SELECT seq_no, freq_mhz FROM freq WHERE grp_id = 52"),
            (std::vector<std::string>{"1|10825", "2|10950", "3|11325"}));
  EXPECT_EQ(Rows("SELECT prog_mne FROM upd_hist"), std::vector<std::string>{"FELDANE"});
  EXPECT_EQ(OtherRows(), before_);
}

// The 11325 MHz assignment the reformat adds as number 2 of a plan group
// whose assgn table lacks its key, beside 10950 MHz, which the unit step
// leaves as it is: what names number 2 (its link value) stays with 10950
// MHz, the first of the two by frequency, on both engines, wherever each
// stores the rows. Rows before them were deleted and the table vacuumed, so
// that a server puts the new row in the space they left, before 10950's.
TEST_P(AP30BConverterTest, AKeylessPlanGroupsLinkValueStaysOnItsAssignmentWhereverTheRowsAreStored) {
  Exec("CREATE TABLE upd_hist (d_update TIMESTAMP NOT NULL, prog_mne VARCHAR(12), comments VARCHAR(50))");
  Exec("CREATE TABLE keyless AS SELECT * FROM assgn");
  Exec("DROP TABLE assgn");
  Exec("ALTER TABLE keyless RENAME TO assgn");
  // Group 52 is taken out and stored again after the filler rows, so that those lie in front of it
  // in the table.
  Exec("DELETE FROM assgn WHERE grp_id = 52");
  Exec("DELETE FROM freq WHERE grp_id = 52");
  // Forty filler rows under group 99, which has no grp row; deleting them later leaves free space
  // ahead of group 52's rows.
  for (int16_t seq = 1; seq <= 40; ++seq) {
    Exec("INSERT INTO assgn (grp_id, seq_no, freq_assgn, freq_sym, freq_mhz) VALUES (99, ?, 1, 'M', 1)", {Value(seq)});
  }
  Assgn(52, 1, 10825, "M", 10825);
  // Already in GHz, so the unit step has no reason to rewrite it. A rewritten row could move to
  // another place on a Postgres server, and the test would lose the storage order it is after.
  Assgn(52, 2, 10.95, "G", 10950);
  Exec("DELETE FROM assgn WHERE grp_id = 99");
  // On Postgres a plain VACUUM frees the space of deleted rows without moving the others. SQLite
  // vacuums the whole file and would take a name after the word for a database, not a table.
  Exec(GetParam() == TestBackend::Postgres ? "VACUUM assgn" : "VACUUM");
  Exec("INSERT INTO link_epm (grp_id, seq_e_as, seq_assgn, seq_emiss, epm) VALUES (52, 1, 1, 1, 1.5)");
  Exec("INSERT INTO link_epm (grp_id, seq_e_as, seq_assgn, seq_emiss, epm) VALUES (52, 1, 2, 1, 2.5)");
  auto c = Converter(6, 1);
  ASSERT_EQ(c->ReformatAp30BData(), -1) << ::testing::PrintToString(notes_->Texts());
  EXPECT_TRUE(notes_->Texts().empty()) << ::testing::PrintToString(notes_->Texts());
  EXPECT_EQ(Rows("SELECT seq_no, freq_assgn, freq_sym, freq_mhz FROM assgn WHERE grp_id = 52"),
            (std::vector<std::string>{"1|10.825|G|10825", "2|10.95|G|10950", "3|11.325|G|11325"}));
  // 2.5 still belongs to number 2, which the assignments above show to be 10950 MHz; the added
  // 11325 MHz took number 3 and has no link value.
  EXPECT_EQ(Rows("SELECT seq_assgn, epm FROM link_epm WHERE grp_id = 52"), (std::vector<std::string>{"1|1.5", "2|2.5"}));
  EXPECT_EQ(OtherRows(), before_);
}

// Goes through the whole path of version 6.0: new tables from the template, pl_strap rebuilt,
// c2i_se dropped, the version row raised to 6.1, and then the reformat. The test makes no
// upd_hist, and neither does the template, so finding the mark shows that the conversion provides
// that table before it reformats.
TEST_P(AP30BConverterTest, ConvertsASchema60FromTheTemplateThenReformats) {
  Exec("INSERT INTO kadrix_ooak (version_no, version_no_sub) VALUES (6, 0)");
  Exec("INSERT INTO c2i_se (grp_id_aup) VALUES (51)");
  // Values in columns that are not carried over: both must read null afterwards, while the group
  // ids and frequencies of the same strap stay.
  Exec("UPDATE pl_strap SET pbeam_name = 'OLD', agg_tolerance = 1.5 WHERE ntc_id = 6001");
  Template();
  auto c = Converter(6, 0);
  ASSERT_TRUE(c->ConvertAP30B()) << ::testing::PrintToString(notes_->Texts());
  EXPECT_FALSE(cn_->TableExists("c2i_se"));
  // The working name under which the new table is built must not be left behind.
  EXPECT_FALSE(cn_->TableExists("pl_strap_new"));
  EXPECT_TRUE(cn_->TableExists("ap30b_ref_agg"));
  EXPECT_EQ(Rows("SELECT version_no, version_no_sub FROM kadrix_ooak"), std::vector<std::string>{"6|1"});
  // The planned straps keep their five columns; the others start empty.
  EXPECT_EQ(Rows("SELECT grp_id_up, grp_id_dn, freq_up, freq_dn, pbeam_name, agg_tolerance FROM pl_strap"
                 " WHERE ntc_id = 6001"),
            std::vector<std::string>{"61|63|12875|10825|null|null"});
  EXPECT_EQ(Rows("SELECT prog_mne FROM upd_hist"), std::vector<std::string>{"FELDANE"});
  EXPECT_EQ(Rows("SELECT freq_mhz FROM assgn WHERE grp_id = 51"), std::vector<std::string>{"13000"});
}

// The template has to be opened before anything is dropped. With no file at the path, the call
// fails with one message, and c2i_se with its row and the old planned strap are still there.
TEST_P(AP30BConverterTest, MissingTemplateDropsNothing) {
  Exec("INSERT INTO c2i_se (grp_id_aup) VALUES (51)");
  IniFile::Settings().WriteString("GLOBAL", "EmptyDBV6", dir_.File("missing.db3"));
  auto c = Converter(6, 0);
  EXPECT_FALSE(c->ConvertAP30B());
  EXPECT_EQ(notes_->Texts(), std::vector<std::string>{"Error getting new tables from empty mdb."});
  EXPECT_TRUE(cn_->TableExists("c2i_se"));
  EXPECT_EQ(Rows("SELECT grp_id_aup FROM c2i_se"), std::vector<std::string>{"51"});
  EXPECT_EQ(Rows("SELECT freq_up FROM pl_strap WHERE ntc_id = 5001"), std::vector<std::string>{"12875"});
}

// True here means that nothing went wrong, not that anything was converted: for a version other
// than 6.0 the call leaves c2i_se and the strap frequencies as they were.
TEST_P(AP30BConverterTest, NothingToDoOutsideVersion60) {
  for (auto [version, sub] : {std::pair<int16_t, int16_t>{0, 0}, {6, 1}, {5, 0}}) {
    auto c = Converter(version, sub);
    EXPECT_TRUE(c->ConvertAP30B());
  }
  EXPECT_TRUE(cn_->TableExists("c2i_se"));
  EXPECT_EQ(Rows("SELECT freq_up FROM pl_strap WHERE ntc_id = 5001"), std::vector<std::string>{"12875"});
}

// The AP30/AP30A run: plan status from ntf_occurs, one planned strap per
// planned-beam group at its first assignment (none for plan 30_2), and set
// numbers: a multi-beam group of an A30B notice in multibeam_set.
TEST_P(AP30BConverterTest, ConvertsAp30NoticesAndTheirPlannedStraps) {
  NoticeRow(7001, Value("A30B"), "B", Value("Q"), Value::Null());
  GroupRow(71, 7001, "U7", "R");
  GroupRow(72, 7001, "D7", "E");
  Assgn(71, 1, 14100, "M", 14100);
  Assgn(71, 2, 14200, "M", 14200);
  Assgn(71, 3, 14300, "M", 14300);
  Assgn(72, 1, 11700.5, "M", 11700.5);
  BeamTr(7001, "P1", 71, "U7", "R");
  // The trailing blank is deliberate: "P7 " on the receiving side and "P7" on the emitting side
  // must count as the same planned beam, and the shared strap takes the spelling with the blank.
  BeamTr(7001, "P7 ", 71, "U7", "R");
  BeamTr(7001, "P7", 72, "D7", "E");
  Exec("INSERT INTO ex_op_grp (grp_id, beamgrp_id) VALUES (71, 3)");
  // A strap of both groups is named after the planned beam they share, as
  // the receiving side spells it.
  Exec("INSERT INTO pl_strap (ntc_id, grp_id_up, grp_id_dn, freq_up, freq_dn) VALUES (7001, 71, 72, 14100, 11700.5)");
  NoticeRow(7002, Value("30_2"), "N", Value("K"), Value::Null());
  GroupRow(73, 7002, "U8", "R");
  Assgn(73, 1, 14100, "M", 14100);
  BeamTr(7002, "P9", 73, "U8", "R");
  Exec("INSERT INTO pl_strap (ntc_id, grp_id_up, grp_id_dn, freq_up, freq_dn) VALUES (7002, 73, 0, 14100, 0)");
  const std::vector<std::string> plan_before = RowsOf(5001);
  auto c = Converter(6, 1);
  ASSERT_TRUE(c->ConvertAP30_AP30A()) << ::testing::PrintToString(notes_->Texts());
  EXPECT_EQ(RowsOf(5001), plan_before) << "the A30B plan notice is the reformat's";
  EXPECT_EQ(Rows("SELECT grp_id, plan_status, plan_categ FROM grp WHERE ntc_id IN (7001, 7002)"),
            (std::vector<std::string>{"71|PLAN|E", "72|PLAN|E", "73|LIST|null"}));
  // Group 71 has three assignments but gets one added strap, at the first, 14100, under P1; group
  // 72 gets one under P7. The strap they already shared stays and is named "P7 ". Notice 7002,
  // under plan 30_2, gains no strap; its own is only given the name P9. Set number 3 appears on
  // the straps with group 71, which holds the beam group.
  EXPECT_EQ(Rows("SELECT ntc_id, grp_id_up, grp_id_dn, freq_up, freq_dn, pbeam_name, exop_set, multibeam_set"
                 " FROM pl_strap WHERE ntc_id IN (7001, 7002)"),
            (std::vector<std::string>{"7001|0|72|0|11700.5|P7|null|null", "7001|71|0|14100|0|P1|null|3",
                                      "7001|71|72|14100|11700.5|P7 |null|3", "7002|73|0|14100|0|P9|null|null"}));
  EXPECT_EQ(OtherRows(), before_);
  EXPECT_EQ(Rows("SELECT prog_mne FROM upd_hist"), std::vector<std::string>{"FELDANE"});
}

TEST_P(AP30BConverterTest, CopyTableDefCopiesTablesButNotViews) {
  auto c = Converter(6, 1);
  Exec("CREATE VIEW plan_groups AS SELECT grp_id FROM grp WHERE ntc_id = 5001");
  // For a view the answer is 0 and no table is made; -1 below means the table was copied, with its
  // key and columns.
  EXPECT_EQ(c->CopyTableDef(*cn_, "plan_groups", *cn_, "plan_groups_copy"), 0);
  EXPECT_FALSE(cn_->TableExists("plan_groups_copy"));
  EXPECT_EQ(c->CopyTableDef(*cn_, "assgn", *cn_, "assgn_copy"), -1);
  EXPECT_EQ(cn_->PrimaryKey("assgn_copy"), (std::vector<std::string>{"grp_id", "seq_no"}));
  EXPECT_EQ(cn_->TableColumns("assgn_copy"), cn_->TableColumns("assgn"));
  EXPECT_EQ(c->CopyTableDef(*cn_, "assgn", *cn_, "assgn_copy"), 0);  // the target exists
}

// The indexes of a table besides its key, as "unique (a, b)" or "(a, b)",
// read from the engine's catalog.
std::vector<std::string> Indexes(Connection& cn, const std::string& table) {
  std::vector<std::string> out;
  if (cn.Kind() == Backend::Sqlite) {
    auto list = cn.OpenRecordset("SELECT name, \"unique\" FROM pragma_index_list(?) WHERE origin <> 'pk'",
                                 RecordsetType::Snapshot, LockType::ReadOnly, std::vector<Value>{Value(table)});
    for (; !list->Eof(); list->MoveNext()) {
      std::string columns;
      auto info = cn.OpenRecordset("SELECT name FROM pragma_index_info(?) ORDER BY seqno", RecordsetType::Snapshot,
                                   LockType::ReadOnly, std::vector<Value>{list->Field(0)});
      for (; !info->Eof(); info->MoveNext()) columns += (columns.empty() ? "" : ", ") + basic::ToText(info->Field(0));
      out.push_back((basic::CLng(list->Field(1)) != 0 ? "unique (" : "(") + columns + ")");
    }
  } else {
    // Postgres ends the name of a primary key's index in "pkey" by default, which is what keeps
    // the key out here.
    auto defs = cn.OpenRecordset("SELECT indexdef FROM pg_indexes WHERE schemaname = current_schema() AND tablename = ?"
                                 " AND indexname NOT LIKE '%pkey'",
                                 RecordsetType::Snapshot, LockType::ReadOnly, std::vector<Value>{Value(table)});
    for (; !defs->Eof(); defs->MoveNext()) {
      const std::string def = basic::ToText(defs->Field(0));
      // Takes the text from the last opening parenthesis on: "... USING btree (grp_id_dn,
      // grp_id_up)" gives "(grp_id_dn, grp_id_up)", the form the SQLite branch builds. This holds
      // for indexes on plain columns, without expressions or a WHERE clause.
      const std::string columns = def.substr(def.rfind('('));
      out.push_back((def.find("UNIQUE") != std::string::npos ? "unique " : "") + columns);
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

// A table copied from the template database, or within the database, keeps
// its indexes, each under a name of the copy.
TEST_P(AP30BConverterTest, CopyTableDefCopiesTheIndexes) {
  auto c = Converter(6, 1);
  const std::string path = dir_.File("indexed.db3");
  // The source holds both kinds of index, one from a UNIQUE constraint and two from CREATE INDEX.
  // It is a database file of its own on either backend, so in the Postgres runs the definitions
  // have to cross from one engine to the other.
  auto templ = CreateDatabaseFile(path,
                                  "CREATE TABLE refs (grp_id_up INTEGER, grp_id_dn INTEGER, f_new VARCHAR(1) COLLATE NOCASE,"
                                  " UNIQUE (grp_id_dn, grp_id_up));\n"
                                  "CREATE INDEX ix_refs_up ON refs (grp_id_up);\n"
                                  "CREATE INDEX by_flag ON refs (f_new, grp_id_dn);\n");
  EXPECT_EQ(c->CopyTableDef(*templ, "refs", *cn_, "refs_new"), -1);
  EXPECT_EQ(Indexes(*cn_, "refs_new"),
            (std::vector<std::string>{"(f_new, grp_id_dn)", "(grp_id_up)", "unique (grp_id_dn, grp_id_up)"}));
  Exec("INSERT INTO refs_new (grp_id_up, grp_id_dn) VALUES (1, 2)");
  // Shows that the copied index works and is not just listed: the same pair a second time must be
  // refused.
  EXPECT_NE(ErrorNumber([&] { Exec("INSERT INTO refs_new (grp_id_up, grp_id_dn) VALUES (1, 2)"); }), 0);

  // Within one database: the copy's indexes beside the table's own.
  EXPECT_EQ(c->CopyTableDef(*cn_, "pl_strap", *cn_, "pl_strap_copy"), -1);
  EXPECT_EQ(Indexes(*cn_, "pl_strap_copy"), Indexes(*cn_, "pl_strap"));
  // Without this count two empty lists would also pass as equal.
  EXPECT_EQ(Indexes(*cn_, "pl_strap_copy").size(), 3u);
}

// A server data source ("ING") is never converted.
TEST(AP30BConverterServer, RefusesAServerDataSource) {
  auto db = std::make_shared<cDb>();
  db->DsName("VELMA-ING");
  db->db_version_no(6);
  cAP30BConverter c;
  c.myDB(db);
  EXPECT_FALSE(c.ConvertAP30B());
  EXPECT_FALSE(c.ConvertAP30_AP30A());
  EXPECT_EQ(c.ReformatAp30BData(), 0);
  EXPECT_EQ(c.IsAP30BReformatRequired(), 0);
  // This test stands outside the fixture and has to reset the shared state itself.
  ResetTamblinState();
}

// The number is read from the digits, with or without a prefix such as "MB_"; a name without
// digits gives 0.
TEST(AP30BConverterSetNumber, ReadsTheNumberOfABeamGroup) {
  EXPECT_EQ(cAP30BConverter::BeamGroupSetNumber("12"), 12);
  EXPECT_EQ(cAP30BConverter::BeamGroupSetNumber("MB_3"), 3);
  EXPECT_EQ(cAP30BConverter::BeamGroupSetNumber("XO"), 0);
}

// Without this line gtest would have no parameters for the TEST_P cases and would run none of
// them; the plain TEST cases run once, whatever the backends.
INSTANTIATE_TEST_SUITE_P(Backends, AP30BConverterTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
