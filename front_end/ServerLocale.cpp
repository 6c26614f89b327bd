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
// or 0, since a data source may give booleans as text); then the locale it
// folds by. Orders byte by byte: the tables of the list with a text column
// whose collation does not, and the locales those sort by. A collation is
// judged by its provider and locale, whatever its name: libc's of the
// locale C or POSIX (collate and ctype alike) and the built-in provider's
// C do; the database's default does when the database's own collate locale
// is so (its ctype is the fold's, asked above); ICU's never does. The
// catalog's columns of the providers and ICU locales differ from version
// to version (daticulocale and colliculocale in 15 and 16, datlocale and
// colllocale from 17 on, none before 15): they are read through to_jsonb,
// so that every server answers. The tables and locales come unordered and
// are sorted here: an ORDER BY in the text would meet the server path's
// rewriting of orders (FileOrderBy).
constexpr char kQuestion[] =
    "WITH d AS (SELECT coalesce(to_jsonb(x) ->> 'datlocprovider', 'c') AS provider, "
    "coalesce(to_jsonb(x) ->> 'daticulocale', to_jsonb(x) ->> 'datlocale') AS locale, x.datcollate, x.datctype "
    "FROM pg_database x WHERE x.datname = current_database()), "
    "k AS (SELECT x.oid, x.collprovider AS provider, "
    "coalesce(to_jsonb(x) ->> 'colliculocale', to_jsonb(x) ->> 'colllocale') AS locale, x.collcollate, "
    "x.collctype FROM pg_collation x), "
    "unordered AS (SELECT c.relname::text AS t, CASE "
    "WHEN k.provider = 'd' THEN CASE d.provider WHEN 'i' THEN 'ICU ' || d.locale WHEN 'b' THEN d.locale "
    "ELSE d.datcollate END "
    "WHEN k.provider = 'i' THEN 'ICU ' || coalesce(k.locale, k.collcollate) WHEN k.provider = 'b' THEN k.locale "
    "WHEN k.collcollate IN ('C', 'POSIX') THEN k.collctype ELSE k.collcollate END AS l "
    "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid JOIN k ON k.oid = a.attcollation CROSS JOIN d "
    "WHERE c.oid IN (SELECT to_regclass(t) FROM unnest(string_to_array(?, ',')) AS t) "
    "AND a.attnum > 0 AND NOT a.attisdropped "
    "AND NOT coalesce((k.provider = 'c' AND k.collcollate IN ('C', 'POSIX') AND k.collctype IN ('C', 'POSIX')) "
    "OR (k.provider = 'b' AND k.locale = 'C') "
    "OR (k.provider = 'd' AND ((d.provider = 'c' AND d.datcollate IN ('C', 'POSIX')) "
    "OR (d.provider = 'b' AND d.locale = 'C'))), false)) "
    "SELECT CASE WHEN lower('I' || chr(201) || chr(214)) = 'i' || chr(201) || chr(214) THEN 1 ELSE 0 END, "
    "CASE d.provider WHEN 'i' THEN 'ICU ' || d.locale WHEN 'b' THEN d.locale ELSE d.datctype END, "
    "(SELECT string_agg(DISTINCT t, ',') FROM unordered), (SELECT string_agg(DISTINCT l, ',') FROM unordered) "
    "FROM d";

// The names of a list joined by ",", in byte order, joined by ", ".
std::string Listed(const std::string& joined) {
  std::vector<std::string> names;
  std::istringstream in(joined);
  for (std::string name; std::getline(in, name, ',');) names.push_back(name);
  std::sort(names.begin(), names.end());
  return fmt::format("{}", fmt::join(names, ", "));
}

}  // namespace

std::vector<std::string> ServerLocale::Differences(Connection& notice, const std::string& notice_name,
                                                   std::span<const std::string_view> tables) {
  const auto* server = dynamic_cast<const OdbcConnection*>(&notice);
  if (server == nullptr || server->DbmsName() != "PostgreSQL") return {};
  const std::string names = fmt::format("{}", fmt::join(tables, ","));
  try {
    auto st = notice.Prepare(kQuestion);
    const Value params[] = {Value(names)};
    st->Bind(params);
    if (!st->Step()) return {};
    std::vector<std::string> out;
    if (basic::CLng(st->Get(0)) != 1) {
      out.push_back(fmt::format(
          "The notice database {} folds the case of letters beyond A to Z (its locale is {}), where a file folds A "
          "to Z only: names that differ only in such a letter (É and é) are one name there and two on a file, so a "
          "notice's report there may differ from a file's. Make the database with LOCALE_PROVIDER libc LOCALE 'C' "
          "and load its tables into it (docs/server.md).",
          notice_name, basic::CStr(st->Get(1))));
    }
    if (const Value unordered = st->Get(2); !unordered.IsNullOrEmpty()) {
      out.push_back(fmt::format(
          "The text columns of {} of the notice database {} sort by the locale of their collation ({}), where a "
          "file sorts byte by byte, so a notice's report there may differ from a file's. Make those tables from "
          "the project's schema, whose text columns are COLLATE \"C\" (docs/server.md).",
          Listed(basic::CStr(unordered)), notice_name, Listed(basic::CStr(st->Get(3)))));
    }
    return out;
  } catch (const Error&) {
    return {};
  }
}

}  // namespace nimbrel
