#pragma once
// cDiag_Mod_Char: one row of diag_mod_char, a numbered diagram of a type attached to a
// group's emission (seq_emiss).
// A value holder (Record.h) that clients may also create.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CDIAG_MOD_CHAR_COLUMNS(X) \
  X(grp_id, Variant, col::kNone) \
  X(seq_emiss, Variant, col::kNone) \
  X(diag_no, Variant, col::kNone) \
  X(diag_type, Variant, col::kNone)

class cDiag_Mod_Char : public Record {
  NIMBREL_RECORD_MEMBERS(cDiag_Mod_Char, NIMBREL_CDIAG_MOD_CHAR_COLUMNS)
};

}  // namespace nimbrel
