#include "ServerLocale.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "BasicRuntime.h"
#include "Connection.h"
#include "Error.h"
#include "OdbcConnection.h"
#include "Statement.h"

namespace nimbrel {
namespace {

// Folds A to Z only: whether lower() under the database's default
// collation, which citext's comparisons use, folds I and leaves É and Ö as
// a file does (chr() gives the letters whatever the client's encoding; 1
// or 0, since a data source may give booleans as text). Orders byte by
// byte: the tables of the list with a text column whose collation does not,
// the database's default collation doing so when it is libc's C or POSIX
// (datlocprovider exists from PostgreSQL 15 on, read through to_jsonb so
// that older servers answer too). The tables come unordered and are
// sorted here: an ORDER BY in the text would meet the server path's
// rewriting of orders (FileOrderBy).
constexpr char kQuestion[] =
    "SELECT CASE WHEN lower('I' || chr(201) || chr(214)) = 'i' || chr(201) || chr(214) THEN 1 ELSE 0 END, "
    "coalesce('ICU ' || (to_jsonb(d) ->> 'daticulocale'), to_jsonb(d) ->> 'datlocale', d.datctype), "
    "coalesce('ICU ' || (to_jsonb(d) ->> 'daticulocale'), to_jsonb(d) ->> 'datlocale', d.datcollate), "
    "(SELECT string_agg(DISTINCT c.relname::text, ',') "
    "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid JOIN pg_collation k ON k.oid = a.attcollation "
    "WHERE c.oid IN (SELECT to_regclass(t) FROM unnest(string_to_array(?, ',')) AS t) "
    "AND a.attnum > 0 AND NOT a.attisdropped AND k.collname NOT IN ('C', 'POSIX', 'ucs_basic') "
    "AND NOT (k.collname = 'default' AND d.datcollate IN ('C', 'POSIX') "
    "AND coalesce(to_jsonb(d) ->> 'datlocprovider', 'c') = 'c')) "
    "FROM pg_database d WHERE d.datname = current_database()";

// The names of a list joined by ",", in byte order, joined by ", ".
std::string Listed(const std::string& joined) {
  std::vector<std::string> names;
  std::istringstream in(joined);
  for (std::string name; std::getline(in, name, ',');) names.push_back(name);
  std::sort(names.begin(), names.end());
  return fmt::format("{}", fmt::join(names, ", "));
}

}  // namespace

std::string ServerLocale::Difference(Connection& notice, const std::string& notice_name,
                                     std::span<const std::string_view> tables) {
  const auto* server = dynamic_cast<const OdbcConnection*>(&notice);
  if (server == nullptr || server->DbmsName() != "PostgreSQL") return {};
  const std::string names = fmt::format("{}", fmt::join(tables, ","));
  try {
    auto st = notice.Prepare(kQuestion);
    const Value params[] = {Value(names)};
    st->Bind(params);
    if (!st->Step()) return {};
    std::string out;
    if (basic::CLng(st->Get(0)) != 1) {
      out = fmt::format(
          "The notice database {} folds the case of letters beyond A to Z (its locale is {}), where a file folds A "
          "to Z only: names that differ only in such a letter (É and é) are one name there and two on a file, so a "
          "notice's report there may differ from a file's. Make the database with LOCALE_PROVIDER libc LOCALE 'C' "
          "and load its tables into it (docs/server.md).",
          notice_name, basic::CStr(st->Get(1)));
    }
    if (const Value unordered = st->Get(3); !unordered.IsNullOrEmpty()) {
      out += fmt::format(
          "{}The text columns of {} of the notice database {} sort by its locale ({}), where a file sorts byte by "
          "byte, so a notice's report there may differ from a file's. Make those tables from the project's schema, "
          "whose text columns are COLLATE \"C\" (docs/server.md).",
          out.empty() ? "" : " ", Listed(basic::CStr(unordered)), notice_name, basic::CStr(st->Get(2)));
    }
    return out;
  } catch (const Error&) {
    return {};
  }
}

}  // namespace nimbrel
