#pragma once
// OdbcLogin: how an OdbcConnection logs in to a data source. It makes the
// connection string from the data source's name and a login, says what a
// failed connection may show, and checks that the login of a read-only
// session reaches no further than reading. It holds nothing; the caller
// owns the login and the connection.
//
// ConnectionString raises 5 when the data-source or user name holds ';',
// '=', '{', '}', a NUL or a line break, or the password '}', a NUL or a
// line break (they would change the connection string). ShownFailure keeps
// a driver's text unless it holds the password (in any case) or a
// connection string: that one is withheld, and a text naming the data
// source, the user and the SQLSTATE stands in its place. RefuseBeyondReading
// raises 3027 on PostgreSQL when the session's login is a superuser or may
// act as one or as a built-in role that reaches the server's files and
// programs, any session or every table; RefuseWithoutOwnViews raises 3027
// when it may not make temporary objects in its database or would not find
// them first; a failure of their statements raises 3146.

#include <string>
#include <string_view>
#include <vector>

#include "Error.h"

namespace nimbrel {

class OdbcConnection;

class OdbcLogin {
 public:
  // "DSN=<dsn>;" with UID and PWD when given, and the driver settings every
  // session of ours takes. A read-only session, which runs the rules
  // database's statements, takes two more whatever the data source says:
  // prepare on the server, read results whole. With them PostgreSQL's
  // driver sends a statement with values by the extended protocol, which
  // the server parses as one statement, the values apart from its text;
  // without either it pastes the values into the text and sends a script.
  // That holds only for a text the driver takes for one statement with
  // those values (see StructureRules' RulesStatement).
  static std::string ConnectionString(const std::string& dsn, const std::string& user, const std::string& password,
                                      bool read_only);
  // The diagnostics of a failed connection as they may be shown.
  static std::vector<EngineError> ShownFailure(std::vector<EngineError> errors, const std::string& dsn,
                                               const std::string& user, const std::string& password);
  // Whether a failed connection's diagnostics say that the server has no
  // login of that name (PostgreSQL: role "<user>" does not exist). A text
  // ShownFailure withheld says nothing of it.
  static bool UnknownLogin(const std::vector<EngineError>& errors, const std::string& user);
  // Whether the connection string the driver completed (SQLDriverConnect's
  // out string, with the data source's own settings) has it read results
  // through server cursors, some rows at a time: PostgreSQL's driver under
  // UseDeclareFetch (abbreviated B6). Only the keyword's value is looked at.
  static bool ReadsThroughCursors(std::string_view completed);
  // Raises 3027 when the login of `cn` (open) reaches past reading (see above).
  static void RefuseBeyondReading(OdbcConnection& cn);
  // Raises 3027 (source `source`) when the session of `cn` (open) on
  // PostgreSQL could not read the notice tables through temporary views of
  // its own (NoticeReadViews): its login may not make temporary objects in
  // the database (the text names the grant that mends it), or its
  // search_path names pg_temp after another schema, which it would search
  // for a table's name before the views.
  static void RefuseWithoutOwnViews(OdbcConnection& cn, const std::string& source);
};

}  // namespace nimbrel
