#pragma once
// NoticeFinderDialog: finds a notice by its satellite's name, in two steps
// in one box: the satellite names of com_el, then, after OK, the notices of
// the chosen satellite (one line each); the next OK gives the notice's id
// and its satellite or station name. A satellite with one notice returns it
// with the first OK. A double click on the box, or on a line of its list,
// acts as OK.
//
// Borrows the notice connection for its life. Database failures reach the
// user as a message; the dialog then returns no id.

#include <QDialog>
#include <memory>
#include <string>

class QComboBox;
class QLabel;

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

  std::shared_ptr<Connection> cn_;
  bool first_step_ = true;
  std::string return_id_;
  std::string return_sat_stn_;
  QComboBox* names_;
  QLabel* title_;
  QLabel* sat_info_;
};

}  // namespace nimbrel
