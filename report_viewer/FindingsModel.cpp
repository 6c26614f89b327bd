#include "FindingsModel.h"

#include <QTextLayout>
#include <QTextOption>

#include <unordered_set>

namespace nimbrel {
namespace {

constexpr const char* kColumnTitles[FindingsModel::kColumns] = {"Severity", "Table", "Field", "Value",
                                                                "Message",  "Beam",  "Group", "Record"};

// A line width no cell text reaches: a text is measured on one line whole.
constexpr qreal kUnbounded = 1 << 20;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// A record text ("plane 10 sat 2") as it sorts: its numbers padded to one
// width, so that plane 9 comes before plane 10.
QString RecordKey(const QString& text) {
  QString key;
  QString digits;
  for (const QChar c : text + QChar(' ')) {
    if (c.isDigit()) {
      digits += c;
      continue;
    }
    if (!digits.isEmpty()) key += digits.rightJustified(10, '0');
    digits.clear();
    key += c;
  }
  key.chop(1);
  return key;
}

}  // namespace

void FindingsModel::SetFindings(const std::vector<ReportFinding>& findings) {
  beginResetModel();
  rows_.clear();
  rows_.reserve(findings.size());
  summary_rows_.clear();
  for (const ReportFinding& f : findings) {
    rows_.push_back({Q(f.severity), Q(f.table), Q(f.field), Q(f.value), Q(f.message), Q(f.beam), Q(f.group),
                     Q(f.record)});
    if (f.summary) summary_rows_.push_back(static_cast<int>(rows_.size() - 1));
  }
  endResetModel();
}

int FindingsModel::WidestRow(int column, const QFont& font, int enough) const {
  if (column < 0 || column >= kColumns) return -1;
  // The view's items lay their text out so, and size and cut it by the
  // width of that line.
  QTextLayout layout;
  layout.setFont(font);
  QTextOption one_line;
  one_line.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(one_line);
  // A report's beams and groups are few, its rows many: most texts repeat.
  // (A standard set: the profile-guided build's inlining of QSet's first
  // insert takes its allocation for one of any size, -Walloc-size-larger-than.)
  std::unordered_set<QString> measured;
  int widest_row = -1;
  qreal widest = -1;
  for (size_t r = 0; r < rows_.size() && widest < enough; ++r) {
    const QString& text = rows_[r][static_cast<size_t>(column)];
    if (!measured.insert(text).second) continue;
    layout.setText(text);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) line.setLineWidth(kUnbounded);
    layout.endLayout();
    if (const qreal width = line.isValid() ? line.naturalTextWidth() : 0; width > widest) {
      widest = width;
      widest_row = static_cast<int>(r);
    }
  }
  return widest_row;
}

int FindingsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int FindingsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant FindingsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= kColumns) return {};
  const QString& text = rows_[static_cast<size_t>(index.row())][static_cast<size_t>(index.column())];
  switch (role) {
    case Qt::DisplayRole:
      return text;
    case Qt::ToolTipRole:
      return index.column() == kValue || index.column() == kMessage ? QVariant(text) : QVariant();
    case Qt::UserRole:
      if (index.column() == kGroup) {
        bool is_number = false;
        const qlonglong number = text.toLongLong(&is_number);
        return is_number ? number : -1;  // no group before every group
      }
      if (index.column() == kRecord) return RecordKey(text);
      return text.toLower();
    default:
      return {};
  }
}

QVariant FindingsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumns) return {};
  return QString(kColumnTitles[section]);
}

}  // namespace nimbrel
