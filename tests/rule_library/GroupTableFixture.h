#pragma once
// The demo run of the validators of the tables below a group (mod_char,
// provn, gpub) through the run's own sequence (ValidatorRunSequence): each
// group's validator has published its context (current beam and group, the
// grp row's columns as current values of table "grp") and the validators
// before it have stored the notice's, station's and emissions' values that
// the checks read, and written their findings. The findings compared are
// those the validator under test wrote, on the tables the test names.

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "BasicRuntime.h"
#include "Error.h"
#include "NoticeContext.h"
#include "ValidatorDemoFixture.h"

namespace nimbrel::validator_test {

class GroupTableFixture : public ValidatorDemoFixture {
 protected:
  // After Init: the run of the notice, `before` seeing each call of `entry`
  // ("ValModChar", "ValProvn", "ValGPub") first with its group. The number
  // of the error that ended the run, 0 when none. FindingsOf then names
  // what the calls of `entry` wrote.
  int32_t RunGroups(int32_t ntc_id, const std::string& entry, const std::function<void(int32_t)>& before = {}) {
    from_entry_ = false;
    RunHooks hooks;
    hooks.before = [&](const RunStep& step) {
      if (before && step.entry == entry) before(step.grp_id);
      return true;
    };
    return RunValidatorsWriting(ntc_id, {entry}, written_, hooks);
  }

  // After Init: the run of the group's notice until `entry` is next for the
  // group. FindingsOf then names the findings written after this point.
  void EnterGroup(int32_t grp_id, const std::string& entry) {
    const int32_t ntc_id = NoticeOf(grp_id);
    bool reached = false;
    RunHooks hooks;
    hooks.before = [&](const RunStep& step) {
      reached = step.entry == entry && step.grp_id == grp_id;
      return !reached;
    };
    RunValidators(ntc_id, hooks);
    ASSERT_TRUE(reached) << "the run ended before " << entry << " of group " << grp_id;
    entered_ = Findings(ntc_id);
    from_entry_ = true;
  }

  // After Init in mode "O": a client's call of one validator alone, with
  // no run before it. The number of the error it raised, 0 when none.
  // FindingsOf then names what it wrote.
  int32_t RunAlone(int32_t ntc_id, const std::function<void()>& call) {
    entered_ = Findings(ntc_id);
    from_entry_ = true;
    try {
      call();
    } catch (const Error& e) {
      return e.Number();
    }
    return 0;
  }

  // The findings of the notice in the tables named: those written since
  // EnterGroup, or else those the calls under test wrote in RunGroups.
  std::vector<std::string> FindingsOf(int32_t ntc_id, const std::set<std::string>& tables) {
    std::vector<std::string> out;
    for (const std::string& line : from_entry_ ? Beyond(entered_, Findings(ntc_id)) : written_) {
      // val_no|rul_id|sever|text|beam|emi|grp|table|...
      size_t at = 0;
      for (int bar = 0; bar < 7; ++bar) at = line.find('|', at) + 1;
      const std::string table = line.substr(at, line.find('|', at) - at);
      if (tables.count(table) != 0) out.push_back(line);
    }
    return out;
  }

 private:
  int32_t NoticeOf(int32_t grp_id) {
    auto st = notices_->Prepare("SELECT ntc_id FROM grp WHERE grp_id = ?");
    st->Bind(std::vector<Value>{Value(grp_id)});
    return st->Step() ? basic::CLng(st->Get(0)) : 0;
  }

  std::vector<std::string> written_, entered_;
  bool from_entry_ = false;
};

}  // namespace nimbrel::validator_test
