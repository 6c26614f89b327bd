// The notice validator's hard-coded checks, each on its passing and its
// failing side, on the demo notices changed where a case needs it.
#include "cValNotice.h"

#include <gtest/gtest.h>

#include "BasicRuntime.h"
#include "ValidatorDemoFixture.h"

namespace nimbrel {

// The tests' window on the private checks and the reader.
class ValNoticeChecks {
 public:
  // ASSERT_EQ returns only from this helper, so after a failed load the calling test still runs on
  // with v. The flag starts out empty, so the assertion also demands that GetNtcData itself writes
  // the blank that stands for success.
  static void Load(cValNotice& v, int32_t id) {
    int32_t nbr = 0;
    std::string src, dscr, flag;
    v.GetNtcData(id, nbr, src, dscr, flag);
    ASSERT_EQ(flag, " ") << dscr;
  }
  // "rul_id/msg" of the single-result checks ("" for none), "F" on failure.
  static std::string Prov(cValNotice& v, int32_t id, const char* prov) {
    // The 5 is the val_no of this check, the number a test hands to Fatal to plant an earlier
    // finding for it. The lambda has to be written inside this class, because access to the
    // private check depends on where the call stands.
    return Single([&](auto&... out) { v.XtendValOfProv(id, "notice", "prov", Value(prov), 5, out...); });
  }
  static std::string FAesChar(cValNotice& v, int32_t id, const char* flag) {
    return Single([&](auto&... out) { v.XtendValOfFAesChar(id, "notice", "f_aes_char", Value(flag), 17, out...); });
  }
  // Neither a notice id nor an action code is passed (the value is a default Value), so the result
  // rests on what v and the run already hold. Call Load on v first.
  static std::string ActCode(cValNotice& v) {
    return Single([&](auto&... out) {
      v.XtendValOfActCode(" ", " ", 0, "notice", "act_code", Value(), "all", " ", 6, out...);
    });
  }

 private:
  // Supplies the eight outputs that the single-result checks share and folds them into one string.
  // A rule finding of kind "V", rule "2", message 2 reads "V:2/2"; a finding with an empty rule id
  // reads like "R:/62".
  template <class Call>
  static std::string Single(Call call) {
    std::string rul_id, kind, src, dscr, flag = " ";
    int16_t seq_no = 0, count = 0;
    int32_t nbr = 0;
    call(rul_id, kind, seq_no, count, nbr, src, dscr, flag);
    if (flag == "F" || flag == "E") return flag;
    // An empty kind alone means that there is no finding; count is passed to the check but not
    // compared.
    return kind.empty() ? "" : kind + ":" + rul_id + "/" + std::to_string(seq_no);
  }
};

namespace {

using validator_test::kEarthNotice;
using validator_test::kGeoNotice;
using validator_test::kNonGeoNotice;

class ValNoticeChecksTest : public validator_test::ValidatorDemoFixture {
 protected:
  // Plants a fatal finding for the current notice, as if an earlier check of val_no had failed. It
  // takes the notice from CurNtc(), so call it after Init.
  void Fatal(int16_t val_no) {
    notices_->Execute(
        "INSERT INTO vr_rep_det (ntc_id, val_no, rul_id, seq_no, sever_code) VALUES (?, ?, '2', 1, 'F')",
        {Value(CurNtc().CurNtcId), Value(val_no)});
  }
};

TEST_P(ValNoticeChecksTest, NonGsoFssDataNeedsAnEcGroupOverlappingABandOfItsDirection) {
  struct Case {
    const char* name;
    std::vector<const char*> changes;
    const char* expected;
  };
  // Two groups could count, 126500201 and 126500202. The middle cases delete the class rows of the
  // second, so that the changed first group alone decides the result.
  const Case cases[] = {
      {"11200-11450 emission inside 10700-11700", {}, "Y"},
      {"edges that touch do not overlap",
       {"UPDATE freq SET freq_min = 12750, freq_max = 13000 WHERE grp_id = 126500201",
        "DELETE FROM srv_cls WHERE grp_id = 126500202"},
       "N"},
      {"a band of the other direction never overlaps",
       {"UPDATE freq SET emi_rcp = 'R' WHERE grp_id = 126500201", "DELETE FROM srv_cls WHERE grp_id = 126500202"},
       "N"},
      {"no group of class EC", {"UPDATE srv_cls SET stn_cls = 'ED'"}, "N"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh copy of the demo; otherwise its UPDATE and DELETE statements
    // would carry over into the next one.
    TearDown();
    SetUp();
    for (const char* sql : c.changes) notices_->Execute(sql);
    Init(kNonGeoNotice);
    // The result starts as "N", the same as the negative answer, so the cases expecting "N" rely
    // on the flag comparison to tell an answer from a failure.
    std::string result = "N", src, dscr, flag = " ";
    int32_t nbr = 0;
    cValNotice().FixNgFsstcType(kNonGeoNotice, result, nbr, src, dscr, flag);
    EXPECT_EQ(flag, " ") << dscr;
    EXPECT_EQ(result, c.expected);
  }
}

TEST_P(ValNoticeChecksTest, ActionCodeMOrSNeedsTheNamesOfTheSatelliteOrStation) {
  struct Case {
    const char* name;
    int32_t ntc_id;
    std::vector<const char*> changes;
    const char* expected;
  };
  // A missing row gives kind "R" with a message number of its own table (62 for geo, 89 for
  // e_stn), while a row without the name gives "V:4/1". The first case deletes the geo rows too,
  // but expects nothing under act code A.
  const Case cases[] = {
      {"act code A", kGeoNotice, {"DELETE FROM geo"}, ""},
      {"M with sat_name and long_nom", kGeoNotice, {"UPDATE notice SET act_code = 'M'"}, ""},
      {"M without geo row", kGeoNotice, {"UPDATE notice SET act_code = 'M'", "DELETE FROM geo"}, "R:/62"},
      {"S without long_nom", kGeoNotice, {"UPDATE notice SET act_code = 'S'", "UPDATE geo SET long_nom = NULL"},
       "V:4/1"},
      {"M without non_geo sat_name", kNonGeoNotice,
       {"UPDATE notice SET act_code = 'M'", "UPDATE non_geo SET sat_name = NULL"}, "V:4/1"},
      {"M without e_stn row", kEarthNotice, {"UPDATE notice SET act_code = 'M'", "DELETE FROM e_stn"}, "R:/89"},
      {"S with stn_name", kEarthNotice, {"UPDATE notice SET act_code = 'S'"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    for (const char* sql : c.changes) notices_->Execute(sql);
    Init(c.ntc_id);
    cValNotice v;
    ValNoticeChecks::Load(v, c.ntc_id);
    EXPECT_EQ(ValNoticeChecks::ActCode(v), c.expected);
  }
}

// The same call on the same object gives "V:2/2" before Fatal(5) and nothing after it, so the
// check has to look up the stored findings each time. The planted row stays in the database, which
// is why it comes last.
TEST_P(ValNoticeChecksTest, ProvisionNineSeventeenIsAFindingUnlessProvAlreadyFailed) {
  Init(kGeoNotice);
  cValNotice v;
  EXPECT_EQ(ValNoticeChecks::Prov(v, kGeoNotice, "11.2"), "");
  EXPECT_EQ(ValNoticeChecks::Prov(v, kGeoNotice, "9.17"), "V:2/2");
  Fatal(5);
  EXPECT_EQ(ValNoticeChecks::Prov(v, kGeoNotice, "9.17"), "");
}

TEST_P(ValNoticeChecksTest, AeronauticalFlagFollowsTheGroupsOfClassEjIn14GHz) {
  struct Case {
    const char* name;
    std::vector<const char*> changes;
    const char* flag;
    const char* expected;
  };
  // Group 126500103 receives at 14225 MHz; as class EJ it lies in the band.
  const char* ej = "UPDATE srv_cls SET stn_cls = 'EJ' WHERE grp_id = 126500103";
  // Message 1 is a flag missing although an EJ group lies in the band, message 2 a flag Y without
  // such a group. The band edge counts here: a group at 14500-14600 MHz still needs the flag, one
  // at 14600-14700 MHz does not.
  const Case cases[] = {
      {"EJ group in band, flag blank", {ej}, " ", "V:3/1"},
      {"EJ group in band, flag Y", {ej}, "Y", ""},
      {"EJ group touching 14500", {ej, "UPDATE grp SET freq_min = 14500, freq_max = 14600 WHERE grp_id = 126500103"},
       " ", "V:3/1"},
      {"EJ group out of band, flag Y", {ej, "UPDATE grp SET freq_min = 14600, freq_max = 14700 WHERE grp_id = 126500103"},
       "Y", "V:3/2"},
      {"no EJ group, flag Y", {}, "Y", "V:3/2"},
      {"no EJ group, flag N", {}, "N", ""},
      {"reason A is not looked at", {"UPDATE notice SET ntf_rsn = 'A'"}, "Y", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    for (const char* sql : c.changes) notices_->Execute(sql);
    Init(kGeoNotice);
    cValNotice v;
    ValNoticeChecks::Load(v, kGeoNotice);
    EXPECT_EQ(ValNoticeChecks::FAesChar(v, kGeoNotice, c.flag), c.expected);
  }
  // The same notice as "no EJ group, flag Y" once f_aes_char has a fatal finding.
  TearDown();
  // The last case left ntf_rsn at 'A', which silences the check by itself. Only on a fresh copy
  // does the empty result prove the effect of the planted finding.
  SetUp();
  Init(kGeoNotice);
  cValNotice v;
  ValNoticeChecks::Load(v, kGeoNotice);
  Fatal(17);
  EXPECT_EQ(ValNoticeChecks::FAesChar(v, kGeoNotice, "Y"), "");
}

TEST_P(ValNoticeChecksTest, NoticeIdMakeUpAndSerialRanges) {
  struct Case {
    const char* name;
    Value id;
    Value d_rcv;  // Null: none
    const char* ntf_rsn;
    bool plan;
    const char* plan_id;
    const char* expected;  // rule ids and message numbers in order, or "F"
  };
  const Value y2024 = Value::Date(basic::DateSerial(2024, 3, 14));
  const Value y2025 = Value::Date(basic::DateSerial(2025, 3, 14));
  const Value y1998 = Value::Date(basic::DateSerial(1998, 3, 14));
  // In 124500001 the lead digit is 1, the year 24 and the serial 500001. With a receipt date in
  // 2025 the year no longer matches, which adds "5/1" to the serial finding "6.1/1". The serial
  // range depends on the reason and the plan: 552500 passes for plan B 00DN, but fails for 30_2
  // and for reason N.
  const Case cases[] = {
      {"serial below the C range", Value(int32_t{124500001}), y2024, "C", false, "", "6.1/1"},
      {"and a year that differs", Value(int32_t{124500001}), y2025, "C", false, "", "5/1 6.1/1"},
      {"eight digits before 2000", Value(int32_t{98500001}), y1998, "N", false, "", ""},
      {"lead 0 from 2000", Value(int32_t{24500001}), y2024, "N", false, "", "4/1"},
      {"seven digits", Value(int32_t{1234567}), y2024, "N", false, "", "3/2"},
      {"serial 500000", Value(int32_t{124500000}), y2024, "N", false, "", "3/1 6.2/1"},
      {"API range upper bound excluded", Value(int32_t{124549999}), y2024, "A", false, "", "6.3/1"},
      {"API range", Value(int32_t{124540001}), y2024, "A", false, "", ""},
      {"no date of receipt", Value(int32_t{924500001}), Value::Null(), "N", false, "", ""},
      {"plan B 00DN in range", Value(int32_t{124552500}), y2024, "B", true, "00DN", ""},
      {"plan B 00DN lead 2", Value(int32_t{224552500}), y2024, "B", true, "00DN", "4/1"},
      {"plan B 30_2", Value(int32_t{124552500}), y2024, "B", true, "30_2", "6.2/1"},
      {"plan N", Value(int32_t{124552500}), y2024, "N", true, "00UP", "6.3/1"},
      {"plan P A30B", Value(int32_t{124558001}), y2024, "P", true, "A30B", ""},
      {"plan P A30B out", Value(int32_t{124557999}), y2024, "P", true, "A30B", "6.4/1"},
      {"plan B without plan id", Value(int32_t{124552500}), y2024, "B", true, "", "6.5/1"},
      {"not digits", Value("12a456789"), y2024, "N", false, "", "F"},
  };
  // One Init serves all cases, since they change no table: the inputs are set on a new validator
  // each time. PlanMode is shared by the run, so every case sets it.
  Init(kGeoNotice);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cValNotice v;
    v.DRcv(c.d_rcv);
    v.NtfRsn(Value(c.ntf_rsn));
    v.PlanId(Value(c.plan_id));
    CurNtc().PlanMode = c.plan;
    std::vector<std::string> rul_ids, kinds;
    std::vector<int16_t> seq_nos;
    int16_t n = 0;
    int32_t nbr = 0;
    // The text "kept" is a marker: when the id is not made of digits, the check must raise flag
    // "F" without touching src or counting a finding.
    std::string src = "kept", dscr, flag = " ";
    v.XtendValOfNoticeId(kGeoNotice, " ", " ", 0, "notice", "ntc_id", c.id, "all", " ", 1, rul_ids, kinds, seq_nos,
                         n, nbr, src, dscr, flag);
    std::string got;
    if (flag == "F") {
      got = "F";
      EXPECT_EQ(src, "kept");
      EXPECT_EQ(n, 0);
    }
    // The result vectors are filled from index 1, so they need n + 1 elements and element 0 is not
    // read.
    for (int k = 1; k <= n; ++k) {
      EXPECT_EQ(kinds[static_cast<size_t>(k)], "V");
      got += (got.empty() ? "" : " ") + rul_ids[static_cast<size_t>(k)] + "/" +
             std::to_string(seq_nos[static_cast<size_t>(k)]);
    }
    EXPECT_EQ(got, c.expected);
  }
  CurNtc().PlanMode = false;
  // With a fatal finding already stored for val_no 1, the seven-digit id that gave "3/2" above
  // must give no finding.
  Fatal(1);
  cValNotice v;
  std::vector<std::string> rul_ids, kinds;
  std::vector<int16_t> seq_nos;
  int16_t n = 0;
  int32_t nbr = 0;
  std::string src, dscr, flag = " ";
  v.XtendValOfNoticeId(kGeoNotice, " ", " ", 0, "notice", "ntc_id", Value(int32_t{1234567}), "all", " ", 1, rul_ids,
                       kinds, seq_nos, n, nbr, src, dscr, flag);
  EXPECT_EQ(n, 0);
}

// TEST_P only defines the tests; this line makes them run, once for each backend.
INSTANTIATE_TEST_SUITE_P(Backends, ValNoticeChecksTest, AllBackends(), BackendParamName());

}  // namespace
}  // namespace nimbrel
