#pragma once
// ViewerArguments: the report viewer's command line, as the Report button
// of the main window builds it: one argument " DB=<database>,ID=<notice
// id>,QQ=12,GO=Yes" (the leading blank belongs to it). The database is a
// file path or a data-source name and may itself hold commas: an item runs
// until the next one that starts with a known key (DB, ID, QQ, GO; any case).
// Items given as separate arguments read the same. QQ names the query: only
// 12, the validation report, is known here; GO=Yes asks to show it at once,
// which the viewer always does.
//
// Parse never raises: a line it cannot use comes back with Error() set to a
// sentence for the user.

#include <cstdint>
#include <string>
#include <vector>

namespace nimbrel {

class ViewerArguments {
 public:
  static ViewerArguments Parse(const std::vector<std::string>& args);

  const std::string& Database() const noexcept { return database_; }
  int32_t NtcId() const noexcept { return ntc_id_; }
  // "" when the line is usable.
  const std::string& Error() const noexcept { return error_; }

 private:
  std::string database_;
  int32_t ntc_id_ = 0;
  std::string error_;
};

}  // namespace nimbrel
