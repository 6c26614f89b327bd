#pragma once
// ValMsgKey: the key of one message text in the rules database's vr_val_msg.
// The findings recorder looks a finding's severity and text up with it;
// emi_rcp travels with the key but takes no part in the look-up.

#include <cstdint>
#include <string>

namespace nimbrel {

struct ValMsgKey {
  std::string language;   // language of the run
  std::string spa_earth;  // "S", "E", or "B" for administrative and run-time texts
  std::string ntc_code;   // notice code of the rule, "all" for administrative and run-time texts
  std::string emi_rcp;    // carried, not looked up
  int16_t val_no = 0;     // 0 for administrative and run-time texts
  std::string rul_id;     // "A" administrative, "R" run-time, else the rule's id
  int16_t seq_no = 0;     // message number within the rule
};

}  // namespace nimbrel
