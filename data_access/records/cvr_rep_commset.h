#pragma once
// cvr_rep_commset: read-only selection of a notice's validation report
// header (vr_rep_com), family F. Reposition passes over every failure; a key
// value is read as a 32-bit notice id and searched in ntc_id.
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: Init as RecordSetBase.h with the source "cvr_rep_commset:Init".

#include <cstdint>

#include "RecordSet.h"
#include "cvr_rep_comm.h"

namespace nimbrel {

class cvr_rep_commset : public RecordSet<cvr_rep_comm, SetFamily::F> {
 public:
  cvr_rep_commset();
  void Init(int32_t ntc_id);
};

}  // namespace nimbrel
