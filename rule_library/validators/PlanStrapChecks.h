#pragma once
// PlanStrapChecks: the checks of a plan notice's planned straps (pl_strap)
// taken as a whole, which the planned-strap validator runs before it
// validates the rows one by one. Each answers whether it found something
// and the texts of its findings, in order:
// - 300, CheckAssgnFreqsStrapped: every assigned frequency of a reception
//   group is the up-link frequency of a planned strap of that group, and
//   every one of an emission group the down-link frequency of one (the
//   emission side is looked at only when the notice has reception
//   assignments);
// - 301, CheckPlanBeamStrapCounts: each group of a planned beam (beam_tr)
//   has as many frequencies as planned straps joining it to a group of the
//   same planned beam;
// - 302, CheckStrapChannelOrder: within each planned beam, the straps in the
//   order of their up-link frequencies and in the order of their down-link
//   frequencies give the same down-link channels.
//
// Channels are the plan's (cChannel of the notice's plan_id, loaded from the
// run's reference database). Frequencies are compared as the
// single-precision values the plan data are kept in. Every query runs on
// NtcDbCn with its keys bound; the order of rows with equal keys is fixed by
// group id, so both engines answer alike.
//
// Errors: a failing query or channel computation raises to the caller (the
// run ends with the reason); nothing is passed over. A stored frequency
// that gives no channel number (1e300) raises a StoredValueError naming its
// table, field, value and, for an assignment, its group and row. A plan whose rf_plan
// row is missing or gives no channel spacing raises PlanWithoutChannels
// before any channel is asked for: no frequency can be given a channel.

#include <cstdint>
#include <string>
#include <vector>

namespace nimbrel {

class cChannel;

// The notice's channel plan cannot number channels (see above).
struct PlanWithoutChannels {
  std::string plan_id;
};

// One planned strap as its planned beam sees it (check 302).
struct cstrap_beamtr {
  int32_t grp_id_up = 0;
  int32_t grp_id_dn = 0;
  int16_t chan_up = 0;
  int16_t chan_dn = 0;
  std::string freq_up;
  std::string freq_dn;
  std::string pbeam_name;
  int16_t seq_no = 0;
  std::string beam_name;
  std::string emi_rcp;
};

void CheckAssgnFreqsStrapped(int32_t ntcId, std::vector<std::string>& texts, bool& found);
void CheckPlanBeamStrapCounts(int32_t ntcId, std::vector<std::string>& texts, bool& found);
void CheckStrapChannelOrder(int32_t ntcId, std::vector<std::string>& texts, bool& found);

int16_t CountPlanBeamGrpFreqs(int32_t ntcId, const std::string& pbeam, const std::string& emi_rcp, int32_t grp_id);
int16_t CountPlanBeamGrpStraps(int32_t ntcId, const std::string& pbeam, const std::string& emi_rcp, int32_t grp_id);
// The group's beam_name + " " + emi_rcp; "" when the group is not found.
std::string GetGrpBeamText(int32_t grp_id);
// A frequency as the plan checks write and compare it: rounded to single
// precision, at most seven significant digits, "." as decimal sign.
std::string PlanFreqText(double freq_mhz);

}  // namespace nimbrel
