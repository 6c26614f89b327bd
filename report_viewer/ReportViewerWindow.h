#pragma once
// ReportViewerWindow: the report viewer's window, titled "QX Tessaly" (the
// title the main window's Report button is documented to look for). It shows
// one notice's validation report: the header (start and end of the run, the
// counts) and the findings in a table (severity, table, field, value,
// message, beam, group, record) whose cells hold the same text as the batch
// printer's lines, both read through ValidationReport (control characters
// escaped). The table sorts by any column (a click on its title; unsorted it
// keeps the report's order) and filters by severity and by table.
//
// Load() opens the database read-only (ReportSource) and closes it again
// once the report is read. A line it cannot use, a missing database, notice
// or report, or a database error is shown in the window in place of the
// report, and Load() answers false; it never raises.

#include <QMainWindow>
#include <string>
#include <vector>

#include "ValidationReport.h"

class QComboBox;
class QLabel;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;

namespace nimbrel {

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
  void ShowProblem(const std::string& text);
  void ApplyFilter();

  QLabel* lbl_header_ = nullptr;
  QLabel* lbl_shown_ = nullptr;
  QComboBox* cmb_severity_ = nullptr;
  QComboBox* cmb_table_ = nullptr;
  QTableView* tbl_findings_ = nullptr;
  QStandardItemModel* model_ = nullptr;
  QSortFilterProxyModel* filter_ = nullptr;
  ValidationReport::Level level_ = ValidationReport::Level::All;
  std::string problem_;
};

}  // namespace nimbrel
