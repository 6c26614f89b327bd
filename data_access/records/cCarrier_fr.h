#pragma once
// cCarrier_fr: one row of carrier_fr, a carrier frequency of an emission of
// a group (grp_id, seq_emiss), numbered by seq_no within the emission. A
// value holder (Record.h).

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CCARRIER_FR_COLUMNS(X) \
  X(grp_id, Variant, col::kNone)       \
  X(seq_no, Variant, col::kNone)       \
  X(seq_emiss, Variant, col::kNone)    \
  X(freq_carr, Variant, col::kNone)

class cCarrier_fr : public Record {
  NIMBREL_RECORD_MEMBERS(cCarrier_fr, NIMBREL_CCARRIER_FR_COLUMNS)
};

}  // namespace nimbrel
