/*
 * Builds the help window and opens the documents that lie beside the program. The radio buttons
 * only change the remembered rules document, and the Validation Rules button opens whichever path
 * is remembered when it is clicked. The three document buttons share OpenDocument, which closes
 * the window afterwards, while the update check runs in a dialog of its own and leaves this one
 * open.
 */
#include "HelpDialog.h"

#include <sys/stat.h>

#include <QDesktopServices>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>

#include "Notifier.h"
#include "ProgramVersion.h"
#include "WebUpdateDialog.h"

namespace nimbrel {
namespace {

// One radio button: its object name, its caption in UTF-8, and the file it selects, relative to
// the program's folder.
struct RulesChoice {
  const char* name;
  const char* caption;
  const char* file;
};

constexpr RulesChoice kRulesDocuments[] = {
    {"optVRSe", "Satellite Network / Space Station (non-Plan services) - English", "VR6Ap42e.pdf"},
    {"optVRSf", "Station Spatiale / Réseau à satellites - Français", "VR6Ap42f.pdf"},
    {"optVRSs", "Estación Espacial / Red de satélite - Español", "VR6Ap42s.pdf"},
    {"optVREe", "Earth Station - English", "VR6Ap43e.pdf"},
    {"optVREf", "Station Terrienne - Français", "VR6Ap43f.pdf"},
    {"optVREs", "Estación Terrena - Español", "VR6Ap43s.pdf"},
    {"optVRPe", "Satellite Network (Plan services) - English", "VR6PLANe.pdf"},
};

// The parent owns the button and deletes it. Caption and tip are read as UTF-8.
QPushButton* Button(const char* name, const char* caption, const char* tip, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(name);
  button->setToolTip(QString::fromUtf8(tip));
  return button;
}

// Only a regular file counts, or a link leading to one; a folder of that name is reported as not
// found.
bool FileExists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

HelpDialog::HelpDialog(std::string program_dir, std::string version_lit, QWidget* parent)
    : QDialog(parent), program_dir_(std::move(program_dir)), version_lit_(std::move(version_lit)) {
  setObjectName("frmHelp");
  setWindowTitle("Nimbrel Help");
  setModal(true);

  // The label reads the member, because the parameter of nearly the same name has already been
  // moved from.
  auto* version = new QLabel(QString::fromStdString("Version " + version_lit_), this);
  version->setObjectName("LblVersion");
  // No radio button is checked at the start, so this is the document the Validation Rules button
  // opens until the user picks one. It is the same file as the first entry of the table.
  rules_doc_ = program_dir_ + "VR6Ap42e.pdf";
  auto* label1 = new QLabel(this);
  label1->setObjectName("Label1");
  label1->setWordWrap(true);
  label1->setText(
      "The Nimbrel software can be used to validate electronic submissions relating to Space and Earth stations' "
      "frequency assignments (PLEASE SEE 'What's New' for details). ");
  auto* label2 = new QLabel(this);
  label2->setObjectName("Label2");
  label2->setWordWrap(true);
  label2->setText(
      "The 'View Results' facility can be used to view and/or print the validation error report via Tessaly, and  "
      "errors can be corrected using the Feldane software.");

  auto* frame = new QGroupBox("Select Validation Rules Document", this);
  frame->setObjectName("frameValRules");
  auto* frame_layout = new QVBoxLayout(frame);
  // The buttons share the frame as parent, which makes them exclude one another.
  for (const RulesChoice& choice : kRulesDocuments) {
    auto* option = new QRadioButton(QString::fromUtf8(choice.caption), frame);
    option->setObjectName(choice.name);
    frame_layout->addWidget(option);
    const std::string file = choice.file;
    // A change of choice fires toggled twice, once for the button going off and once for the one
    // going on; only the latter may set the path. The file name is captured by value because the
    // slot runs long after the constructor has returned.
    connect(option, &QRadioButton::toggled, this, [this, file](bool on) {
      if (on) rules_doc_ = program_dir_ + file;
    });
  }

  auto* read_me = Button("cmdReadMe", "Read Me", "Show the ReadMe document", this);
  auto* whats_new = Button("cmdWhatsNew", "What's New?", "Show the What's New document for this release", this);
  auto* rules = Button("cmdValRuleS", "Validation Rules", "Show the selected Validation Rules document", this);
  auto* update = Button("cmdCheckUpdate", "Check for Update", "Check the Nimbrel website for updates", this);
  // The program's folder is joined without a separator, so it must end with '/': "/opt/x/" gives
  // "/opt/x/ReadMe.txt".
  connect(read_me, &QPushButton::clicked, this, [this] { OpenDocument(program_dir_ + "ReadMe.txt"); });
  connect(whats_new, &QPushButton::clicked, this, [this] { OpenDocument(program_dir_ + "WhatsNew.txt"); });
  // The path is read at the click, not when the connection is made, so a later choice takes
  // effect.
  connect(rules, &QPushButton::clicked, this, [this] { OpenDocument(rules_doc_); });
  connect(update, &QPushButton::clicked, this, &HelpDialog::CheckUpdate);

  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {read_me, whats_new, rules, update}) buttons->addWidget(b);
  // Constructed on the dialog, this becomes its top-level layout, and the button row added last
  // stands at the bottom.
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(version);
  layout->addWidget(label1);
  layout->addWidget(label2);
  layout->addWidget(frame);
  layout->addLayout(buttons);
}

void HelpDialog::OpenDocument(const std::string& path) {
  if (!FileExists(path)) {
    // Which file was looked for tells the user what to install, and where.
    ShowMessage("File not found: " + path, "Nimbrel_V6");
  } else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)))) {
    // Nothing on this desktop shows the file's type: where the file lies
    // lets the user open it with a program of their own.
    ShowMessage("No program on this computer could show the document. It is the file " + path, "Nimbrel_V6");
  }
  // Reached after a failure too, once the user has dismissed the message.
  accept();
}

void HelpDialog::CheckUpdate() {
  // Lives on the stack, so it is destroyed when exec returns, before its parent can be.
  WebUpdateDialog dialog(kVersionSeq, version_lit_, this);
  dialog.exec();
}

}  // namespace nimbrel
