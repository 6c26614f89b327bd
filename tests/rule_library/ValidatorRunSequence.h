#pragma once
// The validators of a run of one notice, called after Init by the program's
// own ValidatorSequence over the built entries, with the options a run
// derives from the notice and from Init's straps option. A validator test
// reaches the state it checks the way a run reaches it, instead of setting
// the context by hand.
//
// Every entry goes through the hooks: `before` sees each call first and may
// stop the walk there (answering false), `instead` may take a call over with
// the test's own object (answering true), `after` sees each call that ran,
// failed or not.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "Connection.h"
#include "NoticeContext.h"
#include "NoticeQueries.h"
#include "ValidatorEntries.h"
#include "ValidatorSequence.h"

namespace nimbrel::validator_test {

// One call of the sequence: the entry's name and its arguments. The calls
// below a group carry the group's beam too.
struct RunStep {
  std::string entry;  // "ValNotice", "ValSBeam", "ValGrp", "ValAssgn", ...
  std::string beam_name = {};
  std::string emi_rcp = {};
  int32_t grp_id = 0;
  int16_t seq_no = 0;
};

struct RunHooks {
  std::function<bool(const RunStep&)> before = {};
  std::function<bool(const RunStep&)> instead = {};
  std::function<void(const RunStep&)> after = {};
};

class ValidatorRunSequence {
 public:
  ValidatorRunSequence(std::shared_ptr<Connection> notices, RunHooks hooks)
      : cn_(std::move(notices)), hooks_(std::move(hooks)) {}

  // The number of the error that ended the sequence; 0 when it ran to its
  // end or `before` stopped it.
  int32_t Run(int32_t ntc_id) {
    NoticeQueries queries(cn_);
    NoticeData notice;
    if (!queries.GetNtcData(ntc_id, notice)) return 0;
    ValidatorSequence::Options options;
    options.plan_notice = notice.plan_notice;
    options.strap_opt = CurNtc().StrapsVal ? "Y" : "N";
    // The sequence borrows the entries for its duration.
    const ValidatorEntries entries = Hooked(ValidatorEntries::Built());
    ValidatorSequence sequence(entries, queries, [] {}, [](const std::string&) {});
    try {
      const ValidatorSequence::Outcome outcome = sequence.Run(ntc_id, notice, options);
      return outcome.failed ? outcome.err_nbr : 0;
    } catch (const Stopped&) {
      return 0;
    }
  }

 private:
  // Thrown by a hook to end the walk: no std::exception, so the sequence
  // lets it through as it stands.
  struct Stopped {};

  void Through(const RunStep& step, const std::function<void()>& entry) {
    if (hooks_.before && !hooks_.before(step)) throw Stopped{};
    try {
      if (!(hooks_.instead && hooks_.instead(step))) entry();
    } catch (...) {
      if (hooks_.after) hooks_.after(step);
      throw;
    }
    if (hooks_.after) hooks_.after(step);
  }

  ValidatorEntries Hooked(ValidatorEntries e) {
    const auto notice = [this](const char* name, ValidatorEntries::NoticeEntry& slot) {
      slot = [this, name, entry = slot](int32_t id) { Through({name}, [&] { entry(id); }); };
    };
    const auto beam = [this](const char* name, ValidatorEntries::BeamEntry& slot) {
      slot = [this, name, entry = slot](int32_t id, const std::string& b, const std::string& er) {
        beam_ = b;
        emi_rcp_ = er;
        Through({name, b, er}, [&] { entry(id, b, er); });
      };
    };
    const auto group_of_beam = [this](const char* name, ValidatorEntries::GroupOfBeamEntry& slot) {
      slot = [this, name, entry = slot](int32_t id, const std::string& b, const std::string& er, int32_t g) {
        beam_ = b;
        emi_rcp_ = er;
        Through({name, b, er, g}, [&] { entry(id, b, er, g); });
      };
    };
    const auto group = [this](const char* name, ValidatorEntries::GroupEntry& slot) {
      slot = [this, name, entry = slot](int32_t g) { Through({name, beam_, emi_rcp_, g}, [&] { entry(g); }); };
    };
    const auto station = [this](const char* name, ValidatorEntries::StationEntry& slot) {
      slot = [this, name, entry = slot](int32_t g, int16_t seq_no, int16_t count) {
        Through({name, beam_, emi_rcp_, g, seq_no}, [&] { entry(g, seq_no, count); });
      };
    };
    notice("ValArt7", e.ValArt7);
    group_of_beam("ValArt7Grp", e.ValArt7Grp);
    station("ValArt7EAsStn", e.ValArt7EAsStn);
    notice("ValNotice", e.ValNotice);
    notice("ValGeo", e.ValGeo);
    notice("ValPlStrap", e.ValPlStrap);
    notice("ValNtcLnk", e.ValNtcLnk);
    notice("ValStrap", e.ValStrap);
    notice("ValNgma", e.ValNgma);
    notice("ValStrapXtend", e.ValStrapXtend);
    notice("ValNonGeo", e.ValNonGeo);
    notice("ValOrbit", e.ValOrbit);
    notice("ValOrbitLnk", e.ValOrbitLnk);
    beam("ValSBeam", e.ValSBeam);
    group_of_beam("ValGrp", e.ValGrp);
    group("ValAssgn", e.ValAssgn);
    group("ValEmiss", e.ValEmiss);
    group("ValModChar", e.ValModChar);
    group("ValProvn", e.ValProvn);
    group("ValGPub", e.ValGPub);
    group("ValSAsStn", e.ValSAsStn);
    station("ValEAsStn", e.ValEAsStn);
    notice("ValEstn", e.ValEstn);
    notice("ValEAntElev", e.ValEAntElev);
    beam("ValEAnt", e.ValEAnt);
    return e;
  }

  std::shared_ptr<Connection> cn_;
  RunHooks hooks_;
  std::string beam_, emi_rcp_;
};

}  // namespace nimbrel::validator_test
