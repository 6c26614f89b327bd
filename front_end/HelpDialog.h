#pragma once
// HelpDialog: the program's version and description, the documents of the
// program's folder (read-me, release notes, one of seven validation-rules
// documents) and the way to the web-update dialog.
//
// A document opens the way the desktop opens a file of its type
// (QDesktopServices, which hands the file to the desktop's opener), only
// files of the program's folder. Read Me and What's New open ReadMe.txt and
// WhatsNew.txt, which the build puts beside the program (the README and the
// list of changes). A missing document gives "File not found" with the
// file's path; one that no
// program of the desktop can show gives the file's path, so that the user
// can open it by hand. The dialog closes after every document button.

#include <QDialog>
#include <string>


namespace nimbrel {

class HelpDialog : public QDialog {
  Q_OBJECT

 public:
  // program_dir ends with '/'.
  HelpDialog(std::string program_dir, std::string version_lit, QWidget* parent = nullptr);

  // The chosen rules document (the full path).
  const std::string& RulesDoc() const noexcept { return rules_doc_; }

 private:
  void OpenDocument(const std::string& path);
  void CheckUpdate();

  std::string program_dir_;
  std::string version_lit_;
  std::string rules_doc_;
};

}  // namespace nimbrel
