#pragma once

// How a group states its service area: by srv_area rows or by a diagram
// (diag_area), not both, and in administration mode at least one of them
// unless it is a sensor group; and an area_no only where the group
// modifies another (act_code "M", outside administration mode). Hard-coded
// checks of the group validator (contract in GroupCheck.h); the diag_area
// findings carry an empty parameter text.

#include "GroupCheck.h"

namespace nimbrel {

class GrpAreaChecks {
 public:
  static void XtendValOfDiagArea(GroupCheck& check);
  // Plan notices state their areas otherwise: nothing to report.
  static void plan_XtendValOfDiagArea(GroupCheck& check);
  static void XtendValOfAreaNo(GroupCheck& check);
};

}  // namespace nimbrel
