#pragma once
// NoticeReadViews: on the notice database's read-only peer, where the rules
// database's statements run, a temporary view in the name of each notice
// table a statement names, which shows the table's missing numbers and
// dates as the program reads them: a file's empty text '' as Null (its
// engine keeps '' in a column of any type, and every read of the program
// gives it as Null, SqliteStatement), a server's NaN as Null (OdbcStatement
// reads it so). Both engines find a temporary object before the table (a
// file's temp schema, a server's pg_temp), so the statement's own text,
// unchanged, counts a cell the same way on a file holding '', a server
// holding NaN and either holding Null ("pep_min is not null",
// "count(pep_min)", "coalesce(pep_min, 0) = 0"). A name that says its
// schema (main.emiss, public.emiss) reads the table as stored.
//
// The view has the table's columns, as its catalog gives them, in its
// order and under its names (so "select *" and "count(*)" are those of the
// table), and one row per row of the table. It shows otherwise each column
// the notice schema lets be Null (FloatingColumns), of a number or date
// type on a file and a floating one on a server (its other columns cannot
// hold NaN, its date columns neither NaN nor ''), but a column an index
// leads with: a statement finds its rows by such a column (ntc_id, grp_id),
// the index serves only the column as stored, and a value looked up finds a
// '' or NaN no more than a Null. A file's column is shown as
// (SELECT c WHERE c <> ''), which keeps its type's affinity (NULLIF would
// lose it, and with it the comparison of a number with a text of digits,
// pep_min = '5'); a server's as NULLIF(c, 'NaN'), of the column's own
// type. A simple view: the engine merges it into the statement, and the
// indexes of the columns left as stored serve as on the table.
//
// This object keeps, for one peer, which tables' views are made; the peer
// (SqliteConnection, OdbcConnection) makes them, once per table, when a
// statement that names it is about to run. It holds no connection and
// raises nothing but a failed allocation.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nimbrel {

class NoticeReadViews {
 public:
  explicit NoticeReadViews(bool server) noexcept : server_(server) {}

  // The tables among `names` (any case) that the notice schema declares
  // with a column the view shows otherwise, and whose view is not made (or
  // was forgotten): in lower case, each once, in the order of `names`.
  std::vector<std::string> Wanted(std::span<const std::string> names) const;
  // The statement that makes the view of `table` over `source` (the table
  // as stored, its name quoted and qualified by its schema), whose columns
  // the catalog gives, in order, as `columns`.
  std::string MakeSql(std::string_view table, std::span<const std::string> columns, std::string_view source) const;
  // Whether the views made so far were forgotten (Forget): the peer drops
  // each of Made() before it makes any again.
  bool Forgotten() const noexcept { return forgotten_; }
  // The tables whose views are made (or were, when forgotten).
  const std::vector<std::string>& Made() const noexcept { return made_; }
  // Notes `tables` made, after the views forgotten were dropped.
  void NoteMade(std::span<const std::string> tables);
  // Every view is to be made anew when next wanted: the peer's transaction
  // that made some was rolled back, or the tables' schema changed.
  void Forget() noexcept { forgotten_ = true; }

  // Whether the view of `table` shows `column` (both in any case)
  // otherwise than stored, on a server or on a file. A file shows every
  // column a server does.
  static bool Shown(std::string_view table, std::string_view column, bool server);

 private:

  bool server_;
  bool forgotten_ = false;
  std::vector<std::string> made_;
};

}  // namespace nimbrel
