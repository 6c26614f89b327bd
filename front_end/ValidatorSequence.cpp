#include "ValidatorSequence.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <exception>
#include <tuple>

#include "Error.h"
#include "ErrorTriple.h"
#include "NoticeContext.h"
#include "StoredValueError.h"
#include "cErrMsg.h"

namespace nimbrel {
namespace {

// Internal signal that the sequence has stopped; the outcome holds why.
struct Stop {};

// Run-time message of notice data that could not be read.
constexpr int16_t kNoticeDataUnreadMsg = 1;

bool BothNull(const Value& a, const Value& b) { return a.IsNull() && b.IsNull(); }

// The validators of a group's tables and stations work on the context the
// group validator leaves (the current group, the grp row's values): while
// the group validator is not built, they are skipped like it.
template <class Entry>
Entry BelowGroup(const ValidatorEntries& entries, const Entry& entry) {
  return entries.ValGrp ? entry : Entry();
}

// Right after the group validator of group grp_id: the finding of the
// value that kept it from reading the group's row, when it could not read
// it (the group did not become the current one). Every validator below
// the group then refuses it, and that value is where such a stop is at
// fault. Empty when the group was read.
NoticeContext::StopFinding UnreadGroupStop(int32_t grp_id) {
  const NoticeContext& ctx = CurNtc();
  return ctx.CurGrpId == grp_id ? NoticeContext::StopFinding{} : ctx.ValueStop;
}

// Run-time finding 1 (notice data that could not be read) of a stored
// value, naming its place, under the beam and the value's group.
void RecordUnreadValue(int32_t ntc_id, const std::string& beam_name, const std::string& emi_rcp,
                       const StoredValueError& e) {
  NoticeContext& ctx = CurNtc();
  int32_t nbr = 0;
  std::string src, dscr;
  FillErrorTriple(e, "", nbr, src, dscr);
  std::string flag = " ";
  cErrMsg().CreateRunTimeMsg(ntc_id, ctx.CurValNo, ctx.CurRulId, kNoticeDataUnreadMsg, beam_name, emi_rcp,
                             e.GrpId(), e.Table(), e.Field(), e.Stored(), nbr, src, dscr, flag);
}

// The sequence stops below a group: a group left unread is named as where.
[[noreturn]] void StopBelowGroup(const NoticeContext::StopFinding& unread) {
  if (!unread.text.empty()) CurNtc().ValueStop = unread;
  throw Stop();
}

}  // namespace

ValidatorSequence::ValidatorSequence(const ValidatorEntries& entries, const NoticeQueries& queries,
                                     std::function<void()> commit, std::function<void(const std::string&)> log)
    : entries_(entries), queries_(queries), commit_(std::move(commit)), log_(std::move(log)) {}

void ValidatorSequence::Fail(int32_t number, std::string text) {
  outcome_.failed = true;
  outcome_.err_nbr = number;
  outcome_.err_text = std::move(text);
  outcome_.end_steps = false;
}

template <class Entry, class... Args>
bool ValidatorSequence::Call(const char* name, const Entry& entry, bool tested, bool commit, Args&&... args) {
  if (!entry) {
    std::vector<std::string>& skipped = outcome_.skipped;
    if (std::find(skipped.begin(), skipped.end(), name) == skipped.end()) {
      skipped.emplace_back(name);
      log_(std::string(name) + ": skipped, validator not built yet");
    }
    return true;
  }
  CurNtc().LastStop = {};
  CurNtc().ValueStop = {};
  CurNtc().MissingRule = {};
  CurNtc().Unconverted = {};
  const auto failed = [&](int32_t number, std::string text) {
    Fail(number, std::move(text));
    outcome_.failed_call = fmt::format("{}({})", name, fmt::join(std::forward_as_tuple(args...), ", "));
    return false;
  };
  try {
    entry(std::forward<Args>(args)...);
  } catch (const StoredValueError& e) {
    // A value that no step of the entry reported: the report names it.
    RecordUnreadValue(CurNtc().CurNtcId, " ", " ", e);
    if (tested && e.Number() > 0) return failed(e.Number(), e.Description());
  } catch (const Error& e) {
    if (tested && e.Number() > 0) return failed(e.Number(), e.Description());
  } catch (const std::exception& e) {
    if (tested) return failed(err::kInvalidCall, e.what());
  }
  if (commit) commit_();
  return true;
}

ValidatorSequence::Outcome ValidatorSequence::Run(int32_t ntc_id, const NoticeData& notice, const Options& options) {
  outcome_ = Outcome();
  if (entries_.RunStarts) entries_.RunStarts();
  try {
    if (TakesArticle7Path(notice.prov)) {
      Article7(ntc_id);
    } else {
      Full(ntc_id, notice, options);
    }
  } catch (const Stop&) {
  } catch (const Error& e) {
    // A list query or a commit failed: the run cannot know what it skipped.
    Fail(e.Number() > 0 ? e.Number() : err::kInvalidCall, e.Description());
  } catch (const std::exception& e) {
    Fail(err::kInvalidCall, e.what());
  }
  return outcome_;
}

std::vector<int16_t> ValidatorSequence::Stations(int32_t ntc_id, const BeamEntry& beam, int32_t grp_id) {
  try {
    return queries_.GetEAsStnSeqNosForGrpId(grp_id);
  } catch (const StoredValueError& e) {
    // A station number the run cannot take (past 16 bits in a file's
    // column): the notice is at fault, so its report says which value, and
    // the run stops, since it cannot know which stations it would skip.
    RecordUnreadValue(ntc_id, beam.beam_name, beam.emi_rcp, e.InRow(grp_id, Value::Null()));
    Fail(e.Number(), e.Description());
    throw Stop();
  }
}

void ValidatorSequence::Article7(int32_t ntc_id) {
  if (!Call("ValArt7", entries_.ValArt7, true, false, ntc_id)) throw Stop();
  for (const BeamEntry& beam : queries_.GetBeamNameEmiRcp(ntc_id, true)) {
    for (const GroupEntry& grp : queries_.GetGrpIds(ntc_id, beam.beam_name, beam.emi_rcp)) {
      if (!Call("ValArt7Grp", entries_.ValArt7Grp, true, false, ntc_id, beam.beam_name, beam.emi_rcp, grp.grp_id))
        throw Stop();
      const std::vector<int16_t> stations = Stations(ntc_id, beam, grp.grp_id);
      const auto count = static_cast<int16_t>(stations.size());
      for (int16_t seq_no : stations) {
        if (!Call("ValArt7EAsStn", entries_.ValArt7EAsStn, true, false, grp.grp_id, seq_no, count)) throw Stop();
      }
    }
  }
}

void ValidatorSequence::Full(int32_t ntc_id, const NoticeData& notice, const Options& options) {
  if (!Call("ValNotice", entries_.ValNotice, true, true, ntc_id)) {
    if (outcome_.err_nbr != kNoticeContinueNbr) throw Stop();
    outcome_.end_steps = true;   // reported, then the end steps run
    return;
  }

  const std::string& type = notice.ntc_type;
  const bool is_space = IsSpaceType(type);
  const bool is_geo = type == "G";
  const bool is_earth = IsEarthType(type);
  if (!is_space && !is_earth) {
    Fail(err::kInvalidCall, "Unknown notice type '" + type + "' of notice " + std::to_string(ntc_id) +
                                "; only G, N, S, T and R can be validated");
    throw Stop();
  }

  if (is_space && is_geo) {
    if (!Call("ValGeo", entries_.ValGeo, true, true, ntc_id)) throw Stop();
    if (options.plan_notice) {
      if (!Call("ValPlStrap", entries_.ValPlStrap, true, false, ntc_id)) throw Stop();
      if (!Call("ValNtcLnk", entries_.ValNtcLnk, true, false, ntc_id)) throw Stop();
    }
    if (options.strap_opt == "Y") {
      if (!Call("ValStrap", entries_.ValStrap, true, true, ntc_id)) throw Stop();
      if (!Call("ValNgma", entries_.ValNgma, true, true, ntc_id)) throw Stop();
      if (!Call("ValStrapXtend", entries_.ValStrapXtend, true, true, ntc_id)) throw Stop();
    }
  }
  if (is_space && !is_geo) {
    if (!Call("ValNonGeo", entries_.ValNonGeo, true, true, ntc_id)) throw Stop();
    if (!Call("ValOrbit", entries_.ValOrbit, true, true, ntc_id)) throw Stop();
    if (!Call("ValOrbitLnk", entries_.ValOrbitLnk, true, true, ntc_id)) throw Stop();
  }
  if (is_space) SpaceBeams(ntc_id, options.partial_merge);
  if (is_earth) {
    if (!Call("ValEstn", entries_.ValEstn, true, false, ntc_id)) throw Stop();
    Call("ValEAntElev", entries_.ValEAntElev, false, true, ntc_id);
    EarthBeams(ntc_id);
  }
}

void ValidatorSequence::SpaceBeams(int32_t ntc_id, bool partial_merge) {
  for (const BeamEntry& beam : queries_.GetBeamNameEmiRcp(ntc_id, true)) {
    if (partial_merge && BothNull(beam.act_code, beam.f_fdg_reqd)) continue;
    if (!Call("ValSBeam", entries_.ValSBeam, true, true, ntc_id, beam.beam_name, beam.emi_rcp)) throw Stop();
    for (const GroupEntry& grp : queries_.GetGrpIds(ntc_id, beam.beam_name, beam.emi_rcp)) {
      if (partial_merge && BothNull(grp.act_code, grp.f_fdg_reqd)) continue;
      const int32_t g = grp.grp_id;
      if (!Call("ValGrp", entries_.ValGrp, true, true, ntc_id, beam.beam_name, beam.emi_rcp, g)) throw Stop();
      const NoticeContext::StopFinding unread = UnreadGroupStop(g);
      if (!Call("ValAssgn", BelowGroup(entries_, entries_.ValAssgn), true, true, g) ||
          !Call("ValEmiss", BelowGroup(entries_, entries_.ValEmiss), true, true, g) ||
          !Call("ValModChar", BelowGroup(entries_, entries_.ValModChar), true, true, g) ||
          !Call("ValProvn", BelowGroup(entries_, entries_.ValProvn), true, true, g) ||
          !Call("ValGPub", BelowGroup(entries_, entries_.ValGPub), true, true, g) ||
          !Call("ValSAsStn", BelowGroup(entries_, entries_.ValSAsStn), true, true, g))
        StopBelowGroup(unread);
      const std::vector<int16_t> stations = Stations(ntc_id, beam, g);
      const auto count = static_cast<int16_t>(stations.size());
      for (int16_t seq_no : stations) {
        if (!Call("ValEAsStn", BelowGroup(entries_, entries_.ValEAsStn), true, true, g, seq_no, count)) throw Stop();
      }
    }
  }
}

void ValidatorSequence::EarthBeams(int32_t ntc_id) {
  for (const BeamEntry& beam : queries_.GetBeamNameEmiRcp(ntc_id, false)) {
    if (!Call("ValEAnt", entries_.ValEAnt, true, true, ntc_id, beam.beam_name, beam.emi_rcp)) throw Stop();
    for (const GroupEntry& grp : queries_.GetGrpIds(ntc_id, beam.beam_name, beam.emi_rcp)) {
      const int32_t g = grp.grp_id;
      if (!Call("ValGrp", entries_.ValGrp, true, true, ntc_id, beam.beam_name, beam.emi_rcp, g)) throw Stop();
      const NoticeContext::StopFinding unread = UnreadGroupStop(g);
      if (!Call("ValAssgn", BelowGroup(entries_, entries_.ValAssgn), true, true, g) ||
          !Call("ValEmiss", BelowGroup(entries_, entries_.ValEmiss), true, true, g) ||
          !Call("ValProvn", BelowGroup(entries_, entries_.ValProvn), true, true, g) ||
          !Call("ValGPub", BelowGroup(entries_, entries_.ValGPub), true, true, g))
        StopBelowGroup(unread);
    }
  }
}

}  // namespace nimbrel
