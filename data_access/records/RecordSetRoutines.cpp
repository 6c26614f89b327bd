/*
 * Upkeep of a notice's or group's stored rows, each job done by a record set local to the routine.
 * RebuildNoticeFreq hands on to UpdateNoticeFreqMinMax, so the ranges come from the rows just
 * built.
 */
#include "RecordSetRoutines.h"

#include <string>

#include "Error.h"
#include "cE_ANTset.h"
#include "cFREQset.h"
#include "cGRPset.h"
#include "cNOTICEset.h"
#include "cPROVNset.h"
#include "cS_BEAMset.h"

namespace nimbrel {

void SetNoticeModR(int32_t ntc_id) {
  cNOTICEset notice;
  notice.Init(Value(ntc_id));
  auto rec = notice.CurrentObject();
  // An id without a notice row gives no current object, and setting f_mod below would go through a
  // null pointer.
  if (!rec) Raise(err::kObjectNotSet, "SetNoticeModR");
  rec->f_mod(Value(std::string("R")));
  // Until this call the "R" stands only in the record object.
  notice.Save();
}

void UpdateNoticeFreqMinMax(int32_t ntc_id) {
  cNOTICEset notice;
  notice.UpdateMyGroupsFreqStuff(ntc_id);
  notice.UpdatemyBeamsFreqStuff(ntc_id);
}

void RebuildNoticeFreq(int32_t ntc_id, const Value& thetemplate) {
  cFREQset freq;
  freq.BuildFreqforNotice(ntc_id, thetemplate);
  UpdateNoticeFreqMinMax(ntc_id);
}

void UpdateGroupAndBeamFreqMinMax(int32_t grp_id) {
  cGRPset groups;
  groups.UpdateGroupFreqMinMax(grp_id);
  groups.UpdateGrpsBeamFreqMinMax(grp_id);
}

void RenumberGroupProvns(int32_t grp_id) {
  cPROVNset provisions;
  provisions.ReNumberSeq(grp_id);
}

void DeleteNoticeEAnts(int32_t ntc_id) {
  cE_ANTset antennas;
  // RemoveALL works on the set's open selection, so Init has to come first and decides what is
  // deleted.
  antennas.Init(Value(ntc_id), Value(std::string("ALL")), Value::Null());
  antennas.RemoveALL();
}

void DeleteNoticeSBeams(int32_t ntc_id) {
  cS_BEAMset beams;
  beams.Init(Value(ntc_id), Value(std::string("ALL")), Value::Null());
  beams.RemoveALL();
}

}  // namespace nimbrel
