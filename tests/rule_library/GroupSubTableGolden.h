#pragma once
// The validators of a group's tables in the state a run leaves them: the
// run's validators of the group's notice, in the run's order, up to the
// group's first table (ValidatorRunSequence), so that the current group,
// its beam, bounds and class facts and the grp row's values as current
// values of table "grp" are what the group validator published, after all
// that the run validated before it.

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "NoticeContext.h"
#include "ValidatorDemoFixture.h"

namespace nimbrel::validator_test {

class GroupSubTableFixture : public ValidatorDemoFixture {
 protected:
  // The groups of a notice, in grp_id order.
  std::vector<int32_t> Groups(int32_t ntc_id) {
    std::vector<int32_t> out;
    auto st = notices_->Prepare("SELECT grp_id FROM grp WHERE ntc_id = ? ORDER BY grp_id");
    st->Bind(std::vector<Value>{Value(ntc_id)});
    while (st->Step()) out.push_back(basic::CLng(st->Get(0)));
    return out;
  }

  // After Init: the run's validators of the group's notice until the
  // group's assignments are next. FindingsOf then names only the findings
  // written after this point.
  void EnterGroup(int32_t grp_id) {
    const int32_t ntc_id = NoticeOf(grp_id);
    bool reached = false;
    RunHooks hooks;
    hooks.before = [&](const RunStep& step) {
      reached = step.entry == "ValAssgn" && step.grp_id == grp_id;
      return !reached;
    };
    RunValidators(ntc_id, hooks);
    ASSERT_TRUE(reached) << "the run ended before group " << grp_id;
    entered_ = Findings(ntc_id);
  }

  int32_t NoticeOf(int32_t grp_id) {
    auto st = notices_->Prepare("SELECT ntc_id FROM grp WHERE grp_id = ?");
    st->Bind(std::vector<Value>{Value(grp_id)});
    return st->Step() ? basic::CLng(st->Get(0)) : 0;
  }

  // The findings of the notice on the tables named, in key order, beyond
  // those the run had written when the group was entered.
  std::vector<std::string> FindingsOf(int32_t ntc_id, const std::vector<std::string>& tables) {
    return OnTables(Beyond(entered_, Findings(ntc_id)), tables);
  }

  static std::vector<std::string> OnTables(const std::vector<std::string>& lines,
                                           const std::vector<std::string>& tables) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
      // val_no|rul_id|sever|text|beam|emi|grp|table|...
      size_t at = 0;
      for (int bar = 0; bar < 7; ++bar) at = line.find('|', at) + 1;
      const std::string table = line.substr(at, line.find('|', at) - at);
      if (std::find(tables.begin(), tables.end(), table) != tables.end()) out.push_back(line);
    }
    return out;
  }

  std::vector<std::string> entered_;
};

}  // namespace nimbrel::validator_test
