#pragma once

// The group's noise temperature (grp.noise_t). In plan mode, on receiving
// beams: limits by validation category and band, and, once per beam, one
// noise temperature for the beam's groups of each plan band. Outside plan
// mode: whether the group must or must not state one (notice kind,
// direction, sr_type), the same value for every group of the beam, and for
// earth stations under "9.7A" the ratio of antenna gain to noise
// temperature. Hard-coded checks of the group validator (contract in
// GroupCheck.h).
//
// The plan check remembers in the run's context (LastNoiseTBeam, cleared by
// each run's Init) the beam whose groups it last compared, so that the
// comparison runs for the first group of a beam only.

#include "GroupCheck.h"

namespace nimbrel {

class GrpNoiseTChecks {
 public:
  static void plan_XtendValOfGrpNoiseT(GroupCheck& check);
  static void XtendValOfGrpNoiseT(GroupCheck& check);
};

}  // namespace nimbrel
