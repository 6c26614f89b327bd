#pragma once
// ServerLocale: whether a notice database on a server folds and orders the
// text of its notice tables as a file does, asked of the server once, when
// the database is opened. A file folds A to Z only and orders text byte by
// byte; a PostgreSQL database does so when its own locale folds A to Z only
// (its LC_CTYPE is C or POSIX: citext folds case under the database's
// locale, whatever a column's collation) and every text column of the
// tables sorts byte by byte (of a collation of the locale C, as the
// project's schema declares them on a server with COLLATE "C", or of the
// database's default where that is C or POSIX), whatever its collation is
// named. A database that does not may give a notice another report
// than a file; the run still goes on, since the difference lies only in
// names that differ in a letter beyond A to Z or sort by such a letter or
// by punctuation.
//
// One statement, reading the catalog and lower()'s answer. Never raises: a
// server that cannot answer (not PostgreSQL, a failed read) is not told of.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nimbrel {

class Connection;

class ServerLocale {
 public:
  // What differs and what to change, naming the database as
  // `notice_name`: a message for the folding and one for the order of
  // `tables`, each said on its own; none when the server folds and orders
  // their text as a file.
  static std::vector<std::string> Differences(Connection& notice, const std::string& notice_name,
                                              std::span<const std::string_view> tables);
};

}  // namespace nimbrel
