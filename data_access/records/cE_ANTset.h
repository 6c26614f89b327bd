#pragma once
// cE_ANTset: the antennas of an earth-station notice (table e_ant),
// record-set shape D, selected and searched as the beams are
// (BeamRecordSet.h) but without the notice-id test. Deleting an antenna
// deletes its groups first. The load and the write raise every failure,
// a missing column included. AddNew on a set without a selection opens the
// notice's antennas unordered and without loading a row.
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: as RecordSetBase.h with the sources "cE_ANTset:Init",
// ":Reposition", ":Addnew", ":Save", ":Remove", ":RemoveAll"; merge refusals
// ":AddNew" and ":Remove".

#include <cstdint>

#include "BeamRecordSet.h"
#include "cE_ANT.h"

namespace nimbrel {

class cE_ANTset : public BeamRecordSet<cE_ANT> {
 public:
  cE_ANTset();
  void Init(const Value& ntc_id, const Value& EmiRcp, const Value& beam_name);
  void AddNew(int32_t ntc_id);

 protected:
  void RemoveDependants() override;
};

}  // namespace nimbrel
