#include "ValidationReport.h"

#include <fmt/format.h>

#include <cctype>

#include "BasicRuntime.h"
#include "Connection.h"
#include "Recordset.h"
#include "ShownText.h"

namespace nimbrel {
namespace {

// Every text of the report as it may be shown (see ShownText).
std::string Text(const Value& v) { return ShownText::Escaped(basic::ToText(v)); }

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The findings of a plane's rows carry the plane, not a group, in grp_id:
// the plane is shown as part of the record.
bool IsPlaneTable(const std::string& table) {
  const std::string name = Lower(table);
  return name == "orbit" || name == "phase";
}

bool IsSeverity(const std::string& code, char letter) {
  return code.size() == 1 && (code[0] == letter || code[0] == letter - 'A' + 'a');
}

// The summary a run writes at its end (validation number 0, rule " "): it
// counts the findings and is none itself.
bool IsSummary(const Value& val_no, const Value& rul_id) {
  return !val_no.IsNullOrEmpty() && basic::CLng(val_no) == 0 && basic::ToText(rul_id) == " ";
}

}  // namespace

ValidationReport ValidationReport::Read(Connection& cn, int32_t ntc_id, Level level) {
  ValidationReport report;
  report.ntc_id_ = ntc_id;
  const std::vector<Value> params = {Value(ntc_id)};

  auto head = cn.OpenRecordset("SELECT oper_id, d_start, d_end FROM vr_rep_com WHERE ntc_id = ?",
                               RecordsetType::Snapshot, LockType::ReadOnly, params);
  const bool has_head = !head->Eof();
  if (has_head) {
    report.oper_id_ = Text(head->Field("oper_id"));
    report.started_ = Text(head->Field("d_start"));
    report.ended_ = Text(head->Field("d_end"));
  }

  auto rs = cn.OpenRecordset(
      "SELECT sever_code, table_name, field_name, value_val, msg_txt, beam_name, grp_id, seq_no_rec, val_no, rul_id "
      "FROM vr_rep_det "
      "WHERE ntc_id = ? ORDER BY val_no, rul_id, seq_no",
      RecordsetType::Snapshot, LockType::ReadOnly, params);
  int rows = 0;
  for (; !rs->Eof(); rs->MoveNext(), ++rows) {
    const std::string table = Text(rs->Field("table_name"));
    const std::string grp_id = Text(rs->Field("grp_id"));
    ReportFinding f{.severity = Text(rs->Field("sever_code")),
                    .table = table,
                    .field = Text(rs->Field("field_name")),
                    .value = Text(rs->Field("value_val")),
                    .message = Text(rs->Field("msg_txt")),
                    .beam = Text(rs->Field("beam_name")),
                    .group = IsPlaneTable(table) ? "" : grp_id,
                    .record = RecordText(table, Text(rs->Field("seq_no_rec")), grp_id),
                    .summary = IsSummary(rs->Field("val_no"), rs->Field("rul_id"))};
    const bool fatal = IsSeverity(f.severity, 'F');
    if (f.summary) {
      // Shown, not counted.
    } else if (fatal) {
      ++report.fatal_;
    } else if (IsSeverity(f.severity, 'W')) {
      ++report.warning_;
    } else {
      ++report.other_;
    }
    if (level == Level::All || fatal) report.findings_.push_back(std::move(f));
  }

  if (has_head || rows > 0) {
    report.found_ = Found::Report;
  } else {
    const Value n = cn.Scalar("SELECT count(*) FROM notice WHERE ntc_id = ?", params);
    report.found_ = !n.IsNullOrEmpty() && basic::CDbl(n) > 0 ? Found::NoReport : Found::NoNotice;
  }
  return report;
}

std::string ValidationReport::Problem() const {
  switch (found_) {
    case Found::Report:
      return "";
    case Found::NoNotice:
      return fmt::format("Notice {} is not in this database.", ntc_id_);
    case Found::NoReport:
      break;
  }
  return fmt::format("Notice {} has no validation report: validate it first.", ntc_id_);
}

std::string ValidationReport::HeaderText(const std::string& stopped_at) const {
  if (found_ != Found::Report) return Problem();
  std::string text = fmt::format("Report of notice {}\n", ntc_id_);
  const std::string by = oper_id_.empty() ? "" : ", by " + oper_id_;
  const std::string started = started_.empty() ? "(unknown)" : started_;
  if (EndedAbnormally()) {
    // A run writes its end time last, with its summary: a report without
    // one is what a run that stopped half way committed.
    text += fmt::format("Run started {}{}, ENDED ABNORMALLY: no end time, no summary; the findings are those "
                        "written before it stopped\n",
                        started, by);
    if (!stopped_at.empty()) text += "Stopped " + stopped_at + "\n";
  } else {
    text += fmt::format("Run started {}, ended {}{}\n", started, ended_, by);
  }
  text += fmt::format("Findings: {} fatal, {} warning, {} other", fatal_, warning_, other_);
  return text;
}

std::string ValidationReport::RecordText(const std::string& table, const std::string& seq_no_rec,
                                         const std::string& grp_id) {
  if (seq_no_rec.empty()) return "";
  const std::string name = Lower(table);
  if (name == "orbit") return "plane " + seq_no_rec;
  if (name == "phase") {
    // Only the rules' findings of a satellite name its plane (a gate finding
    // carries the group id 0).
    const bool plane = !grp_id.empty() && grp_id != "0";
    return (plane ? "plane " + grp_id + " " : std::string()) + "sat " + seq_no_rec;
  }
  return "row " + seq_no_rec;
}

// The keys of a finding's row (beam, group, record) stand together before
// the message, which takes the rest of the line.
std::string ValidationReport::TitleLine() {
  return fmt::format("{:<3} {:<12} {:<14} {:<16} {:<12} {:<9} {:<13} {}", "sev", "table", "field", "value", "beam",
                     "group", "record", "message");
}

std::string ValidationReport::FindingLine(const ReportFinding& f) {
  return fmt::format("{:<3} {:<12} {:<14} {:<16} {:<12} {:<9} {:<13} {}", f.severity, f.table, f.field, f.value,
                     f.beam, f.group, f.record, f.message);
}

std::string ValidationReport::CountLine(size_t rows) { return fmt::format("{} finding row(s)", rows); }

}  // namespace nimbrel
