#pragma once
// What the group validator leaves for the validators of a group's tables,
// set by hand for their tests: the group current (CurGrpId, beam and
// direction), its frequency bounds and assigned bounds, its class EC/TC,
// and the group row's values published as current values of table "grp".

#include <string>
#include <vector>

#include "CurrentValues.h"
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

  void EnterGroup(int32_t grp_id) {
    NoticeContext& ctx = CurNtc();
    auto st = notices_->Prepare(
        "SELECT ntc_id, beam_name, emi_rcp, bdwdth, sr_type, pwr_max, freq_min, freq_max FROM grp WHERE grp_id = ?");
    st->Bind(std::vector<Value>{Value(grp_id)});
    ASSERT_TRUE(st->Step()) << grp_id;
    const int32_t ntc_id = basic::CLng(st->Get(0));
    const std::string beam = basic::ToText(st->Get(1));
    const std::string emi_rcp = basic::ToText(st->Get(2));
    ctx.CurGrpId = grp_id;
    ctx.CurBeamName = beam;
    ctx.CurEmiRcp = emi_rcp;
    ctx.CurGrpFreqMin = st->Get(6);
    ctx.CurGrpFreqMax = st->Get(7);
    const char* columns[] = {"bdwdth", "sr_type", "pwr_max", "freq_min", "freq_max"};
    for (int c = 0; c < 5; ++c) {
      std::string flag = " ";
      SetCurrValue(ntc_id, beam, emi_rcp, grp_id, "grp", columns[c], st->Get(3 + c), flag);
    }
    // The beam's direction, as the beam validator publishes it.
    std::string flag = " ";
    SetCurrValue(ntc_id, beam, emi_rcp, 0, "s_beam", "emi_rcp", Value(emi_rcp), flag);
    auto bounds = notices_->Prepare("SELECT min(freq_mhz), max(freq_mhz) FROM assgn WHERE grp_id = ?");
    bounds->Bind(std::vector<Value>{Value(grp_id)});
    ASSERT_TRUE(bounds->Step());
    ctx.CurGrpAssgnMin = bounds->Get(0);
    ctx.CurGrpAssgnMax = bounds->Get(1);
    auto ec = notices_->Prepare("SELECT count(*) FROM srv_cls WHERE grp_id = ? AND stn_cls IN ('EC', 'TC')");
    ec->Bind(std::vector<Value>{Value(grp_id)});
    ctx.GrpHasEcClass = ec->Step() && basic::CLng(ec->Get(0)) > 0;
  }

  // The findings of the notice on the tables named, in key order.
  std::vector<std::string> FindingsOf(int32_t ntc_id, const std::vector<std::string>& tables) {
    std::vector<std::string> out;
    for (const std::string& line : Findings(ntc_id)) {
      // val_no|rul_id|sever|text|beam|emi|grp|table|...
      size_t at = 0;
      for (int bar = 0; bar < 7; ++bar) at = line.find('|', at) + 1;
      const std::string table = line.substr(at, line.find('|', at) - at);
      if (std::find(tables.begin(), tables.end(), table) != tables.end()) out.push_back(line);
    }
    return out;
  }
};

}  // namespace nimbrel::validator_test
