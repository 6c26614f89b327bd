#pragma once
// QtNotifier: the window's notifier. It shows each message as a modal
// message box over the active window and returns the button pressed. A
// message without a title of its own shows the program title Nimbrel_V6.
// Install it only once a QApplication exists.

#include "Notifier.h"

namespace nimbrel {

class QtNotifier : public Notifier {
 public:
  int Show(const std::string& text, const std::string& title, int buttons, int default_answer) override;

 private:
  static int ShowHere(const std::string& text, const std::string& title, int buttons, int default_answer);
};

}  // namespace nimbrel
