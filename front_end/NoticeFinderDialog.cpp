/*
 * Runs both steps of the search on one combo box: first_step_ tells OKButton_Click whether the
 * current text is a satellite name to look up or a notice line to cut into an id and a name. Mouse
 * events of the open list pass through eventFilter to ListMouseEvent, which may park a release in
 * held_release_ and start double_click_wait_. After that, either the timer replays the release
 * through ReleaseHeldClick, or a double click drops it and goes on to OKButton_Click.
 */
#include "NoticeFinderDialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "BasicRuntime.h"
#include "Error.h"
#include "NoticeListQueries.h"
#include "Notifier.h"

namespace nimbrel {

NoticeFinderDialog::NoticeFinderDialog(std::shared_ptr<Connection> cn, QWidget* parent)
    : QDialog(parent), cn_(std::move(cn)) {
  setObjectName("NoticeFinder");
  setWindowTitle("List of Satellite Names");
  setModal(true);
  title_ = new QLabel("Satellite names found in current database", this);
  title_->setObjectName("Title");
  sat_info_ = new QLabel("Notice ID   Reason   Sat/Stn info", this);
  sat_info_->setObjectName("lblSatInfo");
  sat_info_->setToolTip("Name of currently selected satellite ");
  sat_info_->setVisible(false);
  names_ = new QComboBox(this);
  names_->setObjectName("cmboSatNames");
  // A fixed-pitch font lines up the notice lines, whose ids are zero-padded to nine digits; the
  // heading label takes the same font to match.
  names_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  names_->setMinimumContentsLength(40);
  sat_info_->setFont(names_->font());

  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("OKButton");
  ok->setToolTip("Select the highlighted value");
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CancelButton");
  cancel->setToolTip("Cancel without selection");
  names_->installEventFilter(this);
  // After the list's own filter, so this one sees the list's clicks first.
  names_->view()->viewport()->installEventFilter(this);
  double_click_wait_ = new QTimer(this);
  double_click_wait_->setSingleShot(true);
  connect(double_click_wait_, &QTimer::timeout, this, &NoticeFinderDialog::ReleaseHeldClick);
  connect(names_->view(), &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    // The held release of the first click is dropped first, or the timer would replay it into the
    // list later. As the list has not seen that release, the row must be made current here before
    // OKButton_Click reads the text.
    double_click_wait_->stop();
    held_release_.reset();
    names_->setCurrentIndex(index.row());
    names_->hidePopup();
    OKButton_Click();
  });
  connect(ok, &QPushButton::clicked, this, &NoticeFinderDialog::OKButton_Click);
  connect(cancel, &QPushButton::clicked, this, &NoticeFinderDialog::CancelButton_Click);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title_);
  layout->addWidget(sat_info_);
  layout->addWidget(names_);
  layout->addLayout(buttons);
  FillSatNames();
}

void NoticeFinderDialog::FillSatNames() {
  names_->clear();
  if (!cn_) return;
  try {
    // The query finishes before the first item is added, so a database error leaves the box empty
    // rather than half filled.
    for (const std::string& name : NoticeListQueries::SatNames(*cn_)) names_->addItem(QString::fromStdString(name));
  } catch (const Error& e) {
    ShowMessage(e.Description(), "Nimbrel_V6");
  }
}

// Gives the number of lines put in the box. On 0 (no connection, a database error or no notice for
// the name) the box keeps its items and the user has seen a message.
int NoticeFinderDialog::ListSatNotices(const std::string& sat_name) {
  const std::string name = basic::Trim(sat_name);
  std::vector<std::string> lines;
  try {
    if (cn_) lines = NoticeListQueries::SatNotices(*cn_, name);
  } catch (const Error& e) {
    ShowMessage(e.Description(), "Nimbrel_V6");
    return 0;
  }
  if (lines.empty()) {
    // The SELECT in this message is only shown; the query that runs is in SatNotices and binds the
    // name.
    ShowMessage("No network info found for: " + name +
                    "\nSelect ntc_id, ntf_rsn, ntc_type, long_nom, stn_name from com_el where sat_name = '" + name +
                    "' order by ntc_id",
                "Nimbrel_V6");
    return 0;
  }
  names_->clear();
  for (const std::string& line : lines) names_->addItem(QString::fromStdString(line));
  return static_cast<int>(lines.size());
}

void NoticeFinderDialog::OKButton_Click() {
  if (first_step_) {
    const std::string text = names_->currentText().toStdString();
    // Provisional: the satellite name stays as the result unless the notice line read below has a
    // colon.
    return_sat_stn_ = text;
    title_->setText(QString::fromStdString("Satellite Name: " + text));
    sat_info_->setVisible(true);
    setWindowTitle("List of Notices for the Satellite");
    const int n = ListSatNotices(text);
    // Nothing sets this back to true, so one dialog object serves one search.
    first_step_ = false;
    // A single notice needs no second choice: its line is made current and handled at once as if
    // picked.
    if (n != 1) return;
    names_->setCurrentIndex(0);
  }
  const std::string text = names_->currentText().toStdString();
  // NoticeLine writes the id in the first nine characters, so "000123456 Notif NonGeo" gives
  // 123456 and the id "123456". A value below 1 gives an empty id.
  const std::string id = text.substr(0, 9);
  const double value = id.empty() ? 0 : basic::Val(id);
  return_id_ = value >= 1 ? basic::Format(Value(value), "#########") : std::string();
  // NonGeo and Geo lines have no colon; "105500001 Notif T:ALPHA" gives "ALPHA".
  const size_t colon = text.find(':');
  if (colon != std::string::npos) return_sat_stn_ = text.substr(colon + 1);
  accept();
}

bool NoticeFinderDialog::ListMouseEvent(QEvent* event) {
  switch (event->type()) {
    // Each opening starts afresh, so a release held from an earlier opening cannot choose a line
    // in this one.
    case QEvent::Show:
      pressed_in_list_ = false;
      held_release_.reset();
      return false;
    case QEvent::MouseButtonPress:
      pressed_in_list_ = true;
      return false;
    case QEvent::MouseButtonRelease: {
      const auto* release = static_cast<QMouseEvent*>(event);
      // Passed on untouched: the replayed release itself, the release of the click that opened the
      // list, a second release while one is held, other buttons, and releases that are not on a
      // line.
      if (releasing_ || !pressed_in_list_ || held_release_ || release->button() != Qt::LeftButton ||
          !names_->view()->indexAt(release->position().toPoint()).isValid()) {
        return false;
      }
      // Qt keeps ownership of the event it delivers, so a copy is needed to outlive this call.
      held_release_.reset(event->clone());
      double_click_wait_->start(QApplication::doubleClickInterval());
      return true;
    }
    default:
      return false;
  }
}

void NoticeFinderDialog::ReleaseHeldClick() {
  if (!held_release_) return;
  // Emptying the member before delivery keeps the event alive locally while the list reacts and
  // may send further events through the filter. The releasing_ flag lets this one pass instead of
  // being held again.
  const std::unique_ptr<QEvent> release = std::move(held_release_);
  releasing_ = true;
  QCoreApplication::sendEvent(names_->view()->viewport(), release.get());
  releasing_ = false;
}

bool NoticeFinderDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == names_->view()->viewport() && ListMouseEvent(event)) return true;
  // This is the box itself; double clicks on a line of the list arrive through the view's
  // doubleClicked signal.
  if (watched == names_ && event->type() == QEvent::MouseButtonDblClick) {
    names_->hidePopup();
    OKButton_Click();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void NoticeFinderDialog::CancelButton_Click() {
  // Only the id is cleared. The satellite name of the first step may remain, so callers must judge
  // the outcome by the id.
  return_id_.clear();
  reject();
}

}  // namespace nimbrel
