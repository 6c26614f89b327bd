/*
 * Lays out a modal Qt dialog around one stored setting and one immediate check. The constructor
 * reads the settings to preselect a frequency and wires the three buttons. Nothing is stored while
 * the user clicks around: OK writes the letter from SelectedLetter and closes, while Cancel goes
 * straight to reject and leaves the settings as they were. Check Now works apart from that choice,
 * showing the progress bar around WebUpdateWizard_Request, which answers through message boxes.
 */
#include "WebUpdateDialog.h"

#include <sys/stat.h>

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "BasicRuntime.h"
#include "IniFile.h"
#include "Notifier.h"
#include "UpdateCheck.h"

namespace nimbrel {
namespace {

constexpr char kSection[] = "Nimbrel_V6";
constexpr char kKey[] = "Check4Update";
constexpr char kDefaultAddress[] = "https://www.orvane.example/nimbrel/NimbrelUpdReq_V6.txt";

QRadioButton* Option(const char* name, const char* caption, const char* tip, QWidget* parent) {
  auto* option = new QRadioButton(caption, parent);
  option->setObjectName(name);
  option->setToolTip(tip);
  return option;
}

// An empty path, a failing stat and a folder all give false. stat follows symbolic links, so a
// link to a regular file counts as one.
bool FileExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

WebUpdateDialog::WebUpdateDialog(int32_t version_seq, std::string version_lit, QWidget* parent)
    : QDialog(parent), version_seq_(version_seq), version_lit_(std::move(version_lit)) {
  setObjectName("FrmWebUpdate");
  setWindowTitle("Web Update");
  setModal(true);
  const IniFile settings = IniFile::Settings();

  // The widgets get this dialog or one of its boxes as parent, so Qt deletes them with it and the
  // raw member pointers need no delete.
  auto* automatic = new QGroupBox("Automatic check", this);
  automatic->setObjectName("FrameAuto");
  auto* label = new QLabel("Select the frequency of automatic Web update check", automatic);
  label->setObjectName("LblWebUpdate");
  always_ = Option("OptAlways", "Always", "Always check for update", automatic);
  daily_ = Option("OptDaily", "Daily", "Check once a day", automatic);
  weekly_ = Option("OptWeekly", "Weekly", "Check once a week", automatic);
  never_ = Option("OptNever", "Never", "Never check for update", automatic);
  // A group that may have none selected: a stored letter that is none of the four selects none.
  auto* group = new QButtonGroup(this);
  // Exclusive means at most one checked button, not that one must be checked at the start. Once
  // one is chosen, clicking cannot clear it again, so a user can change the letter but not return
  // to none.
  group->setExclusive(true);
  auto* auto_layout = new QVBoxLayout(automatic);
  auto_layout->addWidget(label);
  // Created without a parent; addLayout below hands it to auto_layout, which then owns it.
  auto* options = new QHBoxLayout;
  for (QRadioButton* o : {always_, daily_, weekly_, never_}) {
    group->addButton(o);
    options->addWidget(o);
  }
  auto_layout->addLayout(options);

  // The whole value is compared after upper-casing: "d" selects Daily, but "Daily" becomes "DAILY"
  // and selects nothing, as does a missing entry.
  const std::string letter = basic::UCase(settings.GetString(kSection, kKey, ""));
  if (letter == "A") always_->setChecked(true);
  if (letter == "D") daily_->setChecked(true);
  if (letter == "W") weekly_->setChecked(true);
  if (letter == "N") never_->setChecked(true);

  auto* manual = new QGroupBox("Manual check", this);
  manual->setObjectName("FrameManual");
  auto* now = new QPushButton("Check Now !", manual);
  now->setObjectName("CmdNow");
  progress_ = new QProgressBar(manual);
  progress_->setObjectName("GifProgress");
  // Minimum and maximum both 0 make Qt draw a busy indicator, since the check has no measurable
  // progress.
  progress_->setRange(0, 0);
  progress_->setVisible(false);
  auto* manual_layout = new QHBoxLayout(manual);
  manual_layout->addWidget(now);
  manual_layout->addWidget(progress_);

  auto* link = new QLabel(QString::fromStdString(settings.GetString(kSection, "WebUpdateAddress", kDefaultAddress)), this);
  link->setObjectName("WebLink");
  link->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("CmdOK");
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CmdCancel");
  connect(ok, &QPushButton::clicked, this, &WebUpdateDialog::CmdOK_Click);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(now, &QPushButton::clicked, this, &WebUpdateDialog::CmdNow_Click);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(automatic);
  layout->addWidget(manual);
  layout->addWidget(link);
  layout->addLayout(buttons);
}

// The letters must stay the same as those the constructor matches, or a saved choice would not be
// selected when the dialog opens again.
std::string WebUpdateDialog::SelectedLetter() const {
  if (always_->isChecked()) return "A";
  if (daily_->isChecked()) return "D";
  if (weekly_->isChecked()) return "W";
  if (never_->isChecked()) return "N";
  return {};
}

void WebUpdateDialog::CmdOK_Click() {
  // No letter removes the entry.
  IniFile::Settings().WriteString(kSection, kKey, SelectedLetter());
  accept();
}

void WebUpdateDialog::CmdNow_Click() {
  progress_->setVisible(true);
  // The check runs on this same thread, so pending events are handled first; otherwise the bar
  // might not be drawn before the check starts.
  QApplication::processEvents();
  WebUpdateWizard_Request();
  progress_->setVisible(false);
}

void WebUpdateDialog::WebUpdateWizard_Request() {
  const std::string file = IniFile::Settings().GetString(kSection, "UpdateInfoFile", "");
  // The path is read from the settings at each check. The "" default fails this test too, so a
  // missing entry ends here with the message.
  if (!FileExists(file)) {
    ShowMessage(
        "Unable to run the Orvane Web Update utility!\r\rYour current version of Nimbrel was unable to install the "
        "Orvane automatic Web Update utility. \r\rThe web automatic update utility will inform you whenever updates "
        "to the software are available. \rWe recommend that you rerun the installation with administrative "
        "privileges.",
        "Nimbrel_V6");
    return;
  }
  const UpdateCheck::Outcome outcome = UpdateCheck::Check4NewerVersion(IniFile(file), version_seq_, version_lit_);
  // Only newer, text and title are used here; unlike the check at program start, a required update
  // does not end the program.
  if (outcome.newer) {
    ShowMessage(outcome.text, outcome.title);
  } else {
    ShowMessage("You are using the newest version of Nimbrel (" + version_lit_ + ").", "Web Update");
  }
}

}  // namespace nimbrel
