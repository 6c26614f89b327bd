#pragma once

// The group's classes of station (srv_cls.stn_cls) against the plan, the
// notice and the beam, and the duplicate service-class rows (a class and
// nature of service that an earlier row of the group already gives).
// XtendValOfStnCls also records which classes the group has: GrpHasEcClass
// and GrpHasEsClass of the run's context and GrpHasEdErClass of the group,
// read later by the structure check and the emission power checks; once set
// they stay set for the rest of the group. Hard-coded checks of the group
// validator (contract in GroupCheck.h); the row under test is the GroupRow's
// current srv_cls row.

#include "GroupCheck.h"

namespace nimbrel {

class GrpStnClsChecks {
 public:
  // Plan mode.
  static void plan_XtendValOfStnCls(GroupCheck& check);
  // Outside plan mode.
  static void XtendValOfStnCls(GroupCheck& check);
  // The duplicate check of srv_cls.nat_srv.
  static void DuplValOfNatSrv(GroupCheck& check);
};

}  // namespace nimbrel
