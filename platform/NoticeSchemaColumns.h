#pragma once
// NoticeSchemaColumns: the columns each table of the notice schema built
// into the library declares (SchemaScripts.h), by name in lower case, as
// the schema spells them. Whoever must tell whether a name a text gives is
// a column of the notice tables (the check of the rules database's
// statements) asks here rather than a database, which a site may have
// given more tables, views or columns than the schema makes. Read once, on
// the first question; never raises but for a failed allocation.

#include <string_view>

namespace nimbrel {

class NoticeSchemaColumns {
 public:
  // True when `table` of the schema declares `column`; both compared as
  // given, so a name in another case than the schema's is none.
  static bool Holds(std::string_view table, std::string_view column);
  // True when some table of the schema declares `column` (compared as
  // given).
  static bool AnyHolds(std::string_view column);
};

}  // namespace nimbrel
