#pragma once
// FindingsModel: the findings of one report as the viewer's table shows
// them, one row per finding in the report's order and one column per
// ReportFinding text. Each cell's text is made once when the rows are set;
// the key a column sorts by (Qt::UserRole) is worked out when asked: group
// ids by their number, records by their numbers' values, other texts
// without regard to case. Value and Message cells give their whole text as
// their tool tip. The run's summary is listed but is no finding
// (SummaryRows). Read-only; never raises.
//
// A model of its own rather than one item per cell: a report of 30,000
// findings took seconds to fill that way.

#include <QAbstractTableModel>
#include <QFont>
#include <QString>
#include <array>
#include <vector>

#include "ValidationReport.h"

namespace nimbrel {

class FindingsModel : public QAbstractTableModel {
 public:
  enum Column { kSeverity, kTable, kField, kValue, kMessage, kBeam, kGroup, kRecord, kColumns };

  using QAbstractTableModel::QAbstractTableModel;

  // Shows these findings (none: an empty table).
  void SetFindings(const std::vector<ReportFinding>& findings);
  // The rows that are findings: all but the summary.
  int FindingCount() const noexcept { return static_cast<int>(rows_.size() - summary_rows_.size()); }
  // The rows that are the summary, in order (one in a report that ended).
  const std::vector<int>& SummaryRows() const noexcept { return summary_rows_; }
  // The row whose text in `column` is the widest as a view draws it in
  // `font`: laid out on one line, as the view's items are, fractional
  // advances and kerning counted (two texts as wide in whole pixels may
  // still differ by a pixel when drawn). -1 without rows. Each distinct text
  // is measured once, and the search stops at the first text as wide as
  // `enough` pixels: a column is never made wider than that.
  int WidestRow(int column, const QFont& font, int enough) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  std::vector<std::array<QString, kColumns>> rows_;
  std::vector<int> summary_rows_;
};

}  // namespace nimbrel
