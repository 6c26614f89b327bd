#pragma once
// cC2I_SE: one row of c2i_se, the single-entry C/I value between four groups
// (wanted up and down, interfering up and down) at an associated earth
// station. se_c2i's let converts to a double (Null and Empty kept; 13 for a
// value that is no number). A value holder (Record.h).

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CC2I_SE_COLUMNS(X)   \
  X(seq_e_as, Variant, col::kNone)   \
  X(se_c2i, Double, col::kNone)      \
  X(grp_id_adn, Variant, col::kNone) \
  X(grp_id_aup, Variant, col::kNone) \
  X(grp_id_idn, Variant, col::kNone) \
  X(grp_id_iup, Variant, col::kNone)

class cC2I_SE : public Record {
  NIMBREL_RECORD_MEMBERS(cC2I_SE, NIMBREL_CC2I_SE_COLUMNS)
};

}  // namespace nimbrel
