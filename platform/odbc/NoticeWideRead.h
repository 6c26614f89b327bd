#pragma once
// NoticeWideRead: a read of one group's rows ("SELECT ... FROM t WHERE
// grp_id = ? ...") or of one beam's ("... WHERE ntc_id = ? AND emi_rcp = ?
// AND beam_name = ? ...") rewritten as one read of the same rows for every
// group, or every beam, of that notice, so that a run on a server, which
// asks the same question of each of a notice's groups and beams in turn,
// pays one round trip per question and notice instead of one per group or
// beam. The run's kept reads (OdbcConnection::KeptGroupRead) and the
// structure checks' statements on the read-only peer (StructureRules) are
// both read so.
//
// The wide text runs the unit's own statement once per group (grp rows of
// the notice) or beam (s_beam rows of the notice) on the server (a lateral
// join, so its conditions, order and expressions stay exactly as written)
// and numbers the rows of each unit in the order the statement gives them:
//
//   key columns   the group's id, or the beam's emi_rcp and beam_name (every
//                 unit of the notice, also one the statement finds no row of)
//   then          the row's place in its unit, 1, 2, ...; Null for a unit
//                 without rows
//   then          the statement's own columns
//
// ordered by unit and place. The unit's statement sees of the outer row
// only the unit's keys, under names no statement can mean (a text holding
// "nimbrel_wide" is not taken), so that a name its own tables lack fails
// wide as it fails unit by unit.
//
// Only a plain text is taken, read as the server reads it (SqlReader): it
// begins with SELECT, holds no semicolon, comment, quoted name, FOR (a
// locking clause) or report table (vr_..., which a run writes while it
// reads), no placeholder but "?", and no string literal but plain ones
// ('...') without a "?" or a backslash inside, so that every "?" is a
// placeholder to every reader of the text, the driver's included, and the
// text is one statement whose rows the run's findings do not change. A
// group read has one FROM, reading one table by name, directly followed by
// "WHERE grp_id = ?" whose placeholder is the text's first; the wide
// read's placeholders are the statement's own, in their order (the
// group's, first, names the notice). A placeholder ends its value: what
// follows it is nothing, ")" or a word. In a beam read every placeholder
// stands in a plain equality, "ntc_id = ?", "emi_rcp = ?" or "beam_name = ?" (a column of
// any table or alias), each of the three at least once; its wide read has
// one placeholder, the notice's. A beam's values stand for the beam's own
// names inside the wide read, so those compare as the columns they are
// compared with (the schema gives every name column one type). PostgreSQL
// only (LATERAL).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Value.h"

namespace nimbrel {

class SqlReader;

class NoticeWideRead {
 public:
  // What one answer of the wide read is kept for.
  enum class Unit : uint8_t { Group, Beam };
  // What a placeholder of the unit's statement stands for: the group's id
  // (a group read's first), the notice, a beam's names ("ntc_id = ?",
  // "emi_rcp = ?", "beam_name = ?" of a beam read), or another value (of a
  // group read, passed through as bound).
  enum class Role : uint8_t { Other, Group, Notice, EmiRcp, BeamName };

  // The wide read of `sql`, or nothing when sql is not such a read.
  static std::optional<NoticeWideRead> Of(std::string_view sql);

  Unit Of() const noexcept { return unit_; }
  // The notice-wide statement.
  const std::string& Sql() const noexcept { return sql_; }
  // The placeholders of the unit's statement.
  int Params() const noexcept { return static_cast<int>(roles_.size()); }
  // What each of them stands for, in text order.
  std::span<const Role> Roles() const noexcept { return roles_; }
  // The columns that name a row's unit, at the start of the wide rows.
  int KeyColumns() const noexcept { return unit_ == Unit::Group ? 1 : 2; }
  // Where the unit statement's own columns begin in the wide rows.
  int FirstColumn() const noexcept { return KeyColumns() + 1; }

  // The unit that the statement's values name, keyed as KeptGroupRows
  // keys it; nothing when no kept answer can stand for the statement's
  // own (a group id that is no whole number, a beam name that is no text,
  // the notice or a name bound differently at two placeholders).
  std::optional<std::string> UnitKey(std::span<const Value> params) const;
  // The statement's values that do not name the unit: with the text, what
  // a kept read is known by.
  std::vector<Value> OtherParams(std::span<const Value> params) const;
  // The wide statement's values, from the statement's.
  std::vector<Value> WideParams(std::span<const Value> params) const;

 private:
  NoticeWideRead(Unit unit, std::string sql, std::vector<Role> roles)
      : unit_(unit), sql_(std::move(sql)), roles_(std::move(roles)) {}
  static std::optional<NoticeWideRead> OfGroup(const SqlReader& sql);
  static std::optional<NoticeWideRead> OfBeam(const SqlReader& sql);
  // The value bound at every placeholder of that role, when they agree.
  const Value* Bound(std::span<const Value> params, Role role) const;

  Unit unit_;
  std::string sql_;
  std::vector<Role> roles_;
};

}  // namespace nimbrel
