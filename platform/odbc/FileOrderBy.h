#pragma once
// FileOrderBy: a statement's text as a server must run it to order its rows
// as a database file orders them. A file sorts Nulls first in ascending
// order and last in descending order, a server (PostgreSQL) the other way
// round; where the run reads rows in an order, that order decides which row
// a check meets first, and so which findings it makes and how they are
// numbered. A file compares text by its bytes (case-blind columns with
// ASCII letters folded), a server by the database's collation, which may
// pass over punctuation and case.
//
// AsOnFile gives every term of every ORDER BY of the text (a window's, an
// aggregate's and a subquery's included) the Null placement it lacks:
// "NULLS FIRST" after an ascending term, "NULLS LAST" after a descending
// one; a term that says its own is left as it is. A term that is a bare
// column (or alias.column) whose name is a text column of the schema
// (every table that has the name holds text in it; TextColumn) is compared
// by bytes ("COLLATE \"C\"", which on a case-blind text folds ASCII letters
// only), unless the text is a DISTINCT, UNION, INTERSECT or EXCEPT, where a
// term must stand as the select list gives it, or the term names a column
// alias of the select list. String literals, quoted names and comments are
// read past; a text that cannot be read (a literal left open) is given back
// as it is. Never raises.

#include <string>
#include <string_view>

namespace nimbrel {

class FileOrderBy {
 public:
  static std::string AsOnFile(std::string_view sql);
  // Whether `column` (lower case) holds text in every table of the notice,
  // rules and reference schemas that has a column of that name.
  static bool TextColumn(std::string_view column);
};

}  // namespace nimbrel
