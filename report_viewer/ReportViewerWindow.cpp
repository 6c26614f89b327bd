#include "ReportViewerWindow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <set>

#include "Connection.h"
#include "Error.h"
#include "ReportSource.h"
#include "ShownText.h"
#include "ViewerArguments.h"

namespace nimbrel {
namespace {

enum Column { kSeverity, kTable, kField, kValue, kMessage, kBeam, kGroup, kRecord, kColumns };
constexpr const char* kColumnTitles[kColumns] = {"Severity", "Table", "Field", "Value", "Message",
                                                 "Beam",     "Group", "Record"};
constexpr char kEvery[] = "(all)";

QString Q(const std::string& text) { return QString::fromStdString(text); }

enum class SortAs { Text, Number, Record };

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

// The text of a cell, and the key it sorts by: group ids as numbers, the
// numbers in a record by their value.
QStandardItem* Cell(const std::string& text, SortAs sort = SortAs::Text) {
  auto* item = new QStandardItem(Q(text));
  item->setEditable(false);
  bool is_number = false;
  const qlonglong number = Q(text).toLongLong(&is_number);
  switch (sort) {
    case SortAs::Number:
      item->setData(is_number ? number : -1, Qt::UserRole);  // no group before every group
      break;
    case SortAs::Record:
      item->setData(RecordKey(Q(text)), Qt::UserRole);
      break;
    case SortAs::Text:
      item->setData(Q(text).toLower(), Qt::UserRole);
      break;
  }
  return item;
}

void FillChoices(QComboBox* box, const std::set<std::string>& values) {
  box->clear();
  box->addItem(kEvery);
  for (const std::string& v : values) box->addItem(Q(v));
}

QRegularExpression Exactly(const QString& choice) {
  if (choice == kEvery) return QRegularExpression();
  return QRegularExpression(QRegularExpression::anchoredPattern(QRegularExpression::escape(choice)),
                            QRegularExpression::CaseInsensitiveOption);
}

}  // namespace

ReportViewerWindow::ReportViewerWindow(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(kTitle);
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);

  lbl_header_ = new QLabel(central);
  lbl_header_->setObjectName("lblHeader");
  // Never taken for rich text, whatever a database name or message holds.
  lbl_header_->setTextFormat(Qt::PlainText);
  lbl_header_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(lbl_header_);

  auto* filters = new QHBoxLayout();
  cmb_severity_ = new QComboBox(central);
  cmb_severity_->setObjectName("cmbSeverity");
  cmb_table_ = new QComboBox(central);
  cmb_table_->setObjectName("cmbTable");
  filters->addWidget(new QLabel("Severity:", central));
  filters->addWidget(cmb_severity_);
  filters->addWidget(new QLabel("Table:", central));
  filters->addWidget(cmb_table_);
  filters->addStretch();
  lbl_shown_ = new QLabel(central);
  lbl_shown_->setObjectName("lblShown");
  filters->addWidget(lbl_shown_);
  layout->addLayout(filters);

  model_ = new QStandardItemModel(0, kColumns, this);
  for (int c = 0; c < kColumns; ++c) model_->setHeaderData(c, Qt::Horizontal, kColumnTitles[c]);
  // Two filters in a row, one per column; the second also sorts.
  auto* by_severity = new QSortFilterProxyModel(this);
  by_severity->setSourceModel(model_);
  by_severity->setFilterKeyColumn(kSeverity);
  filter_ = new QSortFilterProxyModel(this);
  filter_->setSourceModel(by_severity);
  filter_->setFilterKeyColumn(kTable);
  filter_->setSortRole(Qt::UserRole);

  tbl_findings_ = new QTableView(central);
  tbl_findings_->setObjectName("tblFindings");
  tbl_findings_->setModel(filter_);
  tbl_findings_->setSelectionBehavior(QAbstractItemView::SelectRows);
  tbl_findings_->setWordWrap(false);
  tbl_findings_->verticalHeader()->hide();
  tbl_findings_->horizontalHeader()->setStretchLastSection(false);
  tbl_findings_->horizontalHeader()->setSectionResizeMode(kMessage, QHeaderView::Stretch);
  // Unsorted until a title is clicked: the report's own order first.
  tbl_findings_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  tbl_findings_->setSortingEnabled(true);
  layout->addWidget(tbl_findings_, 1);
  setCentralWidget(central);
  resize(1000, 600);

  connect(cmb_severity_, &QComboBox::currentTextChanged, this, [this] { ApplyFilter(); });
  connect(cmb_table_, &QComboBox::currentTextChanged, this, [this] { ApplyFilter(); });
}

ReportViewerWindow::~ReportViewerWindow() = default;

bool ReportViewerWindow::Load(const std::vector<std::string>& args, ValidationReport::Level level) {
  const ViewerArguments line = ViewerArguments::Parse(args);
  if (!line.Error().empty()) {
    ShowProblem(line.Error());
    return false;
  }
  try {
    std::shared_ptr<Connection> cn = ReportSource::OpenReadOnly(line.Database());
    const ValidationReport report = ValidationReport::Read(*cn, line.NtcId(), level);
    if (!report.Problem().empty()) {
      ShowProblem(report.Problem() + "\nDatabase: " + line.Database());
      return false;
    }
    Fill(report, level);
    lbl_header_->setText(Q(report.HeaderText() + "\nDatabase: " + ShownText::Escaped(line.Database())));
    return true;
  } catch (const Error& e) {
    ShowProblem("The report of notice " + std::to_string(line.NtcId()) + " cannot be read: " + e.Description());
  } catch (const std::exception& e) {
    ShowProblem("The report of notice " + std::to_string(line.NtcId()) + " cannot be read: " + e.what());
  }
  return false;
}

void ReportViewerWindow::Fill(const ValidationReport& report, ValidationReport::Level level) {
  problem_.clear();
  model_->removeRows(0, model_->rowCount());
  std::set<std::string> severities;
  std::set<std::string> tables;
  for (const ReportFinding& f : report.Findings()) {
    model_->appendRow({Cell(f.severity), Cell(f.table), Cell(f.field), Cell(f.value), Cell(f.message), Cell(f.beam),
                       Cell(f.group, SortAs::Number), Cell(f.record, SortAs::Record)});
    severities.insert(f.severity);
    tables.insert(f.table);
  }
  FillChoices(cmb_severity_, severities);
  FillChoices(cmb_table_, tables);
  tbl_findings_->resizeColumnsToContents();
  level_ = level;
  lbl_header_->setStyleSheet("");
  ApplyFilter();
}

void ReportViewerWindow::ShowProblem(const std::string& text) {
  problem_ = text;
  model_->removeRows(0, model_->rowCount());
  FillChoices(cmb_severity_, {});
  FillChoices(cmb_table_, {});
  lbl_header_->setText(Q(text));
  lbl_header_->setStyleSheet("color: #b00000;");
  lbl_shown_->clear();
}

void ReportViewerWindow::ApplyFilter() {
  auto* by_severity = qobject_cast<QSortFilterProxyModel*>(filter_->sourceModel());
  by_severity->setFilterRegularExpression(Exactly(cmb_severity_->currentText()));
  filter_->setFilterRegularExpression(Exactly(cmb_table_->currentText()));
  const bool fatal_only = level_ == ValidationReport::Level::Error;
  lbl_shown_->setText(QString("%1 of %2 %3 shown")
                          .arg(filter_->rowCount())
                          .arg(model_->rowCount())
                          .arg(fatal_only ? "fatal findings" : "findings"));
}

std::string ReportViewerWindow::HeaderText() const { return lbl_header_->text().toStdString(); }

std::vector<std::vector<std::string>> ReportViewerWindow::ShownRows() const {
  std::vector<std::vector<std::string>> rows;
  for (int r = 0; r < filter_->rowCount(); ++r) {
    std::vector<std::string> row;
    for (int c = 0; c < kColumns; ++c) row.push_back(filter_->index(r, c).data().toString().toStdString());
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace nimbrel
