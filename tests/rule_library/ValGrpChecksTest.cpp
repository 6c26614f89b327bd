// The group validator's hard-coded checks, each on its passing and failing
// sides, and its structure check, on the geostationary demo notice with the
// run's context set by hand where a case needs it, on both backends.
#include "cValGrpChecks.h"

#include <gtest/gtest.h>

#include "CurrentValues.h"
#include "ValidatorDemoFixture.h"

namespace nimbrel {
namespace {

using validator_test::kGeoNotice;

constexpr int32_t kDownGroup = 126500101;  // HES13E-DL, emitting, srv_area rows, e_as_stn
constexpr int32_t kUpGroup = 126500103;    // HES13E-UL, receiving, class EC, s_as_stn of type G

// Calls the checks of cValGrpChecks one at a time, without a full validation run around them. A
// check draws on four sources: the group row grp_, the shared notice context, the current values
// stored by SetCurrValue, and the database. The helpers fill these by hand, and Check turns the
// outcome into short strings. Context and group row keep what a check or a test wrote, so the
// order of calls inside a test matters.
class ValGrpChecksTest : public validator_test::ValidatorDemoFixture {
 protected:
  void SetUp() override {
    ValidatorDemoFixture::SetUp();
    // A skip in the base SetUp leaves only that function, so this one would carry on and use a
    // database that was not opened.
    if (IsSkipped()) return;
    Init(kGeoNotice);
    // Comes after Init because it writes the current beam and group into the context that Init
    // prepares. Tests start on the receiving group unless they choose another.
    Group(kUpGroup, "HES13E-UL", "R");
  }

  // Returns a reference, so an assignment through it changes the very context the checks read, and
  // flags the checks set can be read back the same way.
  static NoticeContext& Ctx() { return CurNtc(); }

  // Makes the group and its beam the current ones.
  void Group(int32_t grp_id, const char* beam, const char* emi_rcp) {
    // Starting from an empty row drops the class lists, service areas and flags left by an earlier
    // case. Tests that need them must set them after this call.
    grp_ = GroupRow{};
    // The notice is fixed to the geostationary one. The earth-station test overwrites this field
    // after calling Group.
    grp_.ntcId = kGeoNotice;
    grp_.BeamName = beam;
    grp_.EmiRcp = emi_rcp;
    grp_.GrpId = grp_id;
    // The direction is held twice: EmiRcp as text, and RowEmiRcp as a Value that can also be Null.
    // The test of the frequency edges varies the second one alone.
    grp_.RowEmiRcp = Value(emi_rcp);
    // The context repeats the keys of grp_, and the two must agree. Flags in the context such as
    // GrpHasEcClass are not cleared here, so a test that loops over cases resets them itself.
    Ctx().CurBeamName = beam;
    Ctx().CurEmiRcp = emi_rcp;
    Ctx().CurGrpId = grp_id;
  }

  // A current value: of the notice (beam " ", group 0) or of the group.
  void Notice(const char* field, Value v) {
    // SetCurrValue reports through this flag, where a blank means success. The assertion below
    // leaves only the helper, so a test goes on after a failed store, although it is marked as
    // failed.
    std::string flag = " ";
    SetCurrValue(kGeoNotice, " ", " ", 0, "notice", field, std::move(v), flag);
    ASSERT_EQ(flag, " ");
  }
  void OfGroup(const char* field, Value v) {
    std::string flag = " ";
    // The value is stored under the keys of the current group, so this must follow Group. After a
    // switch to another group it has to be stored again, which some tests leave out on purpose to
    // get a run-time result.
    SetCurrValue(kGeoNotice, grp_.BeamName, grp_.EmiRcp, grp_.GrpId, "grp", field, std::move(v), flag);
    ASSERT_EQ(flag, " ");
  }

  // A fatal finding of val_no in the report: of the notice, or of the group.
  void Fatal(int16_t val_no, int32_t grp_id = 0, const char* beam = nullptr) {
    // A group id of 0 and an absent beam are stored as Null, which is how the three levels differ:
    // Fatal(13) is for the notice, Fatal(502, 0, beam) for a beam, Fatal(631, group) for a group.
    // The direction is filled in only together with a beam. The counter gives each row its own
    // seq_no.
    notices_->Execute(
        "INSERT INTO vr_rep_det (ntc_id, val_no, rul_id, seq_no, sever_code, grp_id, beam_name, emi_rcp) "
        "VALUES (?, ?, 'x', ?, 'F', ?, ?, ?)",
        {Value(Ctx().CurNtcId), Value(val_no), Value(++fatal_seq_), grp_id ? Value(grp_id) : Value::Null(),
         beam ? Value(beam) : Value::Null(), beam ? Value(Ctx().CurEmiRcp) : Value::Null()});
  }

  // Check `id` of the field val_no on `value`: "V:rule/msg" per finding,
  // "R:/msg" for a run-time result, then "status X" unless the status is " ".
  std::vector<std::string> Check(int id, int16_t val_no, Value value) {
    return CheckOf(kGeoNotice, id, val_no, std::move(value));
  }
  std::vector<std::string> CheckOf(int32_t ntc_id, int id, int16_t val_no, Value value) {
    // Table and field name are the same for all checks driven from here. What tells them apart is
    // the id passed to Run and the validation number.
    static const FieldRule kRule{.table = "grp", .field = "field"};
    // Must be set before Run, since a check can derive from it which earlier findings matter:
    // area_no, number 647, is silenced by a fatal finding of 646.
    Ctx().CurValNo = val_no;
    const RowKeys keys{.ntc_id = ntc_id, .beam_name = grp_.BeamName, .emi_rcp = grp_.EmiRcp, .grp_id = grp_.GrpId};
    RuleResults results;
    // The arrays start without entries, so a check has to make room itself before it stores a
    // finding or a run-time result.
    results.Recreate(0);
    results.nMsg = 0;
    int32_t nbr = 0;
    // The source text starts with a marker, so a test can tell whether the check replaced it. The
    // status starts as a blank, which stands for no trouble.
    std::string src = "caller", dscr, status = " ";
    CheckCall call{kRule, keys, value, results, nbr, src, dscr, status};
    // The checks object is a temporary, yet what it records in the group, such as GrpHasEdErClass,
    // is still in grp_ at the next call. Tests that validate several classes in turn depend on
    // that.
    cValGrpChecks(grp_).Run(id, call);
    std::vector<std::string> out;
    // Entries are numbered from 1 to nMsg, so entry 0 is not read. The order of the strings is the
    // order in which the check added its findings.
    for (int k = 1; k <= results.nMsg; ++k) {
      out.push_back(results[k].MsgType + ":" + results[k].RulId + "/" + std::to_string(results[k].MsgSeqNo));
    }
    // The status comes last, so a run-time result reads as two strings, for example R:/1 and then
    // status R. A conversion failure shows as status F alone.
    if (status != " ") out.push_back("status " + status);
    last_src_ = src;
    return out;
  }

  // The structure findings of the group: table|sever|text.
  std::vector<std::string> StructureFindings() {
    // Reads the report table back instead of a result array, because the structure check writes
    // its findings there directly, under validation number 9999.
    std::vector<std::string> out;
    auto st = notices_->Prepare(
        "SELECT table_name, sever_code, msg_txt FROM vr_rep_det WHERE ntc_id = ? AND val_no = 9999 AND grp_id = ? "
        "ORDER BY seq_no");
    st->Bind(std::vector<Value>{Value(kGeoNotice), Value(grp_.GrpId)});
    while (st->Step()) {
      out.push_back(basic::ToText(st->Get(0)) + "|" + basic::ToText(st->Get(1)) + "|" + basic::ToText(st->Get(2)));
    }
    return out;
  }

  // Returns the flag of the structure check: a blank when it ran through, E when a rule failed.
  // Missing rows do not change the flag; they are found through StructureFindings.
  std::string Structure(std::string* table = nullptr) {
    // The flag starts as a question mark, so an expected blank proves that the check set it.
    std::string table_name, src, dscr, flag = "?";
    int32_t nbr = 0;
    cValGrpChecks(grp_).ValidateNtcStrGrp(table_name, nbr, src, dscr, flag);
    if (table != nullptr) *table = table_name;
    return flag;
  }

  // Starts a case afresh on the demo data.
  void Fresh() {
    // This also runs Init again and makes the receiving group current, so context values, current
    // values and the choice of group have to be set anew afterwards.
    TearDown();
    SetUp();
  }

  GroupRow grp_;
  int fatal_seq_ = 0;
  std::string last_src_;
};

using V = std::vector<std::string>;
using C = cValGrpChecks;

// DateAdd keeps to the end of the month when the day does not exist: 31 August 2025 plus 78 months
// gives 29 February 2032. The expected limits follow the same calendar arithmetic as the dates in
// the cases.
std::string Months(const char* date, int n) {
  return basic::IsoDate(basic::DateAdd("m", n, basic::CDate(Value(date))), false);
}

// ---- dates ---------------------------------------------------------------------

TEST_P(ValGrpChecksTest, DateInUseByNotificationReason) {
  // The date under test is d_in. The reference date ref is stored as the notice's d_rcv, and the
  // limits are counted from it in months.
  struct Case {
    const char* reason;
    bool earth;
    const char* ref;
    const char* d_in;
    V expected;
  };
  // The pairs sit on both sides of a limit and show that the limit itself passes. From 2026-01-31,
  // reason N allows 36 months (2029-01-31 passes, the next day gives 3.1) and C allows 78 months,
  // to 2032-07-31. A allows 84 months ahead and 24 back. An earth station under N may go back 3
  // months, to 2025-10-31. Blanks around the reason are ignored, and reason B is not judged.
  const Case cases[] = {
      {"N", false, "2026-01-31", "2029-01-31", {}},
      {"N", false, "2026-01-31", "2029-02-01", {"V:3.1/1"}},
      {"N", false, "2026-01-31", "2000-01-01", {}},  // the lower bound is the earth stations'
      {"N", true, "2026-01-31", "2025-10-31", {}},
      {"N", true, "2026-01-31", "2025-10-30", {"V:3.2/1"}},
      {" N ", false, "2026-01-31", "2029-02-01", {"V:3.1/1"}},
      {"C", false, "2026-01-31", "2032-07-31", {}},
      {"C", false, "2026-01-31", "2032-08-01", {"V:4.1/1"}},
      {"C", false, "2026-01-31", "2026-01-30", {}},
      {"C", true, "2026-01-31", "2026-01-30", {"V:4.2/1"}},
      {"D", false, "2026-01-31", "2031-08-15", {}},  // 66 months to 2031-07-31, then 15 days
      {"D", false, "2026-01-31", "2031-08-16", {"V:4.1/1"}},
      {"D", true, "2026-01-31", "2026-01-30", {"V:4.2/1"}},
      {"A", false, "2026-01-31", "2033-01-31", {}},
      {"A", false, "2026-01-31", "2033-02-01", {"V:5.1/1"}},
      {"A", false, "2026-01-31", "2024-01-31", {}},
      {"A", false, "2026-01-31", "2024-01-30", {"V:5.2/1"}},
      // End of the month: 31 August + 78 months is 29 February of a leap year.
      {"C", false, "2025-08-31", "2032-02-29", {}},
      {"C", false, "2025-08-31", "2032-03-01", {"V:4.1/1"}},
      {"A", false, "2028-02-29", "2026-02-28", {}},
      {"A", false, "2028-02-29", "2026-02-27", {"V:5.2/1"}},
      {"B", false, "2026-01-31", "2099-01-01", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.reason) + " " + c.ref + " " + c.d_in);
    // The two flags are kept opposite to each other, since a check may ask for either one.
    Ctx().IsEarthNtc = c.earth;
    Ctx().IsSpaceNtc = !c.earth;
    Notice("d_rcv", Value(c.ref));
    Notice("ntf_rsn", Value(c.reason));
    EXPECT_EQ(Check(C::kDInUse, 603, Value(c.d_in)), c.expected);
  }
}

TEST_P(ValGrpChecksTest, DateInUseWithoutReferenceDateOrReason) {
  // Without a reference date the check counts from the current day, so the expected limit has to
  // be worked out from today rather than written down. 36 months ahead passes, and 37 months
  // breaks rule 3.1.
  const std::string today = basic::IsoDate(basic::Today(), false);
  Notice("ntf_rsn", Value("N"));
  // An empty text and a Null both count as no reference date.
  for (Value missing : {Value(""), Value::Null()}) {
    Notice("d_rcv", missing);
    EXPECT_EQ(Check(C::kDInUse, 603, Value(Months(today.c_str(), 36))), V{});
    EXPECT_EQ(Check(C::kDInUse, 603, Value(Months(today.c_str(), 37))), V{"V:3.1/1"});
  }
  // The administration has no today to fall back on.
  Ctx().QXAdm = true;
  // In administration mode the missing date ends the check with status F and without a finding.
  // The source text is still the caller's, as the next line shows.
  EXPECT_EQ(Check(C::kDInUse, 603, Value("2029-01-01")), V{"status F"});
  EXPECT_EQ(last_src_, "caller");
  Ctx().QXAdm = false;

  // A reason that cannot be read: the run-time result, in entry 1 of arrays that had none.
  Notice("d_rcv", Value("2026-01-31"));
  std::string flag = " ";
  // Storing the reason under another beam leaves none to be found under the notice's own keys, so
  // the lookup in the check fails.
  SetCurrValue(kGeoNotice, "ELSEWHERE", " ", 0, "notice", "ntf_rsn", Value("N"), flag);
  EXPECT_EQ(Check(C::kDInUse, 603, Value("2040-01-01")), (V{"R:/1", "status R"}));
  Notice("ntf_rsn", Value("N"));
  EXPECT_EQ(Check(C::kDInUse, 603, Value("not a date")), V{"status F"});

  // A fatal finding of the notice's reference date or reason: no result.
  Fatal(13);
  // The date 2040-01-01 lies beyond the limit of 2029-01-31 and would break rule 3.1. The empty
  // result is therefore due to the fatal finding alone.
  EXPECT_EQ(Check(C::kDInUse, 603, Value("2040-01-01")), V{});
}

TEST_P(ValGrpChecksTest, PlanDateInUseByCategory) {
  // The date is given as an offset from 2026-01-31, months first and then days, so a limit and its
  // neighbour differ by one day in the table.
  struct Case {
    const char* category;
    const char* reason;
    int months;  // after the reference date 2026-01-31
    int days;
    V expected;
  };
  // Category 1 allows 0 to 96 months. Category 2 allows 3 to 36 and uses two messages of rule 3.3:
  // the first for a date before the reference, the second for one too near or too late, such as 2
  // months or 36 months and a day. Categories 3 and 4 allow -3 to 36 under N and 0 to 78 under B,
  // and the case with reason C gets no finding. Category 5 starts at 24 months. Category 6 accepts
  // 20 months back, and category 7 is not judged.
  const Case cases[] = {
      {"1", "N", 0, 0, {}},
      {"1", "N", 0, -1, {"V:3.1/1"}},
      {"1", "N", 96, 0, {}},
      {"1", "N", 96, 1, {"V:3.2/1"}},
      {"2", "N", 2, 0, {"V:3.3/2"}},
      {"2", "N", 0, -1, {"V:3.3/1"}},
      {"2", "N", 3, 0, {}},
      {"2", "N", 36, 0, {}},
      {"2", "N", 36, 1, {"V:3.3/2"}},
      {"3", "N", 36, 1, {"V:5.1/1"}},
      {"4", "N", -3, -1, {"V:5.2/1"}},
      {"3", "B", 78, 1, {"V:5.3/1"}},
      {"4", "B", 0, -1, {"V:5.4/1"}},
      {"3", "C", 100, 0, {}},
      {"5", "N", 23, 0, {"V:4.1/1"}},
      {"5", "N", 24, 0, {}},
      {"5", "N", 97, 0, {"V:4.1/1"}},
      {"6", "N", -20, 0, {}},
      {"6", "N", 37, 0, {"V:4.2/1"}},
      {"7", "N", 200, 0, {}},
  };
  Ctx().PlanMode = true;
  Ctx().QXAdm = true;
  Notice("d_rcv", Value("2026-01-31"));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.category) + c.reason + " " + std::to_string(c.months) + "m" + std::to_string(c.days));
    Notice("f_val_cat", Value(c.category));
    Notice("ntf_rsn", Value(c.reason));
    // For category 4 under N, the offset of -3 months and -1 day gives 2025-10-31 and then
    // 2025-10-30, one day before the lower limit.
    const double d_in = basic::DateAdd("d", c.days, basic::DateAdd("m", c.months, basic::CDate(Value("2026-01-31"))));
    EXPECT_EQ(Check(C::kDInUse, 603, Value(basic::IsoDate(d_in, false))), c.expected);
  }
  // Outside administration mode plan notices get no date check.
  Ctx().QXAdm = false;
  // Category 1 is set because 2000-01-01 would break its lower limit in administration mode, so
  // the empty result can only come from the mode.
  Notice("f_val_cat", Value("1"));
  EXPECT_EQ(Check(C::kDInUse, 603, Value("2000-01-01")), V{});
}

TEST_P(ValGrpChecksTest, Ap30bArticle6Flag) {
  // Under this provision anything but Y breaks rule 3, and a Null counts the same as N.
  Ctx().NtcProv = "A30B#6.25";
  EXPECT_EQ(Check(C::kFAp30bArt6, 607, Value("N")), V{"V:3/1"});
  EXPECT_EQ(Check(C::kFAp30bArt6, 607, Value::Null()), V{"V:3/1"});
  EXPECT_EQ(Check(C::kFAp30bArt6, 607, Value("Y")), V{});
  // Mode O switches the check off. B is put back afterwards so that the next empty result is due
  // to the fatal finding of the field and not to the mode.
  Ctx().ValMode = "O";
  EXPECT_EQ(Check(C::kFAp30bArt6, 607, Value("N")), V{});
  Ctx().ValMode = "B";
  Fatal(607, kUpGroup);
  EXPECT_EQ(Check(C::kFAp30bArt6, 607, Value("N")), V{});
  Ctx().NtcProv = "11.2";
  Fresh();
  EXPECT_EQ(Check(C::kFAp30bArt6, 607, Value("N")), V{});
}

// ---- station classes -------------------------------------------------------------

TEST_P(ValGrpChecksTest, PlanStationClassByCategoryAndPlan) {
  // The class under test is handed over as the value, while the group id decides which stored
  // srv_cls rows the check can find. The two need not agree.
  struct Case {
    const char* category;
    const char* plan;
    const char* emi_rcp;
    Value cls;
    int32_t grp_id;  // kUpGroup has a class EC row; 999 has no row
    V expected;
  };
  // Plan and direction choose the permitted classes: EB and EV pass for 00DN, EC for 00UP, and for
  // 30_2 the direction decides. Categories 3 and 4 accept ED but not EC. Categories 5 and 6 reject
  // EB with message 1 of rule 6, and message 2 appears for group 999, which has no class row, even
  // when the value is a permitted ED. Category 7 is not judged.
  const Case cases[] = {
      {"1", "00DN", "E", Value("EB"), kUpGroup, {}},
      {"1", "00DN", "E", Value("EV"), kUpGroup, {}},
      {"1", "00DN", "E", Value("EC"), kUpGroup, {"V:3/1"}},
      {"2", "00UP", "R", Value("EC"), kUpGroup, {}},
      {"2", "00UP", "R", Value("EB"), kUpGroup, {"V:4/1"}},
      {"1", "30_2", "E", Value("EC"), kUpGroup, {"V:3/1"}},
      {"1", "30_2", "R", Value("EB"), kUpGroup, {"V:4/1"}},
      {"1", "30_2", "R", Value("EC"), kUpGroup, {}},
      {"1", "00DN", "E", Value::Null(), kUpGroup, {}},
      {"3", "00DN", "E", Value("ED"), kUpGroup, {}},
      {"4", "00DN", "E", Value("EC"), kUpGroup, {"V:5/1"}},
      {"3", "00DN", "E", Value::Null(), kUpGroup, {}},
      {"5", "00DN", "E", Value("EB"), kUpGroup, {"V:6/1"}},
      {"5", "00DN", "E", Value("ED"), kUpGroup, {}},
      {"6", "00DN", "E", Value("ED"), 999, {"V:6/2"}},
      {"6", "00DN", "E", Value::Null(), 999, {"V:6/2"}},
      {"7", "00DN", "E", Value("XX"), 999, {}},
  };
  Ctx().PlanMode = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.category) + " " + c.plan + " " + c.emi_rcp + " " + basic::ToText(c.cls));
    Group(c.grp_id, "HES13E-UL", c.emi_rcp);
    Notice("f_val_cat", Value(c.category));
    Notice("plan_id", Value(c.plan));
    EXPECT_EQ(Check(C::kStnCls, 631, c.cls), c.expected);
  }
  std::string flag = " ";
  SetCurrValue(kGeoNotice, "ELSEWHERE", " ", 0, "notice", "plan_id", Value("00DN"), flag);
  // The category is still 7 from the last case, which draws no finding by itself. A plan that
  // cannot be read is reported all the same.
  EXPECT_EQ(Check(C::kStnCls, 631, Value("EC")), (V{"R:/44", "status E"}));
}

TEST_P(ValGrpChecksTest, StationClassOfASpaceNotice) {
  // The classes of one group are validated one after the other and share the flags recorded on the
  // way, so there is one expected result per class and the order counts.
  struct Case {
    const char* name;
    std::vector<const char*> classes;  // validated in this order
    bool iss_beam;
    const char* iss_type;
    bool area;
    std::vector<V> expected;  // per class
  };
  // ES passes only on an inter-satellite beam without a service area. The two cases with type B
  // show the memory: EC before ED passes and ED then breaks 5.1, whereas after ED a following EC
  // is reported too. Type B without an area gives message 2 of rule 5.
  const Case cases[] = {
      {"ES outside an ISS beam", {"ES"}, false, "N", false, {{"V:4/1"}}},
      {"ES on an ISS beam without area", {"ES"}, true, "Y", false, {{}}},
      {"ES on an ISS beam with an area", {"ES"}, true, "Y", true, {{"V:4/1"}}},
      {"ED then EC, earth stations only, area", {"ED", "EC"}, false, "N", true, {{}, {}}},
      {"ED then EC, both kinds, area", {"ED", "EC"}, false, "B", true, {{"V:5/1"}, {"V:5/1"}}},
      {"EC then ED, both kinds, area", {"EC", "ED"}, false, "B", true, {{}, {"V:5/1"}}},
      {"ET, space stations only, no area", {"ET"}, true, "Y", false, {{}}},
      {"ET, both kinds, no area", {"ET"}, false, "B", false, {{"V:5/2"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the record of ED-like classes, which lives in the group row. The two flags below live
    // in the context and have to be cleared separately.
    Group(kUpGroup, "HES13E-UL", "R");
    Ctx().GrpHasEcClass = false;
    Ctx().GrpHasEsClass = false;
    Ctx().IsIssBeam = c.iss_beam;
    Ctx().IssNtcType = c.iss_type;
    if (c.area) grp_.SrvAreaCtry = {Value("F")};
    for (size_t i = 0; i < c.classes.size(); ++i) {
      EXPECT_EQ(Check(C::kStnCls, 631, Value(c.classes[i])), c.expected[i]) << c.classes[i];
    }
  }

  Fresh();
  EXPECT_EQ(Check(C::kStnCls, 631, Value("EC")), V{});
  // Recording the class is a side effect of a check that finds nothing wrong. The structure check
  // later relies on these flags to decide which station table a group needs.
  EXPECT_TRUE(Ctx().GrpHasEcClass);
  EXPECT_FALSE(Ctx().GrpHasEsClass);
  Ctx().IsIssBeam = true;
  Ctx().IssNtcType = "Y";
  EXPECT_EQ(Check(C::kStnCls, 631, Value("ES")), V{});
  EXPECT_TRUE(Ctx().GrpHasEsClass);
  EXPECT_FALSE(grp_.GrpHasEdErClass);
  // EH is recorded in the group row like ED, not in the context. The flag then stays set through
  // the next check, which does report a finding.
  EXPECT_EQ(Check(C::kStnCls, 631, Value("EH")), V{});
  EXPECT_TRUE(grp_.GrpHasEdErClass);
  Ctx().IssNtcType = "B";
  EXPECT_EQ(Check(C::kStnCls, 631, Value("EH")), V{"V:5/2"});
  EXPECT_TRUE(grp_.GrpHasEdErClass);

  // A fatal finding of the field: no result and no class recorded.
  Fresh();
  Fatal(631, kUpGroup);
  EXPECT_EQ(Check(C::kStnCls, 631, Value("ES")), V{});
  // The fatal finding is looked up before the class is recorded, so a value already judged
  // unusable does not influence the checks that read the flags.
  EXPECT_FALSE(Ctx().GrpHasEsClass);
}

TEST_P(ValGrpChecksTest, StationClassOfAnAdvancePublication) {
  // Both flags are set first. Near the end IsApiIb alone is taken back, and the finding goes with
  // it.
  Ctx().IsApiNtc = true;
  Ctx().IsApiIb = true;
  EXPECT_EQ(Check(C::kStnCls, 631, Value("ES")), V{});  // its space station is of type G
  // Any stored type other than G would do here. It gives message 1 of rule 8, while a Null type
  // cannot be judged and ends as status F.
  notices_->Execute("UPDATE s_as_stn SET stn_type = 'X' WHERE grp_id = 126500103");
  EXPECT_EQ(Check(C::kStnCls, 631, Value("ES")), V{"V:8/1"});
  notices_->Execute("UPDATE s_as_stn SET stn_type = NULL WHERE grp_id = 126500103");
  EXPECT_EQ(Check(C::kStnCls, 631, Value("ES")), V{"status F"});
  // The emitting group, chosen for its e_as_stn rows, gets message 2 of the same rule for ES. EC
  // is not subject to the rule.
  Group(kDownGroup, "HES13E-DL", "E");
  EXPECT_EQ(Check(C::kStnCls, 631, Value("ES")), V{"V:8/2"});
  EXPECT_EQ(Check(C::kStnCls, 631, Value("EC")), V{});
  Ctx().IsApiIb = false;
  EXPECT_EQ(Check(C::kStnCls, 631, Value("ES")), V{});
}

TEST_P(ValGrpChecksTest, StationClassOfAnEarthStation) {
  Ctx().IsEarthNtc = true;
  Ctx().IsSpaceNtc = false;
  Ctx().NtcProv = "9.7A";
  // Under 9.7A the class has to be TC, and a Null is reported like a wrong class. A rejected class
  // does not set the flag, as the line after the Null case shows.
  EXPECT_EQ(Check(C::kStnCls, 631, Value("TB")), V{"V:4/1"});
  EXPECT_EQ(Check(C::kStnCls, 631, Value::Null()), V{"V:4/1"});
  EXPECT_FALSE(Ctx().GrpHasEcClass);
  EXPECT_EQ(Check(C::kStnCls, 631, Value("TC")), V{});
  EXPECT_TRUE(Ctx().GrpHasEcClass);
  // The flag is not taken back by a later check, so it is cleared by hand. Otherwise the last
  // expectation would pass without the check having done anything.
  Ctx().GrpHasEcClass = false;
  Ctx().NtcProv = "9.11";
  EXPECT_EQ(Check(C::kStnCls, 631, Value("TB")), V{});
  EXPECT_EQ(Check(C::kStnCls, 631, Value("TC")), V{});
  EXPECT_TRUE(Ctx().GrpHasEcClass);
}

TEST_P(ValGrpChecksTest, DuplicateServiceClassRows) {
  // The current row is given by its sequence number, which starts at 1, while the lists behind it
  // are indexed from 0.
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> rows;  // seq_no 1, 2, ...
    int32_t current;
    V expected;
  };
  // A row is a duplicate only if a row before it has the same class and the same nature of
  // service. Of two equal rows just the second is reported, which avoids two findings for one
  // pair. The comparison respects case, and the equal row need not be the direct neighbour: row 3
  // matches row 1 across a different row 2.
  const Case cases[] = {
      {"the second of two equal rows", {{"EC", "CP"}, {"EC", "CP"}}, 2, {"V:3/1"}},
      {"the first of two equal rows", {{"EC", "CP"}, {"EC", "CP"}}, 1, {}},
      {"other nature of service", {{"EC", "CP"}, {"EC", "CR"}}, 2, {}},
      {"case counts", {{"EC", "cp"}, {"EC", "CP"}}, 2, {}},
      {"an equal row further back", {{"EC", "CP"}, {"ES", "CP"}, {"EC", "CP"}}, 3, {"V:3/1"}},
      {"one row", {{"EC", "CP"}}, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The three lists are parallel, with one entry per row in each, so they are cleared and filled
    // together.
    grp_.SrvClsSeqNos.clear();
    grp_.SrvClsStnCls.clear();
    grp_.SrvClsNatSrv.clear();
    for (size_t i = 0; i < c.rows.size(); ++i) {
      grp_.SrvClsSeqNos.push_back(static_cast<int32_t>(i + 1));
      grp_.SrvClsStnCls.emplace_back(c.rows[i].first);
      grp_.SrvClsNatSrv.emplace_back(c.rows[i].second);
    }
    grp_.CurSrvClsSeqNo = c.current;
    grp_.CurStnCls = grp_.SrvClsStnCls[static_cast<size_t>(c.current - 1)];
    grp_.CurNatSrv = grp_.SrvClsNatSrv[static_cast<size_t>(c.current - 1)];
    EXPECT_EQ(Check(C::kNatSrv, 632, grp_.CurNatSrv), c.expected);
    // Every mode.
    Ctx().ValMode = "O";
    EXPECT_EQ(Check(C::kNatSrv, 632, grp_.CurNatSrv), c.expected);
    Ctx().ValMode = "B";
  }
  Fatal(630, kUpGroup);
  EXPECT_EQ(Check(C::kNatSrv, 632, grp_.CurNatSrv), V{});
}

// ---- administrative fields ---------------------------------------------------------

// Fills the reference list of operating agencies or responsible administrations.
void FillList(ReferenceStore::Table table, const std::vector<std::pair<const char*, const char*>>& rows) {
  ReferenceStore& refs = Refs();
  // Makes room for the given number of rows before they are written. The arrays count from 1,
  // hence the i + 1 in the loop.
  refs.Recreate(table, static_cast<int>(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    if (table == ReferenceStore::Table::RfOpAgcy) {
      refs.RfOpAgcy.adm[i + 1] = rows[i].first;
      refs.RfOpAgcy.op_agcy[i + 1] = rows[i].second;
    } else {
      refs.RfAdmResp.adm[i + 1] = rows[i].first;
      refs.RfAdmResp.adm_resp[i + 1] = rows[i].second;
    }
  }
  const auto count = static_cast<int16_t>(rows.size());
  (table == ReferenceStore::Table::RfOpAgcy ? refs.RfOpAgcyCount : refs.RfAdmRespCount) = count;
  // Comes last, when both columns and the row count are in place, because the index is built from
  // them. Rows have to be passed in the loader's order, as this helper does not sort.
  refs.Index(table);
}

TEST_P(ValGrpChecksTest, OperatingAgencyOfTheAdministration) {
  struct Case {
    const char* adm;
    Value agency;
    V expected;
  };
  // In the loader's order, which ignores case: "ab" before "AC".
  FillList(ReferenceStore::Table::RfOpAgcy, {{"ADM1", "1"}, {"ADM1 ", "999"}, {"ADM2", "5"}, {"ab", "3"}, {"AC", "4"}});
  // Agencies are compared as numbers, so the number 1 matches the stored text 1. Blanks around the
  // administration are ignored on both sides: 999 is found under the stored name with a trailing
  // blank. Case is respected, so adm1 matches nothing. An unlisted 999 has a message of its own,
  // 3/2, where other numbers give 3/1.
  const Case cases[] = {
      {"ADM1", Value("999"), {}},
      {"ADM1", Value(int16_t{1}), {}},
      {"ADM1", Value("7"), {"V:3/1"}},
      {"ADM2", Value("999"), {"V:3/2"}},
      {" ADM1 ", Value("999"), {}},
      {"adm1", Value("1"), {"V:3/1"}},
      // Listed after a row that sorts before it only when case is ignored.
      {"AC", Value("4"), {}},
      {"AC", Value("3"), {"V:3/1"}},
      // No agency is a missing value, which the basic rule reports.
      {"ADM1", Value::Null(), {}},
      {"ADM1", Value(""), {}},
      {"ADM1", Value("x"), {"status F"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.adm) + " " + basic::ToText(c.agency));
    Notice("adm", Value(c.adm));
    EXPECT_EQ(Check(C::kOpAgcy, 605, c.agency), c.expected);
  }
  // A listed agency that is not a number makes the comparison fail with status F. For ADM9, which
  // has no entry, that text is not reached and the normal finding appears.
  FillList(ReferenceStore::Table::RfOpAgcy, {{"ADM1", "one"}});
  Notice("adm", Value("ADM1"));
  EXPECT_EQ(Check(C::kOpAgcy, 605, Value("1")), V{"status F"});
  Notice("adm", Value("ADM9"));
  EXPECT_EQ(Check(C::kOpAgcy, 605, Value("1")), V{"V:3/1"});

  std::string flag = " ";
  SetCurrValue(kGeoNotice, "ELSEWHERE", " ", 0, "notice", "adm", Value("ADM1"), flag);
  EXPECT_EQ(Check(C::kOpAgcy, 605, Value("1")), (V{"R:/1", "status R"}));
  Fatal(7);
  // The administration still cannot be read here, yet the run-time result is gone: the fatal
  // finding is tested before the value is fetched.
  EXPECT_EQ(Check(C::kOpAgcy, 605, Value("1")), V{});
}

TEST_P(ValGrpChecksTest, ResponsibleAdministrationOfTheAdministration) {
  // The stored values carry blanks on purpose. MCO and G are both found for F, so administration
  // and responsible administration are trimmed on either side, while mco in lower case is not
  // accepted. XX gets message 2 instead of message 1.
  FillList(ReferenceStore::Table::RfAdmResp, {{"F", "F"}, {"F", " MCO "}, {"b", "B"}, {"F ", "G"}});
  const std::vector<std::tuple<const char*, Value, V>> cases = {
      {"F", Value("F"), {}},        {"F", Value("MCO"), {}}, {"F", Value(" G "), {}},
      {"F", Value("D"), {"V:3/1"}}, {"F", Value("XX"), {"V:3/2"}}, {"F", Value("mco"), {"V:3/1"}},
      {"F", Value::Null(), {}},  // missing: the basic rule's to report
      {"F", Value(""), {}},
  };
  for (const auto& [adm, resp, expected] : cases) {
    SCOPED_TRACE(basic::ToText(resp));
    Notice("adm", Value(adm));
    EXPECT_EQ(Check(C::kAdmResp, 606, resp), expected);
  }
  Ctx().ValMode = "O";
  // The value D gave a finding in the loop with the same administration, so the empty result shows
  // the effect of mode O.
  EXPECT_EQ(Check(C::kAdmResp, 606, Value("D")), V{});
}

TEST_P(ValGrpChecksTest, AttchRegWhereClassesAndBandNeedIt) {
  // The value is needed only when classes, areas and frequencies all point to it, so the cases
  // start from one that is reported and then change one condition after another.
  struct Case {
    const char* name;
    Value attch_reg;
    std::vector<const char*> classes;
    std::vector<const char*> areas;
    Value f_min, f_max;
    V expected;
  };
  // The range 1500 to 1600 asks for the value, but a group that starts at 3000 or ends at 1000
  // does not. One listed area of XAA or MWM is enough for an exemption, even beside F. If either
  // frequency is Null, the band cannot be decided and nothing is reported.
  const Case cases[] = {
      {"EU and EC at 1500-1600", Value::Null(), {"EU", "EC"}, {"F"}, Value(1500.0), Value(1600.0), {"V:3/1"}},
      {"empty text", Value(""), {"EG"}, {}, Value(1500.0), Value(1600.0), {"V:3/1"}},
      {"given", Value(int16_t{1}), {"EU"}, {}, Value(1500.0), Value(1600.0), {}},
      {"at 3000-3100", Value::Null(), {"EU"}, {}, Value(3000.0), Value(3100.0), {}},
      {"at 900-1000", Value::Null(), {"EU"}, {}, Value(900.0), Value(1000.0), {}},
      {"area XAA", Value::Null(), {"EU"}, {"F", "XAA"}, Value(1500.0), Value(1600.0), {}},
      {"area MWM", Value::Null(), {"EI"}, {"MWM"}, Value(1500.0), Value(1600.0), {}},
      {"no class", Value::Null(), {}, {}, Value(1500.0), Value(1600.0), {}},
      {"other classes", Value::Null(), {"EC", "ES"}, {}, Value(1500.0), Value(1600.0), {}},
      {"no upper frequency", Value::Null(), {"EJ"}, {}, Value(1500.0), Value::Null(), {}},
      {"no lower frequency", Value::Null(), {"EJ"}, {}, Value::Null(), Value(1600.0), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grp_.SrvClsStnCls.clear();
    for (const char* cls : c.classes) grp_.SrvClsStnCls.emplace_back(cls);
    grp_.SrvAreaCtry.clear();
    for (const char* ctry : c.areas) grp_.SrvAreaCtry.emplace_back(ctry);
    Ctx().CurGrpFreqMin = c.f_min;
    Ctx().CurGrpFreqMax = c.f_max;
    EXPECT_EQ(Check(C::kAttchReg, 648, c.attch_reg), c.expected);
  }
  // Puts the reported combination back, because the last case of the loop ends without a finding.
  // The fatal finding below then silences a check that has just been shown to report.
  grp_.SrvClsStnCls = {Value("EU")};
  grp_.SrvAreaCtry.clear();
  Ctx().CurGrpFreqMin = Value(1500.0);
  Ctx().CurGrpFreqMax = Value(1600.0);
  EXPECT_EQ(Check(C::kAttchReg, 648, Value::Null()), V{"V:3/1"});
  // Number 631 belongs to the station class, on which this check builds, and not to the field
  // under test.
  Fatal(631, kUpGroup);
  EXPECT_EQ(Check(C::kAttchReg, 648, Value::Null()), V{});
}

TEST_P(ValGrpChecksTest, GroupActionCodeUnderAModifiedBeam) {
  // The action code of the beam is read from the context. When it is M, the group needs a code of
  // its own, and an empty text counts as none.
  Ctx().CurBeamActCode = Value("M");
  EXPECT_EQ(Check(C::kGrpActCode, 601, Value::Null()), V{"V:5/1"});
  EXPECT_EQ(Check(C::kGrpActCode, 601, Value("")), V{"V:5/1"});
  EXPECT_EQ(Check(C::kGrpActCode, 601, Value("M")), V{});
  Ctx().QXAdm = true;
  EXPECT_EQ(Check(C::kGrpActCode, 601, Value::Null()), V{});
  Ctx().QXAdm = false;
  // A beam that is added, or that has no code, asks nothing of its groups.
  for (Value beam : {Value("A"), Value::Null()}) {
    Ctx().CurBeamActCode = beam;
    EXPECT_EQ(Check(C::kGrpActCode, 601, Value::Null()), V{});
  }
  Ctx().CurBeamActCode = Value("M");
  // The finding is recorded for the beam and not for a group, which shows that the check also
  // looks at the level above its own.
  Fatal(502, 0, "HES13E-UL");
  EXPECT_EQ(Check(C::kGrpActCode, 601, Value::Null()), V{});
}

// ---- noise temperature ----------------------------------------------------------------

TEST_P(ValGrpChecksTest, PlanNoiseTemperatureLimits) {
  struct Case {
    bool cat12;
    double f_min, f_max;
    Value t;
    V expected;
  };
  // Categories 1 and 2 allow 10 to 6000. For 5 and 6 the upper limit depends on the band: 1500 for
  // 10700 to 11450, and 1000 for 6725 to 7025. The range 4500 to 7025 matches neither, so 9000
  // passes there. A negative temperature gives message 1 alone and not the range message as well.
  // By rounding, 8.5 becomes 8 and fails.
  const Case cases[] = {
      {true, 14225, 14225, Value(int32_t{10}), {}},
      {true, 14225, 14225, Value(int32_t{6000}), {}},
      {true, 14225, 14225, Value(int32_t{9}), {"V:4/2"}},
      {true, 14225, 14225, Value(int32_t{6001}), {"V:4/2"}},
      {true, 14225, 14225, Value(int32_t{-1}), {"V:4/1"}},
      {true, 14225, 14225, Value(9.5), {}},  // rounded half to even: 10
      {true, 14225, 14225, Value(8.5), {"V:4/2"}},
      {false, 10700, 11450, Value(int32_t{1500}), {}},
      {false, 10700, 11450, Value(int32_t{1501}), {"V:5/2"}},
      {false, 6725, 7025, Value(int32_t{1000}), {}},
      {false, 6725, 7025, Value(int32_t{1001}), {"V:5/3"}},
      {false, 4500, 7025, Value(int32_t{9000}), {}},
      {false, 4500, 7025, Value(int32_t{-5}), {"V:5/1"}},
      {true, 14225, 14225, Value::Null(), {}},
  };
  Ctx().PlanMode = true;
  // With this marker in place the comparison across the beam is left out, so the results below
  // come from the limits alone.
  Ctx().LastNoiseTBeam = "HES13E-UL";  // the beam-wide test has run
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.f_min) + "-" + std::to_string(c.f_max) + " " + basic::ToText(c.t));
    Ctx().ValCat12 = c.cat12;
    Ctx().ValCat56 = !c.cat12;
    OfGroup("freq_min", Value(c.f_min));
    OfGroup("freq_max", Value(c.f_max));
    EXPECT_EQ(Check(C::kGrpNoiseT, 643, c.t), c.expected);
  }
  // Only receiving beams; the marker stays.
  Group(kDownGroup, "HES13E-DL", "E");
  EXPECT_EQ(Check(C::kGrpNoiseT, 643, Value(int32_t{-5})), V{});
  EXPECT_EQ(Ctx().LastNoiseTBeam, "HES13E-UL");
}

TEST_P(ValGrpChecksTest, PlanNoiseTemperatureOncePerBeamAndBand) {
  // Sets up pairs on one receiving beam: 150 and 200 at 14500 to 14800, 300 twice at 17300 to
  // 18100, and one group at 6700 to 7025 without a partner.
  notices_->Execute("UPDATE grp SET freq_min = 14500, freq_max = 14800, noise_t = 150 WHERE grp_id = 126500103");
  notices_->Execute(
      "INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp, freq_min, freq_max, noise_t) VALUES "
      "(126500104, 126500001, 'HES13E-UL', 'R', 14500, 14800, 200), "
      "(126500105, 126500001, 'HES13E-UL', 'R', 17300, 18100, 300), "
      "(126500106, 126500001, 'HES13E-UL', 'R', 17300, 18100, 300), "
      "(126500107, 126500001, 'HES13E-UL', 'R', 6700, 7025, 999)");
  Ctx().PlanMode = true;
  Ctx().ValCat12 = true;
  // The first pair differs and gives message 1 of rule 6, while the equal second pair stays
  // silent. The beam is marked afterwards, so the next group does not repeat the finding.
  EXPECT_EQ(Check(C::kGrpNoiseT, 643, Value(int32_t{150})), V{"V:6/1"});
  EXPECT_EQ(Ctx().LastNoiseTBeam, "HES13E-UL");
  Group(126500104, "HES13E-UL", "R");
  EXPECT_EQ(Check(C::kGrpNoiseT, 643, Value(int32_t{200})), V{});
  // Another beam in between: the test runs again.
  Ctx().LastNoiseTBeam = "OTHER";
  notices_->Execute("UPDATE grp SET noise_t = NULL WHERE grp_id = 126500106");
  // A Null beside 300 counts as a difference, so the second band now reports as well, with message
  // 2.
  EXPECT_EQ(Check(C::kGrpNoiseT, 643, Value(int32_t{200})), (V{"V:6/1", "V:6/2"}));
  // A group without noise temperature read first differs from the others too.
  Ctx().LastNoiseTBeam = "OTHER";
  notices_->Execute("UPDATE grp SET noise_t = NULL WHERE grp_id = 126500105");
  notices_->Execute("UPDATE grp SET noise_t = 150 WHERE grp_id = 126500104");
  // Both bands agree again: 150 twice in the first, Null twice in the second. Two absent
  // temperatures are not a difference.
  EXPECT_EQ(Check(C::kGrpNoiseT, 643, Value(int32_t{150})), V{});
  notices_->Execute("UPDATE grp SET noise_t = 300 WHERE grp_id = 126500106");
  Ctx().LastNoiseTBeam = "OTHER";
  EXPECT_EQ(Check(C::kGrpNoiseT, 643, Value(int32_t{150})), V{"V:6/2"});
  // Categories 3 and 4: nothing, but the beam is marked.
  Ctx().ValCat12 = false;
  Ctx().ValCat34 = true;
  Ctx().LastNoiseTBeam = "OTHER";
  // Even a negative temperature passes in these categories, so the limits are skipped along with
  // the comparison.
  EXPECT_EQ(Check(C::kGrpNoiseT, 643, Value(int32_t{-1})), V{});
  EXPECT_EQ(Ctx().LastNoiseTBeam, "HES13E-UL");
  // Categories 5 and 6: 6700-7025 lies in no band, 10700-13250 is one.
  Ctx().ValCat34 = false;
  Ctx().ValCat56 = true;
  Ctx().LastNoiseTBeam = "OTHER";
  OfGroup("freq_min", Value(14500.0));
  OfGroup("freq_max", Value(14800.0));
  EXPECT_EQ(Check(C::kGrpNoiseT, 643, Value(int32_t{150})), V{});
  notices_->Execute(
      "INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp, freq_min, freq_max, noise_t) VALUES "
      "(126500108, 126500001, 'HES13E-UL', 'R', 10700, 11000, 100), "
      "(126500109, 126500001, 'HES13E-UL', 'R', 12750, 13250, 110)");
  Ctx().LastNoiseTBeam = "OTHER";
  // The two new groups do not overlap, but both lie within 10700 to 13250 and are compared as one
  // band. 100 against 110 gives message 4.
  EXPECT_EQ(Check(C::kGrpNoiseT, 643, Value(int32_t{150})), V{"V:6/4"});
}

TEST_P(ValGrpChecksTest, PlanNoiseTemperatureMarkerLastsOneRun) {
  notices_->Execute("UPDATE grp SET freq_min = 14500, freq_max = 14800, noise_t = 150 WHERE grp_id = 126500103");
  notices_->Execute(
      "INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp, freq_min, freq_max, noise_t) VALUES "
      "(126500104, 126500001, 'HES13E-UL', 'R', 14500, 14800, 200)");
  Ctx().PlanMode = true;
  Ctx().ValCat12 = true;
  EXPECT_EQ(Check(C::kGrpNoiseT, 643, Value(int32_t{150})), V{"V:6/1"});
  // The same call a second time reports nothing, because the marker now names this beam.
  EXPECT_EQ(Check(C::kGrpNoiseT, 643, Value(int32_t{150})), V{});
  // The next run starts without the marker: its first group compares the beam again.
  Init(kGeoNotice);
  EXPECT_EQ(Ctx().LastNoiseTBeam, "");
  Group(kUpGroup, "HES13E-UL", "R");
  // Init has rebuilt the context, so the plan settings have to be made again before the second run
  // can be compared with the first.
  Ctx().PlanMode = true;
  Ctx().ValCat12 = true;
  EXPECT_EQ(Check(C::kGrpNoiseT, 643, Value(int32_t{150})), V{"V:6/1"});
}

TEST_P(ValGrpChecksTest, NoiseTemperatureOfABeamWhoseNameHasAQuote) {
  // The doubled quote is the SQL spelling of a single one. A check that pasted the beam name into
  // a statement unescaped would end in a syntax error instead of the expected findings.
  notices_->Execute(
      "INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp, freq_min, freq_max, noise_t) VALUES "
      "(126500111, 126500001, 'O''NEIL-UL', 'R', 14500, 14800, 150), "
      "(126500112, 126500001, 'O''NEIL-UL', 'R', 14500, 14800, 200)");
  Group(126500111, "O'NEIL-UL", "R");
  // Outside plan mode the check needs the group's sr_type and gives a run-time result without it.
  // In plan mode the beam is compared by another query, so both paths are tried with the quoted
  // name.
  OfGroup("sr_type", Value(" "));
  EXPECT_EQ(Check(C::kGrpNoiseT, 643, Value(int32_t{150})), V{"V:5/1"});
  Ctx().PlanMode = true;
  Ctx().ValCat12 = true;
  EXPECT_EQ(Check(C::kGrpNoiseT, 643, Value(int32_t{150})), V{"V:6/1"});
  EXPECT_EQ(Ctx().LastNoiseTBeam, "O'NEIL-UL");
}

TEST_P(ValGrpChecksTest, NoiseTemperatureOutsidePlanMode) {
  notices_->Execute(
      "INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp, freq_min, freq_max, noise_t) VALUES "
      "(126500104, 126500001, 'HES13E-UL', 'R', 14000, 14500, NULL), "
      "(126500105, 126500001, 'HES13E-UL', 'R', 14000, 14500, 700)");
  struct Case {
    const char* sr_type;
    Value t;
    V expected;
  };
  // A missing temperature is reported except for sr_type P, where a given one is reported instead.
  // Against the stored 700 of group 126500105, a value of 720 breaks rule 5. The Null of group
  // 126500104 is not taken as a difference, which is unlike the comparison in plan mode.
  const Case cases[] = {
      {" ", Value::Null(), {"V:3/1"}},
      {"A", Value::Null(), {"V:3/1"}},
      {"P", Value::Null(), {}},
      {"P", Value(int32_t{700}), {"V:3/2"}},
      {" ", Value(int32_t{700}), {}},
      {" ", Value(int32_t{720}), {"V:5/1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sr_type) + " " + basic::ToText(c.t));
    OfGroup("sr_type", Value(c.sr_type));
    // The stored row is kept equal to the value handed over, since the comparison reads the table.
    // Otherwise the group could differ from its own old value.
    if (c.t.IsNull()) {
      notices_->Execute("UPDATE grp SET noise_t = NULL WHERE grp_id = 126500103");
    } else {
      notices_->Execute("UPDATE grp SET noise_t = ? WHERE grp_id = 126500103", {c.t});
    }
    EXPECT_EQ(Check(C::kGrpNoiseT, 643, c.t), c.expected);
  }
  // A transmitting group with a noise temperature, still compared with its beam.
  Group(kDownGroup, "HES13E-DL", "E");
  OfGroup("sr_type", Value(" "));
  EXPECT_EQ(Check(C::kGrpNoiseT, 643, Value(int32_t{100})), V{"V:4/1"});
  // Gives the beam a second group with 120. The check now reports both that an emitting group has
  // a temperature and that 100 differs from its neighbour.
  notices_->Execute("UPDATE grp SET noise_t = 120 WHERE grp_id = 126500102");
  EXPECT_EQ(Check(C::kGrpNoiseT, 643, Value(int32_t{100})), (V{"V:4/1", "V:5/1"}));
  // sr_type not stored for the group: the run-time result of a related field.
  Group(126500102, "HES13E-DL", "E");
  EXPECT_EQ(Check(C::kGrpNoiseT, 643, Value(int32_t{100})), (V{"R:/44", "status E"}));
  Ctx().PlanMode = true;
  Ctx().ValMode = "O";
  // The sr_type is still not stored, but in plan mode with mode O the check ends before it would
  // need it.
  EXPECT_EQ(Check(C::kGrpNoiseT, 643, Value(int32_t{100})), V{});
}

// Inside a run's transaction the beam's temperatures are read once for its
// groups; a temperature changed between two runs is seen by the next.
TEST_P(ValGrpChecksTest, NoiseTemperatureOfTheBeamReadOncePerRun) {
  notices_->Execute(
      "INSERT INTO grp (grp_id, ntc_id, beam_name, emi_rcp, freq_min, freq_max, noise_t) VALUES "
      "(126500104, 126500001, 'HES13E-UL', 'R', 14000, 14500, NULL), "
      "(126500105, 126500001, 'HES13E-UL', 'R', 14000, 14500, 700)");
  notices_->Execute("UPDATE grp SET noise_t = 700 WHERE grp_id = 126500103");
  // Runs the given checks inside one transaction, as a validation run does. The sr_type is stored
  // per group, so it is set again after each switch of group.
  const auto run = [&](const std::vector<std::pair<int32_t, int32_t>>& checks) {
    notices_->BeginTrans();
    std::vector<V> found;
    for (const auto& [grp_id, t] : checks) {
      Group(grp_id, "HES13E-UL", "R");
      OfGroup("sr_type", Value(" "));
      found.push_back(Check(C::kGrpNoiseT, 643, Value(t)));
    }
    notices_->CommitTrans();
    return found;
  };
  // Group 126500105 is checked twice. The second time the value 720 is handed over while the table
  // still holds 700, so it breaks rule 5.
  EXPECT_EQ(run({{126500103, 700}, {126500105, 700}, {126500105, 720}}), (std::vector<V>{{}, {}, {"V:5/1"}}));
  notices_->Execute("UPDATE grp SET noise_t = 720 WHERE grp_id = 126500104");
  // A temperature kept from the first run would let the first check pass, as the beam then held
  // only 700 and a Null. The finding shows that the new 720 was read.
  EXPECT_EQ(run({{126500103, 700}, {126500104, 720}}), (std::vector<V>{{"V:5/1"}, {"V:5/1"}}));
}

TEST_P(ValGrpChecksTest, GainToNoiseTemperatureOfAnEarthStation) {
  // The earth station's receiving antenna KER1-RX and its one group, noise temperature 120.
  constexpr int32_t kEarthNotice = validator_test::kEarthNotice;
  Fresh();
  Init(kEarthNotice);
  Group(126500302, "KER1-RX", "R");
  // Group has just written the geostationary notice here, so the earth notice must be set after
  // it.
  grp_.ntcId = kEarthNotice;
  Ctx().NtcProv = "9.7A";
  // The gain belongs to the antenna, so it is stored for the beam with group 0 and not under the
  // group's own keys.
  const auto gain = [&](Value g) {
    std::string flag = " ";
    SetCurrValue(kEarthNotice, "KER1-RX", "R", 0, "e_ant", "gain", std::move(g), flag);
    ASSERT_EQ(flag, " ");
  };
  // With a temperature of 1 the logarithm is 0, and the ratio in decibels equals the gain. 50
  // passes and 44 gives rule 6, so the required ratio lies between them.
  notices_->Execute("UPDATE grp SET noise_t = 1 WHERE grp_id = 126500302");
  gain(Value(50.0));
  EXPECT_EQ(CheckOf(kEarthNotice, C::kGrpNoiseT, 1643, Value(int32_t{1})), V{});
  gain(Value(44.0));
  EXPECT_EQ(CheckOf(kEarthNotice, C::kGrpNoiseT, 1643, Value(int32_t{1})), V{"V:6/1"});
  // No ratio without a temperature: its own rules judge a 0.
  notices_->Execute("UPDATE grp SET noise_t = 0 WHERE grp_id = 126500302");
  EXPECT_EQ(CheckOf(kEarthNotice, C::kGrpNoiseT, 1643, Value(int32_t{0})), V{});
  EXPECT_EQ(CheckOf(kEarthNotice, C::kGrpNoiseT, 1643, Value::Null()), V{});
  Ctx().NtcProv = "11.2";
  EXPECT_EQ(CheckOf(kEarthNotice, C::kGrpNoiseT, 1643, Value(int32_t{0})), V{});
  // The gain stored for another antenna only: the contract's run-time result.
  Ctx().NtcProv = "9.7A";
  std::string flag = " ";
  SetCurrValue(kEarthNotice, "KER1-TX", "E", 0, "e_ant", "gain", Value(50.0), flag);
  // The temperature is 0, for which no ratio is formed, yet the gain that cannot be found is still
  // reported. The gain is fetched before the temperature is looked at.
  EXPECT_EQ(CheckOf(kEarthNotice, C::kGrpNoiseT, 1643, Value(int32_t{0})), (V{"R:/1", "status R"}));
  Fatal(1034, 126500302);
  // The gain is still out of reach, so the empty result shows that the fatal finding 1034 is
  // tested first.
  EXPECT_EQ(CheckOf(kEarthNotice, C::kGrpNoiseT, 1643, Value(int32_t{0})), V{});
}

// ---- bandwidth, power, pfd -------------------------------------------------------------

TEST_P(ValGrpChecksTest, PlanBandwidthByCategory) {
  struct Case {
    const char* category;
    const char* first_assgn;  // MHz of assignment 1; nullptr: none
    int32_t b;
    V expected;
  };
  // Categories 1 and 2 allow 1 to 54000, and 3 and 4 allow 1000 to 14000. In category 5 the
  // frequency of assignment 1 selects the required width: at 13000 a width of 500000 passes and
  // 250000 gives 6.1, at 11325 the 500000 gives 6.2. A frequency such as 12875.5, or no
  // assignment, leaves the width unjudged. Category 6 has an upper limit of 500000.
  const Case cases[] = {
      {"1", nullptr, 1, {}},          {"2", nullptr, 54000, {}},         {"1", nullptr, 0, {"V:4/1"}},
      {"2", nullptr, 54001, {"V:4/1"}}, {"3", nullptr, 1000, {}},        {"4", nullptr, 14000, {}},
      {"3", nullptr, 999, {"V:3/1"}}, {"4", nullptr, 14001, {"V:3/1"}}, {"5", "13000", 500000, {}},
      {"5", "13000", 250000, {"V:6.1/1"}}, {"5", "11325", 500000, {"V:6.2/1"}}, {"5", "4650", 1, {"V:6.3/1"}},
      {"5", "12875.5", 1, {}},        {"5", nullptr, 1, {}},             {"6", nullptr, 500000, {}},
      {"6", nullptr, 500001, {"V:5/1"}},
  };
  Ctx().PlanMode = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.category) + " " + (c.first_assgn ? c.first_assgn : "-") + " " + std::to_string(c.b));
    const std::string cat = c.category;
    // The category is present twice, as flags and as the notice value f_val_cat, and the two must
    // agree for the case to mean one category.
    Ctx().ValCat12 = cat == "1" || cat == "2";
    Ctx().ValCat34 = cat == "3" || cat == "4";
    Ctx().ValCat56 = cat == "5" || cat == "6";
    Notice("f_val_cat", Value(c.category));
    // Removes the delivered assignments and the one of the previous case, so a case without a
    // frequency really has none.
    notices_->Execute("DELETE FROM assgn WHERE grp_id = 126500103");
    if (c.first_assgn) {
      notices_->Execute(std::string("INSERT INTO assgn (grp_id, seq_no, freq_mhz) VALUES (126500103, 1, ") +
                        c.first_assgn + ")");
    }
    EXPECT_EQ(Check(C::kBdwdth, 642, Value(c.b)), c.expected);
  }
  Ctx().ValMode = "O";
  EXPECT_EQ(Check(C::kBdwdth, 642, Value(int32_t{500001})), V{});
}

TEST_P(ValGrpChecksTest, BandwidthBySrTypeAndUpperFrequency) {
  // The list is filled by hand with two steps: up to 1000 the limit is 5000, up to 3000 it is
  // 20000. Entries count from 1 and rise in frequency.
  ReferenceStore& refs = Refs();
  refs.Recreate(ReferenceStore::Table::RfBdwdth, 2);
  refs.RfBdwdth.freq_hi[1] = 1000;
  refs.RfBdwdth.bdwdth_max[1] = 5000;
  refs.RfBdwdth.freq_hi[2] = 3000;
  refs.RfBdwdth.bdwdth_max[2] = 20000;
  refs.RfBdwdthCount = 2;
  struct Case {
    bool earth;
    const char* sr_type;
    double f_max;
    int32_t b;
    V expected;
  };
  // The first step whose frequency reaches the group's upper frequency supplies the limit. 1000
  // still belongs to the first step, and 2500 takes the 20000 of the second. Above the last step,
  // at 3500, even a width of 1 is reported. The minimum for sr_type A applies to space notices,
  // where 50 fails and 100 passes, but not to earth stations. Both rules can report together.
  const Case cases[] = {
      {false, " ", 1000, 5000, {}},
      {false, " ", 1000, 5001, {"V:3/1"}},
      {false, " ", 2500, 20000, {}},
      {false, " ", 2500, 20001, {"V:3/1"}},
      {false, " ", 3500, 1, {"V:3/1"}},
      {false, "A", 2500, 100, {}},
      {false, "A", 2500, 50, {"V:2.2/1"}},
      {false, "A", 3500, 50, {"V:2.2/1", "V:3/1"}},
      {false, "P", 2500, 0, {"V:2.1/1"}},
      {false, " ", 2500, 0, {"V:2.1/1"}},
      {true, "A", 2500, 50, {}},
      {true, "A", 2500, 20001, {"V:3/1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sr_type) + " " + std::to_string(c.f_max) + " " + std::to_string(c.b));
    Ctx().IsEarthNtc = c.earth;
    Ctx().IsSpaceNtc = !c.earth;
    Ctx().CurGrpFreqMax = Value(c.f_max);
    OfGroup("sr_type", Value(c.sr_type));
    EXPECT_EQ(Check(C::kBdwdth, 642, Value(c.b)), c.expected);
  }
  Ctx().CurGrpFreqMax = Value::Null();
  EXPECT_EQ(Check(C::kBdwdth, 642, Value(int32_t{1})), V{});
  Ctx().CurGrpFreqMax = Value(2500.0);
  EXPECT_EQ(Check(C::kBdwdth, 642, Value::Null()), V{});
  // sr_type not stored for the group: the contract's run-time result.
  Ctx().IsEarthNtc = false;
  Group(126500102, "HES13E-DL", "E");
  EXPECT_EQ(Check(C::kBdwdth, 642, Value(int32_t{1})), (V{"R:/1", "status R"}));
}

TEST_P(ValGrpChecksTest, MaximumPowerAndPfdNear7GHz) {
  Group(kDownGroup, "HES13E-DL", "E");
  OfGroup("sr_type", Value(" "));
  // An emitting group needs a maximum power unless its sr_type is A. A receiving group may carry
  // one, except on an inter-satellite beam, where it breaks rule 4.
  EXPECT_EQ(Check(C::kPwrMax, 644, Value::Null()), V{"V:3/1"});
  EXPECT_EQ(Check(C::kPwrMax, 644, Value(13.0)), V{});
  OfGroup("sr_type", Value("A"));
  EXPECT_EQ(Check(C::kPwrMax, 644, Value::Null()), V{});
  Group(kUpGroup, "HES13E-UL", "R");
  EXPECT_EQ(Check(C::kPwrMax, 644, Value(13.0)), V{});
  Ctx().IsIssBeam = true;
  EXPECT_EQ(Check(C::kPwrMax, 644, Value(13.0)), V{"V:4/1"});
  EXPECT_EQ(Check(C::kPwrMax, 644, Value::Null()), V{});

  struct Case {
    const char* emi_rcp;
    const char* cls;
    double f_min, f_max;
    V expected;
  };
  // The band reaches from 6700 to 7075 with both edges included: a group starting at 7075 or
  // ending at 6700 touches it, and one starting at 7076 or ending at 6699 does not. The class must
  // be exactly EC, so neither lower case nor a leading blank matches, and the group has to be
  // emitting.
  const Case cases[] = {
      {"E", "EC", 6725, 7025, {"V:3/1"}}, {"E", "EC", 7075, 7200, {"V:3/1"}}, {"E", "EC", 7076, 7200, {}},
      {"E", "EC", 6500, 6700, {"V:3/1"}}, {"E", "EC", 6500, 6699, {}},        {"E", "ec", 6725, 7025, {}},
      {"E", " EC", 6725, 7025, {}},       {"R", "EC", 6725, 7025, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.emi_rcp) + c.cls + std::to_string(c.f_min));
    Group(kDownGroup, "HES13E-DL", c.emi_rcp);
    // EC stands second on purpose: one matching class anywhere in the list is enough.
    grp_.SrvClsStnCls = {Value("ES"), Value(c.cls)};
    Ctx().CurGrpFreqMin = Value(c.f_min);
    Ctx().CurGrpFreqMax = Value(c.f_max);
    EXPECT_EQ(Check(C::kPfdPk7g, 662, Value::Null()), c.expected);
  }
  EXPECT_EQ(Check(C::kPfdPk7g, 662, Value(-120.0)), V{});
  Group(kDownGroup, "HES13E-DL", "E");
  grp_.SrvClsStnCls = {Value("EC")};
  // With a Null lower frequency the overlap cannot be decided, so nothing is reported for an
  // otherwise matching group.
  Ctx().CurGrpFreqMin = Value::Null();
  EXPECT_EQ(Check(C::kPfdPk7g, 662, Value::Null()), V{});
}

TEST_P(ValGrpChecksTest, FrequencyEdgesInThePlanBands) {
  struct Case {
    Value emi_rcp;
    Value f;
    V expected;
  };
  // Direction selects the list of permitted edges: 7030 fails for receiving, 10950.5 for emitting.
  // A Null frequency is reported for receiving groups. Without a known direction there is no list
  // to compare with, so the frequency passes.
  const Case cases[] = {
      {Value("R"), Value(6725.0), {}},          {Value("R"), Value(7025.0), {}},
      {Value("R"), Value(12750.0), {}},         {Value("R"), Value(7030.0), {"V:3/1"}},
      {Value("R"), Value::Null(), {"V:3/1"}},   {Value("E"), Value(10950.0), {}},
      {Value("E"), Value(10950.5), {"V:4/1"}},  {Value("E"), Value(4500.0), {}},
      {Value("E"), Value(11450.5), {"V:4/1"}},  {Value::Null(), Value(1.0), {}},
      {Value("X"), Value(1.0), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(basic::ToText(c.emi_rcp) + " " + basic::ToText(c.f));
    // Only the Value form of the direction is changed, while the text form stays R. The results
    // for emitting groups show which of the two the check uses.
    grp_.RowEmiRcp = c.emi_rcp;
    EXPECT_EQ(Check(C::kFreqMin, 663, c.f), c.expected);
    EXPECT_EQ(Check(C::kFreqMax, 664, c.f), c.expected);
  }
}

// ---- service area ------------------------------------------------------------------------

TEST_P(ValGrpChecksTest, ServiceAreaByRowsOrDiagram) {
  struct Case {
    int32_t grp_id;  // kDownGroup has srv_area rows, kUpGroup none
    bool qx_adm;
    const char* sr_type;
    Value diag_area;
    V expected;
  };
  // Rows and a diagram together break rule 4 in both modes. Neither of them breaks rule 3, but
  // only in administration mode and not for sr_type P or A.
  const Case cases[] = {
      {kUpGroup, true, " ", Value::Null(), {"V:3/1"}},
      {kUpGroup, true, "E", Value::Null(), {"V:3/1"}},
      {kUpGroup, true, "P", Value::Null(), {}},
      {kUpGroup, true, "A", Value::Null(), {}},
      {kUpGroup, false, " ", Value::Null(), {}},
      {kUpGroup, true, " ", Value(int32_t{12}), {}},
      {kDownGroup, true, " ", Value(int32_t{12}), {"V:4/1"}},
      {kDownGroup, false, " ", Value(int32_t{12}), {"V:4/1"}},
      {kDownGroup, true, " ", Value::Null(), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.grp_id) + (c.qx_adm ? " adm " : " ") + c.sr_type);
    Group(c.grp_id, c.grp_id == kUpGroup ? "HES13E-UL" : "HES13E-DL", c.grp_id == kUpGroup ? "R" : "E");
    Ctx().QXAdm = c.qx_adm;
    OfGroup("sr_type", Value(c.sr_type));
    EXPECT_EQ(Check(C::kDiagArea, 646, c.diag_area), c.expected);
  }
  Ctx().PlanMode = true;
  // The emitting group with rows and a diagram number was reported in the loop, so plan mode is
  // what silences it here.
  EXPECT_EQ(Check(C::kDiagArea, 646, Value(int32_t{12})), V{});
  Ctx().PlanMode = false;
  Group(126500102, "HES13E-DL", "E");
  // Without rows and without a diagram the answer depends on sr_type, which is not stored for this
  // group. Administration mode is still on from the last case and is needed to get that far.
  notices_->Execute("DELETE FROM srv_area WHERE grp_id = 126500102");
  EXPECT_EQ(Check(C::kDiagArea, 646, Value::Null()), (V{"R:/44", "status E"}));
}

TEST_P(ValGrpChecksTest, AreaNumberOnlyForModifyingGroups) {
  struct Case {
    bool qx_adm;
    Value act_code;
    Value area_no;
    V expected;
  };
  // An area number is accepted in one case only: a group with action code M outside administration
  // mode. No number at all is accepted as well.
  const Case cases[] = {
      {true, Value("M"), Value(int16_t{3}), {"V:3/1"}},   {true, Value("A"), Value(int16_t{3}), {"V:3/1"}},
      {false, Value("M"), Value(int16_t{3}), {}},         {false, Value("A"), Value(int16_t{3}), {"V:3/1"}},
      {false, Value::Null(), Value(int16_t{3}), {"V:3/1"}}, {false, Value("A"), Value::Null(), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.qx_adm ? "adm " : "") + basic::ToText(c.act_code));
    Ctx().QXAdm = c.qx_adm;
    // The action code comes from the group row here, not from the context's CurGrpActCode that the
    // structure check uses for its severity.
    grp_.ActCode = c.act_code;
    EXPECT_EQ(Check(C::kAreaNo, 647, c.area_no), c.expected);
    Ctx().ValMode = "O";
    EXPECT_EQ(Check(C::kAreaNo, 647, c.area_no), c.expected);
    Ctx().ValMode = 'B';
  }
  Fatal(646, kUpGroup);  // diag_area, the val_no below area_no's
  EXPECT_EQ(Check(C::kAreaNo, 647, Value(int16_t{3})), V{});
}

// ---- structure --------------------------------------------------------------------------

TEST_P(ValGrpChecksTest, StructureOneFindingPerMissingTable) {
  const std::string kMissing = "|F|Missing rows in table (";
  Group(kDownGroup, "HES13E-DL", "E");
  // The reason is set by hand, because it decides whether provisions and publications are
  // required.
  Ctx().CurNtfRsn = Value("N");
  EXPECT_EQ(Structure(), " ");
  EXPECT_EQ(StructureFindings(), V{});

  // Also empties mod_char and freq, which are not required. Their absence from the expected list
  // shows that only required tables are reported.
  for (const char* table : {"assgn", "emiss", "mod_char", "provn", "gpub", "e_as_stn", "freq"}) {
    notices_->Execute(std::string("DELETE FROM ") + table + " WHERE grp_id = 126500101");
  }
  EXPECT_EQ(Structure(), " ");
  EXPECT_EQ(StructureFindings(), (V{"assgn" + kMissing + "frequencies)", "emiss" + kMissing + "emissions)",
                                    "provn" + kMissing + "provisions)", "gpub" + kMissing + "grpSpecSect)",
                                    "e_as_stn" + kMissing + "EAssocStn)"}));
}

TEST_P(ValGrpChecksTest, StructureRequiredTablesByNoticeAndGroup) {
  // The function changes group row and context after the common settings, so a case states only
  // how it differs from a new space notice.
  struct Case {
    const char* name;
    std::function<void(GroupRow&, NoticeContext&)> set;
    V tables;
  };
  const auto none = [](GroupRow&, NoticeContext&) {};
  // The first case is the full set, and the others take tables away or exchange them. Reason C
  // drops provn, and no reason drops gpub too. Class ES exchanges e_as_stn for s_as_stn, and an
  // ED-like class needs neither. Sensor type A needs emissions only when emitting. A
  // non-geostationary notice needs provn only under a listed provision and inside its bands.
  const Case cases[] = {
      {"a new space notice", none, {"assgn", "emiss", "provn", "gpub", "e_as_stn"}},
      {"reason C: no provisions", [](GroupRow&, NoticeContext& c) { c.CurNtfRsn = Value("C"); },
       {"assgn", "emiss", "gpub", "e_as_stn"}},
      {"no reason", [](GroupRow&, NoticeContext& c) { c.CurNtfRsn = Value::Null(); }, {"assgn", "emiss", "e_as_stn"}},
      {"sensor type P", [](GroupRow& g, NoticeContext&) { g.GrpSrType = Value("P"); },
       {"assgn", "provn", "gpub"}},
      {"sensor type A, emitting", [](GroupRow& g, NoticeContext&) { g.GrpSrType = Value("A"); },
       {"assgn", "emiss", "provn", "gpub"}},
      {"sensor type A, receiving",
       [](GroupRow& g, NoticeContext&) {
         g.GrpSrType = Value("A");
         g.EmiRcp = "R";
       },
       {"assgn", "provn", "gpub"}},
      {"class ES", [](GroupRow&, NoticeContext& c) { c.GrpHasEsClass = true; },
       {"assgn", "emiss", "provn", "gpub", "s_as_stn"}},
      {"class ED", [](GroupRow& g, NoticeContext&) { g.GrpHasEdErClass = true; }, {"assgn", "emiss", "provn", "gpub"}},
      {"advance publication under IB", [](GroupRow&, NoticeContext& c) { c.IsApiIb = true; },
       {"assgn", "provn", "gpub"}},
      {"non-geostationary, other provision", [](GroupRow&, NoticeContext& c) { c.NtcType = 'N'; },
       {"assgn", "emiss", "gpub", "e_as_stn"}},
      {"non-geostationary 9.11A outside its bands",
       [](GroupRow&, NoticeContext& c) {
         c.NtcType = 'N';
         c.NtcProv = "9.11A";
       },
       {"assgn", "emiss", "gpub", "e_as_stn"}},
      {"non-geostationary RS46 in its bands",
       [](GroupRow& g, NoticeContext& c) {
         c.NtcType = 'N';
         c.NtcProv = "RS46";
         g.GrpInNgR46Bands = true;
       },
       {"assgn", "emiss", "provn", "gpub", "e_as_stn"}},
      {"earth station of type R",
       [](GroupRow&, NoticeContext& c) {
         c.IsSpaceNtc = false;
         c.IsEarthNtc = true;
         c.IsTypeR = true;
       },
       {"assgn"}},
      {"earth station",
       [](GroupRow&, NoticeContext& c) {
         c.IsSpaceNtc = false;
         c.IsEarthNtc = true;
       },
       {"assgn", "emiss", "provn", "gpub"}},
  };
  // With the six tables emptied, a table appears in the findings exactly when the check requires
  // it.
  for (const char* table : {"assgn", "emiss", "provn", "gpub", "e_as_stn", "s_as_stn"}) {
    notices_->Execute(std::string("DELETE FROM ") + table + " WHERE grp_id = 126500101");
  }
  // A copy and not a reference, so the context can be put back before each case whatever the
  // previous one changed.
  const NoticeContext initial = Ctx();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    notices_->Execute("DELETE FROM vr_rep_det WHERE val_no = 9999");
    // Restored before Group, which writes the current beam and group into the context. The other
    // way round, the copy would overwrite those keys.
    Ctx() = initial;
    Group(kDownGroup, "HES13E-DL", "E");
    Ctx().CurNtfRsn = Value("N");
    c.set(grp_, Ctx());
    EXPECT_EQ(Structure(), " ");
    V tables;
    for (const std::string& line : StructureFindings()) tables.push_back(line.substr(0, line.find('|')));
    EXPECT_EQ(tables, c.tables);
  }
}

TEST_P(ValGrpChecksTest, StructureSeverityAndFailures) {
  notices_->Execute("DELETE FROM provn WHERE grp_id = 126500101");
  Group(kDownGroup, "HES13E-DL", "E");
  Ctx().CurNtfRsn = Value("N");
  // A group marked M may leave a table unchanged, so the missing rows are a warning. In
  // administration mode the same gap is fatal again. The report is not emptied in between, so both
  // findings are compared together.
  Ctx().CurGrpActCode = Value("M");
  EXPECT_EQ(Structure(), " ");
  Ctx().QXAdm = true;
  EXPECT_EQ(Structure(), " ");
  EXPECT_EQ(StructureFindings(), (V{"provn|W|Missing rows in table (provisions)",
                                    "provn|F|Missing rows in table (provisions)"}));

  // No rule for gpub: nothing to require, no error.
  Fresh();
  notices_->Execute("DELETE FROM gpub WHERE grp_id = 126500101");
  Ctx().CurNtfRsn = Value("C");
  // The rules are changed before Init so that the run starts with them. Init resets the context,
  // which is why group and reason are set after it.
  RulesFor(kGeoNotice)->Execute("DELETE FROM vr_ntc_str WHERE val_table = 'gpub'");
  Init(kGeoNotice);
  Group(kDownGroup, "HES13E-DL", "E");
  Ctx().CurNtfRsn = Value("C");
  EXPECT_EQ(Structure(), " ");
  EXPECT_EQ(StructureFindings(), V{});

  // A failing rule stops the check; the findings before it stay.
  Fresh();
  notices_->Execute("DELETE FROM assgn WHERE grp_id = 126500101");
  // The statement names a table that does not exist, so it fails when it is run. The assgn rule
  // comes before it and has already written its finding.
  RulesFor(kGeoNotice)->Execute(
      "UPDATE vr_ntc_str SET sql_stmt = 'select count(*) as n from no_such_table' WHERE val_table = 'emiss'");
  Init(kGeoNotice);
  Group(kDownGroup, "HES13E-DL", "E");
  Ctx().CurNtfRsn = Value("N");
  std::string table;
  // The flag E and the table name together tell the caller which rule failed. The tables after
  // emiss are not checked any more.
  EXPECT_EQ(Structure(&table), "E");
  EXPECT_EQ(table, "emiss");
  EXPECT_EQ(StructureFindings(), V{"assgn|F|Missing rows in table (frequencies)"});
}

INSTANTIATE_TEST_SUITE_P(Backends, ValGrpChecksTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
