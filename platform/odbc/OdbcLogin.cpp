#include "OdbcLogin.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "BasicRuntime.h"
#include "OdbcApi.h"
#include "OdbcConnection.h"
#include "OdbcStatement.h"

namespace nimbrel {

namespace {

const std::string kOpen = "OdbcConnection:Open";

// Characters that would end or escape a connection-string value.
bool Unsafe(std::string_view value, std::string_view also) {
  return value.find_first_of(std::string_view("\0\r\n", 3)) != std::string_view::npos ||
         value.find_first_of(also) != std::string_view::npos;
}

bool HoldsIgnoringCase(std::string_view text, std::string_view part) {
  return !part.empty() && odbc::Lower(text).find(odbc::Lower(part)) != std::string::npos;
}

// What a driver's text of a failed connection says, in words of our own
// (the text itself may not be shown; drivers give most failures one
// SQLSTATE).
struct LoginHint {
  std::string_view phrase;  // lower case
  const char* says;
};
constexpr LoginHint kLoginHints[] = {
    {"password authentication failed", "the password was refused"},
    {"does not exist", "the user or the database is not known to the server"},
    {"no pg_hba.conf entry", "the server takes no login of this user from here"},
    {"connection refused", "the server could not be reached"},
    {"could not connect", "the server could not be reached"},
    {"timeout", "the server did not answer in time"},
    {"timed out", "the server did not answer in time"},
    {"data source name not found", "the data source is not defined"},
};

}  // namespace

std::string OdbcLogin::ConnectionString(const std::string& dsn, const std::string& user, const std::string& password,
                                        bool read_only) {
  // The driver takes the user name as written but a password in braces, in
  // which ';' and '=' are plain text; nothing may close the braces early.
  if (dsn.empty() || Unsafe(dsn, ";={}")) {
    throw Error(err::kInvalidCall, kOpen, "The data source name is empty or holds one of ; = { } or a line break.");
  }
  if (Unsafe(user, ";={}")) {
    throw Error(err::kInvalidCall, kOpen, "The user name holds one of ; = { } or a line break.");
  }
  if (Unsafe(password, "}")) {
    throw Error(err::kInvalidCall, kOpen, "The password holds a } or a line break.");
  }
  std::string connection_string = "DSN=" + dsn + ";";
  if (!user.empty()) connection_string += "UID=" + user + ";";
  if (!password.empty()) connection_string += "PWD={" + password + "};";
  // PostgreSQL's driver would otherwise set a savepoint of its own before
  // every statement in a transaction and release it after: two more
  // statements on the server for each of ours, most of what a run on a
  // server sent. A failed statement then ends the transaction's use instead
  // (see OdbcConnection.h); callers that must go on past one set a savepoint
  // themselves. Other drivers pass over a keyword they do not know.
  connection_string += "Protocol=7.4-0;";
  // A read-only session runs statements of others (the rules database's),
  // which must reach the server by its extended protocol: parsed as one
  // statement, the values sent apart. The driver sends a statement with
  // values so only when it prepares on the server and reads the result
  // whole; a site's data source may say otherwise (UseServerSidePrepare=0,
  // or UseDeclareFetch=1, which reads through a cursor), and the driver
  // then pastes the values into the text and sends it as a script, one
  // that it opens and commits outside the session's transaction.
  if (read_only) connection_string += "UseServerSidePrepare=1;UseDeclareFetch=0;";
  return connection_string;
}

// A password masked where it occurs would still show its pattern, and a
// short one occurs everywhere: a text that holds it is withheld whole. The
// user is named unless it is the password itself.
std::vector<EngineError> OdbcLogin::ShownFailure(std::vector<EngineError> errors, const std::string& dsn,
                                                 const std::string& user, const std::string& password) {
  for (EngineError& e : errors) {
    if (!HoldsIgnoringCase(e.description, password) && !HoldsIgnoringCase(e.description, "PWD=") &&
        !HoldsIgnoringCase(e.description, "PWD =")) {
      continue;
    }
    const std::string who = user.empty() ? "the login its definition names"
                            : odbc::Lower(user) == odbc::Lower(password) ? "a user not named here"
                                                                         : "user '" + user + "'";
    std::string said;
    for (const LoginHint& hint : kLoginHints) {
      if (HoldsIgnoringCase(e.description, hint.phrase)) {
        said = std::string(": ") + hint.says;
        break;
      }
    }
    e.description = fmt::format(
        "The connection to the data source '{}' as {} failed{} (SQLSTATE {}); the driver's own text is withheld, "
        "as it may quote the login.",
        dsn, who, said, e.sqlstate);
  }
  return errors;
}

bool OdbcLogin::UnknownLogin(const std::vector<EngineError>& errors, const std::string& user) {
  if (user.empty()) return false;
  const std::string said = "role \"" + user + "\" does not exist";
  return std::any_of(errors.begin(), errors.end(),
                     [&](const EngineError& e) { return e.description.find(said) != std::string::npos; });
}

bool OdbcLogin::ReadsThroughCursors(std::string_view completed) {
  // "KEY=value;" pairs; a value in braces may hold ';' (a password), so a
  // brace is skipped to its closing one.
  size_t at = 0;
  while (at < completed.size()) {
    const size_t eq = completed.find('=', at);
    if (eq == std::string_view::npos) return false;
    const std::string key = odbc::Lower(completed.substr(at, eq - at));
    size_t end = eq + 1;
    if (end < completed.size() && completed[end] == '{') {
      end = completed.find('}', end);
      if (end == std::string_view::npos) return false;
    }
    end = completed.find(';', end);
    if (end == std::string_view::npos) end = completed.size();
    const std::string_view value = completed.substr(eq + 1, end - eq - 1);
    if ((key == "usedeclarefetch" || key == "b6") && !value.empty() && value != "0") return true;
    at = end + 1;
  }
  return false;
}

void OdbcLogin::RefuseBeyondReading(OdbcConnection& cn) {
  if (cn.DbmsName() != "PostgreSQL") return;
  // The roles whose rights reach past the tables a login is given: a
  // superuser, and the built-in roles that read or write the server's files,
  // run its programs, signal any session or read and write every table.
  // Membership counts, as a member may take the role on (set_config('role')).
  OdbcStatement powers(cn,
                       "SELECT session_user, r.rolname, r.rolsuper FROM pg_catalog.pg_roles r "
                       "WHERE (r.rolsuper OR r.rolname IN ('pg_read_server_files', 'pg_write_server_files', "
                       "'pg_execute_server_program', 'pg_signal_backend', 'pg_read_all_data', 'pg_write_all_data')) "
                       "AND pg_catalog.pg_has_role(session_user, r.oid, 'MEMBER') "
                       "ORDER BY r.rolsuper DESC, r.rolname LIMIT 1");
  if (!powers.Step()) return;
  const std::string login = basic::ToText(powers.Get(0));
  const std::string role = basic::ToText(powers.Get(1));
  const bool super = basic::CBool(powers.Get(2));
  const std::string what = role == login ? (super ? "is a superuser" : "is " + role)
                                         : "may act as " + role + (super ? ", a superuser" : "");
  throw Error(err::kReadOnly, "OdbcConnection:OpenReadOnlyPeer",
              fmt::format("The statements of the rules database are not run on the data source '{}' under the "
                          "login '{}', which {} and so reaches past the notice tables (the server's files and "
                          "programs, other sessions): name in [ServerLogin] StructureReader a role that may only "
                          "read the notice tables (see docs/server.md).",
                          cn.Name(), login, what));
}

namespace {

// Whether a search_path setting names pg_temp after another schema: the
// server then looks a table's name up there before its temporary schema,
// which it searches first where the setting leaves it out or names it
// first. Names in double quotes may hold a comma.
bool TemporaryLater(std::string_view search_path) {
  std::vector<std::string> names(1);
  bool quoted = false;
  for (char c : search_path) {
    if (c == '"') {
      quoted = !quoted;
      names.back() += c;
    } else if (c == ',' && !quoted) {
      names.emplace_back();
    } else if (c != ' ' || quoted) {
      names.back() += c;
    }
  }
  for (size_t i = 1; i < names.size(); ++i) {
    if (odbc::Lower(names[i]) == "pg_temp" || names[i] == "\"pg_temp\"") return true;
  }
  return false;
}

// A name as a statement takes it: in double quotes, a quote doubled.
std::string Quoted(const std::string& name) {
  std::string out = "\"";
  for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

}  // namespace

void OdbcLogin::RefuseWithoutOwnViews(OdbcConnection& cn, const std::string& source) {
  if (cn.DbmsName() != "PostgreSQL") return;
  OdbcStatement may(cn,
                    "SELECT session_user, pg_catalog.current_database(), "
                    "pg_catalog.has_database_privilege(pg_catalog.current_database(), 'TEMPORARY'), "
                    "pg_catalog.current_setting('search_path')");
  if (!may.Step()) return;
  const std::string login = basic::ToText(may.Get(0));
  const std::string database = basic::ToText(may.Get(1));
  const std::string search_path = basic::ToText(may.Get(3));
  const std::string refused = fmt::format(
      "The statements of the rules database are not run on the data source '{}' under the login '{}': they read "
      "the notice tables there through temporary views of the login's own, which show a missing number as the "
      "program reads it, ",
      cn.Name(), login);
  if (!basic::CBool(may.Get(2))) {
    throw Error(err::kReadOnly, source,
                refused + fmt::format("and the login may not make temporary objects in the database '{}'. Grant it "
                                      "that right as the database's owner: GRANT TEMPORARY ON DATABASE {} TO {};",
                                      database, Quoted(database), Quoted(login)));
  }
  if (TemporaryLater(search_path)) {
    throw Error(err::kReadOnly, source,
                refused + fmt::format("and its search_path ({}) names pg_temp after another schema, which the "
                                      "server searches for a table first. Leave pg_temp out of the login's "
                                      "search_path, or name it first.",
                                      search_path));
  }
}

}  // namespace nimbrel
