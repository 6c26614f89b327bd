#pragma once

// The group's date of bringing into use (d_inuse) against the notice's
// reference date, by notification reason or, in plan mode, by validation
// category; and the f_ap30b_art6 flag of notices under "A30B#6.25".
// Hard-coded checks of the group validator: they answer through the
// GroupCheck they are given (contract in GroupCheck.h).

#include "GroupCheck.h"

namespace nimbrel {

class GrpDateChecks {
 public:
  // Outside plan mode.
  static void XtendValOfDInUse(GroupCheck& check);
  // Plan mode, administration mode.
  static void plan_XtendValOfDInUse(GroupCheck& check);
  static void XtendValOfFAp30bArt6(GroupCheck& check);
};

}  // namespace nimbrel
