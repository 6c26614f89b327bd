#pragma once
// ValidatorEntries: the validator entries a run calls, one slot per entry of
// the rule library. An empty slot is a validator that is not built yet: the
// run logs it as skipped and goes on, and never counts it as done. Wiring a
// validator in is one line of Built() in ValidatorEntries.cpp.
//
// An entry creates its validator, calls it once and releases it, unless the
// validator's members carry over from call to call: then its slots share one
// object through a KeptValidator (the Article-7 path: ValArt7 starts the
// object, its group and station entries use it; an associated-station
// validator: one object for all stations of a group, a new one for the next
// group). A failure is raised as nimbrel::Error with the validator's error
// number.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace nimbrel {

// One validator object that several calls of a run share. Copies share the
// object, so the lambdas of several slots may each hold one.
template <class V>
class KeptValidator {
 public:
  // A new object, replacing the one kept.
  V& Fresh() const {
    *kept_ = Kept{std::make_unique<V>(), 0};
    return *kept_->object;
  }
  // The object kept, created when there is none.
  V& Current() const {
    if (!kept_->object) kept_->object = std::make_unique<V>();
    return *kept_->object;
  }
  // The object kept for `key` (a group id): a new one when the key changes.
  V& For(int32_t key) const {
    if (!kept_->object || kept_->key != key) *kept_ = Kept{std::make_unique<V>(), key};
    return *kept_->object;
  }
  // Lets the object kept go: the next call starts a new one.
  void Forget() const { *kept_ = Kept{}; }
  bool Holds() const { return kept_->object != nullptr; }

 private:
  struct Kept {
    std::unique_ptr<V> object;
    int32_t key = 0;
  };
  std::shared_ptr<Kept> kept_ = std::make_shared<Kept>();
};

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
  // Called before the first entry of every run: what the entries keep from
  // call to call belongs to one run (the window runs one notice after
  // another with the same entries).
  std::function<void()> RunStarts;

  // The entries of the validators built into the rule library.
  static ValidatorEntries Built();
};

}  // namespace nimbrel
