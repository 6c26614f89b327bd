#pragma once
// What a connection asks of a statement's text before it runs it (whether
// it reads, writes, rolls back), answered the same way everywhere.

#include <string_view>

namespace nimbrel {

// Whether sql begins, after blanks, with `word` (given in upper case) in
// any case, as a whole word.
bool BeginsWithWord(std::string_view sql, std::string_view word) noexcept;

}  // namespace nimbrel
