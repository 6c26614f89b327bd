#pragma once
// BatchStart: the program's start without a window: the start-up values
// (settings, operator id, role, reference database), the batch command line,
// one opening of the notice database, one run. Builds no widget and needs no
// display; message boxes go to standard error with their default answer.
//
// Exit status: 0 when the run completed; 1 when it ended abnormally; 2 when
// it could not start (bad command line, settings it refuses, no reference,
// notice or rules database, unknown notice id). Every non-zero status comes
// with a one-line reason on standard error.
//
// A data source that stops answering (a call overdue past the statement
// limit and its grace, see OdbcConnection) ends the program at once with
// the reason, naming the data source and [Database] StatementTimeoutSeconds:
// exit 1 during or after the run (nothing of the run is kept: the server
// drops the open transaction with the connection), 2 before it.

#include <string>
#include <vector>

namespace nimbrel {

class BatchStart {
 public:
  static constexpr int kCompleted = 0;
  static constexpr int kAbnormal = 1;
  static constexpr int kNotStarted = 2;

  // args: the batch items (program options already taken out).
  // print_report: print the notice's findings to standard output afterwards.
  static int Run(const std::vector<std::string>& args, bool print_report);
};

}  // namespace nimbrel
