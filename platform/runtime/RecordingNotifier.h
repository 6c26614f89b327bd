#pragma once
// RecordingNotifier: a notifier for tests. It keeps every message it is shown
// and answers with a preset answer, or with the caller's default answer when
// none is preset. Install it with Notifier::SetCurrent and put the previous
// one back when the test ends.

#include <optional>
#include <string>
#include <vector>

#include "Notifier.h"

namespace nimbrel {

class RecordingNotifier : public Notifier {
 public:
  struct Message {
    std::string text;
    std::string title;
    int buttons = msgbox::kOkOnly;
  };

  int Show(const std::string& text, const std::string& title, int buttons, int default_answer) override;

  const std::vector<Message>& Messages() const noexcept { return messages_; }
  // The texts alone, in the order shown.
  std::vector<std::string> Texts() const;
  void Clear() noexcept { messages_.clear(); }
  // The answer every later Show returns; nullopt: the caller's default.
  void SetAnswer(std::optional<int> answer) noexcept { answer_ = answer; }

 private:
  std::vector<Message> messages_;
  std::optional<int> answer_;
};

}  // namespace nimbrel
