#include "DdlScript.h"

#include <regex>

namespace nimbrel {

std::string AdaptDdl(std::string_view ddl, Backend backend) {
  std::string text(ddl);
  if (backend == Backend::Sqlite) return text;
  // $1 what ends the previous column, $2 the column's name, $3 its type,
  // $4 NOCASE when declared.
  static const std::regex kTextColumn(
      R"((^|[(,\n])(\s*(?:"[^"\n]*"|[A-Za-z_][A-Za-z_0-9]*)\s+)(VARCHAR\s*\(\s*\d+\s*\)|TEXT\b))"
      R"((\s+COLLATE\s+NOCASE\b)?(?!\s+COLLATE\b))",
      std::regex::icase);
  std::string out;
  auto from = text.cbegin();
  for (std::sregex_iterator it(text.begin(), text.end(), kTextColumn), end; it != end; ++it) {
    const std::smatch& m = *it;
    out.append(from, m[0].first);
    out += m[1].str() + m[2].str() + (m[4].matched ? "CITEXT" : m[3].str()) + " COLLATE \"C\"";
    from = m[0].second;
  }
  out.append(from, text.cend());
  return out;
}

void RunDdl(Connection& cn, std::string_view ddl) { cn.ExecuteScript(AdaptDdl(ddl, cn.Kind())); }

}  // namespace nimbrel
