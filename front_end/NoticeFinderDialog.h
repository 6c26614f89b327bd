#pragma once
// NoticeFinderDialog: finds a notice by its satellite's name, in two steps
// in one box: the satellite names of com_el, then, after OK, the notices of
// the chosen satellite (one line each); the next OK gives the notice's id
// and its satellite or station name. A satellite with one notice returns it
// with the first OK. A double click on the box, or on a line of its open
// list, acts as OK: a click that releases on a line of the list closes the
// list only once the double-click time has passed without a second click,
// since closing it at once would send the second click elsewhere.
//
// Borrows the notice connection for its life. Database failures reach the
// user as a message; the dialog then returns no id.

#include <QDialog>
#include <QEvent>
#include <memory>
#include <string>

class QComboBox;
class QLabel;
class QTimer;

namespace nimbrel {

class Connection;

class NoticeFinderDialog : public QDialog {
  Q_OBJECT

 public:
  explicit NoticeFinderDialog(std::shared_ptr<Connection> cn, QWidget* parent = nullptr);

  // sReturnID: the id without leading zeros; "" when cancelled or nothing usable was chosen.
  const std::string& ReturnId() const noexcept { return return_id_; }
  // sReturnSatStn: the satellite picked, or the station of an earth-station notice.
  const std::string& ReturnSatStn() const noexcept { return return_sat_stn_; }

  void OKButton_Click();
  void CancelButton_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillSatNames();
  int ListSatNotices(const std::string& sat_name);
  // A mouse event of the open list's lines; true when it is held back.
  bool ListMouseEvent(QEvent* event);
  // Hands the list the release held from it, once no second click came:
  // the list chooses the line and closes, as it would have at once.
  void ReleaseHeldClick();

  std::shared_ptr<Connection> cn_;
  bool first_step_ = true;
  std::string return_id_;
  std::string return_sat_stn_;
  QComboBox* names_;
  QLabel* title_;
  QLabel* sat_info_;
  QTimer* double_click_wait_;
  std::unique_ptr<QEvent> held_release_;  // a click's release on a line, until the double-click time is out
  bool pressed_in_list_ = false;  // since the list opened; the release of the click that opened it is not a choice
  bool releasing_ = false;        // the held release is being delivered
};

}  // namespace nimbrel
