#pragma once
// ValidatorEntries: the validator entries a run calls, one slot per entry of
// the rule library. An empty slot is a validator that is not built yet: the
// run logs it as skipped and goes on, and never counts it as done. Wiring a
// validator in is one line of Built() in ValidatorEntries.cpp.
//
// Each entry creates its validator, calls it once and releases it; a failure
// is raised as nimbrel::Error with the validator's error number.

#include <cstdint>
#include <functional>
#include <string>

namespace nimbrel {

struct ValidatorEntries {
  using NoticeEntry = std::function<void(int32_t ntc_id)>;
  using BeamEntry = std::function<void(int32_t ntc_id, const std::string& beam_name, const std::string& emi_rcp)>;
  using GroupOfBeamEntry = std::function<void(int32_t ntc_id, const std::string& beam_name,
                                              const std::string& emi_rcp, int32_t grp_id)>;
  using GroupEntry = std::function<void(int32_t grp_id)>;
  using StationEntry = std::function<void(int32_t grp_id, int16_t seq_no, int16_t count)>;

  NoticeEntry ValArt7;
  GroupOfBeamEntry ValArt7Grp;
  StationEntry ValArt7EAsStn;
  NoticeEntry ValNotice;
  NoticeEntry ValGeo;
  NoticeEntry ValPlStrap;
  NoticeEntry ValNtcLnk;
  NoticeEntry ValStrap;
  NoticeEntry ValNgma;
  NoticeEntry ValStrapXtend;
  NoticeEntry ValNonGeo;
  NoticeEntry ValOrbit;
  NoticeEntry ValOrbitLnk;
  BeamEntry ValSBeam;
  GroupOfBeamEntry ValGrp;
  GroupEntry ValAssgn;
  GroupEntry ValEmiss;
  GroupEntry ValModChar;
  GroupEntry ValProvn;
  GroupEntry ValGPub;
  GroupEntry ValSAsStn;
  StationEntry ValEAsStn;
  NoticeEntry ValEstn;
  NoticeEntry ValEAntElev;
  BeamEntry ValEAnt;

  // The entries of the validators built into the rule library.
  static ValidatorEntries Built();
};

}  // namespace nimbrel
