#pragma once
// The program's build number and version, shown by the window and its
// dialogs and compared with the newest release by the update check.

#include <cstdint>

#ifndef NIMBREL_VERSION
#define NIMBREL_VERSION "0"
#endif

namespace nimbrel {

inline constexpr int32_t kVersionSeq = 600001;
inline constexpr char kVersionLit[] = NIMBREL_VERSION;

}  // namespace nimbrel
