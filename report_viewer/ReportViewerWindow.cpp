#include "ReportViewerWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <limits>
#include <memory>
#include <set>

#include "Connection.h"
#include "DamagedTables.h"
#include "Error.h"
#include "FindingsModel.h"
#include "ReportSource.h"
#include "ShownText.h"
#include "ViewerArguments.h"

namespace nimbrel {
namespace {

constexpr int kColumns = FindingsModel::kColumns;
constexpr int kMessage = FindingsModel::kMessage;
constexpr int kSeverity = FindingsModel::kSeverity;
constexpr int kTable = FindingsModel::kTable;
constexpr int kBeam = FindingsModel::kBeam;
constexpr int kGroup = FindingsModel::kGroup;
constexpr char kEvery[] = "(all)";
// What an empty or blank severity or table means, as the README's report
// table says it.
constexpr char kBlankSeverity[] = "(blank: information)";
constexpr char kBlankTable[] = "(blank: no table)";
// Widths in average characters: the least the Message column keeps, and
// the most any other column takes of its contents (but Beam and Group: a
// beam name has at most 20 characters, wider than 24 average ones in
// capitals, and both are read whole to tell rows apart).
constexpr int kMessageLeastChars = 40;
constexpr int kOtherMostChars = 24;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Each choice holds the value it stands for: none for every row, "" for
// every blank value (shown as `blank_label`), else the value itself. The
// caller filters afresh once the choices are made.
void FillChoices(QComboBox* box, const std::set<std::string>& values, const char* blank_label) {
  const QSignalBlocker quiet(box);
  box->clear();
  box->addItem(kEvery);
  bool blank = false;
  for (const std::string& v : values) {
    const QString text = Q(v);
    if (text.trimmed().isEmpty()) {
      blank = true;
    } else {
      box->addItem(text, text);
    }
  }
  if (blank) box->insertItem(1, blank_label, QString(""));
}

QRegularExpression Exactly(const QVariant& choice) {
  if (!choice.isValid()) return QRegularExpression();
  const QString value = choice.toString();
  if (value.isEmpty()) return QRegularExpression(QStringLiteral("^\\s*$"));
  return QRegularExpression(QRegularExpression::anchoredPattern(QRegularExpression::escape(value)),
                            QRegularExpression::CaseInsensitiveOption);
}

// The database as a title names it: a file by its name, a data source as it is.
std::string DatabaseTitle(const std::string& database) {
  const QFileInfo file(Q(database));
  return database.find('/') != std::string::npos ? file.fileName().toStdString() : database;
}

}  // namespace

ReportViewerWindow::ReportViewerWindow(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(kTitle);
  for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
    connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);
  }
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

  model_ = new FindingsModel(this);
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
  tbl_findings_->horizontalHeader()->setTextElideMode(Qt::ElideRight);
  tbl_findings_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  tbl_findings_->viewport()->installEventFilter(this);
  // Unsorted until a title is clicked: the report's own order first.
  tbl_findings_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  tbl_findings_->setSortingEnabled(true);
  layout->addWidget(tbl_findings_, 1);
  setCentralWidget(central);
  resize(1000, 600);

  connect(cmb_severity_, &QComboBox::currentIndexChanged, this, [this] { ApplyFilter(); });
  connect(cmb_table_, &QComboBox::currentIndexChanged, this, [this] { ApplyFilter(); });
}

ReportViewerWindow::~ReportViewerWindow() = default;

bool ReportViewerWindow::Load(const std::vector<std::string>& args, ValidationReport::Level level) {
  const ViewerArguments line = ViewerArguments::Parse(args);
  if (!line.Error().empty()) {
    ShowProblem(line.Error());
    return false;
  }
  const std::string database = ShownText::Escaped(line.Database());
  // What the window showed goes at once: it may be another notice's report.
  ShowProblem("");
  lbl_header_->setStyleSheet("");
  lbl_header_->setText(Q("Reading the report of notice " + std::to_string(line.NtcId()) + " from " + database + " ..."));
  setWindowTitle(Q("Notice " + std::to_string(line.NtcId()) + " - " + DatabaseTitle(database) + " - " + kTitle));
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  std::shared_ptr<Connection> cn;
  try {
    cn = ReportSource::OpenReadOnly(line.Database());
    const ValidationReport report = ValidationReport::Read(*cn, line.NtcId(), level);
    if (!report.Problem().empty()) {
      ShowProblem(report.Problem() + "\nDatabase: " + line.Database());
      return false;
    }
    Fill(report, level);
    lbl_header_->setText(Q(report.HeaderText() + "\nDatabase: " + database));
    return true;
  } catch (const Error& e) {
    // A damaged file is told as the run tells it: which table.
    ShowProblem("The report of notice " + std::to_string(line.NtcId()) + " cannot be read: " +
                (cn ? DamagedTables::Said(*cn, e) : e.Description()));
  } catch (const std::exception& e) {
    ShowProblem("The report of notice " + std::to_string(line.NtcId()) + " cannot be read: " + e.what());
  }
  return false;
}

void ReportViewerWindow::Fill(const ValidationReport& report, ValidationReport::Level level) {
  problem_.clear();
  std::set<std::string> severities;
  std::set<std::string> tables;
  for (const ReportFinding& f : report.Findings()) {
    severities.insert(f.severity);
    tables.insert(f.table);
  }
  model_->SetFindings(report.Findings());
  FillChoices(cmb_severity_, severities, kBlankSeverity);
  FillChoices(cmb_table_, tables, kBlankTable);
  level_ = level;
  lbl_header_->setStyleSheet("");
  // Every row shown before the columns are sized on them.
  ApplyFilter();
  FitOtherColumns();
  FitMessageColumn();
}

void ReportViewerWindow::FitOtherColumns() {
  QHeaderView* header = tbl_findings_->horizontalHeader();
  auto* by_severity = qobject_cast<QSortFilterProxyModel*>(filter_->sourceModel());
  const int other_most = kOtherMostChars * fontMetrics().averageCharWidth();
  // The view's own sizing measures only the rows in sight and a thousand
  // more; a wider text further down would be cut once sorting brings it up.
  for (int c = 0; c < kColumns; ++c) {
    if (c == kMessage) continue;
    const int most = c == kBeam || c == kGroup ? std::numeric_limits<int>::max() : other_most;
    int width = header->sectionSizeHint(c);
    if (const int row = model_->WidestRow(c, tbl_findings_->font(), most); row >= 0) {
      const QModelIndex shown = filter_->mapFromSource(by_severity->mapFromSource(model_->index(row, c)));
      // The grid line is the cell's too, as the view counts it.
      if (shown.isValid()) {
        width = std::max(width, tbl_findings_->sizeHintForIndex(shown).width() + (tbl_findings_->showGrid() ? 1 : 0));
      }
    }
    header->resizeSection(c, std::min(width, most));
  }
}

void ReportViewerWindow::ShowProblem(const std::string& text) {
  problem_ = text;
  model_->SetFindings({});
  FillChoices(cmb_severity_, {}, kBlankSeverity);
  FillChoices(cmb_table_, {}, kBlankTable);
  lbl_header_->setText(Q(text));
  lbl_header_->setStyleSheet("color: #b00000;");
  lbl_shown_->clear();
}

void ReportViewerWindow::ApplyFilter() {
  auto* by_severity = qobject_cast<QSortFilterProxyModel*>(filter_->sourceModel());
  by_severity->setFilterRegularExpression(Exactly(cmb_severity_->currentData()));
  filter_->setFilterRegularExpression(Exactly(cmb_table_->currentData()));
  // The summary row is listed but is no finding: the counts agree with the
  // header's.
  int shown = filter_->rowCount();
  for (const int r : model_->SummaryRows()) {
    if (filter_->mapFromSource(by_severity->mapFromSource(model_->index(r, 0))).isValid()) --shown;
  }
  const bool fatal_only = level_ == ValidationReport::Level::Error;
  lbl_shown_->setText(QString("%1 of %2 %3 shown")
                          .arg(shown)
                          .arg(model_->FindingCount())
                          .arg(fatal_only ? "fatal findings" : "findings"));
}

void ReportViewerWindow::FitMessageColumn() {
  QHeaderView* header = tbl_findings_->horizontalHeader();
  int others = 0;
  for (int c = 0; c < kColumns; ++c) {
    if (c != kMessage) others += header->sectionSize(c);
  }
  const int least = kMessageLeastChars * fontMetrics().averageCharWidth();
  header->resizeSection(kMessage, std::max(least, tbl_findings_->viewport()->width() - others));
}

bool ReportViewerWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tbl_findings_->viewport() && event->type() == QEvent::Resize) FitMessageColumn();
  return QMainWindow::eventFilter(watched, event);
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
