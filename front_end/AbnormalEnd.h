#pragma once
// AbnormalEnd: tells the two abnormal ends of a run apart, and says where a
// run stopped.
//
// - The run's own failure: Init or a validator raised, and the database
//   still works. What the run wrote (this run's report header, the findings
//   so far, the failing step's administrative and run-time findings) is
//   kept, so that the user can read why it stopped; nothing of the end
//   steps is written (no summary, no end time, no status, no history row).
// - A failure of the database itself: a finding that could not be stored,
//   a lock wait or statement that ran out, a lost connection, a file that
//   cannot be read or written, or a transaction the engine no longer holds.
//   The run is rolled back: the earlier report, status and history stay.
//   So is a run that failed before it wrote its report header: there is
//   nothing of it to show.
//
// A validator wraps the engine's error in one of its own class, so the
// error that ends the run cannot tell which it was: the database faults
// this thread met since the run began (DatabaseFaults) and a last
// statement inside the run's transaction do.

#include <cstdint>
#include <string>

#include "NoticeContext.h"

namespace nimbrel {

class RunTransaction;

class AbnormalEnd {
 public:
  // "" when a run that failed by its own error handling may keep what it
  // wrote, else why it may not (a failure of the database, or no report of
  // this run yet). `fault_mark` is DatabaseFaults::Mark() taken when the run
  // began.
  static std::string WhyNotKept(const NoticeContext& ctx, uint64_t fault_mark, RunTransaction& transaction);

  // Where the run stopped, from the finding that records it: "at table
  // emiss, field pep_max, value 'abc', beam B1, group 126500101, row 1:
  // <message>" (the row for a finding of a numbered row); "" when the run
  // stored none. Control characters are escaped (ShownText).
  static std::string StoppedAt(const NoticeContext::StopFinding& stop);
  // The finding that says where a run that ended on its own failure
  // stopped: the one that named a stored value its reader could not
  // convert, when the run stopped on it (the notice is at fault there,
  // whichever step recorded the stop after it), else the last
  // administrative or run-time finding.
  static const NoticeContext::StopFinding& StopOf(const NoticeContext& ctx);

  // When the run stopped at a field whose rule the rules database lacks
  // (the last stop finding is that field's, or there is none since the
  // look-up): "table grp, field adm_resp", else "". The notice's value is
  // then not at fault, and the messages say what is.
  static std::string MissingRule(const NoticeContext& ctx);
  // Where such a run stopped, without the value: "at table grp, field
  // adm_resp, beam B1, group 126500101: the rules database <rules_name> has
  // no rule for this field". Escaped as StoppedAt is.
  static std::string StoppedAtMissingRule(const NoticeContext& ctx, const std::string& rules_name);

  // The window's status line after each kind.
  static constexpr char kKeptStatus[] = "Abnormal termination - run-time or critical error; check validation report";
  static constexpr char kRolledBackStatus[] =
      "Abnormal termination - run-time or critical error; the earlier report is unchanged";
  // A commit the server never confirmed (the connection went, the server
  // ended the session or stopped): whether it was carried out cannot be
  // known.
  static constexpr char kOutcomeUnknown[] =
      "Whether the commit was carried out is unknown: the run's report may or may not have been kept; run again";
  static constexpr char kOutcomeUnknownStatus[] =
      "Abnormal termination - the commit's outcome is unknown; the run's report may or may not have been kept; run "
      "again";
};

}  // namespace nimbrel
