#pragma once
// cChannel: the channel of a plan notice's channel plan that an assigned
// frequency falls in. The plan (first up-link and down-link channel
// frequencies and the spacing, in MHz) is the rf_plan row of plan_id in the
// reference database, which Init opens through a cDb of its own (the file the
// settings key GLOBAL/Pellidordb names, through the data source "myrefdb")
// and reads once. The calculator owns that connection until it ends.
//
// Channel 1 covers the frequencies above base - 1.5 spacings and below
// base + 0.5 spacing; each further spacing adds one; lower frequencies give
// 0 and negative numbers. The up-link base serves emi_rcp "R" (exactly),
// the down-link base anything else. Plan "A30B" is always channel 1.
//
// Errors: Init raises what opening the reference database raises (cDb.h) and
// engine failures of the plan query unchanged; a plan that is missing keeps
// the values read before. GetCentreChannel raises 11 (division by zero)
// while the spacing is 0 and 6 (overflow) for a channel past 16 bits.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "ComObject.h"
#include "cDb.h"

namespace nimbrel {

class cChannel : public ComObject {
 public:
  cChannel();
  ~cChannel() override;
  std::string_view ClassName() const noexcept override { return "cChannel"; }

  void Init();
  // Loads the plan from a reference database the caller already has open
  // (a validation run's); the calculator keeps no connection then.
  void Init(Connection& ref_cn);
  const std::string& plan_id() const noexcept { return plan_id_; }
  void plan_id(std::string v) { plan_id_ = std::move(v); }
  int16_t GetCentreChannel(double thefreq, const std::string& emi_rcp) const;
  // Whether GetCentreChannel can answer: plan "A30B", or a plan with a
  // channel spacing (none while its rf_plan row is missing or gives 0).
  bool HasChannels() const noexcept { return plan_id_ == "A30B" || spacing_ != 0.0F; }

 private:
  void OpenRefDb();
  void LoadPlan(Connection& cn);

  std::string plan_id_;
  std::unique_ptr<cDb> ref_db_;
  double up_base_ = 0;
  double down_base_ = 0;
  float spacing_ = 0;
};

}  // namespace nimbrel
