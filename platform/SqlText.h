#pragma once
// What a connection asks of a statement's text before it runs it (whether
// it reads, writes, rolls back, which table it reads), answered the same way
// everywhere.

#include <string>
#include <string_view>

namespace nimbrel {

// Whether sql begins, after blanks, with `word` (given in upper case) in
// any case, as a whole word.
bool BeginsWithWord(std::string_view sql, std::string_view word) noexcept;

// The single table (in lower case) a plain "SELECT ... FROM table [WHERE
// ...|ORDER BY ...]" reads, its name quoted or not; "" for DISTINCT, joins,
// unions, grouping and anything else a row of the result could not be
// written back from. The first "FROM" between blanks ends the column list,
// which may hold names, quoted names, signs and parentheses only: one with
// a literal, a comment or a sub-select (each of which may hold a "FROM" of
// its own) is not plain.
std::string PlainSelectTable(std::string_view sql);

// sql, a plain SELECT, with `column` as its first column.
std::string WithFirstColumn(std::string_view sql, std::string_view column);

}  // namespace nimbrel
