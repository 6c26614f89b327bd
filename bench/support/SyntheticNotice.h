#pragma once
// SyntheticNotice: writes a geostationary space notice of a chosen size into
// a notice database that already has the notice schema: the notice and
// com_el rows, its position, `beams` beams (emission and reception taking
// turns), `groups` groups per beam and, per group, its class of station,
// service area, provision and publication rows, `assignments` assignments
// (with their freq rows), `emissions` emissions (each with its modulation
// characteristics) and `stations` associated earth stations (each with its
// class of station); every tenth group of a beam has one associated space
// station in place of the earth stations. With `non_geo` it is
// a non-geostationary notice instead: a non_geo row with its latitude bands
// in place of the geo row, and `planes` circular orbital planes of
// `satellites` satellites each (orbit, phase), every satellite carrying
// every beam (orbit_lnk). The values are plausible for the demo rules, so
// that a run walks every row; some findings are expected all the same.
//
// Group ids run from first_grp_id upwards, one per group. Every value reaches
// SQL as a bound parameter; all rows are written in one transaction.

#include <cstdint>
#include <string>
#include <vector>

namespace nimbrel {

class Connection;

struct SyntheticNoticeSize {
  int beams = 4;
  int groups = 5;        // per beam
  int assignments = 20;  // per group
  int emissions = 4;     // per group
  int stations = 3;      // per group
  int32_t first_grp_id = 400000001;
  bool non_geo = false;
  int planes = 3;        // non-geostationary only
  int satellites = 2;    // per plane
};

class SyntheticNotice {
 public:
  static void Write(Connection& cn, int32_t ntc_id, const SyntheticNoticeSize& size);

  // The tables Write fills for a notice of that kind, with the column that
  // ties their rows to the notice: "ntc_id" (the notice's id) or "grp_id"
  // (one of its groups).
  struct TableKey {
    std::string table;
    std::string key;
  };
  static std::vector<TableKey> Tables(bool non_geo);

  // Rows Write puts into the database for that size.
  static int64_t RowCount(const SyntheticNoticeSize& size);
};

}  // namespace nimbrel
