#pragma once
// ValidationReport: one notice's validation report as the notice database
// holds it (the header row of vr_rep_com, the findings of vr_rep_det), read
// once and given as text. The batch printer and the report viewer both read
// the report here and show these texts, so a finding reads the same in a
// terminal and in the window. Every text read is given as ShownText makes it
// (control characters escaped): notice data never reaches a terminal raw.
//
// Read() only selects, with the notice id as a bound parameter; it never
// writes. It borrows the connection. Errors of the database (a missing
// table, a lost connection) are raised as nimbrel::Error and are the
// caller's to show.

#include <cstdint>
#include <string>
#include <vector>

namespace nimbrel {

class Connection;

struct ReportFinding {
  std::string severity;  // "F" fatal, "W" warning, anything else as stored
  std::string table;
  std::string field;
  std::string value;
  std::string message;
  std::string beam;
  std::string group;     // the group id in decimal, "" for none (and for a plane, which is the record)
  // The row of its table the finding is about, from seq_no_rec: "plane 2"
  // for an orbit row; "plane 2 sat 3" for a phase row, "sat 3" when the
  // finding does not name the plane (in grp_id); "row 3" for the row of any
  // other table; "" when the finding names no row.
  std::string record;
  // The run's summary row: listed with the findings, counted as none.
  bool summary = false;
};

class ValidationReport {
 public:
  // Which findings a reader wants: every one, or the fatal ones only.
  enum class Level { All, Error };
  // What Read() found for the notice.
  enum class Found { Report, NoNotice, NoReport };

  // The notice's report in the report's key order (val_no, rul_id, seq_no).
  // Counts always cover the whole report, the run's summary row excepted
  // (it is listed, not counted); `findings` only the level's.
  static ValidationReport Read(Connection& cn, int32_t ntc_id, Level level = Level::All);

  int32_t NtcId() const noexcept { return ntc_id_; }
  Found State() const noexcept { return found_; }
  const std::vector<ReportFinding>& Findings() const noexcept { return findings_; }
  int32_t Fatal() const noexcept { return fatal_; }
  int32_t Warning() const noexcept { return warning_; }
  int32_t Other() const noexcept { return other_; }
  // The run that wrote the report did not end: it stopped by its own error
  // handling and kept what it had found (the header has no end time).
  bool EndedAbnormally() const noexcept { return found_ == Found::Report && ended_.empty(); }

  // "Report of notice N", the run's start and end, and the counts, one a
  // line (no line end after the last); for a notice without a report, the
  // sentence that says so. The report holds no row that says where a run
  // that ended abnormally stopped: a reader that knows it (the batch
  // program, from the run it just made: "at table grp, field adm_resp,
  // ...") gives it as `stopped_at`, and a report that ended abnormally then
  // says "Stopped " and it; it is not escaped here.
  std::string HeaderText(const std::string& stopped_at = "") const;
  // Why there is nothing to show ("" when there is a report).
  std::string Problem() const;

  // The record text of a finding of `table` (see ReportFinding::record),
  // from its stored seq_no_rec and grp_id in decimal ("" for Null).
  static std::string RecordText(const std::string& table, const std::string& seq_no_rec, const std::string& grp_id);

  // The column titles and one finding as the printer lays them out.
  static std::string TitleLine();
  static std::string FindingLine(const ReportFinding& finding);
  // "N finding row(s)"
  static std::string CountLine(size_t rows);

 private:
  int32_t ntc_id_ = 0;
  Found found_ = Found::NoReport;
  std::string oper_id_;
  std::string started_;
  std::string ended_;
  std::vector<ReportFinding> findings_;
  int32_t fatal_ = 0;
  int32_t warning_ = 0;
  int32_t other_ = 0;
};

}  // namespace nimbrel
