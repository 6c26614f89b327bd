#pragma once
// NoticeSchemaColumns: the columns each table of the notice schema built
// into the library declares (SchemaScripts.h), as the schema spells them
// (lower case), with what the program needs to know of each: whether it is
// floating, whether it is a number or date that may be missing, whether an
// index leads with it. The one reading of the schema's text: whoever must
// tell whether a name a text gives is a column of the notice tables (the
// check of the rules database's statements), or which columns to read
// through Dialect::NanAsNull or a view (FloatingColumns), asks here rather
// than a database, which a site may have given more tables, views or
// columns than the schema makes. Read once, on the first question; never
// raises but for a failed allocation.

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace nimbrel {

class NoticeSchemaColumns {
 public:
  struct Table {
    std::vector<std::string> columns;                // every column, in the schema's order
    std::set<std::string, std::less<>> floating;     // REAL or DOUBLE PRECISION
    std::set<std::string, std::less<>> may_lack;     // numbers and dates without NOT NULL
    std::set<std::string, std::less<>> index_leads;  // an index leads with it
  };

  // The table as the schema spells it (lower case, compared as given);
  // nullptr for a name the schema declares no table under.
  static const Table* Of(std::string_view table);
  // True when `table` of the schema declares `column`; both compared as
  // given, so a name in another case than the schema's is none.
  static bool Holds(std::string_view table, std::string_view column);
  // True when some table of the schema declares `column` (compared as
  // given).
  static bool AnyHolds(std::string_view column);
};

}  // namespace nimbrel
