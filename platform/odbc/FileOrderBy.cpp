#include "FileOrderBy.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>
#include <utility>
#include <vector>

#include "SchemaScripts.h"

namespace nimbrel {
namespace {

enum class Kind : uint8_t { Word, Quoted, Open, Close, Comma, End, Dot, Other };

struct Token {
  Kind kind;
  size_t begin;
  size_t end;
  int depth;          // of the parentheses around it
  std::string lower;  // a word in lower case; a quoted name's content
};

bool IsWordStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_'; }
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$'; }

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The tokens of sql, comments and blanks left out; false when a literal,
// quoted name or comment is left open.
bool Tokens(std::string_view sql, std::vector<Token>& out) {
  int depth = 0;
  size_t i = 0;
  while (i < sql.size()) {
    const char c = sql[i];
    if (std::isspace(static_cast<unsigned char>(c)) != 0) {
      ++i;
    } else if (sql.compare(i, 2, "--") == 0) {
      const size_t eol = sql.find('\n', i);
      i = eol == std::string_view::npos ? sql.size() : eol + 1;
    } else if (sql.compare(i, 2, "/*") == 0) {
      const size_t close = sql.find("*/", i + 2);
      if (close == std::string_view::npos) return false;
      i = close + 2;
    } else if (c == '\'') {
      // E'...' takes backslash escapes; a plain literal doubles its quotes.
      const bool escapes = !out.empty() && out.back().kind == Kind::Word && out.back().end == i &&
                           out.back().lower == "e";
      size_t k = i + 1;
      for (;; ++k) {
        if (k >= sql.size()) return false;
        if (escapes && sql[k] == '\\') {
          ++k;
        } else if (sql[k] == '\'') {
          if (k + 1 < sql.size() && sql[k + 1] == '\'') {
            ++k;
          } else {
            break;
          }
        }
      }
      out.push_back({Kind::Other, i, k + 1, depth, {}});
      i = k + 1;
    } else if (c == '"') {
      std::string name;
      size_t k = i + 1;
      for (;; ++k) {
        if (k >= sql.size()) return false;
        if (sql[k] == '"') {
          if (k + 1 < sql.size() && sql[k + 1] == '"') {
            name += '"';
            ++k;
            continue;
          }
          break;
        }
        name += sql[k];
      }
      out.push_back({Kind::Quoted, i, k + 1, depth, std::move(name)});
      i = k + 1;
    } else if (IsWordStart(c)) {
      size_t k = i;
      while (k < sql.size() && IsWordChar(sql[k])) ++k;
      out.push_back({Kind::Word, i, k, depth, Lower(sql.substr(i, k - i))});
      i = k;
    } else if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
      size_t k = i;
      while (k < sql.size() && (IsWordChar(sql[k]) || sql[k] == '.')) ++k;
      out.push_back({Kind::Other, i, k, depth, {}});
      i = k;
    } else {
      Kind kind = Kind::Other;
      if (c == '(') {
        kind = Kind::Open;
      } else if (c == ')') {
        kind = Kind::Close;
        --depth;
      } else if (c == ',') {
        kind = Kind::Comma;
      } else if (c == ';') {
        kind = Kind::End;
      } else if (c == '.') {
        kind = Kind::Dot;
      }
      out.push_back({kind, i, i + 1, depth, {}});
      if (c == '(') ++depth;
      ++i;
    }
  }
  return true;
}

bool IsWord(const Token& t, std::string_view word) { return t.kind == Kind::Word && t.lower == word; }

// Words that end an ORDER BY list at its own level.
bool EndsList(const Token& t) {
  static constexpr std::string_view kEnders[] = {"limit",     "offset", "fetch", "for",   "union", "except",
                                                 "intersect", "window", "rows",  "range", "groups", "returning"};
  return t.kind == Kind::Word && std::find(std::begin(kEnders), std::end(kEnders), t.lower) != std::end(kEnders);
}

// The column a term names when it is one ("col", "alias.col", quoted or
// not); "" for anything else.
std::string ColumnOf(const std::vector<Token>& t, size_t from, size_t to) {
  const auto name = [&](const Token& x) -> std::string {
    if (x.kind == Kind::Word) return x.lower;
    if (x.kind == Kind::Quoted) return x.lower;
    return {};
  };
  if (to - from == 1) return name(t[from]);
  if (to - from == 3 && t[from + 1].kind == Kind::Dot && !name(t[from]).empty()) return name(t[from + 2]);
  return {};
}

struct Insertion {
  size_t at;
  std::string_view text;
};

// The text columns of the schemas, from their scripts: a name maps to
// whether every table holding it holds text in it.
std::unordered_map<std::string, bool> ReadTextColumns() {
  std::unordered_map<std::string, bool> text;
  for (std::string_view ddl : {NoticeSchemaDdl(), RulesSchemaDdl(), ReferenceSchemaDdl()}) {
    std::vector<Token> t;
    if (!Tokens(ddl, t)) continue;
    for (size_t i = 0; i + 3 < t.size(); ++i) {
      if (!IsWord(t[i], "create") || !IsWord(t[i + 1], "table")) continue;
      size_t k = i + 2;
      while (k < t.size() && t[k].kind != Kind::Open) ++k;
      const int depth = k < t.size() ? t[k].depth + 1 : 0;
      // Each column definition: its name, then its type's first word.
      bool at_start = true;
      for (++k; k < t.size() && !(t[k].kind == Kind::Close && t[k].depth < depth); ++k) {
        if (t[k].depth != depth) continue;
        if (t[k].kind == Kind::Comma) {
          at_start = true;
          continue;
        }
        if (!at_start) continue;
        at_start = false;
        if (t[k].kind != Kind::Word && t[k].kind != Kind::Quoted) continue;
        static constexpr std::string_view kNotColumns[] = {"primary", "unique", "constraint", "foreign", "check"};
        if (t[k].kind == Kind::Word &&
            std::find(std::begin(kNotColumns), std::end(kNotColumns), t[k].lower) != std::end(kNotColumns)) {
          continue;
        }
        if (k + 1 >= t.size() || t[k + 1].kind != Kind::Word) continue;
        const std::string& type = t[k + 1].lower;
        const bool is_text = type == "varchar" || type == "text" || type == "char" || type == "character" ||
                             type == "citext";
        auto [it, added] = text.try_emplace(t[k].lower, is_text);
        if (!added) it->second = it->second && is_text;
      }
    }
  }
  return text;
}

}  // namespace

bool FileOrderBy::TextColumn(std::string_view column) {
  static const std::unordered_map<std::string, bool> kText = ReadTextColumns();
  const auto it = kText.find(std::string(column));
  return it != kText.end() && it->second;
}

std::string FileOrderBy::AsOnFile(std::string_view sql) {
  // Most texts have no order at all: not read further.
  const auto has_order = [&] {
    for (size_t at = 0; at + 5 <= sql.size(); ++at) {
      if ((sql[at] == 'o' || sql[at] == 'O') && Lower(sql.substr(at, 5)) == "order") return true;
    }
    return false;
  };
  if (!has_order()) return std::string(sql);
  std::vector<Token> t;
  if (!Tokens(sql, t)) return std::string(sql);

  // Where a term must stand as the select list has it, or could name an alias.
  bool bytes_allowed = true;
  for (const Token& x : t) {
    if (IsWord(x, "distinct") || IsWord(x, "union") || IsWord(x, "intersect") || IsWord(x, "except")) {
      bytes_allowed = false;
    }
  }
  const auto aliased = [&](const std::string& name) {
    for (size_t i = 0; i + 1 < t.size(); ++i) {
      if (IsWord(t[i], "as") && (t[i + 1].kind == Kind::Word || t[i + 1].kind == Kind::Quoted) &&
          t[i + 1].lower == name) {
        return true;
      }
    }
    return false;
  };

  std::vector<Insertion> insertions;
  for (size_t i = 0; i + 1 < t.size(); ++i) {
    if (!IsWord(t[i], "order") || !IsWord(t[i + 1], "by") || t[i + 1].depth != t[i].depth) continue;
    const int depth = t[i].depth;
    size_t term = i + 2;
    for (size_t k = term;; ++k) {
      const bool list_ends = k >= t.size() || t[k].depth < depth ||
                             (t[k].depth == depth && (t[k].kind == Kind::End || EndsList(t[k])));
      const bool term_ends = list_ends || (t[k].depth == depth && t[k].kind == Kind::Comma);
      if (!term_ends) continue;
      if (k > term) {
        bool own_nulls = false, using_op = false, collated = false;
        for (size_t x = term; x < k; ++x) {
          if (t[x].depth != depth) continue;
          own_nulls = own_nulls || IsWord(t[x], "nulls");
          using_op = using_op || IsWord(t[x], "using");
          collated = collated || IsWord(t[x], "collate");
        }
        const bool desc = IsWord(t[k - 1], "desc");
        const size_t expr_end = desc || IsWord(t[k - 1], "asc") ? k - 1 : k;
        if (!using_op && !collated && bytes_allowed && expr_end > term) {
          const std::string column = ColumnOf(t, term, expr_end);
          if (!column.empty() && TextColumn(column) && !aliased(column)) {
            insertions.push_back({t[expr_end - 1].end, " COLLATE \"C\""});
          }
        }
        if (!own_nulls && !using_op) insertions.push_back({t[k - 1].end, desc ? " NULLS LAST" : " NULLS FIRST"});
      }
      if (list_ends) break;
      term = k + 1;
    }
  }
  if (insertions.empty()) return std::string(sql);
  std::stable_sort(insertions.begin(), insertions.end(),
                   [](const Insertion& a, const Insertion& b) { return a.at < b.at; });
  std::string out;
  out.reserve(sql.size() + insertions.size() * 12);
  size_t copied = 0;
  for (const Insertion& ins : insertions) {
    out.append(sql.substr(copied, ins.at - copied));
    out.append(ins.text);
    copied = ins.at;
  }
  out.append(sql.substr(copied));
  return out;
}

}  // namespace nimbrel
