#pragma once
// NoticeWideRead: a read of one group's rows ("SELECT ... FROM t WHERE
// grp_id = ? ...") rewritten as one read of the same rows for every group
// of that group's notice, so that a run on a server, which asks the same
// question of each of a notice's groups in turn, pays one round trip per
// question and notice instead of one per group.
//
// The wide text runs the group's own statement once per group of the
// notice on the server (a lateral join, so its conditions, order and
// expressions stay exactly as written) and numbers the rows of each group
// in the order the statement gives them:
//
//   column 0  the group's id (every group of the notice, also one the
//             statement finds no row of)
//   column 1  the row's place in its group, 1, 2, ...; Null for a group
//             without rows
//   column 2+ the statement's own columns
//
// ordered by group and place. Its placeholders are the statement's own
// without the group's, then the group's (which names the notice).
//
// Only a plain text is taken: it begins with SELECT, has one FROM, reading
// one table by name (not a report table, which a run writes while it
// reads), directly followed by "WHERE grp_id = ?" whose placeholder is the
// text's first, and holds no quote, semicolon or locking clause (so that
// every "?" is a placeholder and the text is one statement). PostgreSQL
// only (LATERAL).

#include <optional>
#include <string>
#include <string_view>

namespace nimbrel {

class NoticeWideRead {
 public:
  // The wide read of `sql`, or nothing when sql is not such a read.
  static std::optional<NoticeWideRead> Of(std::string_view sql);

  // The notice-wide statement.
  const std::string& Sql() const noexcept { return sql_; }
  // The placeholders of the group's statement (the group's included).
  int Params() const noexcept { return params_; }
  // Where the group's placeholder is among them (the first).
  static constexpr int kGroupParam = 0;
  // Where the group's own columns begin in the wide statement's rows.
  static constexpr int kFirstColumn = 2;

 private:
  NoticeWideRead(std::string sql, int params) : sql_(std::move(sql)), params_(params) {}
  std::string sql_;
  int params_;
};

}  // namespace nimbrel
