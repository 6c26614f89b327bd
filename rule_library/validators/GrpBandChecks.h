#pragma once

// The group's bandwidth, power and frequency edges: the bandwidth (kHz)
// against the plan's limits and channels in plan mode, or against the
// sr_type limits and the reference list of maximum bandwidths by upper
// frequency; a maximum power required on transmitting groups without
// sr_type and refused on receiving ISS beams; pfd_pk_7g required on
// transmitting EC groups near 7 GHz; and, in plan mode, each frequency edge
// in a plan band of the group's direction. Hard-coded checks of the group
// validator (contract in GroupCheck.h).

#include "GroupCheck.h"

namespace nimbrel {

class GrpBandChecks {
 public:
  static void plan_XtendValOfBdwdth(GroupCheck& check);
  static void XtendValOfBdwdth(GroupCheck& check);
  static void XtendValOfPwrMax(GroupCheck& check);
  static void XtendValOfPfdPk7g(GroupCheck& check);
  // freq_min and freq_max alike: the field's own value.
  static void XtendValOfFreqEdge(GroupCheck& check);
};

}  // namespace nimbrel
