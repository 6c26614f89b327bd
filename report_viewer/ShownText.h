#pragma once
// ShownText: a text of the notice database made safe to show on a terminal
// or in a window. Notice data is whatever a submitter or a tool put there:
// an escape sequence in a value would retitle or clear the user's terminal,
// and a line feed or tab would break a finding's line. Every control
// character (C0, DEL and C1) is shown as an escape ("\n", "\t", "\r",
// "\x1B", "\u009B"), and so is every byte that is not part of valid UTF-8
// ("\xE9"), which a terminal could otherwise take for a control of its own.
// Everything else, a backslash included, stays as it is, so ordinary values
// read as they were typed.

#include <string>
#include <string_view>

namespace nimbrel {

class ShownText {
 public:
  static std::string Escaped(std::string_view text);
};

}  // namespace nimbrel
