#include "CountStatementShape.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "NoticeSchemaColumns.h"
#include "NoticeTables.h"
#include "SqlReader.h"

namespace nimbrel {
namespace {

using Engine = SqlReader::Engine;
using Kind = SqlReader::Kind;
constexpr size_t kNone = std::string_view::npos;

// The blanks that may follow the ";" that ends a statement.
constexpr std::string_view kBlanks = " \t\n\r\f";

// ---------------------------------------------------------------------------
// Places

// Which character of `text` (from 1) the byte at `byte` is: a byte that
// continues one of UTF-8 is no character of its own.
size_t CharacterAt(std::string_view text, size_t byte) {
  byte = std::min(byte, text.size());
  return 1 + static_cast<size_t>(std::count_if(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(byte),
                                               [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// ---------------------------------------------------------------------------
// 1. The bytes as stored

// Whether no statement may hold the byte anywhere: a ";", "?", "{", "}",
// "\" or "$", and a control byte but a tab, line feed, carriage return or
// form feed (the blanks a statement's lines hold).
bool DriverReadsOtherwise(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte < 0x20) return c != '\t' && c != '\n' && c != '\r' && c != '\f';
  return byte == 0x7F || std::string_view(";?{}\\$").find(c) != std::string_view::npos;
}

constexpr std::string_view kAnywhere = ", which no statement may hold, not even in a quoted text or a comment: ";

// Why the body of a statement may not be sent to the server's ODBC driver,
// by a byte or a run of them it holds anywhere (the header says why); ""
// when it may. The earliest one is named.
std::string DriverProblem(std::string_view body) {
  const auto found = std::find_if(body.begin(), body.end(), DriverReadsOtherwise);
  const size_t sign_at = static_cast<size_t>(found - body.begin());
  const size_t at_at = body.find("@@");
  const size_t comment_at = body.find("/*/");
  const size_t first = std::min({sign_at, at_at, comment_at});
  if (first >= body.size()) return "";
  const std::string place = " at character " + std::to_string(CharacterAt(body, first));
  if (first == at_at) {
    return "it holds \"@@\"" + place + std::string(kAnywhere) +
           "the server's ODBC driver would turn \"@@identity\" into NULL and drop the character after it";
  }
  if (first == comment_at) {
    return "it holds \"/*/\"" + place + std::string(kAnywhere) +
           "the server's ODBC driver would read it as a comment opened and closed, where the server keeps the comment "
           "open";
  }
  const char sign = body[first];
  const auto byte = static_cast<unsigned char>(sign);
  std::string problem = "it holds ";
  if (byte < 0x20 || byte == 0x7F) {
    constexpr char kHex[] = "0123456789ABCDEF";
    problem.append("the control character 0x").append(1, kHex[byte >> 4]).append(1, kHex[byte & 0xF]);
  } else {
    problem.append("a \"").append(1, sign).append("\"");
  }
  problem.append(place);
  switch (sign) {
    case ';':
      return problem.append(", which only the end of the statement may hold, not even a quoted text or a comment: "
                            "the server's ODBC driver would split the statement there");
    case '?':
      return problem.append(kAnywhere).append("the server's ODBC driver would take it for a value to fill in");
    case '{':
    case '}':
      return problem.append(kAnywhere).append("the server's ODBC driver would take it for an escape to rewrite");
    case '\\':
      return problem.append(kAnywhere).append(
          "the server's ODBC driver would end a quoted text elsewhere than the server (it takes a \"\\\" for an "
          "escape in an E'' text in capitals only)");
    case '$':
      return problem.append(kAnywhere).append(
          "the server's ODBC driver would end a quoted text elsewhere than the server (it reads dollar quotes by rules "
          "of its own), and a file takes it for a value");
    case '\0':
      return problem.append(kAnywhere).append("the server's ODBC driver would end the statement there");
    default:
      return problem.append(kAnywhere).append("the server, its ODBC driver and a file do not all read it alike");
  }
}

// ---------------------------------------------------------------------------
// 2. The two engines' readings

// A comment, quoted text, quoted name or file variable of a reading: where
// it begins and ends (npos when left open).
struct Piece {
  enum class What : uint8_t { kComment, kLiteral, kName, kVariable } what;
  size_t begin;
  size_t end;
  bool operator==(const Piece&) const = default;
};

// The comments, quoted texts and names of a reading in text order and,
// last, the piece it stopped at, left open.
std::vector<Piece> PiecesOf(const SqlReader& r) {
  using What = Piece::What;
  std::vector<Piece> out;
  const std::vector<size_t>& comments = r.Comments();
  size_t c = 0;
  const auto comments_before = [&](size_t at) {
    for (; c < comments.size() && comments[c] < at; ++c) {
      out.push_back({What::kComment, comments[c], r.CommentEnds()[c]});
    }
  };
  for (const SqlReader::Token& t : r.Tokens()) {
    comments_before(t.begin);
    if (t.kind == Kind::kLiteral) out.push_back({What::kLiteral, t.begin, t.end});
    if (t.kind == Kind::kName) out.push_back({What::kName, t.begin, t.end});
  }
  comments_before(kNone);
  const What open = r.Stopped() == SqlReader::Stop::kOpenComment    ? What::kComment
                    : r.Stopped() == SqlReader::Stop::kOpenName     ? What::kName
                    : r.Stopped() == SqlReader::Stop::kOpenVariable ? What::kVariable
                                                                    : What::kLiteral;
  if (!r.Readable() && r.Stopped() != SqlReader::Stop::kTwoWays) out.push_back({open, r.StoppedAt(), kNone});
  return out;
}

// Which reading met, where the two first part, a form only the other
// engine reads: from there on that reading is not the statement its engine
// runs (the grammar refuses the form on the server's reading).
enum class Lost : uint8_t { kNeither, kServer, kFile };

// Whether two readings' pieces are one piece to both engines: the same
// piece, or a comment begun at the same place whose two ends only blanks
// part. A "--" comment ended by a carriage return and a line feed (a rules
// database kept on Windows) ends at the carriage return on the server,
// which passes the line feed over as a blank, and at the line feed in a
// file: both run the code after it alike. Whatever else stands between the
// two ends (code after a carriage return alone, the rest of a comment that
// nests) one engine runs and the other does not. A vertical tab is no
// blank here: an older server takes it for none.
bool SamePiece(const Piece& s, const Piece& f, std::string_view sql) {
  if (s == f) return true;
  if (s.what != Piece::What::kComment || f.what != s.what || s.begin != f.begin || s.end == kNone || f.end == kNone) {
    return false;
  }
  const size_t from = std::min(s.end, f.end), to = std::max(s.end, f.end);
  return sql.substr(from, to - from).find_first_not_of(kBlanks) == std::string_view::npos;
}

// Where the two readings' pieces first differ: which reading is lost there,
// or why the engines would run the text as two different statements (""
// when they would not).
std::string Parting(const SqlReader& server, const SqlReader& file, Lost& lost) {
  using What = Piece::What;
  lost = Lost::kNeither;
  const std::vector<Piece> s = PiecesOf(server), f = PiecesOf(file);
  const std::string_view sql = server.Sql();
  const auto [at_s, at_f] = std::mismatch(s.begin(), s.end(), f.begin(), f.end(),
                                          [&](const Piece& a, const Piece& b) { return SamePiece(a, b, sql); });
  if (at_s == s.end() && at_f == f.end()) return "";
  const size_t at = std::min(at_s == s.end() ? kNone : at_s->begin, at_f == f.end() ? kNone : at_f->begin);
  const Piece* ps = at_s != s.end() && at_s->begin == at ? &*at_s : nullptr;  // each one's piece there
  const Piece* pf = at_f != f.end() && at_f->begin == at ? &*at_f : nullptr;
  // The server's E'' texts and dollar quotes.
  if (ps && ps->what == What::kLiteral && (sql[at] == 'E' || sql[at] == 'e' || sql[at] == '$')) {
    lost = Lost::kFile;
    return "";
  }
  // A file's [] and `` names, and its variables, which may hold a quote or
  // a comment's signs.
  const bool in_variable = std::any_of(file.Tokens().begin(), file.Tokens().end(), [&](const SqlReader::Token& t) {
    return t.kind == Kind::kPlaceholder && t.begin <= at && at < t.end;
  });
  if (in_variable || (pf && (pf->what == What::kVariable || (pf->what == What::kName && sql[at] != '"')))) {
    lost = Lost::kServer;
    return "";
  }
  if (ps && pf && ps->what == pf->what) {
    return ps->what == What::kComment ? "it holds a comment that the server and a file end at different places"
                                      : "it holds a quoted text that the server and a file end at different places";
  }
  return "it holds a comment or quoted text that the server and a file read differently";
}

// Why a reading stopped short ("" where it did not).
std::string StopProblem(const SqlReader& r) {
  switch (r.Stopped()) {
    case SqlReader::Stop::kNone: return "";
    case SqlReader::Stop::kOpenComment: return "it holds a comment left open";
    case SqlReader::Stop::kOpenLiteral: return "it holds a quoted text left open";
    case SqlReader::Stop::kOpenName: return "it holds a quoted name left open";
    case SqlReader::Stop::kOpenVariable: return "it holds a variable whose \"(\" is left open";
    case SqlReader::Stop::kTwoWays: break;
  }
  return "it holds a quote or a \"$\" right behind a number, which may be read two ways";
}

// Why the two engines would not run the same statement ("" when they
// would). Where one reading meets a form only the other engine reads, what
// it read up to there must still be whole; the grammar refuses the form.
std::string ReadingsProblem(const SqlReader& server, const SqlReader& file) {
  if (server.Stopped() == SqlReader::Stop::kTwoWays) return StopProblem(server);
  Lost lost = Lost::kNeither;
  if (std::string problem = Parting(server, file, lost); !problem.empty()) return problem;
  if (lost != Lost::kServer) {
    if (std::string problem = StopProblem(server); !problem.empty()) return problem;
  }
  if (lost != Lost::kFile) return StopProblem(file);
  return "";
}

// ---------------------------------------------------------------------------
// 3. The grammar

// The functions a statement may call: those both engines have, which only
// compute, and which a count needs.
constexpr std::array<std::string_view, 13> kFunctions = {"count",  "sum",    "min",   "max",  "avg",
                                                        "coalesce", "nullif", "abs",  "length", "lower",
                                                        "upper",  "trim",   "substr"};
constexpr std::string_view kFunctionList =
    "count, sum, min, max, avg, coalesce, nullif, abs, length, lower, upper, trim and substr";

// The operators both engines read alike.
constexpr std::array<std::string_view, 12> kOperators = {"=", "<>", "!=", "<", ">", "<=", ">=",
                                                         "+", "-",  "*",  "/", "||"};

// The words no name the statement gives may be: the grammar's own, the
// words the server reserves (those no column may take besides), those a
// file reserves, and those that change data or the session.
const std::set<std::string_view>& Reserved() {
  static const std::set<std::string_view> kWords = {
      // the grammar's
      "all", "and", "as", "asc", "between", "by", "case", "desc", "distinct", "else", "end", "exists", "from",
      "group", "having", "in", "inner", "is", "join", "left", "like", "limit", "not", "null", "on", "or", "order",
      "outer", "recursive", "select", "then", "union", "when", "where", "with",
      // the server's reserved words
      "analyse", "analyze", "any", "array", "asymmetric", "authorization", "binary", "both", "cast", "check",
      "collate", "collation", "column", "concurrently", "constraint", "create", "cross", "current_catalog",
      "current_date", "current_role", "current_schema", "current_time", "current_timestamp", "current_user",
      "default", "deferrable", "do", "except", "false", "fetch", "for", "foreign", "freeze", "full", "grant",
      "ilike", "initially", "intersect", "into", "isnull", "lateral", "leading", "localtime", "localtimestamp",
      "natural", "notnull", "offset", "only", "overlaps", "placing", "primary", "references", "returning", "right",
      "session_user", "similar", "some", "symmetric", "system_user", "table", "tablesample", "to", "trailing",
      "true", "unique", "user", "using", "variadic", "verbose", "window",
      // words the server reads as its own where a column could stand
      "bigint", "bit", "boolean", "char", "character", "coalesce", "dec", "decimal", "extract", "float",
      "greatest", "grouping", "inout", "int", "integer", "interval", "least", "national", "nchar", "none",
      "normalize", "nullif", "numeric", "out", "overlay", "position", "precision", "real", "row", "setof",
      "smallint", "substring", "time", "timestamp", "treat", "trim", "values", "varchar",
      // a file's reserved words
      "add", "alter", "autoincrement", "commit", "delete", "drop", "escape", "filter", "glob", "index", "indexed",
      "insert", "match", "nothing", "over", "regexp", "set", "transaction", "update",
      // words that change data, rights or the session
      "attach", "call", "copy", "detach", "execute", "lock", "merge", "pragma", "reindex", "revoke", "truncate",
      "upsert", "vacuum"};
  return kWords;
}

bool IsReserved(std::string_view lower) { return Reserved().count(lower) > 0; }

bool IsAsciiName(std::string_view s) {
  if (s.empty() || (s[0] >= '0' && s[0] <= '9')) return false;
  return std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

bool IsLowerName(std::string_view s) {
  return IsAsciiName(s) && std::none_of(s.begin(), s.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

bool IsDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A number both engines read as the same decimal number: digits with an
// optional point and decimals (or a point and decimals), and an optional
// exponent.
bool IsDecimal(std::string_view s) {
  size_t i = 0;
  const auto digits = [&] {
    const size_t from = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    return i - from;
  };
  size_t count = digits();
  if (i < s.size() && s[i] == '.') {
    ++i;
    count += digits();
  }
  if (count == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  return i == s.size();
}

bool IsNoticeTableName(std::string_view lower) {
  const std::span<const std::string_view> tables = NoticeTableNames();
  return std::find(tables.begin(), tables.end(), lower) != tables.end();
}

// The grammar of the header on the server's tokens of the text as sent.
// Each step takes what it reads or leaves a refusal (the first one met);
// the names a statement reads are judged once all it defines is known.
class Grammar {
 public:
  Grammar(const SqlReader& r, std::string_view body) : r_(r), body_(body) {
    for (const SqlReader::Token& t : r.Tokens()) {
      if (t.kind == Kind::kPlaceholder) holes_.push_back(t.begin);
    }
  }

  std::string Problem() {
    if (r_.Size() == 0) return "it is empty";
    // The first of: a form refused wherever it stands, a step of the
    // grammar that fails, a name read that the statement cannot stand for.
    const size_t form = FormProblem();
    const bool whole = Statement();
    if (whole) Names();
    if (form != kNone && (problem_at_ == kNone || form <= problem_at_)) return form_problem_;
    return problem_;
  }

 private:
  // ---- places and refusals

  // The place of the text as sent at `bound` in the stored text: each
  // placeholder before it was two characters there.
  std::string Place(size_t bound) const { return "at character " + std::to_string(CharacterAt(body_, StoredAt(bound))); }
  size_t StoredAt(size_t bound) const {
    return bound + static_cast<size_t>(std::lower_bound(holes_.begin(), holes_.end(), bound) - holes_.begin());
  }
  // A token as the stored text writes it: a placeholder as "&1" to "&4".
  std::string Shown(size_t i) const {
    std::string_view text = r_.Text(i);
    if (r_.At(i).kind == Kind::kPlaceholder) text = body_.substr(StoredAt(r_.At(i).begin), 2);
    if (text.size() > 40) {
      size_t cut = 37;  // not inside a character of several bytes
      while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
      return (r_.At(i).kind == Kind::kName || r_.At(i).kind == Kind::kLiteral ? "" : "\"") +
             std::string(text.substr(0, cut)) + "...";
    }
    if (r_.At(i).kind == Kind::kName || r_.At(i).kind == Kind::kLiteral) return std::string(text);
    return "\"" + std::string(text) + "\"";
  }
  std::string Written(size_t i) const { return std::string(r_.Text(i)); }

  bool Fail(size_t at, std::string why) {
    if (problem_at_ == kNone) {
      problem_at_ = at;
      problem_ = std::move(why);
    }
    return false;
  }
  bool FailAt(size_t i, const std::string& what, std::string_view why) {
    return Fail(r_.At(i).begin, "it holds " + what + " " + Place(r_.At(i).begin) + std::string(why));
  }
  // The token here does not fit: named, or the end named where more must
  // follow.
  bool Unexpected() {
    if (AtEnd()) {
      const size_t last = r_.Size() - 1;
      return Fail(r_.Sql().size(), "it ends after " + Shown(last) + " " + Place(r_.At(last).begin) +
                                       ", where a count of the notice's rows is not complete");
    }
    return FailAt(i_, Shown(i_), ", which a count of the notice's rows does not take there");
  }

  // ---- tokens

  bool AtEnd() const { return i_ >= r_.Size(); }
  bool Is(Kind kind, size_t ahead = 0) const { return i_ + ahead < r_.Size() && r_.At(i_ + ahead).kind == kind; }
  bool Word(std::string_view lower, size_t ahead = 0) const {
    return i_ + ahead < r_.Size() && r_.IsWord(i_ + ahead, lower);
  }
  bool Op(std::string_view op) const { return Is(Kind::kOperator) && r_.Text(i_) == op; }
  bool Take(std::string_view lower) {
    if (!Word(lower)) return false;
    ++i_;
    return true;
  }
  bool Expect(std::string_view lower) { return Take(lower) || Unexpected(); }
  bool TakeSign(Kind kind) {
    if (!Is(kind)) return false;
    ++i_;
    return true;
  }
  bool ExpectSign(Kind kind) { return TakeSign(kind) || Unexpected(); }
  // Whether a name the statement gives (an alias) stands here.
  bool AliasHere() const {
    return Is(Kind::kName) || (Is(Kind::kWord) && !IsReserved(r_.Name(i_)));
  }

  // ---- forms refused wherever they stand

  // The first token whose form no count holds; its refusal in
  // form_problem_.
  size_t FormProblem() {
    for (size_t i = 0; i < r_.Size(); ++i) {
      const std::string why = FormOf(i);
      if (!why.empty()) {
        form_problem_ = why;
        return r_.At(i).begin;
      }
    }
    return kNone;
  }

  std::string FormOf(size_t i) const {
    const std::string_view text = r_.Text(i);
    const std::string at = " " + Place(r_.At(i).begin);
    const bool next_adjacent = i + 1 < r_.Size() && r_.Adjacent(i + 1);
    switch (r_.At(i).kind) {
      case Kind::kWord:
        if (next_adjacent && SqlReader::SameWord(text, "u") && r_.At(i + 1).kind == Kind::kOperator &&
            r_.Text(i + 1).starts_with("&")) {
          return "it holds a U& name or text" + at +
                 ": a name is written plain or in double quotes alone, a text '...' alone";
        }
        if (next_adjacent && r_.At(i + 1).kind == Kind::kLiteral &&
            (SqlReader::SameWord(text, "b") || SqlReader::SameWord(text, "x") || SqlReader::SameWord(text, "n"))) {
          return "it holds the text " + Written(i) + Written(i + 1) + at +
                 ": a text is written '...' alone, without E, U&, B, X or N before it";
        }
        if (!IsAsciiName(text)) {
          return "it holds the name \"" + Written(i) + "\"" + at +
                 ", which is not written in ASCII letters, digits and \"_\" alone";
        }
        return "";
      case Kind::kLiteral:
        if (text.front() != '\'') {
          return "it holds the text " + Shown(i) + at +
                 ": a text is written '...' alone, without E, U&, B, X or N before it";
        }
        return "";
      case Kind::kName:
        if (!IsLowerName(r_.Name(i))) {
          return "it holds the quoted name " + Shown(i) + at +
                 ", which is no name as the notice schema spells its names (lower-case ASCII letters, digits and "
                 "\"_\"): both engines would not find the same table or column";
        }
        return "";
      case Kind::kNumber:
        if (!IsDecimal(text)) {
          return "it holds the number \"" + Written(i) + "\"" + at +
                 ", which is not written as decimal digits with an optional point and exponent";
        }
        return "";
      case Kind::kOperator:
        if (text.find('&') != std::string_view::npos) {
          return "it holds an \"&\"" + at + " that is no placeholder &1 to &4";
        }
        if (text == "@" && next_adjacent && r_.At(i + 1).kind == Kind::kWord) {
          return "it holds the value name @" + Written(i + 1) + at +
                 ": a value comes in through a placeholder &1 to &4";
        }
        if (std::find(kOperators.begin(), kOperators.end(), text) == kOperators.end()) {
          return "it holds the operator " + Shown(i) + at +
                 ", which is not one of = <> != < > <= >= + - * / || that both engines read alike";
        }
        return "";
      case Kind::kOther:
        if (text == ":" && next_adjacent && r_.At(i + 1).kind == Kind::kWord) {
          return "it holds the value name :" + Written(i + 1) + at +
                 ": a value comes in through a placeholder &1 to &4";
        }
        return "it holds " + Shown(i) + at + ", which a count of the notice's rows does not take";
      default: return "";
    }
  }

  // ---- statement, WITH, query

  bool Statement() {
    if (!Word("select") && !Word("with")) {
      return Fail(r_.At(0).begin, "it begins with " + Shown(0) + " " + Place(r_.At(0).begin) +
                                      ", where a count of the notice's rows begins with SELECT or WITH");
    }
    if (Take("with")) {
      // A query that calls itself makes up rows of its own, as many as it
      // likes, where a count reads the notice's.
      if (Word("recursive")) {
        return FailAt(i_, Shown(i_), ": a query of WITH may not call itself, since a count of the notice's rows "
                                     "reads its tables, not rows a query makes up");
      }
      do {
        if (!Cte()) return false;
      } while (TakeSign(Kind::kComma));
    }
    if (!Query(false)) return false;
    return AtEnd() || Unexpected();
  }

  bool Cte() {
    const size_t at = i_;
    std::string name;
    if (!Alias(name)) return false;
    if (IsNoticeTableName(name)) {
      return FailAt(at, Shown(at), ", the name of a query of WITH, which is the name of a table of the notice "
                                   "database: the engines would not read the same rows under it");
    }
    if (ctes_.count(name) > 0) return FailAt(at, Shown(at), ", the name of a query of WITH given before");
    if (TakeSign(Kind::kOpen)) {
      do {
        std::string column;
        if (!Alias(column)) return false;
        columns_.insert(column);
      } while (TakeSign(Kind::kComma));
      if (!ExpectSign(Kind::kClose)) return false;
    }
    if (!Expect("as") || !ExpectSign(Kind::kOpen) || !Query(true) || !ExpectSign(Kind::kClose)) return false;
    ctes_.insert(name);
    return true;
  }

  // A query whose column names the statement reads as columns when
  // `defines` (a cte's or a query in FROM).
  bool Query(bool defines) {
    if (!Core(defines)) return false;
    while (Take("union")) {
      Take("all");
      if (!Core(defines)) return false;
    }
    if (Take("order")) {
      if (!Expect("by")) return false;
      do {
        if (!Expr()) return false;
        if (!Take("asc")) Take("desc");
      } while (TakeSign(Kind::kComma));
    }
    if (Take("limit")) {
      if (!Is(Kind::kNumber) || !IsDigits(r_.Text(i_))) return Unexpected();
      ++i_;
    }
    return true;
  }

  bool Core(bool defines) {
    if (!Expect("select")) return false;
    Take("distinct");
    do {
      if (!Item(defines)) return false;
    } while (TakeSign(Kind::kComma));
    if (Take("from") && !From()) return false;
    if (Take("where") && !Expr()) return false;
    if (Take("group")) {
      if (!Expect("by")) return false;
      do {
        if (!Expr()) return false;
      } while (TakeSign(Kind::kComma));
      if (Take("having") && !Expr()) return false;
    }
    return true;
  }

  bool Item(bool defines) {
    if (Op("*")) {
      ++i_;
      return true;
    }
    if ((Is(Kind::kWord) || Is(Kind::kName)) && Is(Kind::kDot, 1) && i_ + 2 < r_.Size() &&
        r_.At(i_ + 2).kind == Kind::kOperator && r_.Text(i_ + 2) == "*") {
      refs_.push_back({kNone, i_});
      i_ += 3;
      return true;
    }
    if (!Expr()) return false;
    std::string alias;
    if (Take("as")) {
      if (!Alias(alias)) return false;
    } else if (AliasHere()) {
      Alias(alias);
    }
    if (defines && !alias.empty()) columns_.insert(alias);
    return true;
  }

  // A name the statement gives, in `name` as the engines take it.
  bool Alias(std::string& name) {
    if (!AliasHere()) return Unexpected();
    name = r_.Name(i_++);
    return true;
  }

  // ---- FROM

  bool From() {
    if (!Source()) return false;
    for (;;) {
      if (TakeSign(Kind::kComma)) {
        if (!Source()) return false;
        continue;
      }
      if (Take("inner")) {
        if (!Expect("join")) return false;
      } else if (Take("left")) {
        Take("outer");
        if (!Expect("join")) return false;
      } else if (!Take("join")) {
        return true;
      }
      if (!Source() || !Expect("on") || !Expr()) return false;
    }
  }

  bool Source() {
    if (TakeSign(Kind::kOpen)) {
      if (!Word("select")) return Unexpected();
      if (!Query(true) || !ExpectSign(Kind::kClose)) return false;
      Take("as");
      std::string alias;
      if (!Alias(alias)) return false;
      qualifiers_[alias].push_back("");
      return true;
    }
    if (!Is(Kind::kWord) && !Is(Kind::kName)) return Unexpected();
    const size_t at = i_;
    if (Is(Kind::kWord) && IsReserved(r_.Name(at))) return Unexpected();
    if (Is(Kind::kOpen, 1)) {
      return FailAt(at, "the function " + Shown(at), " in place of a table: a statement reads tables of the notice "
                                                      "database alone");
    }
    if (Is(Kind::kDot, 1)) {
      return FailAt(at, Shown(at) + " before the table " + (i_ + 2 < r_.Size() ? Shown(i_ + 2) : std::string()),
                    ": a table of the notice database is named alone, without a schema or catalog before it");
    }
    const std::string name = r_.Name(at);
    const bool cte = ctes_.count(name) > 0;
    if (!cte && !IsNoticeTableName(name)) {
      return FailAt(at, "the table " + Shown(at), ", which is no table of the notice database");
    }
    ++i_;
    std::string alias;
    if (Take("as")) {
      if (!Alias(alias)) return false;
    } else if (AliasHere()) {
      Alias(alias);
    }
    qualifiers_[alias.empty() ? name : alias].push_back(cte ? "" : name);
    return true;
  }

  // ---- expressions

  // How deep the reading stands in parentheses, queries, NOTs and signs:
  // a text nested deeper than any count needs is refused, before reading
  // it would take more of the stack than a run can spare.
  static constexpr int kDeepest = 200;
  class Nested {
   public:
    explicit Nested(int& depth) : depth_(depth) { ++depth_; }
    ~Nested() { --depth_; }
    Nested(const Nested&) = delete;
    Nested& operator=(const Nested&) = delete;

   private:
    int& depth_;
  };
  bool TooDeep() {
    if (depth_ <= kDeepest) return false;
    if (AtEnd()) {
      Unexpected();
    } else {
      FailAt(i_, Shown(i_), ", nested more than " + std::to_string(kDeepest) + " deep, deeper than a count needs");
    }
    return true;
  }

  bool Expr() {
    const Nested nested(depth_);
    if (TooDeep()) return false;
    if (!Conj()) return false;
    while (Take("or")) {
      if (!Conj()) return false;
    }
    return true;
  }

  bool Conj() {
    if (!Neg()) return false;
    while (Take("and")) {
      if (!Neg()) return false;
    }
    return true;
  }

  bool Neg() {
    const Nested nested(depth_);
    if (TooDeep()) return false;
    return Take("not") ? Neg() : Pred();
  }

  bool Pred() {
    if (!Sum()) return false;
    static constexpr std::string_view kComparisons[] = {"=", "<>", "!=", "<", ">", "<=", ">="};
    if (Is(Kind::kOperator) &&
        std::find(std::begin(kComparisons), std::end(kComparisons), r_.Text(i_)) != std::end(kComparisons)) {
      ++i_;
      return Sum();
    }
    if (Word("not") && (Word("between", 1) || Word("in", 1) || Word("like", 1))) ++i_;
    if (Take("between")) return Sum() && Expect("and") && Sum();
    if (Take("in")) {
      if (!ExpectSign(Kind::kOpen)) return false;
      if (Word("select")) {
        if (!Query(false)) return false;
      } else {
        do {
          if (!Expr()) return false;
        } while (TakeSign(Kind::kComma));
      }
      return ExpectSign(Kind::kClose);
    }
    if (Take("like")) return Sum();
    if (Take("is")) {
      Take("not");
      return Expect("null");
    }
    return true;
  }

  // "||" and arithmetic are not mixed without parentheses: the server
  // binds "||" after + and -, a file before * and /. Refused at the sign
  // that makes the mix.
  bool Sum() {
    size_t concat_at = kNone, arith_at = kNone, term_at = kNone;
    if (!Term(term_at)) return false;
    arith_at = term_at;
    while (Op("+") || Op("-") || Op("||")) {
      size_t& first = r_.Text(i_) == "||" ? concat_at : arith_at;
      if (first == kNone) first = i_;
      ++i_;
      if (!Term(term_at)) return false;
      if (arith_at == kNone) arith_at = term_at;
      if (concat_at != kNone && arith_at != kNone) {
        const size_t at = std::max(concat_at, arith_at);
        return FailAt(at, Shown(at),
                      " where \"||\" and + - * / meet without parentheses, which the engines bind in another order");
      }
    }
    return true;
  }

  // arith_at := the first "*" or "/" of the term, kNone without one.
  bool Term(size_t& arith_at) {
    arith_at = kNone;
    if (!Factor()) return false;
    while (Op("*") || Op("/")) {
      if (arith_at == kNone) arith_at = i_;
      ++i_;
      if (!Factor()) return false;
    }
    return true;
  }

  bool Factor() {
    const Nested nested(depth_);
    if (TooDeep()) return false;
    if (Op("+") || Op("-")) {
      ++i_;
      return Factor();
    }
    if (AtEnd()) return Unexpected();
    switch (r_.At(i_).kind) {
      case Kind::kNumber:
      case Kind::kLiteral:
      case Kind::kPlaceholder: ++i_; return true;
      case Kind::kOpen:
        ++i_;
        if (Word("select") ? !Query(false) : !Expr()) return false;
        return ExpectSign(Kind::kClose);
      case Kind::kWord:
      case Kind::kName: return Named();
      default: return Unexpected();
    }
  }

  // A keyword that stands for a value, a call, or a column.
  bool Named() {
    if (Take("null")) return true;
    if (Word("case")) return Case();
    if (Take("exists")) {
      if (!ExpectSign(Kind::kOpen)) return false;
      if (!Word("select")) return Unexpected();
      return Query(false) && ExpectSign(Kind::kClose);
    }
    if (Is(Kind::kOpen, 1)) return Call();
    if (Is(Kind::kDot, 1)) return Qualified();
    if (Is(Kind::kWord) && IsReserved(r_.Name(i_))) return Unexpected();
    refs_.push_back({i_, kNone});
    ++i_;
    return true;
  }

  bool Case() {
    ++i_;
    if (!Word("when") && !Expr()) return false;
    if (!Word("when")) return Unexpected();
    while (Take("when")) {
      if (!Expr() || !Expect("then") || !Expr()) return false;
    }
    if (Take("else") && !Expr()) return false;
    return Expect("end");
  }

  // qualifier "." column; a third part or a "(" after it is refused.
  bool Qualified() {
    const size_t at = i_;
    if (!Is(Kind::kWord, 2) && !Is(Kind::kName, 2)) {
      i_ += 2;
      return Unexpected();
    }
    const std::string dotted = Written(at) + "." + Written(at + 2);
    if (Is(Kind::kOpen, 3)) {
      return FailAt(at, "the function \"" + dotted + "\"",
                    ": a statement may call only " + std::string(kFunctionList) + ", by their plain names");
    }
    if (Is(Kind::kDot, 3)) {
      return FailAt(at, "\"" + dotted + ".\"",
                    ": a column is named alone or after its table's name or alias, without a schema or catalog");
    }
    refs_.push_back({at + 2, at});
    i_ += 3;
    return true;
  }

  bool Call() {
    const size_t at = i_;
    const std::string name = r_.Name(at);
    const bool listed = std::find(kFunctions.begin(), kFunctions.end(), name) != kFunctions.end();
    if (r_.At(at).kind != Kind::kWord || !listed) {
      return FailAt(at, "the function " + Shown(at),
                    ": a statement may call only " + std::string(kFunctionList) + ", by their plain names");
    }
    i_ += 2;
    const bool aggregate = name == "count" || name == "sum" || name == "min" || name == "max" || name == "avg";
    if (name == "count" && Op("*")) {
      ++i_;
      return ExpectSign(Kind::kClose);
    }
    if (aggregate) Take("distinct");
    if (name == "substr") return Substr(at);
    size_t values = 0;
    do {
      if (!Expr()) return false;
      ++values;
    } while (TakeSign(Kind::kComma));
    if (!ExpectSign(Kind::kClose)) return false;
    const size_t least = name == "coalesce" || name == "nullif" ? 2 : 1;
    const size_t most = name == "coalesce" ? kNone : name == "nullif" || name == "trim" ? 2 : 1;
    if (values >= least && values <= most) return true;
    std::string why = name == "coalesce" ? "two or more" : name == "nullif" ? "two" : name == "trim" ? "one or two"
                                                                                                   : "one";
    why = ", where both engines take " + why;
    if (name == "min" || name == "max") {
      why = ": a file takes it for the " + std::string(name == "min" ? "least" : "greatest") +
            " of them, a server for an error; " + name + " takes one value";
    }
    return FailAt(at, Shown(at) + " with " + std::to_string(values) + (values == 1 ? " value" : " values"), why);
  }

  // substr(text, start [, length]), start and length plain whole numbers,
  // start 1 or more: the engines read a start before 1 or a negative
  // length otherwise.
  bool Substr(size_t at) {
    if (!Expr() || !ExpectSign(Kind::kComma)) return false;
    const auto whole = [&](bool from_one) {
      if (Is(Kind::kNumber) && IsDigits(r_.Text(i_)) && (!from_one || r_.Text(i_).find_first_not_of('0') != kNone)) {
        ++i_;
        return true;
      }
      return FailAt(at, Shown(at), from_one ? " whose start is not a whole number of 1 or more written as such, "
                                              "which the engines read otherwise before 1"
                                            : " whose length is not a whole number written as such, which the "
                                              "engines read otherwise below 0");
    };
    if (!whole(true)) return false;
    if (TakeSign(Kind::kComma) && !whole(false)) return false;
    return ExpectSign(Kind::kClose);
  }

  // ---- the names read

  // Judges every column read, in text order, once all the statement gives
  // is known.
  void Names() {
    for (const Ref& ref : refs_) {
      if (ref.qualifier == kNone) {
        const std::string name = r_.Name(ref.column);
        if (NoticeSchemaColumns::AnyHolds(name) || columns_.count(name) > 0) continue;
        FailAt(ref.column, "the column " + Shown(ref.column),
               ", which no table of the notice database has and the statement does not give");
        return;
      }
      const std::string qualifier = r_.Name(ref.qualifier);
      const auto found = qualifiers_.find(qualifier);
      const std::string dotted = ref.column == kNone ? Written(ref.qualifier) + ".*"
                                                     : Written(ref.qualifier) + "." + Written(ref.column);
      if (found == qualifiers_.end()) {
        FailAt(ref.qualifier, "\"" + dotted + "\"",
               ", where " + Shown(ref.qualifier) + " is no table, query or alias the statement reads from");
        return;
      }
      if (ref.column == kNone) continue;
      const std::string column = r_.Name(ref.column);
      const bool holds = std::any_of(found->second.begin(), found->second.end(), [&](const std::string& table) {
        return table.empty() ? NoticeSchemaColumns::AnyHolds(column) || columns_.count(column) > 0
                             : NoticeSchemaColumns::Holds(table, column);
      });
      if (!holds) {
        FailAt(ref.qualifier, "\"" + dotted + "\"",
               ", which is no column of the table it names: the server may read it as a call of a function");
        return;
      }
    }
  }

  // A column read: its name's token, and its qualifier's (kNone for a
  // bare name); a qualifier's "*" has no column token.
  struct Ref {
    size_t column;
    size_t qualifier;
  };

  const SqlReader& r_;
  std::string_view body_;
  std::vector<size_t> holes_;  // where each placeholder stands in the text as sent
  size_t i_ = 0;
  int depth_ = 0;
  std::string problem_;
  size_t problem_at_ = kNone;
  std::string form_problem_;
  std::set<std::string> ctes_;
  std::set<std::string> columns_;  // the names the statement gives columns of a cte or query
  std::map<std::string, std::vector<std::string>> qualifiers_;  // the notice table of each ("" for a query)
  std::vector<Ref> refs_;
};

}  // namespace

std::string_view CountStatementShape::Body(std::string_view stored) {
  const size_t last = stored.find_last_not_of(kBlanks);
  if (last == std::string_view::npos || stored[last] != ';') return stored;
  return stored.substr(0, last);
}

std::string CountStatementShape::Problem(std::string_view stored, std::string_view bound) {
  if (std::string problem = DriverProblem(Body(stored)); !problem.empty()) return problem;
  // Read as either engine reads it: what one takes for a quoted text or a
  // comment the other may run as code.
  const SqlReader server(bound, Engine::kServer);
  const SqlReader file(bound, Engine::kFile);
  if (std::string problem = ReadingsProblem(server, file); !problem.empty()) return problem;
  if (std::string problem = Grammar(server, Body(stored)).Problem(); !problem.empty()) return problem;
  // A form only a file reads stops the server's reading; the grammar
  // refuses it where it stands, and nothing left open passes here.
  return StopProblem(server);
}

}  // namespace nimbrel
