#pragma once
// HistoryWriter: the history row (or rows) a run writes at its end: the
// notice's fatal and warning counts, a status code from them (on a database
// file the notice's own status as the run read it), and the text naming the
// program's version and the rule library's date. On a server database a
// notice id of 200000000 or more gets a second row, numbered in the notice's
// own history.
//
// Writes through cHISTORYset on the library's shared connection. A failed
// count raises to the caller before any row; a failed row (the database's
// error, or a row a trigger skipped without one: the record set's 3197) is
// told through the Notifier ("History save error for <id> ! <description>"),
// the next row is still tried, and the first failure is then raised (with
// that text): a run whose history is missing has not completed.

#include <cstdint>
#include <string>

namespace nimbrel {

class NoticeQueries;

struct HistoryFacts {
  std::string db_type;       // "Access" or "Ingres", compared exactly
  std::string cur_st;        // the notice's st_cur at the start of the run
  std::string oper_id;
  std::string version_lit;
  double rule_lib_date = 0;  // serial date of the rule library
};

class HistoryWriter {
 public:
  static void WriteHistory(const NoticeQueries& queries, const HistoryFacts& facts, int32_t ntc_id);
  // "NIMBREL ver. <version> , <date>; Errors F/W: <f>/<w>".
  static std::string HistoryText(const HistoryFacts& facts, int32_t fatal, int32_t warning);
};

}  // namespace nimbrel
