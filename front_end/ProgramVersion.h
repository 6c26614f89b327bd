#pragma once
// The program's build number and version, shown by the window and its
// dialogs and compared with the newest release by the update check, and
// the date of the rule library that the history records. The version is
// the build's one (NIMBREL_VERSION, set by the build for the rule library
// and everything that uses it), so the history, the report summary and
// the window never tell different versions.

#include <cstdint>
#include <string>

#ifndef NIMBREL_VERSION
#define NIMBREL_VERSION "0"
#endif

namespace nimbrel {

inline constexpr int32_t kVersionSeq = 600001;
inline constexpr char kVersionLit[] = NIMBREL_VERSION;

// The rule library's file in the work folder.
inline constexpr char kRuleLibFile[] = "libquenmark.so";

// The serial date of the rule library: the day its file in work_dir was
// last changed, or, when that cannot be read, the day the program was
// built. Never 0.
double RuleLibraryDate(const std::string& work_dir);

// The day the program was built, as a serial date.
double BuildDate();

}  // namespace nimbrel
