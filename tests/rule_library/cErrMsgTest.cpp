// The findings recorder, run once per backend: each kind of finding with its
// text, severity, keys and sequence numbers, the fallbacks for missing texts,
// and the failures that must reach the caller instead of losing a finding.
#include "cErrMsg.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "BasicRuntime.h"
#include "DdlScript.h"
#include "Error.h"
#include "ErrorTriple.h"
#include "FatalFindingCache.h"
#include "HookedConnection.h"
#include "NoticeContext.h"
#include "OdbcConnection.h"
#include "Recordset.h"
#include "ReportScope.h"
#include "ReportTables.h"
#include "SchemaScripts.h"
#include "SqliteConnection.h"
#include "StoredValueError.h"
#include "TestDatabases.h"
#include "ValMsgCache.h"

namespace nimbrel {
namespace {

// Matches at position 0 and nowhere else, so a hook built on it lets the recorder's reads of texts
// and numbers pass and acts on nothing but the writing of a finding.
bool IsFindingInsert(std::string_view sql) { return sql.rfind("INSERT INTO vr_rep_det", 0) == 0; }

// The caller's status letter and error triple, starting from values a
// member must not touch when it succeeds.
struct Status {
  // A number above 0 makes CreateRunTimeMsg write a second row for that error, so 0 stands for "no
  // error to report".
  int32_t nbr = 0;
  std::string src = "caller source";
  std::string dscr = "caller description";
  // Neither success nor failure: a validation or run-time finding that was stored leaves "X", a
  // failed one puts "E", and CreateAdmMsg puts " " on success. A test can therefore tell "left
  // alone" from "set".
  std::string flag = "X";
};

// A stored finding with nulls shown as "<null>".
struct Finding {
  // The order of the members matters: the expected rows below are written as positional lists, and
  // Findings fills them in this same order.
  std::string sever_code, msg_txt, beam_name, emi_rcp, grp_id, table_name, field_name, value_val, seq_no_rec;
};

// The marker keeps a null apart from an empty or blank text, a difference the tests rely on: a
// blank value is stored as " ", a blank beam name as null.
std::string Shown(const Value& v) { return v.IsNull() ? "<null>" : basic::ToText(v); }

// Expected when the rules database has no row for the key. It differs from kNullText in its
// length, which is how a test tells the two fallbacks apart.
constexpr char kNoText[] = "??????????????????????";
// Expected when the row is there but its msg_txt is null.
constexpr char kNullText[] = "????????????????????";

// Gives each test a fresh database holding just the report table and the message table, and a
// notice context pointing at it. Tests record through cErrMsg, which works on the context's
// connections, and read back through cn_, so a test may wrap or drop the context's connection and
// still see what was stored.
class ErrMsgTest : public ::testing::TestWithParam<TestBackend> {
 protected:
  void SetUp() override {
    // Stands first so that an unavailable backend ends the set-up before a database is opened.
    // TearDown still runs after a skip, with cn_ empty.
    NIMBREL_SKIP_UNLESS_AVAILABLE(GetParam());
    ResetNoticeContext();
    cn_ = OpenFreshDatabase(GetParam(), dir_);
    RunDdl(*cn_, TableDdl(NoticeSchemaDdl(), "vr_rep_det"));
    RunDdl(*cn_, TableDdl(RulesSchemaDdl(), "vr_val_msg"));
    struct Msg {
      const char *language, *spa_earth, *ntc_code;
      int16_t val_no;
      const char* rul_id;
      int16_t seq_no;
      // Held as Value and not as text so that the last row below can store a null severity and a
      // null text.
      Value sever, text;
    };
    // The "B"/"all" rows with val_no 0 serve administrative ("A") and run-time ("R") findings; the
    // rows of val_no 150 serve validation findings. Number 2 of val_no 150 exists for "S" and for
    // "E" with different texts, so the wrong notice kind shows up at once. Numbers without a row,
    // such as 1 or 9 of val_no 150, are used on purpose for the fallbacks.
    const Msg msgs[] = {
        {"E", "B", "all", 0, "A", 1, Value("F"), Value("Notice doesn't exist")},
        {"F", "B", "all", 0, "A", 1, Value("W"), Value("Notification inexistante")},
        {"E", "B", "all", 0, "R", 3, Value("F"), Value("Run-time problem")},
        {"E", "S", "SN", 150, "1", 2, Value("W"), Value("Value out of range")},
        {"E", "E", "SN", 150, "1", 2, Value("F"), Value("Earth-station text")},
        {"E", "S", "SN", 150, "1", 3, Value::Null(), Value::Null()},
    };
    for (const Msg& m : msgs) {
      cn_->Execute(
          "INSERT INTO vr_val_msg (\"language\", spa_earth, ntc_code, emi_rcp, val_no, rul_id, seq_no, sever_code,"
          " msg_txt) VALUES (?, ?, ?, 'B', ?, ?, ?, ?, ?)",
          {Value(m.language), Value(m.spa_earth), Value(m.ntc_code), Value(m.val_no), Value(m.rul_id),
           Value(m.seq_no), m.sever, m.text});
    }
    // One connection plays both the notice and the rules database, so a test can edit a message
    // text and read the report through cn_ alone.
    SetDbConnections(cn_, cn_, nullptr);
    NoticeContext& ctx = CurNtc();
    ctx.ValLanguage = "E";
    ctx.SpaEarth = "S";
    // The key by which administrative and run-time texts are found. The recorder fills in the last
    // two parts: rul_id becomes "A" or "R", and the 0 at the end becomes the message number.
    ctx.AdmMsgKey = ValMsgKey{"E", "B", "all", "B", 0, "A", 0};
  }

  // The context outlives the fixture object. Resetting it here keeps a test's hooked connection,
  // language or ValueStop from reaching whatever test runs next in the process.
  void TearDown() override { ResetNoticeContext(); }

  // Returns the findings of one key in the order of their numbers, and checks on the way that
  // these run from 1 without a gap. A test that expects gaps must query seq_no itself, as
  // SequenceNumbersFollowTheReportAsItIsNow does.
  std::vector<Finding> Findings(int32_t ntc_id, int16_t val_no, const std::string& rul_id) {
    auto rs = cn_->OpenRecordset(
        "SELECT * FROM vr_rep_det WHERE ntc_id = ? AND val_no = ? AND rul_id = ? ORDER BY seq_no",
        RecordsetType::Snapshot, LockType::ReadOnly,
        std::vector<Value>{Value(ntc_id), Value(val_no), Value(rul_id)});
    std::vector<Finding> out;
    int16_t expected_seq = 1;
    for (; !rs->Eof(); rs->MoveNext()) {
      // EXPECT and not ASSERT: the rows are still collected after a wrong number, so the caller's
      // own comparisons are reported too.
      EXPECT_EQ(basic::CInt(rs->Field("seq_no")), expected_seq++) << "sequence numbers run 1, 2, 3...";
      out.push_back(Finding{Shown(rs->Field("sever_code")), Shown(rs->Field("msg_txt")),
                            Shown(rs->Field("beam_name")), Shown(rs->Field("emi_rcp")), Shown(rs->Field("grp_id")),
                            Shown(rs->Field("table_name")), Shown(rs->Field("field_name")),
                            Shown(rs->Field("value_val")), Shown(rs->Field("seq_no_rec"))});
    }
    return out;
  }

  // Counts over every key, so it also notices a row that was stored under a key Findings was not
  // asked for. The count goes through CDbl because the backends need not return it as the same
  // type.
  int64_t RowCount() { return static_cast<int64_t>(basic::CDbl(cn_->Scalar("SELECT count(*) FROM vr_rep_det"))); }

  // Records one validation finding of val_no 150, rule "1".
  void ValFinding(Status& st, int16_t msg_seq_no = 2, const std::string& emi_rcp = "E") {
    // Findings(100, 150, "1") reads back what this writes. The last Value::Null() is the row
    // number within the group, stored as a null seq_no_rec.
    cErrMsg().CreateValMsg(100, 150, "SN", "1", "E", msg_seq_no, "B1", emi_rcp, 7, "s_beam", "pwr", Value("3"),
                           Value::Null(), st.nbr, st.src, st.dscr, st.flag);
  }

  // Declared before cn_ and therefore destroyed after it: the fixture lets go of its connection
  // before the directory with the database goes away.
  TempDir dir_;
  std::shared_ptr<Connection> cn_;
};

// Besides the text and severity, this pins how blank arguments are stored: the beam " ", the empty
// emi_rcp and group 0 all become null, and the value "  4711 " loses its outer blanks.
TEST_P(ErrMsgTest, AdministrativeFindingTakesTheAdministrativeText) {
  Status st;
  cErrMsg().CreateAdmMsg(100, " ", "", 0, "notice", "ntc_id", Value("  4711 "), 1, st.nbr, st.src, st.dscr,
                         st.flag);
  EXPECT_EQ(st.flag, " ");  // set first, whatever the caller passed
  EXPECT_EQ(st.nbr, 0);
  EXPECT_EQ(st.src, "caller source");
  auto rows = Findings(100, 0, "A");
  ASSERT_EQ(rows.size(), 1u);
  const Finding& f = rows[0];
  EXPECT_EQ(f.sever_code, "F");
  EXPECT_EQ(f.msg_txt, "Notice doesn't exist");
  EXPECT_EQ(f.beam_name, "<null>");
  EXPECT_EQ(f.emi_rcp, "<null>");
  EXPECT_EQ(f.grp_id, "<null>");
  EXPECT_EQ(f.table_name, "notice");
  EXPECT_EQ(f.field_name, "ntc_id");
  EXPECT_EQ(f.value_val, "4711");
  EXPECT_EQ(f.seq_no_rec, "<null>");
  // The recorder leaves the key it looked up in the context: SetUp's 0 has become 1, the message
  // number of the call.
  EXPECT_EQ(CurNtc().AdmMsgKey.rul_id, "A");
  EXPECT_EQ(CurNtc().AdmMsgKey.seq_no, 1);
  EXPECT_EQ(CurNtc().CurMsgSeqNo, 1);

  // Both are changed because the key carries a language of its own beside the context's
  // ValLanguage.
  CurNtc().AdmMsgKey.language = CurNtc().ValLanguage = "F";  // the run's language picks the text
  // Same notice, val_no and rule as before, so this finding must be number 2; Findings checks that
  // as it reads.
  cErrMsg().CreateAdmMsg(100, " ", "", 0, "notice", "ntc_id", Value(" "), 1, st.nbr, st.src, st.dscr, st.flag);
  rows = Findings(100, 0, "A");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].msg_txt, "Notification inexistante");
  EXPECT_EQ(rows[1].sever_code, "W");
}

// The finding is stored under val_no 24 although its text sits in the message table under val_no
// 0: the text is looked up by the administrative key with rul_id "R", not by the val_no of the
// finding.
TEST_P(ErrMsgTest, RunTimeFindingWithAnErrorNumberAddsTheErrorRow) {
  Status st;
  st.nbr = 3146;
  st.dscr = "ODBC--call failed.";
  cErrMsg().CreateRunTimeMsg(100, 24, "R", 3, "B1", "E", 9, "vr_basic", " ", Value::Null(), st.nbr, st.src,
                             st.dscr, st.flag);
  // Recording an error must not use it up: the flag and the number 3146 are the same after the
  // call, so the caller can still act on them.
  EXPECT_EQ(st.flag, "X");
  EXPECT_EQ(st.nbr, 3146);
  auto rows = Findings(100, 24, "R");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].msg_txt, "Run-time problem");
  EXPECT_EQ(rows[0].sever_code, "F");
  // A null value is stored as one blank, not as null.
  EXPECT_EQ(rows[0].value_val, " ");
  // The error row is built from the caller's number and description and shares the beam and group
  // of the first row.
  EXPECT_EQ(rows[1].msg_txt, "Error:3146;ODBC--call failed.");
  EXPECT_EQ(rows[1].sever_code, "F");
  EXPECT_EQ(rows[1].beam_name, "B1");
  EXPECT_EQ(rows[1].grp_id, "9");
  EXPECT_EQ(CurNtc().AdmMsgKey.rul_id, "R");
  EXPECT_EQ(CurNtc().CurMsgSeqNo, 3);

  // Zero and a negative number are both tried, since only a number above 0 may add the error row.
  for (int32_t nbr : {0, -5}) {  // no error number: one row
    st.nbr = nbr;
    cErrMsg().CreateRunTimeMsg(100, 25, "R", 3, "", "", 0, "t", " ", Value(" "), st.nbr, st.src, st.dscr, st.flag);
  }
  // One row from each of the two calls. An error row from either would make it three or more.
  EXPECT_EQ(Findings(100, 25, "R").size(), 2u);

  // Reset to 0 because the loop left -5 behind, and so that each call below writes exactly one
  // row.
  st.nbr = 0;
  cErrMsg().CreateRunTimeMsgParam(100, 26, "R", 3, "", "", 0, "t", " ", Value(" "), "", st.nbr, st.src, st.dscr,
                                  st.flag);
  cErrMsg().CreateRunTimeMsgParam(100, 26, "R", 3, "", "", 0, "t", " ", Value(" "), "vr_dpnd", st.nbr, st.src,
                                  st.dscr, st.flag);
  rows = Findings(100, 26, "R");
  ASSERT_EQ(rows.size(), 2u);
  // A run-time parameter is appended after one blank with no parentheses, and the blank is written
  // even for an empty parameter. Validation findings follow another rule, see
  // ParameterIsAppendedByItsForm.
  EXPECT_EQ(rows[0].msg_txt, "Run-time problem ");
  EXPECT_EQ(rows[1].msg_txt, "Run-time problem vr_dpnd");
  EXPECT_EQ(st.flag, "X");
}

// A finding that records the error of a stored value its reader could not
// convert names that value's table, field, value, group and row (the
// reader stood elsewhere: a beam reading its groups' assignments, a loader
// reporting its group), and becomes the context's ValueStop; the reader's
// own triple stands for the error when it noted the value against it. Any
// other error, or one noted since, leaves the caller's place.
TEST_P(ErrMsgTest, AFindingOfAValueThatCouldNotBeConvertedNamesItsPlace) {
  const Error conversion(13, "CDbl", "Type mismatch");
  // Knows its whole place: table, field, value, group 126500101 and row 2. All of these must win
  // over what the caller passes.
  const StoredValueError in_row =
      StoredValueError(conversion, "assgn", "freq_mhz", Value("abc")).InRow(126500101, Value(int16_t{2}));
  // Knows the field and the value but neither table, group nor row, so the caller's s_beam and
  // group 7 fill the gaps and the row stays null.
  const StoredValueError of_column(conversion, "", "pep_max", Value("11.7 GHz"));
  // How the error reached the caller's triple before the finding is recorded: as the triple
  // itself, noted beside a triple that stays as the reader set it, or as a triple that a later
  // error has overwritten.
  enum class Noted { kAsTriple, kAgainstOwnTriple, kThenAnotherError };
  struct Case {
    const char* what;
    bool administrative;
    const StoredValueError* error;
    Noted noted;
    Finding expected;  // of the first row
    std::string error_row;  // "" when none
    bool value_stop;
  };
  // What the call itself passes, expected when the stored value has no bearing on the finding. The
  // empty msg_txt is filled with the run-time text further down.
  const Finding caller_place{"F", "", "B1", "E", "7", "s_beam", "gain", "32.5", "<null>"};
  const Case cases[] = {
      {"run-time, the error as the triple", false, &in_row, Noted::kAsTriple,
       {"F", "Run-time problem", "B1", "E", "126500101", "assgn", "freq_mhz", "abc", "2"},
       "Error:13;Type mismatch", true},
      {"administrative, the error as the triple", true, &in_row, Noted::kAsTriple,
       {"F", "Notice doesn't exist", "B1", "E", "126500101", "assgn", "freq_mhz", "abc", "2"}, "", true},
      {"run-time, a loader's own triple", false, &in_row, Noted::kAgainstOwnTriple,
       {"F", "Run-time problem", "B1", "E", "126500101", "assgn", "freq_mhz", "abc", "2"}, "", true},
      {"a value of the caller's group and table, no row", false, &of_column, Noted::kAsTriple,
       {"F", "Run-time problem", "B1", "E", "7", "s_beam", "pep_max", "11.7 GHz", "<null>"},
       "Error:13;Type mismatch", true},
      {"another error noted since", false, &in_row, Noted::kThenAnotherError, caller_place,
       "Error:3146;ODBC--call failed.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cn_->Execute("DELETE FROM vr_rep_det");
    // A stop left over from the case before would make the last case fail, which expects none.
    CurNtc().ValueStop = {};
    Status st;
    switch (c.noted) {
      case Noted::kAsTriple:
        FillErrorTriple(*c.error, "", st.nbr, st.src, st.dscr);
        break;
      case Noted::kAgainstOwnTriple:
        // The triple keeps the number 0, so no error row is written, yet the finding must still be
        // moved to the place of the value.
        NoteUnconvertedRead(*c.error, st.nbr, st.dscr);
        break;
      case Noted::kThenAnotherError:
        FillErrorTriple(*c.error, "", st.nbr, st.src, st.dscr);
        // Overwrites number 13 with 3146. The stored value noted for the first error no longer
        // belongs to the triple and must not change the caller's s_beam.gain.
        FillErrorTriple(Error(3146, "ODBC", "ODBC--call failed."), "", st.nbr, st.src, st.dscr);
        break;
    }
    if (c.administrative) {
      cErrMsg().CreateAdmMsg(100, "B1", "E", 7, "s_beam", "gain", Value("32.5"), 1, st.nbr, st.src, st.dscr,
                             st.flag);
    } else {
      cErrMsg().CreateRunTimeMsg(100, 24, "R", 3, "B1", "E", 7, "s_beam", "gain", Value("32.5"), st.nbr, st.src,
                                 st.dscr, st.flag);
    }
    const std::vector<Finding> rows = c.administrative ? Findings(100, 0, "A") : Findings(100, 24, "R");
    // A second row appears exactly where the case names an error row: for a run-time finding whose
    // triple carries a number.
    ASSERT_EQ(rows.size(), c.error_row.empty() ? 1u : 2u);
    Finding expected = c.expected;
    if (expected.msg_txt.empty()) expected.msg_txt = "Run-time problem";
    // The error row has to name the same place as the finding above it, so both are compared.
    for (const Finding& row : rows) {
      EXPECT_EQ(row.grp_id, expected.grp_id);
      EXPECT_EQ(row.table_name, expected.table_name);
      EXPECT_EQ(row.field_name, expected.field_name);
      EXPECT_EQ(row.value_val, expected.value_val);
      EXPECT_EQ(row.seq_no_rec, expected.seq_no_rec);
    }
    EXPECT_EQ(rows[0].msg_txt, expected.msg_txt);
    if (!c.error_row.empty()) {
      EXPECT_EQ(rows[1].msg_txt, c.error_row);
    }
    const NoticeContext::StopFinding& stop = CurNtc().ValueStop;
    // The context's stop must repeat the place the stored finding shows, including the parts that
    // came from the caller, such as group 7 in the case of the column without a row.
    if (c.value_stop) {
      EXPECT_EQ(stop.table, expected.table_name);
      EXPECT_EQ(stop.field, expected.field_name);
      EXPECT_EQ(stop.value, expected.value_val);
      EXPECT_EQ(std::to_string(stop.grp_id), expected.grp_id);
      // The stop writes "no row" as an empty text where the report column holds a null.
      EXPECT_EQ(stop.row, expected.seq_no_rec == "<null>" ? "" : expected.seq_no_rec);
    } else {
      // An empty text is the sign that no stop was noted.
      EXPECT_TRUE(stop.text.empty()) << stop.table;
    }
  }
}

// An administrative finding that stands at such a value names it in its
// text too: the rules' words for the field that stopped, its "table.field"
// (in any letter case, whole) replaced by the value's. A text that does
// not name the field that stopped stays as it is.
TEST_P(ErrMsgTest, AnAdministrativeFindingOfAValueNamesItsFieldInItsText) {
  const StoredValueError in_row =
      StoredValueError(Error(6, "CSng", "Overflow"), "assgn", "freq_mhz", Value("1E+300")).InRow(126500101, Value());
  // In turn: a plain match; two matches with different letter case in one text; a longer field
  // name, "gain_x"; longer table names, "xs_beam" and "ps_beam"; and the field without its table.
  // The last three must come back unchanged.
  const std::pair<const char*, const char*> cases[] = {
      {"Validation of the beam stopped: fatal error in s_beam.gain",
       "Validation of the beam stopped: fatal error in assgn.freq_mhz"},
      {"Fatal error in S_Beam.Gain (s_beam.gain).", "Fatal error in assgn.freq_mhz (assgn.freq_mhz)."},
      {"Validation of the beam stopped: fatal error in s_beam.gain_x",
       "Validation of the beam stopped: fatal error in s_beam.gain_x"},
      {"Validation of the beam stopped: fatal error in xs_beam.gain or ps_beam.gain",
       "Validation of the beam stopped: fatal error in xs_beam.gain or ps_beam.gain"},
      {"Validation of the beam stopped: fatal error in gain", "Validation of the beam stopped: fatal error in gain"},
  };
  int16_t msg = 900;
  for (const auto& [text, named] : cases) {
    SCOPED_TRACE(text);
    // A new message number for each text, 901 to 905. Message texts are remembered once read, and
    // reusing a number would also collide with the row of the case before.
    ++msg;
    cn_->Execute("INSERT INTO vr_val_msg (\"language\", spa_earth, ntc_code, emi_rcp, val_no, rul_id, seq_no, "
                 "sever_code, msg_txt) VALUES ('E', 'B', 'all', 'B', 0, 'A', ?, 'F', ?)",
                 {Value(msg), Value(std::string(text))});
    cn_->Execute("DELETE FROM vr_rep_det");
    Status st;
    FillErrorTriple(in_row, "", st.nbr, st.src, st.dscr);
    // The call names s_beam.gain, which is what the text is searched for; the stored value
    // supplies assgn.freq_mhz as the replacement.
    cErrMsg().CreateAdmMsg(100, "B1", "E", 7, "s_beam", "gain", Value("32.5"), msg, st.nbr, st.src, st.dscr,
                           st.flag);
    const std::vector<Finding> rows = Findings(100, 0, "A");
    ASSERT_EQ(rows.size(), 1u);
    // Holds for every case: the field column moves to the value's field even where the text does
    // not name the field and stays as it is.
    EXPECT_EQ(rows[0].field_name, "freq_mhz");
    EXPECT_EQ(rows[0].msg_txt, named);
    // The stop carries the text after the replacement, not the one from the message table.
    EXPECT_EQ(CurNtc().ValueStop.text, named);
  }
}

TEST_P(ErrMsgTest, ValidationFindingTakesTheTextOfTheNoticeKind) {
  Status st;
  ValFinding(st);
  // The same call is made again with nothing but the notice kind changed, so the differing text
  // and severity can come only from SpaEarth.
  CurNtc().SpaEarth = "E";
  ValFinding(st);
  EXPECT_EQ(st.flag, "X");
  auto rows = Findings(100, 150, "1");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].sever_code, "W");
  EXPECT_EQ(rows[0].msg_txt, "Value out of range");
  EXPECT_EQ(rows[0].emi_rcp, "E");
  EXPECT_EQ(rows[0].table_name, "s_beam");
  EXPECT_EQ(rows[0].field_name, "pwr");
  EXPECT_EQ(rows[1].sever_code, "F");
  EXPECT_EQ(rows[1].msg_txt, "Earth-station text");
}

// Three different outcomes: without a row, the severity is blank and the text is question marks;
// with a row of nulls, the severity is "?" and the marks are fewer; with a parameter and no row,
// the marks give way to an empty text followed by the parameter.
TEST_P(ErrMsgTest, MissingTextsFallBackToQuestionMarks) {
  struct Case {
    const char* name;
    int16_t msg_seq_no;
    const char* param;  // nullptr: CreateValMsg
    const char* sever;
    std::string text;
  };
  // The parameter cases follow the usual rule applied to an empty text: "p1" gives " (p1)", and
  // ")x" loses its parenthesis and gives "x".
  const Case cases[] = {
      {"no message row", 9, nullptr, " ", kNoText},
      {"null text and severity", 3, nullptr, "?", kNullText},
      {"no row, parameter", 9, "p1", " ", " (p1)"},
      {"no row, closing parameter", 9, ")x", " ", "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cn_->Execute("DELETE FROM vr_rep_det");
    Status st;
    if (c.param == nullptr) {
      ValFinding(st, c.msg_seq_no);
    } else {
      cErrMsg().CreateValMsgParam(100, 150, "SN", "1", "E", c.msg_seq_no, "B1", "E", 7, "s_beam", "pwr",
                                  Value("3"), Value::Null(), c.param, st.nbr, st.src, st.dscr, st.flag);
    }
    auto rows = Findings(100, 150, "1");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].sever_code, c.sever);
    EXPECT_EQ(rows[0].msg_txt, c.text);
  }
  Status st;
  // Number 95 has no row, so the run-time form yields an empty text, one blank and the parameter:
  // " tail".
  cErrMsg().CreateRunTimeMsgParam(100, 0, "R", 95, "", "", 0, "t", " ", Value(" "), "tail", st.nbr, st.src,
                                  st.dscr, st.flag);
  // at(0) throws when nothing was stored, which fails the test with a message instead of reading
  // past the end.
  EXPECT_EQ(Findings(100, 0, "R").at(0).msg_txt, " tail");
}

// The run-time messages this program added keep their severity and text
// on a rules database that has no row for them; a row it has wins.
TEST_P(ErrMsgTest, TheProgramsOwnRunTimeMessagesNeedNoRowOfTheRulesDatabase) {
  struct Case {
    int16_t msg_seq_no;
    const char* param;  // nullptr: CreateRunTimeMsg
    const char* sever;
    const char* text;
  };
  // Number 98 shows the run-time form of a parameter again: "(plan_id 00DN)" brings its own
  // parentheses, and the recorder adds just the blank before it.
  const Case cases[] = {
      {96, nullptr, "F", "Unexpected error passed over; the validation went on"},
      {97, nullptr, "W", "Production database not defined: its look-up was passed over"},
      {98, "(plan_id 00DN)", "F",
       "Channel plan of the notice not usable: its rf_plan row is missing or gives no channel spacing (plan_id "
       "00DN)"},
      // A number of the rules databases (99 among them, which a site may
      // use for a text of its own): their row, or nothing to show.
      {95, nullptr, " ", kNoText},
      {99, nullptr, " ", kNoText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.msg_seq_no);
    cn_->Execute("DELETE FROM vr_rep_det");
    Status st;
    if (c.param != nullptr) {
      cErrMsg().CreateRunTimeMsgParam(100, 0, "R", c.msg_seq_no, "", "", 0, "t", " ", Value(" "), c.param, st.nbr,
                                      st.src, st.dscr, st.flag);
    } else {
      cErrMsg().CreateRunTimeMsg(100, 0, "R", c.msg_seq_no, "", "", 0, "t", " ", Value(" "), st.nbr, st.src,
                                 st.dscr, st.flag);
    }
    EXPECT_EQ(st.flag, "X");
    const std::vector<Finding> rows = Findings(100, 0, "R");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].sever_code, c.sever);
    EXPECT_EQ(rows[0].msg_txt, c.text);
  }

  cn_->Execute("DELETE FROM vr_rep_det");
  // The severity differs from the built-in one as well, "F" against "W", so the check below proves
  // that the whole row wins and not just its text.
  cn_->Execute(
      "INSERT INTO vr_val_msg (\"language\", spa_earth, ntc_code, emi_rcp, val_no, rul_id, seq_no, sever_code, "
      "msg_txt) VALUES ('E', 'B', 'all', 'B', 0, 'R', 97, 'F', 'Base de production non définie')");
  // The loop above has already looked up number 97 and found no row, and that answer is remembered
  // too. Without the clearing, the row just inserted would not be seen.
  ValMsgCache::OfThread().Clear();
  Status st;
  cErrMsg().CreateRunTimeMsg(100, 0, "R", 97, "", "", 0, "t", " ", Value(" "), st.nbr, st.src, st.dscr, st.flag);
  const std::vector<Finding> rows = Findings(100, 0, "R");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].sever_code, "F");
  EXPECT_EQ(rows[0].msg_txt, "Base de production non définie");
}

TEST_P(ErrMsgTest, ParameterIsAppendedByItsForm) {
  // The first character decides: a plain parameter is put in parentheses after a blank, a leading
  // ")" is dropped and the rest joined on directly, and an empty or blank parameter adds nothing.
  const std::pair<const char*, std::string> cases[] = {
      {"abc", "Value out of range (abc)"},
      {")abc", "Value out of rangeabc"},
      {"", "Value out of range"},
      {"   ", "Value out of range"},
  };
  for (const auto& [param, text] : cases) {
    SCOPED_TRACE(param);
    cn_->Execute("DELETE FROM vr_rep_det");
    Status st;
    cErrMsg().CreateValMsgParam(100, 150, "SN", "1", "E", 2, "B1", "E", 7, "s_beam", "pwr", Value("3"),
                                Value::Null(), param, st.nbr, st.src, st.dscr, st.flag);
    EXPECT_EQ(st.flag, "X");
    EXPECT_EQ(Findings(100, 150, "1").at(0).msg_txt, text);
  }
}

// The numbers stand on both sides of each limit: 149/150, 199/200, 499/500, 999/1000, 1029/1030,
// 1059/1060 and 1061/1062. On the notice and group side the caller's "R" is replaced by "x"; on
// the other side it is kept.
TEST_P(ErrMsgTest, NoticeAndGroupLevelNumbersTakeEmiRcpX) {
  const std::pair<int16_t, const char*> cases[] = {
      {149, "x"}, {200, "x"}, {499, "x"}, {1000, "x"}, {1029, "x"}, {1060, "x"}, {1061, "x"}, {-3, "x"},
      {150, "R"}, {199, "R"}, {500, "R"}, {999, "R"}, {1030, "R"}, {1059, "R"}, {1062, "R"},
  };
  for (const auto& [val_no, emi_rcp] : cases) {
    SCOPED_TRACE(val_no);
    Status st;
    // Message 1 has no row in the table, which does not matter here: the finding is stored with
    // the fallback text, and only its emi_rcp is compared.
    cErrMsg().CreateValMsg(100, val_no, "SN", "1", "E", 1, "B1", "R", 0, "t", "f", Value("v"), Value::Null(),
                           st.nbr, st.src, st.dscr, st.flag);
    EXPECT_EQ(Findings(100, val_no, "1").at(0).emi_rcp, emi_rcp);
  }
  // The loop stored a finding for val_no 150 with "R"; left in place, it would be row 0 of the
  // query below.
  cn_->Execute("DELETE FROM vr_rep_det");
  Status st;
  // A blank emi_rcp becomes null when the val_no is not one that forces "x".
  cErrMsg().CreateValMsg(100, 150, "SN", "1", "E", 1, "B1", " ", 0, "t", "f", Value("v"), Value::Null(), st.nbr,
                         st.src, st.dscr, st.flag);
  EXPECT_EQ(Findings(100, 150, "1").at(0).emi_rcp, "<null>");
}

// Covers the columns that cannot take an argument as it comes. A blank beam, group 0 and a blank
// row number become null, while a blank table name and a blank or null value become " ". Outer
// blanks are trimmed and inner ones kept: "  a b " is stored as "a b", and the text " 7 " as row
// number 7.
TEST_P(ErrMsgTest, RowColumnsTakeTheirSubstitutes) {
  struct Case {
    const char* name;
    std::string beam, table;
    int32_t grp;
    Value value, seq_no_bgrp;
    Finding expected;  // only the columns below are compared
  };
  const Case cases[] = {
      {"blanks", "", "", 0, Value("   "), Value("  "), {"", "", "<null>", "", "<null>", " ", "", " ", "<null>"}},
      {"null value", "  ", " ", 0, Value::Null(), Value::Null(), {"", "", "<null>", "", "<null>", " ", "", " ", "<null>"}},
      {"values", "B 1", "grp", 12, Value("  a b "), Value(" 7 "), {"", "", "B 1", "", "12", "grp", "", "a b", "7"}},
      {"number", "B1", "grp", 3, Value(12.5), Value(int16_t{4}), {"", "", "B1", "", "3", "grp", "", "12.5", "4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cn_->Execute("DELETE FROM vr_rep_det");
    Status st;
    cErrMsg().CreateValMsg(100, 500, "SN", "1", "E", 1, c.beam, "E", c.grp, c.table, "f", c.value, c.seq_no_bgrp,
                           st.nbr, st.src, st.dscr, st.flag);
    // Ends the test at a failed call, with its description, rather than going on to a report that
    // has no row.
    ASSERT_EQ(st.flag, "X") << st.dscr;
    const Finding f = Findings(100, 500, "1").at(0);
    EXPECT_EQ(f.beam_name, c.expected.beam_name);
    EXPECT_EQ(f.grp_id, c.expected.grp_id);
    EXPECT_EQ(f.table_name, c.expected.table_name);
    EXPECT_EQ(f.value_val, c.expected.value_val);
    EXPECT_EQ(f.seq_no_rec, c.expected.seq_no_rec);
  }
}

TEST_P(ErrMsgTest, SequenceNumbersCountPerNoticeValNoAndRule) {
  Status st;
  // Three findings of one key give 1, 2 and 3. The two calls after the loop change the rule and
  // then the notice, and each must start again at 1.
  for (int i = 0; i < 3; ++i) ValFinding(st);
  cErrMsg().CreateValMsg(100, 150, "SN", "2", "E", 1, "B1", "E", 7, "t", "f", Value("v"), Value::Null(), st.nbr,
                         st.src, st.dscr, st.flag);
  cErrMsg().CreateValMsg(101, 150, "SN", "1", "E", 1, "B1", "E", 7, "t", "f", Value("v"), Value::Null(), st.nbr,
                         st.src, st.dscr, st.flag);
  EXPECT_EQ(st.flag, "X");
  EXPECT_EQ(Findings(100, 150, "1").size(), 3u);  // Findings checks 1, 2, 3
  EXPECT_EQ(Findings(100, 150, "2").size(), 1u);
  EXPECT_EQ(Findings(101, 150, "1").size(), 1u);
}

TEST_P(ErrMsgTest, ARunReadsTheNumbersOfEveryKeyOfItsNoticeAtOnce) {
  // Starting numbers that the run did not write: 4 for rule "1", 2 for "x" and 7 for "X". The last
  // two count as one key, whose highest number is 7.
  for (auto [rul, seq] : {std::pair{"1", 4}, {"x", 2}, {"X", 7}}) {
    cn_->Execute("INSERT INTO vr_rep_det (ntc_id, val_no, rul_id, seq_no) VALUES (100, 150, ?, ?)",
                 {Value(rul), Value(static_cast<int16_t>(seq))});
  }
  int reads = 0;
  // The numbers are kept in memory only inside a transaction; outside one the recorder would ask
  // the database for each finding.
  cn_->BeginTrans();
  // Counts the queries for a highest number and lets every statement through. The check with
  // highest() further down goes through cn_ itself and is not counted.
  CurNtc().NtcDbCn = std::make_shared<HookedConnection>(cn_, [&reads](std::string_view sql, Connection&) {
    if (sql.find("max(seq_no)") != std::string_view::npos) ++reads;
  });
  Status st;
  // Expected numbers in turn: 5 for "1", 8 for "x", 9 for "X", 1 for "2", which has no rows yet,
  // and 6 for the second "1".
  for (const char* rul : {"1", "x", "X", "2", "1"}) {
    cErrMsg().CreateValMsg(100, 150, "SN", rul, "E", 1, "B1", "E", 7, "t", "f", Value("v"), Value::Null(), st.nbr,
                           st.src, st.dscr, st.flag);
    EXPECT_EQ(st.flag, "X") << st.dscr;
  }
  cn_->CommitTrans();
  EXPECT_EQ(reads, 1) << "the notice's numbers were read key by key";
  const auto highest = [this](const char* rul) {
    return basic::CLng(cn_->Scalar("SELECT max(seq_no) FROM vr_rep_det WHERE ntc_id = 100 AND val_no = 150"
                                   " AND rul_id = ?", {Value(rul)}));
  };
  // Each key counts on from its highest number; rul_ids that differ in case
  // only are one key, as the report's columns compare them.
  EXPECT_EQ(highest("1"), 6);
  // Would be 3 if "x" and "X" were counted apart: 7 is the shared highest, and the two findings
  // take 8 and 9.
  EXPECT_EQ(highest("x"), 9);
  EXPECT_EQ(highest("2"), 1);
}

// Each case breaks one thing, records a finding and expects the same outcome: flag "E", the
// error's number, a source that begins with the member that was called, a description, and an
// unchanged report.
TEST_P(ErrMsgTest, FailuresReachTheCallerAndWriteNothing) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    int32_t number;
    const char* member;
    std::function<void(Status&)> record;
  };
  auto val_finding = [this](Status& st) { ValFinding(st); };
  auto run_time = [](Status& st) {
    // The caller comes with an error of its own. If the recording fails, the number of that
    // failure has to replace 13, because the finding is lost.
    st.nbr = 13;
    cErrMsg().CreateRunTimeMsg(100, 150, "1", 3, "", "", 0, "t", "f", Value("v"), st.nbr, st.src, st.dscr,
                               st.flag);
  };
  // Fails the insert alone, so the text and the sequence number are still read and the failure
  // falls on the last step.
  auto failing_insert = [this] {
    CurNtc().NtcDbCn = std::make_shared<HookedConnection>(cn_, [](std::string_view sql, Connection&) {
      if (IsFindingInsert(sql)) throw Error(err::kOdbcCallFailed, "Connection:Prepare", "ODBC--call failed.");
    });
  };
  const Case cases[] = {
      {"no rules database", [] { CurNtc().ValDbCn.reset(); }, err::kObjectNotSet, "CreateValMsg",
       val_finding},
      {"no notice database", [] { CurNtc().NtcDbCn.reset(); }, err::kObjectNotSet, "CreateValMsg",
       val_finding},
      {"insert fails", failing_insert, err::kOdbcCallFailed, "CreateValMsg", val_finding},
      {"insert fails, run-time", failing_insert, err::kOdbcCallFailed, "CreateRunTimeMsg", run_time},
      {"sequence number past 32767",
       [this] {
         // 32767 is the highest number a 16-bit seq_no can hold; the next finding would need 32768
         // and must report an overflow instead of wrapping round.
         cn_->Execute("INSERT INTO vr_rep_det (ntc_id, val_no, rul_id, seq_no) VALUES (100, 150, '1', 32767)");
       },
       err::kOverflow, "CreateValMsg", val_finding},
      {"group row number not a number", [] {}, err::kTypeMismatch, "CreateValMsgParam",
       [](Status& st) {
         // "x1" cannot become a row number. The call goes to the member with the parameter, so the
         // source must name CreateValMsgParam.
         cErrMsg().CreateValMsgParam(100, 150, "SN", "1", "E", 2, "B1", "E", 7, "t", "f", Value("v"), Value("x1"),
                                     "p", st.nbr, st.src, st.dscr, st.flag);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cn_->Execute("DELETE FROM vr_rep_det");
    // Undoes the case before, which may have dropped a connection or put a failing one in its
    // place.
    SetDbConnections(cn_, cn_, nullptr);
    c.arrange();
    // Taken after the arranging, because the overflow case puts in a row of its own.
    const int64_t before = RowCount();
    Status st;
    c.record(st);
    EXPECT_EQ(st.flag, "E");
    EXPECT_EQ(st.nbr, c.number);
    // Compares the beginning only; what follows the prefix is left open.
    EXPECT_EQ(st.src.rfind(std::string("Routine ") + c.member + " in cErrMsg class;  ", 0), 0u) << st.src;
    EXPECT_FALSE(st.dscr.empty());
    EXPECT_EQ(RowCount(), before);
  }
}

TEST_P(ErrMsgTest, AFindingWhoseNumberIsTakenMovesToTheNextOne) {
  // Another writer takes the number between the recorder's count and insert,
  // inside a server-side transaction that must stay usable.
  cn_->BeginTrans();
  // Lets the hook interfere once: the first insert loses its number, the repeated one goes
  // through.
  bool taken = false;
  CurNtc().NtcDbCn = std::make_shared<HookedConnection>(cn_, [&taken](std::string_view sql, Connection& inner) {
    if (!IsFindingInsert(sql) || taken) return;
    taken = true;
    // Takes number 1, which the recorder has just worked out for itself from an empty report.
    inner.Execute("INSERT INTO vr_rep_det (ntc_id, val_no, rul_id, seq_no, msg_txt)"
                  " VALUES (100, 150, '1', 1, 'other writer')");
  });
  Status st;
  ValFinding(st);
  EXPECT_EQ(st.flag, "X") << st.dscr;
  cn_->CommitTrans();
  auto rows = Findings(100, 150, "1");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].msg_txt, "other writer");
  // Findings has checked the numbers, so this row is number 2: the finding moved on and kept its
  // text.
  EXPECT_EQ(rows[1].msg_txt, "Value out of range");

  // A number that is taken every time is reported, not dropped.
  CurNtc().NtcDbCn = std::make_shared<HookedConnection>(cn_, [](std::string_view sql, Connection& inner) {
    if (!IsFindingInsert(sql)) return;
    // Before every insert this takes the next free number, whatever it is, so each further attempt
    // of the recorder runs into a taken one. The attempts must come to an end with the duplicate
    // key reported.
    inner.Execute("INSERT INTO vr_rep_det (ntc_id, val_no, rul_id, seq_no) SELECT 100, 150, '1',"
                  " COALESCE(MAX(seq_no), 0) + 1 FROM vr_rep_det WHERE ntc_id = 100 AND val_no = 150"
                  " AND rul_id = '1'");
  });
  ValFinding(st);
  EXPECT_EQ(st.flag, "E");
  EXPECT_EQ(st.nbr, err::kDuplicateKey);
}

// Texts are read once per run and rules connection: a text edited later is
// read again on another rules connection, and once the cache is emptied (as
// the start of every run does), also for a key that had no text before.
TEST_P(ErrMsgTest, AnEditedTextIsReadAgainOnAnotherRulesConnectionOrOnceEmptied) {
  // Changes the table directly and tells the message cache nothing, as an edit from outside would.
  auto edit = [this](int16_t seq_no, const char* text) {
    cn_->Execute("UPDATE vr_val_msg SET msg_txt = ? WHERE spa_earth = 'S' AND val_no = 150 AND seq_no = ?",
                 {Value(text), Value(seq_no)});
  };
  Status st;
  ValFinding(st);
  // Number 9 has no row yet; this makes the cache remember its absence, which the later steps must
  // get past.
  ValFinding(st, 9);
  edit(2, "Edited once");
  cn_->Execute(
      "INSERT INTO vr_val_msg (\"language\", spa_earth, ntc_code, emi_rcp, val_no, rul_id, seq_no, sever_code,"
      " msg_txt) VALUES ('E', 'S', 'SN', 'B', 150, '1', 9, 'W', 'Added later')");
  // A second connection to the same database. Texts are remembered per connection, so both keys
  // are read afresh.
  CurNtc().ValDbCn = cn_->OpenReadOnlyPeer();
  ValFinding(st);
  ValFinding(st, 9);
  edit(2, "Edited twice");
  edit(9, "Added, then edited");
  ValMsgCache::OfThread().Clear();
  ValFinding(st);
  ValFinding(st, 9);
  EXPECT_EQ(st.flag, "X") << st.dscr;
  std::vector<std::string> texts;
  for (const Finding& f : Findings(100, 150, "1")) texts.push_back(f.sever_code + " " + f.msg_txt);
  // The findings come in pairs, number 2 and then number 9: before the edits, on the other
  // connection, and after the clearing. The second entry starts with two blanks, the blank
  // severity and the separator.
  EXPECT_EQ(texts, (std::vector<std::string>{"W Value out of range", "  " + std::string(kNoText), "W Edited once",
                                             "W Added later", "W Edited twice", "W Added, then edited"}));
}

// Inside a transaction the recorder numbers a key's findings from memory
// after asking the database once: whatever else changed the report since,
// between runs, outside one, or by clearing and rolling back inside one,
// must still be seen.
TEST_P(ErrMsgTest, SequenceNumbersFollowTheReportAsItIsNow) {
  // A separate connection, so the recorder has no way to hear of the write. It takes number 10
  // rather than the next free one: the following finding must then be 11, where counting on from
  // memory would give 2.
  auto other_writer = [this] {
    std::shared_ptr<Connection> other;
    if (GetParam() == TestBackend::Sqlite) {
      other = SqliteConnection::Open(cn_->Name(), /*create=*/false, /*read_only=*/false);
    } else {
      other = OdbcConnection::Open(PostgresDsn(), "", "", /*read_only=*/false);
    }
    other->Execute("INSERT INTO vr_rep_det (ntc_id, val_no, rul_id, seq_no, msg_txt)"
                   " VALUES (100, 150, '1', 10, 'other writer')");
  };
  // Clears by the table name that ValFinding writes, so the findings recorded so far go. It shares
  // the caller's Status, whose flag must still be "X" at the end of the case.
  auto clear_table = [](Status& st) {
    std::string table = "s_beam";
    ClearRepDetScopeTable(100, table, st.nbr, st.src, st.dscr, st.flag);
  };
  struct Case {
    const char* name;
    std::function<void(Status&)> steps;
    std::vector<int> seq_nos;
  };
  // Each case lists the numbers left in the report. A clearing starts the count again at 1. After
  // the savepoint, finding 1 remains, 2 and 3 are undone, and the next one is 2, where a count
  // from memory would say 4.
  const Case cases[] = {
      {"another connection between two runs",
       [&](Status& st) {
         cn_->BeginTrans();
         ValFinding(st);
         cn_->CommitTrans();
         other_writer();
         cn_->BeginTrans();
         ValFinding(st);
         cn_->CommitTrans();
       },
       {1, 10, 11}},
      {"another connection outside a run",
       [&](Status& st) {
         ValFinding(st);
         other_writer();
         ValFinding(st);
       },
       {1, 10, 11}},
      {"a table's findings cleared in the middle of a run",
       [&](Status& st) {
         cn_->BeginTrans();
         ValFinding(st);
         ValFinding(st);
         clear_table(st);
         ValFinding(st);
         cn_->CommitTrans();
       },
       {1}},
      {"the notice's report cleared in the middle of a run",
       [&](Status& st) {
         cn_->BeginTrans();
         ValFinding(st);
         // Clears the notice's whole report rather than the findings of one table; the numbering
         // must notice this way too.
         EXPECT_TRUE(ClearRepDet(100));
         ValFinding(st);
         cn_->CommitTrans();
       },
       {1}},
      {"rolled back to a savepoint",
       [&](Status& st) {
         cn_->BeginTrans();
         ValFinding(st);
         cn_->Savepoint("before_two");
         ValFinding(st);
         ValFinding(st);
         cn_->RollbackToSavepoint("before_two");
         ValFinding(st);
         cn_->CommitTrans();
       },
       {1, 2}},
      {"a run rolled back",
       [&](Status& st) {
         cn_->BeginTrans();
         ValFinding(st);
         ValFinding(st);
         // The rows are gone but the recorder had already counted to 2, so the next transaction
         // has to ask the database again.
         cn_->Rollback();
         cn_->BeginTrans();
         ValFinding(st);
         cn_->CommitTrans();
       },
       {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cn_->Execute("DELETE FROM vr_rep_det");
    Status st;
    c.steps(st);
    EXPECT_EQ(st.flag, "X") << st.dscr;
    std::vector<int> seq_nos;
    // Reads the numbers directly because Findings would report the gap in 1, 10, 11 as a failure.
    auto rows = cn_->Prepare("SELECT seq_no FROM vr_rep_det WHERE ntc_id = 100 AND val_no = 150 AND rul_id = '1'"
                             " ORDER BY seq_no");
    while (rows->Step()) seq_nos.push_back(basic::CLng(rows->Get(0)));
    EXPECT_EQ(seq_nos, c.seq_nos);
  }
}

// Inside a transaction a server's findings are held and sent in batches;
// every reader of the report on the run's connection (a read, the
// numbering, the fatal-finding questions, a clearing) still sees every
// finding recorded before it, and the commit keeps them all.
TEST_P(ErrMsgTest, HeldFindingsReachEveryReaderOfTheReport) {
  // Only the server holds findings back; the file writes each one at once, so the same steps must
  // give the same report with nothing held.
  const bool held = GetParam() == TestBackend::Postgres;
  // Held() is null on a connection that keeps nothing back, hence the check before asking it.
  const auto holding = [this] { return cn_->Held() != nullptr && cn_->Held()->Holding(); };
  Status st;
  cn_->BeginTrans();
  for (int i = 0; i < 3; ++i) ValFinding(st);
  // The query does not touch the report, so it has no reason to send the batch.
  cn_->Scalar("SELECT count(*) FROM vr_val_msg");
  EXPECT_EQ(holding(), held) << "a read of another table leaves them held";
  EXPECT_EQ(Findings(100, 150, "1").size(), 3u) << "a read of the report sees them, numbered 1 to 3";
  EXPECT_FALSE(holding());

  // Message 1 has severity "F", which makes this the one fatal finding of the notice; the question
  // below must find it while it is still held.
  cErrMsg().CreateAdmMsg(100, "B1", "E", 7, "s_beam", "pwr", Value("3"), 1, st.nbr, st.src, st.dscr, st.flag);
  EXPECT_EQ(st.flag, " ") << st.dscr;
  // Without this the answer could come from memory and would not show whether the held finding
  // reached the database.
  FatalFindingCache::OfThread().Forget();  // the fatal findings are read again
  bool fatal = false;
  CountFatalFindingsNtc(100, 0, fatal, st.nbr, st.src, st.dscr, st.flag);
  EXPECT_TRUE(fatal) << "the held administrative finding is fatal";

  ValFinding(st);
  FatalFindingCache::OfThread().Forget();  // the next number is asked of the database
  // The finding just before this one is still held on a server. If the query for the highest
  // number missed it, number 4 would be given twice.
  ValFinding(st);
  EXPECT_EQ(Findings(100, 150, "1").size(), 5u) << "numbered 1 to 5";

  // Clearing a table's findings deletes the held ones too.
  ValFinding(st);
  std::string table = "s_beam";
  // Six validation findings and the administrative one all name s_beam, so the clearing has to
  // remove all seven, the held sixth included.
  ClearRepDetScopeTable(100, table, st.nbr, st.src, st.dscr, st.flag);
  ValFinding(st);
  EXPECT_EQ(holding(), held);
  cn_->CommitTrans();
  EXPECT_FALSE(holding());
  // The " " was set by CreateAdmMsg, and the calls after it leave the flag alone when they
  // succeed; an "E" would show that one of them failed.
  EXPECT_EQ(st.flag, " ") << st.dscr;
  EXPECT_EQ(Findings(100, 150, "1").size(), 1u) << "the one after the clearing, numbered 1";
  // Over all keys, so it also proves that the administrative finding was cleared.
  EXPECT_EQ(RowCount(), 1);
}

// A finding that cannot be stored fails the run when its batch is sent,
// whatever sends it: the database refused it, or passed it over without a
// word. A file writes each at once and tells the member itself.
TEST_P(ErrMsgTest, AFindingItsBatchCannotStoreIsALostFinding) {
  const bool server = GetParam() == TestBackend::Postgres;
  struct Case {
    const char* name;
    // Stands inside a function body that is itself a quoted text, which is why its quotes are
    // doubled.
    const char* server_result;  // what the trigger function of the server does
    const char* file_action;    // what the file's trigger does
    const char* told;           // in LostFinding, after the failing call's source and ": "
  };
  // The triggers act on numbers 2 and 3. On the server four findings go out together and two are
  // passed over, hence "2 of 4"; the file writes singly and fails at the second finding, hence "0
  // of 1".
  const Case cases[] = {
      {"refused", "RAISE EXCEPTION ''injected failure''", "RAISE(ABORT, 'injected failure')", "injected failure"},
      {"passed over", "RETURN NULL", "RAISE(IGNORE)",
       server ? "WriteRepDetRec: Only 2 of 4 rows were written to table vr_rep_det"
              : "WriteRepDetRec: Only 0 of 1 rows were written to table vr_rep_det"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Filled by the case before; the check that a server has not yet lost anything would fail on
    // it.
    CurNtc().LostFinding.clear();
    cn_->Execute("DELETE FROM vr_rep_det");
    if (server) {
      cn_->Execute(std::string("CREATE OR REPLACE FUNCTION injected() RETURNS trigger LANGUAGE plpgsql AS "
                               "'BEGIN IF NEW.seq_no IN (2, 3) THEN ") + c.server_result +
                   "; END IF; RETURN NEW; END'");
      cn_->Execute("DROP TRIGGER IF EXISTS injected ON vr_rep_det");
      cn_->Execute("CREATE TRIGGER injected BEFORE INSERT ON vr_rep_det FOR EACH ROW EXECUTE FUNCTION injected()");
    } else {
      cn_->Execute("DROP TRIGGER IF EXISTS injected");
      cn_->Execute(std::string("CREATE TRIGGER injected BEFORE INSERT ON vr_rep_det WHEN NEW.seq_no IN (2, 3) "
                               "BEGIN SELECT ") + c.file_action + "; END");
    }
    cn_->BeginTrans();
    Status st;
    // Stops at the first failure. On a file that is the second finding; on a server all four calls
    // succeed, since nothing has been sent yet.
    for (int i = 0; i < 4 && st.flag == "X"; ++i) ValFinding(st);
    EXPECT_EQ(st.flag, server ? "X" : "E") << "a server tells when the batch is sent";
    if (server) {
      EXPECT_TRUE(CurNtc().LostFinding.empty());
      std::string failure;
      try {
        // Any read of the report sends the held batch first, so the failure comes out of this
        // query although the query itself is sound.
        RowCount();
      } catch (const Error& e) {
        failure = e.DescriptionWithEngineText();
      }
      const std::string_view told(c.told);
      // The text is compared from after its first blank, which drops the routine name:
      // "WriteRepDetRec: Only 2 of 4..." is searched for as "Only 2 of 4...".
      EXPECT_NE(failure.find(told.substr(told.find(' ') + 1)), std::string::npos)
          << "the read that sent the batch fails: " << failure;
    }
    // Both ways of failing must leave their mark here, so that a run learns of the loss even if
    // the code that made the failing read passes over the error.
    EXPECT_NE(CurNtc().LostFinding.find(c.told), std::string::npos) << CurNtc().LostFinding;
    cn_->Rollback();
    // The rollback also takes back the findings that were stored, so neither backend keeps part of
    // a failed run.
    EXPECT_EQ(RowCount(), 0);
  }
}

// Runs every test of the suite once for each backend; SetUp skips those whose backend is
// unavailable.
INSTANTIATE_TEST_SUITE_P(Backends, ErrMsgTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
