#include "DdlScript.h"

#include <regex>

namespace nimbrel {

std::string AdaptDdl(std::string_view ddl, Backend backend) {
  std::string text(ddl);
  if (backend == Backend::Sqlite) return text;
  static const std::regex kNoCaseText(R"((VARCHAR\s*\(\s*\d+\s*\)|TEXT)\s+COLLATE\s+NOCASE)", std::regex::icase);
  return std::regex_replace(text, kNoCaseText, "CITEXT");
}

void RunDdl(Connection& cn, std::string_view ddl) { cn.ExecuteScript(AdaptDdl(ddl, cn.Kind())); }

}  // namespace nimbrel
