#pragma once
// WebUpdateDialog: how often the automatic update check is to run (one
// letter in [Nimbrel_V6] Check4Update: A always, D daily, W weekly, N never;
// stored and shown, never acted on) and a check at once.
//
// The check only tells: it reads the version-control file of the update
// check (UpdateCheck) and says whether a newer release exists. It
// downloads nothing and starts nothing; the maker's web address is shown as
// text for the user to copy, not opened.

#include <QDialog>
#include <cstdint>
#include <string>

class QRadioButton;
class QProgressBar;

namespace nimbrel {

class WebUpdateDialog : public QDialog {
  Q_OBJECT

 public:
  WebUpdateDialog(int32_t version_seq, std::string version_lit, QWidget* parent = nullptr);

  // The letter of the selected frequency; "" when none is selected.
  std::string SelectedLetter() const;
  // The check of "Check Now !".
  void WebUpdateWizard_Request();

 private:
  void CmdOK_Click();
  void CmdNow_Click();

  int32_t version_seq_;
  std::string version_lit_;
  QRadioButton* always_;
  QRadioButton* daily_;
  QRadioButton* weekly_;
  QRadioButton* never_;
  QProgressBar* progress_;
};

}  // namespace nimbrel
