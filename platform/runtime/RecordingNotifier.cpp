/*
 * Appends each message in order and answers with the preset.
 */
#include "RecordingNotifier.h"

namespace nimbrel {

int RecordingNotifier::Show(const std::string& text, const std::string& title, int buttons, int default_answer) {
  messages_.push_back(Message{text, title, buttons});
  // A preset of 0 counts as an answer; only nullopt yields default_answer.
  return answer_.value_or(default_answer);
}

std::vector<std::string> RecordingNotifier::Texts() const {
  std::vector<std::string> texts;
  texts.reserve(messages_.size());
  for (const auto& m : messages_) texts.push_back(m.text);
  return texts;
}

}  // namespace nimbrel
