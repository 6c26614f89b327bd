#pragma once
// What a connection asks of a statement's text before it runs it (whether
// it reads or writes, which word it begins with, which table it reads),
// answered the same way everywhere from the text as the engine reads it
// (SqlReader). None of these raises but for a failed allocation (the
// noexcept ones then answer as for a text that cannot be read): a text
// that cannot be read is taken for the answer that risks least (neither a
// plain read nor a write, no table to write back to).

#include <cstdint>
#include <string>
#include <string_view>

#include "SqlReader.h"

namespace nimbrel {

// What running a statement may do, as far as its text tells.
//  kRead   a plain read: a rollback to a savepoint set before it undoes
//          nothing but reads. It begins (behind any opening parentheses)
//          with SELECT, WITH, VALUES or TABLE, and its code holds none of
//          INSERT, UPDATE, DELETE, MERGE, INTO (a SELECT that makes a
//          table) and no locking clause (FOR UPDATE, FOR NO KEY UPDATE,
//          FOR SHARE, FOR KEY SHARE), at any depth.
//  kWrite  a change of rows: it begins with INSERT, UPDATE, DELETE or
//          MERGE, or with a WITH whose code holds one of them.
//  kOther  anything else (a lock, a setting, a savepoint, a schema change),
//          a text of more than one statement, and a text that cannot be
//          read.
enum class StatementEffect : uint8_t { kRead, kWrite, kOther };
StatementEffect EffectOf(const SqlReader& sql) noexcept;
StatementEffect EffectOf(std::string_view sql, SqlReader::Engine engine) noexcept;

// Whether name is plain ASCII (letters, digits and "_", not beginning with
// a digit), as the catalog holds a table's name: such a name needs no
// quoting and reads the same on both engines.
bool PlainName(std::string_view name) noexcept;

// Whether sql begins, after blanks and comments, with `word` (given in
// lower case) in any case, as a whole word.
bool BeginsWithWord(std::string_view sql, std::string_view word, SqlReader::Engine engine) noexcept;

// The single table a plain "SELECT [ALL] ... FROM table [WHERE ...|ORDER BY
// ...]" reads, its name quoted or not (a bare name in lower case, as the
// server folds it; a quoted one as spelt); "" for DISTINCT, joins, unions,
// grouping and anything else a row of the result could not be written back
// from. The column list before the selection's FROM may hold names, quoted
// names ("..."), signs and parentheses only: a column made of a literal, a
// placeholder or a sub-select, or a comment there, is not plain.
std::string PlainSelectTable(std::string_view sql, SqlReader::Engine engine);

// sql, a plain SELECT (PlainSelectTable), with `column` as its first column
// (behind the ALL of a SELECT ALL).
std::string WithFirstColumn(std::string_view sql, std::string_view column, SqlReader::Engine engine);

}  // namespace nimbrel
