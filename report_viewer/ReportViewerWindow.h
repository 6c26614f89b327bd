#pragma once
// ReportViewerWindow: the report viewer's window. Its title names the notice
// and the database it shows, and ends with "QX Tessaly". It shows one
// notice's validation report: the header (start and end of the run, the
// counts) and the findings in a table (severity, table, field, value,
// message, beam, group, record) whose cells hold the same text as the batch
// printer's lines, both read through ValidationReport (control characters
// escaped). The table sorts by any column (a click on its title; unsorted it
// keeps the report's order) and filters by severity and by table (blank
// values are one choice, named for what they mean); "N of M findings shown"
// counts findings as the header does, the summary row not among them. The
// Message column keeps a readable width however narrow the window (the table
// scrolls instead); the others are as wide as their widest text anywhere in
// the report, up to a most (none for Beam and Group). A cut message or value
// shows whole in its tool tip. Esc and Ctrl+W close the window.
//
// Load() opens the database read-only (ReportSource) and closes it again
// once the report is read; while it reads, the header says so. It can be
// called again to show another report. A line it cannot use, a missing
// database, notice or report, or a database error is shown in the window in
// place of the report, and Load() answers false; it never raises.

#include <QMainWindow>
#include <string>
#include <vector>

#include "ValidationReport.h"

class QComboBox;
class QLabel;
class QSortFilterProxyModel;
class QTableView;

namespace nimbrel {

class FindingsModel;

class ReportViewerWindow : public QMainWindow {
  Q_OBJECT

 public:
  static constexpr char kTitle[] = "QX Tessaly";

  explicit ReportViewerWindow(QWidget* parent = nullptr);
  ~ReportViewerWindow() override;

  // args: the command line after the program name.
  bool Load(const std::vector<std::string>& args, ValidationReport::Level level);

  // Why nothing is shown; "" when a report is.
  const std::string& Problem() const noexcept { return problem_; }
  // The header as shown.
  std::string HeaderText() const;
  // The rows the table shows now, in their shown order, each cell's text.
  std::vector<std::vector<std::string>> ShownRows() const;

 private:
  void Fill(const ValidationReport& report, ValidationReport::Level level);
  // Every column but Message as wide as its widest text in the whole
  // report, up to a most (none for Beam and Group).
  void FitOtherColumns();
  // Message takes the width the other columns leave, never less than a
  // readable one.
  void FitMessageColumn();
  bool eventFilter(QObject* watched, QEvent* event) override;
  void ShowProblem(const std::string& text);
  void ApplyFilter();

  QLabel* lbl_header_ = nullptr;
  QLabel* lbl_shown_ = nullptr;
  QComboBox* cmb_severity_ = nullptr;
  QComboBox* cmb_table_ = nullptr;
  QTableView* tbl_findings_ = nullptr;
  FindingsModel* model_ = nullptr;
  QSortFilterProxyModel* filter_ = nullptr;
  ValidationReport::Level level_ = ValidationReport::Level::All;
  std::string problem_;
};

}  // namespace nimbrel
