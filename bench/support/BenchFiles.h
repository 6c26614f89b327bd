#pragma once
// What the run benchmarks share: a work folder of their own, copies of the
// demo rules and reference databases with a settings file naming them, the
// synthetic notices of a size factor, and the small statistics they print.

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "SyntheticNotice.h"

namespace nimbrel::bench {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A folder of its own for the databases, the settings and the ODBC files,
// removed with all it holds.
class WorkDir {
 public:
  WorkDir() {
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/nimbrel-bench-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a work folder");
    path_ = pattern;
  }
  ~WorkDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  WorkDir(const WorkDir&) = delete;
  WorkDir& operator=(const WorkDir&) = delete;
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Copies a demo database of demo_dir into dir; gives the copy's path.
inline std::string CopyDemo(const std::string& demo_dir, const WorkDir& dir, const std::string& name) {
  const std::string to = dir.File(name);
  std::filesystem::copy_file(demo_dir + "/" + name, to, std::filesystem::copy_options::overwrite_existing);
  return to;
}

// Copies the demo rules and reference databases into dir and writes the
// settings file QX_SOFT.ini naming them, followed by `more` (further
// sections); points this process's settings and ODBC files into dir.
inline void UseDemoSettings(const std::string& demo_dir, const WorkDir& dir, const std::string& more = "") {
  setenv("NIMBREL_INI", dir.File("QX_SOFT.ini").c_str(), 1);
  setenv("ODBCINI", dir.File("odbc.ini").c_str(), 1);
  setenv("ODBCSYSINI", dir.Path().c_str(), 1);
  std::ofstream(dir.File("QX_SOFT.ini")) << "[GLOBAL]\nPellidordb=" << CopyDemo(demo_dir, dir, "demo_reference.db3")
                                         << "\nVALDBV6=" << CopyDemo(demo_dir, dir, "demo_rules.db3")
                                         << "\nVALDBV6PLANS=" << CopyDemo(demo_dir, dir, "demo_plan_rules.db3")
                                         << "\n" << more;
}

struct Notice {
  int32_t id;
  SyntheticNoticeSize size;
};

constexpr int32_t kGeoId = 126600001;
constexpr int32_t kNonGeoId = 126600002;

// At 1x a geostationary notice of 8 beams and a non-geostationary one of 2
// beams with 3 orbital planes, 10 groups per beam; a larger size has that
// many times the beams.
inline std::vector<Notice> NoticesOfFactor(int factor) {
  SyntheticNoticeSize geo;
  geo.beams = 8 * factor;
  geo.groups = 10;
  geo.assignments = 20;
  geo.emissions = 4;
  geo.stations = 3;
  SyntheticNoticeSize non_geo = geo;
  non_geo.non_geo = true;
  non_geo.beams = 2 * factor;
  non_geo.first_grp_id = geo.first_grp_id + geo.beams * geo.groups;
  return {{kGeoId, geo}, {kNonGeoId, non_geo}};
}

inline int64_t GroupsOf(const std::vector<Notice>& notices) {
  int64_t n = 0;
  for (const Notice& notice : notices) n += static_cast<int64_t>(notice.size.beams) * notice.size.groups;
  return n;
}

inline int64_t BeamsOf(const std::vector<Notice>& notices) {
  int64_t n = 0;
  for (const Notice& notice : notices) n += notice.size.beams;
  return n;
}

// The statement that reads every row of a table of one notice, all columns.
inline std::string BareSelect(const SyntheticNotice::TableKey& table) {
  return table.key == "ntc_id"
             ? "SELECT * FROM " + table.table + " WHERE ntc_id = ?"
             : "SELECT * FROM " + table.table + " WHERE grp_id IN (SELECT grp_id FROM grp WHERE ntc_id = ?)";
}

}  // namespace nimbrel::bench
