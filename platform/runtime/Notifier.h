#pragma once
// Notifier: where the libraries' message boxes go. Nothing in a library waits
// on a person: the main window installs a notifier that shows the box, the
// batch path keeps the default one (it writes the message to standard error
// and answers with the default answer), tests install a RecordingNotifier.
//
// The current notifier is process-wide and shared: Current() hands out a
// reference-counted pointer, so a caller that holds it is not hurt when the
// program installs another. Show() must not throw.

#include <memory>
#include <string>

namespace nimbrel {

// Buttons and answers, numbered as the classic message box numbered them.
namespace msgbox {
constexpr int kOkOnly = 0;
constexpr int kOkCancel = 1;
constexpr int kAbortRetryIgnore = 2;
constexpr int kYesNoCancel = 3;
constexpr int kYesNo = 4;
constexpr int kRetryCancel = 5;

constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr int kAbort = 3;
constexpr int kRetry = 4;
constexpr int kIgnore = 5;
constexpr int kYes = 6;
constexpr int kNo = 7;
}  // namespace msgbox

class Notifier {
 public:
  virtual ~Notifier() = default;

  // Tells the user `text` under `title` and returns the answer (one of the
  // msgbox answers); a notifier that cannot ask returns default_answer.
  virtual int Show(const std::string& text, const std::string& title, int buttons, int default_answer) = 0;

  // The notifier in force: the one last installed, else the standard-error one.
  static std::shared_ptr<Notifier> Current();
  // Installs `notifier` (nullptr: the standard-error one again) and returns
  // the one it replaces.
  static std::shared_ptr<Notifier> SetCurrent(std::shared_ptr<Notifier> notifier);
};

// Shows a message through the current notifier.
int ShowMessage(const std::string& text, const std::string& title, int buttons = msgbox::kOkOnly,
                int default_answer = msgbox::kOk);

}  // namespace nimbrel
