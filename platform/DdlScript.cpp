#include "DdlScript.h"

#include "SqlReader.h"

namespace nimbrel {
namespace {

using Kind = SqlReader::Kind;

// One past the last token of a text type (TEXT, or VARCHAR(n)) that begins
// at token i; 0 when none does.
size_t TextTypeEnd(const SqlReader& r, size_t i) {
  if (r.IsWord(i, "text")) return i + 1;
  if (!r.IsWord(i, "varchar") || i + 3 >= r.Size() || r.At(i + 1).kind != Kind::kOpen ||
      r.At(i + 2).kind != Kind::kNumber || r.At(i + 3).kind != Kind::kClose) {
    return 0;
  }
  for (const char c : r.Text(i + 2)) {
    if (c < '0' || c > '9') return 0;
  }
  return i + 4;
}

// Whether token i names a column being declared: a name or "quoted" name
// right after "(" or ",".
bool DeclaredName(const SqlReader& r, size_t i) {
  const SqlReader::Token& name = r.At(i);
  const bool named = name.kind == Kind::kWord || (name.kind == Kind::kName && r.Sql()[name.begin] == '"');
  return named && i > 0 && (r.At(i - 1).kind == Kind::kOpen || r.At(i - 1).kind == Kind::kComma);
}

}  // namespace

std::string AdaptDdl(std::string_view ddl, Backend backend) {
  if (backend == Backend::Sqlite) return std::string(ddl);
  const SqlReader r(ddl, SqlReader::Engine::kFile);  // the scripts are a file's
  std::string out;
  size_t copied = 0;
  for (size_t i = 1; i < r.Size(); ++i) {
    const size_t type_end = TextTypeEnd(r, i);
    if (type_end == 0 || !DeclaredName(r, i - 1)) continue;
    const bool nocase =
        type_end + 1 < r.Size() && r.IsWord(type_end, "collate") && r.IsWord(type_end + 1, "nocase");
    const size_t end = nocase ? type_end + 2 : type_end;
    if (end < r.Size() && r.IsWord(end, "collate")) continue;  // a collation of its own
    const size_t begin = r.At(i).begin;
    out.append(ddl.substr(copied, begin - copied));
    out.append(nocase ? std::string_view("CITEXT") : ddl.substr(begin, r.At(type_end - 1).end - begin));
    out += " COLLATE \"C\"";
    copied = r.At(end - 1).end;
  }
  out.append(ddl.substr(copied));
  return out;
}

void RunDdl(Connection& cn, std::string_view ddl) { cn.ExecuteScript(AdaptDdl(ddl, cn.Kind())); }

}  // namespace nimbrel
