#include "SqlText.h"

namespace nimbrel {
namespace {

using Kind = SqlReader::Kind;

bool IsBlank(char c) noexcept { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsWordOf(const SqlReader& r, size_t i, std::initializer_list<std::string_view> words) noexcept {
  for (std::string_view w : words) {
    if (r.IsWord(i, w)) return true;
  }
  return false;
}

// Whether token i, a word "update" or "share", belongs to a locking clause
// (FOR UPDATE, FOR NO KEY UPDATE, FOR SHARE, FOR KEY SHARE) rather than
// naming a write.
bool InLockingClause(const SqlReader& r, size_t i) noexcept {
  return i > 0 && (r.IsWord(i - 1, "for") || r.IsWord(i - 1, "key"));
}

// What may follow the table's name (token i on): nothing, a WHERE or ORDER
// BY clause, or a closing ";"; and nowhere a join, a union or a grouping.
bool PlainTail(const SqlReader& r, size_t i) noexcept {
  const size_t n = r.Size();
  if (i < n && !r.IsWord(i, "where") && !(r.IsWord(i, "order") && i + 1 < n && r.IsWord(i + 1, "by")) &&
      !(r.At(i).kind == Kind::kEnd && i + 1 == n)) {
    return false;
  }
  for (size_t k = i; k < n; ++k) {
    if (r.At(k).kind == Kind::kEnd && k + 1 < n) return false;
    if (IsWordOf(r, k, {"join", "union", "intersect", "except"})) return false;
    if (r.IsWord(k, "group") && k + 1 < n && r.IsWord(k + 1, "by")) return false;
  }
  return true;
}

// The token where the column list of a SELECT begins: after SELECT, and
// after an ALL behind it (the engines' default, the opposite of DISTINCT:
// every row, so still rows of the table); 0 for a text that is no SELECT
// or cannot be read. SELECT stands before a blank, where WithFirstColumn
// puts its column.
size_t ColumnListStart(const SqlReader& r) noexcept {
  if (!r.Readable() || r.Size() < 2 || !r.IsWord(0, "select") || !IsBlank(r.Sql()[r.At(0).end])) return 0;
  return r.IsWord(1, "all") ? 2 : 1;
}

// Whether code follows a ";": what a second statement does is not the
// first one's, and an engine that runs both would carry it out.
bool HoldsAnotherStatement(const SqlReader& r) noexcept {
  for (size_t i = 0; i + 1 < r.Size(); ++i) {
    if (r.At(i).kind == Kind::kEnd && r.At(i + 1).kind != Kind::kEnd) return true;
  }
  return false;
}

}  // namespace

bool PlainName(std::string_view name) noexcept {
  if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
  for (const char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

StatementEffect EffectOf(const SqlReader& r) noexcept {
  if (!r.Readable()) return StatementEffect::kOther;
  size_t first = 0;
  while (first < r.Size() && r.At(first).kind == Kind::kOpen) ++first;
  if (first == r.Size() || HoldsAnotherStatement(r)) return StatementEffect::kOther;
  if (IsWordOf(r, first, {"insert", "update", "delete", "merge"})) return StatementEffect::kWrite;
  const bool with = r.IsWord(first, "with");
  if (!with && !IsWordOf(r, first, {"select", "values", "table"})) return StatementEffect::kOther;
  bool writes = false, more = false;
  for (size_t i = first + 1; i < r.Size(); ++i) {
    if (r.At(i).kind != Kind::kWord) continue;
    if (IsWordOf(r, i, {"insert", "delete", "merge"}) || (r.IsWord(i, "update") && !InLockingClause(r, i))) {
      writes = true;
    } else if (r.IsWord(i, "into") || (r.IsWord(i, "for") && i + 1 < r.Size() &&
                                       IsWordOf(r, i + 1, {"update", "share", "no", "key"}))) {
      more = true;
    }
  }
  if (writes) return with ? StatementEffect::kWrite : StatementEffect::kOther;
  return more ? StatementEffect::kOther : StatementEffect::kRead;
}

StatementEffect EffectOf(std::string_view sql, SqlReader::Engine engine) noexcept {
  try {
    return EffectOf(SqlReader(sql, engine));
  } catch (...) {
    return StatementEffect::kOther;  // no memory to read it: nothing is taken for granted
  }
}

bool BeginsWithWord(std::string_view sql, std::string_view word, SqlReader::Engine engine) noexcept {
  return SqlReader::SameWord(SqlReader::FirstWord(sql, engine), word);
}

std::string PlainSelectTable(std::string_view sql, SqlReader::Engine engine) {
  const SqlReader r(sql, engine);
  const size_t columns = ColumnListStart(r);
  if (columns == 0 || r.Size() < columns + 2 || r.IsWord(columns, "distinct")) return {};
  // The column list runs to the selection's FROM. A literal, a placeholder,
  // a sub-select or a FROM inside a call makes a column that is no table's.
  size_t from = columns;
  for (; from < r.Size(); ++from) {
    const SqlReader::Token& t = r.At(from);
    if (r.IsWord(from, "from")) {
      if (t.depth == 0) break;
      return {};
    }
    if (t.kind == Kind::kLiteral || t.kind == Kind::kPlaceholder || t.kind == Kind::kEnd ||
        (t.kind == Kind::kName && sql[t.begin] != '"') || r.IsWord(from, "select")) {
      return {};
    }
  }
  if (from + 1 >= r.Size()) return {};
  if (!r.Comments().empty() && r.Comments().front() < r.At(from).begin) return {};
  const SqlReader::Token& table = r.At(from + 1);
  if (table.kind != Kind::kWord && table.kind != Kind::kName) return {};
  // A quoted name means the table spelt so; a bare one, as the server folds
  // it, in lower case.
  std::string name = r.Name(from + 1);
  if (!PlainName(name) || !PlainTail(r, from + 2)) return {};
  return name;
}

std::string WithFirstColumn(std::string_view sql, std::string_view column, SqlReader::Engine engine) {
  const SqlReader r(sql, engine);
  const size_t columns = ColumnListStart(r);
  if (columns == 0 || columns >= r.Size()) return std::string(sql);
  std::string out = columns == 2 ? "SELECT ALL " : "SELECT ";
  out.append(column).append(", ").append(sql.substr(r.At(columns).begin));
  return out;
}

}  // namespace nimbrel
