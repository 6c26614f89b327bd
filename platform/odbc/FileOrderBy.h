#pragma once
// FileOrderBy: a statement's text as a server must run it to order its rows
// as a database file orders them. A file sorts Nulls first in ascending
// order and last in descending order, a server (PostgreSQL) the other way
// round; where the run reads rows in an order, that order decides which row
// a check meets first, and so which findings it makes and how they are
// numbered. (Text compares as on a file by the columns' own collation,
// which the server schema declares byte-ordered: no statement is rewritten
// for it.)
//
// AsOnFile gives every term of every ORDER BY of the text (a window's, an
// aggregate's and a subquery's included) the Null placement it lacks:
// "NULLS FIRST" after an ascending term, "NULLS LAST" after a descending
// one; a term that says its own, or orders USING an operator, is left as
// it is. The text is read as the server reads it (SqlReader): nothing
// inside a quoted text, quoted name or comment is taken for an order, and
// a text that cannot be read is given back as it is. What is added is
// what the server's grammar takes after any term of an ORDER BY, so a
// text the server would run is never made one it refuses. Never raises
// but for a failed allocation.

#include <string>
#include <string_view>

namespace nimbrel {

class FileOrderBy {
 public:
  static std::string AsOnFile(std::string_view sql);
};

}  // namespace nimbrel
