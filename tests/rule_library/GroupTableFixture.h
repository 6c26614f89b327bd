#pragma once
// The demo run of the validators of the tables below a group (mod_char,
// provn, gpub): the notice validator first (it stores the notice's values
// that the checks read), then, per group of the notice, the context the
// group validator leaves (current beam and group, the grp row's columns as
// current values of table "grp") and the validator under test. The
// findings compared are those of the tables the test names.

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "BasicRuntime.h"
#include "CurrentValues.h"
#include "Error.h"
#include "NoticeContext.h"
#include "ValidatorDemoFixture.h"
#include "cValE_Stn.h"
#include "cValNotice.h"

namespace nimbrel::validator_test {

class GroupTableFixture : public ValidatorDemoFixture {
 protected:
  // The group as the group validator leaves it for the validators below it.
  void EnterGroup(int32_t grp_id) {
    auto st = notices_->Prepare(
        "SELECT ntc_id, beam_name, emi_rcp, bdwdth, sr_type, freq_min, freq_max FROM grp WHERE grp_id = ?");
    st->Bind(std::vector<Value>{Value(grp_id)});
    ASSERT_TRUE(st->Step()) << grp_id;
    NoticeContext& ctx = CurNtc();
    const int32_t ntc_id = basic::CLng(st->Get(0));
    ctx.CurBeamName = basic::ToText(st->Get(1));
    ctx.CurEmiRcp = basic::ToText(st->Get(2));
    ctx.CurGrpId = grp_id;
    const char* columns[] = {"bdwdth", "sr_type", "freq_min", "freq_max"};
    for (int c = 0; c < 4; ++c) Publish(ntc_id, grp_id, "grp", columns[c], st->Get(3 + c));
  }

  // A current value stored for the group, as its own validator would.
  void Publish(int32_t ntc_id, int32_t grp_id, const char* table, const char* field, const Value& value) {
    const NoticeContext& ctx = CurNtc();
    std::string flag = " ";
    SetCurrValue(ntc_id, ctx.CurBeamName, ctx.CurEmiRcp, grp_id, table, field, value, flag);
    ASSERT_EQ(flag, " ");
  }

  std::vector<int32_t> Groups(int32_t ntc_id) {
    std::vector<int32_t> out;
    auto st = notices_->Prepare("SELECT grp_id FROM grp WHERE ntc_id = ? ORDER BY beam_name, emi_rcp, grp_id");
    st->Bind(std::vector<Value>{Value(ntc_id)});
    while (st->Step()) out.push_back(basic::CLng(st->Get(0)));
    return out;
  }

  // A notice-level current value (beam " ", group 0), as the notice or
  // station validator stores it.
  void PublishNotice(int32_t ntc_id, const char* table, const char* field, const Value& value) {
    std::string flag = " ";
    SetCurrValue(ntc_id, " ", " ", 0, table, field, value, flag);
    ASSERT_EQ(flag, " ");
  }

  // Runs the notice validator (and an earth station's validator), then
  // `entry` for every group of the notice (each after EnterGroup and
  // `before`); the number of the error raised, 0 when none.
  int32_t RunGroups(int32_t ntc_id, const std::function<void(int32_t)>& entry,
                    const std::function<void(int32_t)>& before = {}) {
    try {
      cValNotice().ValNotice(ntc_id);
      if (CurNtc().IsEarthNtc) cValE_Stn().ValEstn(ntc_id);
      for (int32_t grp_id : Groups(ntc_id)) {
        EnterGroup(grp_id);
        if (before) before(grp_id);
        entry(grp_id);
      }
    } catch (const Error& e) {
      return e.Number();
    }
    return 0;
  }

  // The findings of the notice in the tables named.
  std::vector<std::string> FindingsOf(int32_t ntc_id, const std::set<std::string>& tables) {
    std::vector<std::string> out;
    for (const std::string& line : Findings(ntc_id)) {
      size_t at = 0;
      for (int bar = 0; bar < 7; ++bar) at = line.find('|', at) + 1;
      const std::string table = line.substr(at, line.find('|', at) - at);
      if (tables.count(table) != 0) out.push_back(line);
    }
    return out;
  }
};

}  // namespace nimbrel::validator_test
