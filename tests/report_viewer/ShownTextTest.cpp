// What a text of the notice database looks like on a terminal or in the
// viewer: control characters and bytes that are not UTF-8 escaped, every
// other character (a backslash, accented letters, symbols) as it is.
#include "ShownText.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace nimbrel {
namespace {

TEST(ShownTextTest, EscapesControlCharactersAndBytesThatAreNotUtf8) {
  using namespace std::string_literals;
  const std::pair<std::string, std::string> cases[] = {
      {"HE13D", "HE13D"},
      {"C:\\notices", "C:\\notices"},
      {"", ""},
      // Retitle the window, ring, clear the screen.
      {"\x1b]0;owned\x07\x1b[2J", "\\x1B]0;owned\\x07\\x1B[2J"},
      {"a\nb\tc\rd", "a\\nb\\tc\\rd"},
      {"nul\0here"s, "nul\\x00here"},
      {"del\x7f", "del\\x7F"},
      // C1 controls as UTF-8 (CSI), next to the no-break space after them.
      {"\xc2\x9b" "2J\xc2\xa0", "\\u009B2J\xc2\xa0"},
      {"Troms\xc3\xb8 \xe2\x86\x92 \xf0\x9f\x9b\xb0", "Troms\xc3\xb8 \xe2\x86\x92 \xf0\x9f\x9b\xb0"},
      // A C1 control as a lone byte, a Latin-1 letter, overlong, surrogate,
      // past U+10FFFF, cut short.
      {"\x9b" "2J", "\\x9B2J"},
      {"Troms\xf8", "Troms\\xF8"},
      {"\xc0\xaf", "\\xC0\\xAF"},
      {"\xed\xa0\x80", "\\xED\\xA0\\x80"},
      {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
      {"end\xe2\x86", "end\\xE2\\x86"},
      {"\xe2\x86\x1b", "\\xE2\\x86\\x1B"},
  };
  for (const auto& [text, shown] : cases) {
    EXPECT_EQ(ShownText::Escaped(text), shown) << text;
  }
}

}  // namespace
}  // namespace nimbrel
