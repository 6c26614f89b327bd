#pragma once
// ValidatorSequence: the order in which a run calls the validators of the
// rule library: the Article-7 path, or the notice, position, strap and link
// validators and the loops over beams, groups and associated earth stations.
//
// It borrows the entries, the notice queries and the two callbacks for its
// duration. A validator that is not built yet (an empty entry) is logged as
// skipped once per run and never counted as done; so are the validators of
// a group's tables and stations while the group validator is not built,
// since they work on the context it leaves. A failure (error number
// above 0) ends the sequence; so does a list query that fails or a notice of
// an unknown type, so a run never reports completion over lists it could not
// read; a station number the list cannot take is reported in the notice's
// report first. Before each entry it forgets the last stop finding (and the
// noted unconverted value and its finding) of the notice context, so that
// what a failed entry leaves there is its own; but a validator below a
// group that the group validator could not read for a value it could not
// convert stops on that value, which it names as where. After each committing step the `commit`
// callback runs (the run passes one that commits on a server database and
// does nothing on a file).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "NoticeQueries.h"
#include "ValidatorEntries.h"

namespace nimbrel {

class ValidatorSequence {
 public:
  struct Options {
    bool plan_notice = false;
    std::string strap_opt = "N";
    bool partial_merge = false;
  };

  struct Outcome {
    bool failed = false;     // the sequence stopped on a failure
    int32_t err_nbr = 0;
    std::string err_text;
    bool end_steps = true;   // the run goes on with its end steps
    std::string failed_call;  // the entry that failed and its arguments: "ValGrp(126500001, B1, E, 101)"
    std::vector<std::string> skipped;  // validators not built yet, in the order met
  };

  ValidatorSequence(const ValidatorEntries& entries, const NoticeQueries& queries, std::function<void()> commit,
                    std::function<void(const std::string&)> log);

  Outcome Run(int32_t ntc_id, const NoticeData& notice, const Options& options);

  // The notice validator's number after which the run still ends normally.
  static constexpr int32_t kNoticeContinueNbr = 85;

  // Whether a notice of this provision takes the Article-7 path (the
  // provision compared exactly: "7.2 " does not).
  static bool TakesArticle7Path(const std::string& prov) { return prov == "7.2" || prov == "A30B#7.2"; }
  // The notice types of a space network (geostationary or not) and of an
  // earth station; no other type can be validated.
  static bool IsSpaceType(const std::string& ntc_type) { return ntc_type == "G" || ntc_type == "N"; }
  static bool IsEarthType(const std::string& ntc_type) {
    return ntc_type == "S" || ntc_type == "T" || ntc_type == "R";
  }

 private:
  void Article7(int32_t ntc_id);
  void Full(int32_t ntc_id, const NoticeData& notice, const Options& options);
  void SpaceBeams(int32_t ntc_id, bool partial_merge);
  void EarthBeams(int32_t ntc_id);
  // The group's station numbers (GetEAsStnSeqNosForGrpId). A number the
  // list cannot take is recorded as run-time finding 1 naming its table,
  // field and value, under the beam and group, and ends the sequence.
  std::vector<int16_t> Stations(int32_t ntc_id, const BeamEntry& beam, int32_t grp_id);

  // Calls one entry: true to go on. An empty entry is logged and skipped; a
  // failure with a number above 0 sets the outcome (when `tested`). A stored
  // value the entry could not convert and did not report is recorded first
  // (run-time finding 1, naming its place). `commit` commits after a call
  // that ran.
  template <class Entry, class... Args>
  bool Call(const char* name, const Entry& entry, bool tested, bool commit, Args&&... args);
  void Fail(int32_t number, std::string text);

  const ValidatorEntries& entries_;
  const NoticeQueries& queries_;
  std::function<void()> commit_;
  std::function<void(const std::string&)> log_;
  Outcome outcome_;
};

}  // namespace nimbrel
