#pragma once
// What a connection asks of a statement's text before it runs it (whether
// it reads, writes, rolls back), answered the same way everywhere.

#include <cstddef>
#include <functional>
#include <string_view>

namespace nimbrel {

// Whether sql begins, after blanks, with `word` (given in upper case) in
// any case, as a whole word.
bool BeginsWithWord(std::string_view sql, std::string_view word) noexcept;

// The "?" placeholders of sql, as an ODBC driver counts them: none inside
// a quoted text or name ('...', "...", PostgreSQL's $tag$...$tag$) or a
// comment (-- to the line's end, /* */).
int CountPlaceholders(std::string_view sql) noexcept;

// Hashes a statement's text, for tables keyed by texts that are looked up
// by a view of one (no copy per look-up).
struct SqlTextHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>()(s); }
};

}  // namespace nimbrel
