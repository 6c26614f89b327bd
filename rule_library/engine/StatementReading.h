#pragma once
// How each engine reads the text of a statement that comes from outside
// (the rules database): where its quoted texts, quoted names and comments
// lie, so that a check of its code sees the code the engine will run.
//
// - The server (PostgreSQL, with standard_conforming_strings on, which the
//   read-only session sets): '...' with '' inside (B'', X'', N'' and U&''
//   end where it ends), E'...' where a backslash takes the next sign, "..."
//   names, $tag$...$tag$ texts, -- comments up to a line feed or carriage
//   return, and /* */ comments that nest.
// - The file (SQLite): '...', "..." and `...` with the quote doubled
//   inside, [...] names, -- comments up to a line feed, and /* */ comments
//   that do not nest.
//
// A quote or a "$" right behind a name or number that begins with a digit
// or "$" ("1e'", "1$$"), where the server's scanner may end the number and
// begin an E'' text or a dollar quote, is not read either way: the text is
// unreadable.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace nimbrel {

enum class Reading : uint8_t { kServer, kFile };

// SkipNonCode's answer for a text that cannot be read safely.
constexpr size_t kUnreadable = std::string_view::npos;

// The end (one past) of the quoted text, quoted name or comment that starts
// at i in the engine's reading; i when none starts there; kUnreadable (see
// above). An unclosed one ends with s.
size_t SkipNonCode(std::string_view s, size_t i, Reading reading);

}  // namespace nimbrel
