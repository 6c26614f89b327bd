#pragma once
// EAsStnBeamRows: the associated earth stations of one beam's groups, read
// in one statement for the two readers that would otherwise each read them
// all: the group reads (EAsStnGroupRows: each station as a record, loaded
// as the plain group read loads it) and the same-name comparison (the
// stations of a text name with the compared columns as read). The
// statement names the record's columns of e_as_stn, so each value comes
// from the same engine with the same declared type as in the group's own
// read; an outer join lists the beam's groups without stations too, so that
// a group of the beam is told from a group of another beam.
//
// Only on SQLite, where the group read is such a plain read; elsewhere, or
// when the read fails (a column an older database lacks, a value a record
// column cannot take), it answers for nothing and each reader reads as
// before, meeting the same faults. Kept for one connection's transaction
// (TransactionStamp: a run writes no grp or e_as_stn row) and one notice,
// beam and code; emptied when any of them is another, kept for nothing
// outside a transaction. One per thread, as the run's NoticeContext.

#include <array>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TransactionStamp.h"
#include "Value.h"

namespace nimbrel {

class Connection;
class cE_AS_STN;

class EAsStnBeamRows {
 public:
  // The columns the same-name comparison compares, in the order it
  // compares them (its finding names the first that differs).
  static constexpr std::string_view kCompared[] = {"ctry",    "stn_type", "long_deg", "long_ew", "long_min",   "long_sec",
                                                   "lat_deg", "lat_ns",   "lat_min",  "lat_sec", "noise_t",    "gain",
                                                   "bmwdth",  "diag_e",   "pattern_id", "ant_diam"};
  static constexpr size_t kComparedCount = std::size(kCompared);

  // A station whose name the comparison's query takes (a text equal to
  // itself made text: Null and blob names are left out): the name and the
  // compared columns as read.
  struct Named {
    std::string name;
    std::array<Value, kComparedCount> compared;
  };
  using Stations = std::vector<std::shared_ptr<cE_AS_STN>>;

  static EAsStnBeamRows& OfThread();

  // Whether the stations of the beam (ntc_id, beam, emi) as read on cn
  // answer, read now when not kept. Only then do Group and Named answer.
  bool Answers(Connection& cn, int32_t ntc_id, const std::string& beam, const std::string& emi);
  // Group grp_id's stations in seq_no order; nullptr when the beam has no
  // such group.
  const Stations* Group(int32_t grp_id) const;
  // The named stations in the order of the groups' keys, then seq_no;
  // nullptr when a name the query takes could not be read as text (the
  // comparison then reads on its own and meets it).
  const std::vector<Named>* NamedStations() const { return names_readable_ ? &named_ : nullptr; }

 private:
  void Read(Connection& cn);
  void Forget();

  TransactionStamp stamp_;
  bool read_ = false;
  bool usable_ = false;
  bool names_readable_ = false;
  int32_t ntc_id_ = 0;
  std::string beam_, emi_;
  // The beam's groups in grp_id order, each with its stations.
  std::vector<std::pair<int32_t, Stations>> groups_;
  std::vector<Named> named_;
};

}  // namespace nimbrel
