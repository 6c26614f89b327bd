#pragma once

// The administrative fields of a group row: its operating agency and
// responsible administration against the reference lists of the notice's
// administration, an attch_reg that the group's classes and band require,
// and a group action code that a beam modified by the notice requires.
// Hard-coded checks of the group validator (contract in GroupCheck.h).
//
// The reference lists are looked up by administration through the
// reference store's index, so a row is found wherever the list's order
// places it (the loader sorts the lists without regard to case).

#include "GroupCheck.h"

namespace nimbrel {

class GrpAdminChecks {
 public:
  static void XtendValOfOpAgcy(GroupCheck& check);
  static void XtendValOfAdmResp(GroupCheck& check);
  static void XtendValOfAttchReg(GroupCheck& check);
  static void XtendValOfGrpActCode(GroupCheck& check);
};

}  // namespace nimbrel
