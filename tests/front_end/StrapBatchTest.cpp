// The program run with the straps option on and off on the two demo notices
// that carry straps: VEGA-30W (126500008), a notice outside plan mode under
// the strap-list provision 6.24, whose straps and NGMA rows the consistency
// checks and the missing-link check hold against its beams, groups,
// assignments, stations and emissions; and the plan notice ALDEBARAN-7W
// (126500005), of validation category 2, whose straps only the row
// validators check. The notice database gets nothing but the report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BasicRuntime.h"
#include "ProgramRunner.h"
#include "SqliteConnection.h"

namespace nimbrel {
namespace {

using Rows = std::vector<std::string>;

// The findings of the consistency checks (rule ids 3 to 5 of the strap and
// NGMA columns) and of the missing-link check (157, rule 6) on the demo
// straps of VEGA-30W, worked out from its data: beams VEG30W-UL (R, group
// 126500803, 6775 6815 6855 6895 6975 MHz, 36M0G7W--, 900 K) and VEG30W-DL
// (E, group 126500801 at 4550 4590 4630 MHz with 36M0G7W--, group 126500802
// at 4670 4750 MHz with 27M0G7W--, each received by TYPICAL-CE-1 at 100 K);
// straps 1-4 and 6-9, NGMA rows 1 (straps 1-3), 2 (4-5) and 3 (7-9, at
// MONTEBLANCO). val_no|rul_id|sever|table|field|value|beam|emi_rcp|grp_id|
// row|message, in the report's key order; ~ an empty column (a finding
// without a value stores a blank).
const Rows kConsistencyRows = {
    // Strap 6 lies in no NGMA range.
    "150|4|F|strap|strp-id|6|~|~|~|6|Strap outside the strap range of every NGMA row",
    // Strap 7 is turned round: VEG30W-DL only emits...
    "152|3|F|strap|beam-up|VEG30W-DL|VEG30W-DL|R|~|7|Up-link beam of the strap is not a receiving beam of the notice",
    // ...and VEG30W-UL only receives.
    "153|3|F|strap|beam-dn|VEG30W-UL|VEG30W-UL|E|~|7|"
    "Down-link beam of the strap is not an emitting beam of the notice",
    // Strap 8 goes up at 6950 MHz, no assignment of VEG30W-UL.
    "155|3|F|strap|freq-up|6950|VEG30W-UL|R|~|8|"
    "Up-link frequency and symbol of the strap are no assignment of the receiving groups of its beam",
    // 6975 MHz of the up-link group is strapped to nothing.
    "155|4|F|strap|freq-up| |VEG30W-UL|R|126500803|~|Receiving group with strapped and unstrapped assignments",
    // Strap 9 comes down at 4710 MHz, no assignment of VEG30W-DL.
    "157|3|F|strap|freq-dn|4710|VEG30W-DL|E|~|9|"
    "Down-link frequency and symbol of the strap are no assignment of the emitting groups of its beam",
    // 4750 MHz of the 27 MHz group is strapped to nothing.
    "157|4|F|strap|freq-dn| |VEG30W-DL|E|126500802|~|Emitting group with strapped and unstrapped assignments",
    // Straps 2 and 6 are equal in every beam, frequency and symbol: one row
    // for each.
    "157|5|F|strap|beam-up|VEG30W-UL|VEG30W-UL|R|~|2|Strap with the same beams, frequencies and symbols as another strap",
    "157|5|F|strap|beam-up|VEG30W-UL|VEG30W-UL|R|~|6|Strap with the same beams, frequencies and symbols as another strap",
    // Missing links: the 36M0G7W-- of strap 4 up (6895 MHz) is not carried
    // down at 4670 MHz, nor that of strap 9 (nothing comes down)...
    "157|6|F|emiss|design_emiss|36M0G7W--|VEG30W-UL|R|126500803|4|"
    "Emission of a strapped group not carried by the groups at the other end of the strap",
    "157|6|F|emiss|design_emiss|36M0G7W--|VEG30W-UL|R|126500803|9|"
    "Emission of a strapped group not carried by the groups at the other end of the strap",
    // ...and the 27M0G7W-- of strap 4 down is not carried up, nor the
    // 36M0G7W-- of strap 8 at 4630 MHz (nothing goes up).
    "157|6|F|emiss|design_emiss|27M0G7W--|VEG30W-DL|E|126500802|4|"
    "Emission of a strapped group not carried by the groups at the other end of the strap",
    "157|6|F|emiss|design_emiss|36M0G7W--|VEG30W-DL|E|126500801|8|"
    "Emission of a strapped group not carried by the groups at the other end of the strap",
    // NGMA row 2 names strap 5, which does not exist.
    "163|4|F|ngma|ngma-from-to|5|~|~|~|2|Strap id of the NGMA range without a strap",
    // NGMA row 3: strap 8 comes down at an assignment, but MONTEBLANCO is no
    // station of the down-link groups.
    "168|4|F|ngma|beam-dn|VEG30W-DL|VEG30W-DL|E|~|3|"
    "Station of the NGMA row is no associated earth station of the down-link groups of its straps",
    // NGMA row 2, strap 4: Te 100 K, Ts 900 K, so at -10 dB at least
    // 100 + 900 x 0.1 = 190 K, and at -6 dB 100 + 900 x 0.2512 = 326 K.
    "168|5|F|ngma|noise_t|150|~|~|~|2|Noise temperature at the lowest gain below Te + Ts x 10^(G/10), which gives ( 190)",
    "168|5|F|ngma|noise_t|300|~|~|~|2|Noise temperature at the highest gain below Te + Ts x 10^(G/10), which gives ( 326)",
};

// The rules' findings on the plan notice's strap and NGMA rows.
const Rows kPlanRowRuleRows = {
    "154|2|F|strap|freq_symup|X|~|~|~|4|strap.freq_symup (unit of the up-link frequency): value not allowed "
    "(allowed: K, M, G)",
    "164|2|W|ngma|noise_t_lo|-5|~|~|~|3|ngma.noise_t_lo (lowest noise temperature): value must be a number from 0 "
    "to 99999",
};

class StrapBatchTest : public ::testing::Test {
 protected:
  void SetUp() override { notices_ = test::CopyDemoSet(dir_); }

  std::string Line(const char* ntc_id, const char* strapopt) const {
    return test::BatchLine(notices_, ntc_id, strapopt);
  }

  int32_t Count(const std::string& sql) {
    auto cn = SqliteConnection::Open(notices_, false, true);
    return basic::CLng(cn->Scalar(sql));
  }

  // The notice's report rows of the strap and NGMA columns and of the
  // emissions a strap carries, in the report's key order.
  Rows StrapRows(const char* ntc_id) {
    auto cn = SqliteConnection::Open(notices_, false, true);
    auto st = cn->Prepare(
        "SELECT val_no, rul_id, sever_code, table_name, field_name, value_val, beam_name, emi_rcp, grp_id, "
        "seq_no_rec, msg_txt FROM vr_rep_det WHERE ntc_id = ? AND val_no BETWEEN 150 AND 168 "
        "ORDER BY val_no, rul_id, seq_no");
    st->Bind(std::vector<Value>{Value(basic::CLng(Value(ntc_id)))});
    Rows rows;
    while (st->Step()) {
      std::string row;
      for (int i = 0; i < 11; ++i) {
        const Value v = st->Get(i);
        row.append(i == 0 ? "" : "|").append(v.IsNull() || basic::ToText(v).empty() ? std::string("~") : basic::ToText(v));
      }
      rows.push_back(row);
    }
    return rows;
  }

  TempDir dir_;
  std::string notices_;
};

TEST_F(StrapBatchTest, TheConsistencyAndLinkChecksHoldTheStrapsOfANoticeOutsidePlanMode) {
  const int32_t objects = Count("SELECT count(*) FROM sqlite_master");
  const test::ProgramRun on = test::RunProgram(dir_, {Line("126500008", "Y")});
  ASSERT_EQ(on.exit_code, 0) << on.err;
  EXPECT_EQ(StrapRows("126500008"), kConsistencyRows);
  EXPECT_EQ(Count("SELECT count(*) FROM sqlite_master"), objects) << "nothing left behind in the notice database";

  // Without the straps option none of the strap validators runs: the
  // position validator notes that the notice gives straps and NGMA rows.
  const test::ProgramRun off = test::RunProgram(dir_, {Line("126500008", "N")});
  ASSERT_EQ(off.exit_code, 0) << off.err;
  EXPECT_EQ(StrapRows("126500008"), (Rows{"150|0|F|strap| | |~|~|~|~|Strap rows given without the straps option (strap)",
                                          "160|0|F|ngma| | |~|~|~|~|NGMA rows given without the straps option (ngma)"}));
}

TEST_F(StrapBatchTest, APlanNoticeOfCategoryTwoHasItsStrapRowsCheckedOnly) {
  for (const char* strapopt : {"Y", "N"}) {
    SCOPED_TRACE(strapopt);
    const test::ProgramRun run = test::RunProgram(dir_, {Line("126500005", strapopt)});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_GT(Count("SELECT count(*) FROM vr_rep_det WHERE ntc_id = 126500005 AND table_name = 'pl_strap'"), 0)
        << "the planned straps are checked either way";
    EXPECT_EQ(StrapRows("126500005"), std::string(strapopt) == "Y" ? kPlanRowRuleRows : Rows{});
  }
}

}  // namespace
}  // namespace nimbrel
