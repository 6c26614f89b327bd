#pragma once
// cORBIT_LNKset: which beam works with which satellite of which orbital plane
// (table orbit_lnk), record-set shape C. Init selects a notice's links,
// narrowed by each key that is given (beam name and code when not empty
// text, plane and satellite when not Null), always ordered by plane and
// satellite (orderby is kept but not used). Reposition searches orb_sat_id.
// AddNew sets all five keys (the beam name trimmed). The load stops quietly
// at the first column it cannot read; the write passes over columns the
// table lacks and raises every other failure.
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: as RecordSetBase.h with the sources "corbit_lnkset:Init",
// ":Reposition", ":AddNew", ":Save", ":Remove", ":RemoveALL" and the merge
// refusals ":AddNew", ":REMOVE".

#include <cstdint>
#include <string>

#include "RecordSet.h"
#include "cORBIT_LNK.h"

namespace nimbrel {

class cORBIT_LNKset : public RecordSet<cORBIT_LNK, SetFamily::C> {
 public:
  cORBIT_LNKset();
  void Init(const Value& ntc_id, const std::string& emi_rcp, const std::string& beam_name, const Value& orb_id,
            const Value& orb_sat_id);
  void AddNew(int32_t ntc_id, const std::string& emi_rcp, const std::string& beam_name, int16_t orb_id,
              int16_t orb_sat_id);
};

}  // namespace nimbrel
