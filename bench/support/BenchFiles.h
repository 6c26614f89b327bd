#pragma once
// What the run benchmarks share: a work folder of their own, copies of the
// demo rules and reference databases with a settings file naming them, the
// synthetic notices of a size factor, and the small statistics they print.

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Runs a program to its end, its output nowhere (its errors too unless
// `keep_errors`); its wall time in seconds, or -1 when it could not start or
// did not end well.
inline double TimeProcess(const std::vector<std::string>& args, bool keep_errors = false) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  if (!keep_errors) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto t0 = Clock::now();
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  const double seconds = Seconds(t0, Clock::now());
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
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

inline int64_t RowsOf(const std::vector<Notice>& notices) {
  int64_t n = 0;
  for (const Notice& notice : notices) n += SyntheticNotice::RowCount(notice.size);
  return n;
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

// The rows of a table that belong to one notice (the notice's id as the
// one placeholder): "FROM table WHERE ...".
inline std::string NoticeRowsOf(const SyntheticNotice::TableKey& table) {
  return table.key == "ntc_id" ? "FROM " + table.table + " WHERE ntc_id = ?"
                               : "FROM " + table.table + " WHERE grp_id IN (SELECT grp_id FROM grp WHERE ntc_id = ?)";
}

// The statement that reads every row of a table of one notice, all columns.
inline std::string BareSelect(const SyntheticNotice::TableKey& table) { return "SELECT * " + NoticeRowsOf(table); }

}  // namespace nimbrel::bench
