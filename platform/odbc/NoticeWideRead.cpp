#include "NoticeWideRead.h"

#include <algorithm>
#include <utility>

#include "CellCodec.h"
#include "KeptGroupRows.h"
#include "OdbcApi.h"
#include "SqlReader.h"

namespace nimbrel {
namespace {

using Kind = SqlReader::Kind;

constexpr std::string_view kAlias = "nimbrel_wide";

// Whether a placeholder's value ends before token i: the text ends, a
// parenthesis closes, or a word follows after a blank.
bool EndsValue(const SqlReader& r, size_t i) {
  return i >= r.Size() || r.At(i).kind == Kind::kClose || (r.At(i).kind == Kind::kWord && !r.Adjacent(i));
}

// The column the placeholder at token i is compared with by "name = ?" (of
// a qualified name only the column's own, in lower case); "" for any other
// use of it.
std::string ComparedName(const SqlReader& r, size_t i) {
  if (i < 2 || r.At(i - 1).kind != Kind::kOperator || r.Text(i - 1) != "=") return {};
  return r.At(i - 2).kind == Kind::kWord ? r.Name(i - 2) : std::string();
}

// Whether a literal is a plain one ('...', a quote inside written twice,
// standing behind no prefix) holding no "?" and no backslash.
bool PlainLiteral(const SqlReader& r, size_t i) {
  const std::string_view text = r.Text(i);
  if (text.front() != '\'' || text.find_first_of("?\\") != std::string_view::npos) return false;
  if (!r.Adjacent(i)) return true;
  const SqlReader::Token& before = r.At(i - 1);
  // A word or number right before it types it or is its prefix (U&, X, B...).
  return before.kind != Kind::kWord && before.kind != Kind::kNumber &&
         !(before.kind == Kind::kOperator && r.Text(i - 1).back() == '&');
}

// Whether the text is plain (see the header), before its shape is read.
bool Plain(const SqlReader& r) {
  if (!r.Readable() || r.Size() == 0 || !r.IsWord(0, "select") || !r.Comments().empty()) return false;
  if (odbc::Lower(r.Sql()).find(kAlias) != std::string::npos) return false;
  for (size_t i = 0; i < r.Size(); ++i) {
    switch (r.At(i).kind) {
      case Kind::kName:
      case Kind::kEnd: return false;
      case Kind::kPlaceholder:
        if (r.Text(i) != "?") return false;
        break;
      case Kind::kLiteral:
        if (!PlainLiteral(r, i)) return false;
        break;
      case Kind::kWord:
        if (r.IsWord(i, "for")) return false;  // FOR UPDATE / SHARE
        break;
      default: break;
    }
  }
  return true;
}

size_t Placeholders(const SqlReader& r) {
  return static_cast<size_t>(std::count_if(r.Tokens().begin(), r.Tokens().end(), [](const SqlReader::Token& t) {
    return t.kind == Kind::kPlaceholder;
  }));
}

// The unit statement inside the lateral join, numbered in its own order.
std::string Lateral(std::string_view inner) {
  std::string text = " LEFT JOIN LATERAL (SELECT row_number() OVER () AS nimbrel_wide_ord, nimbrel_wide_r.* FROM (";
  text += inner;
  text += ") nimbrel_wide_r) nimbrel_wide_q ON true";
  return text;
}

}  // namespace

std::optional<NoticeWideRead> NoticeWideRead::Of(std::string_view sql) {
  const SqlReader r(sql, SqlReader::Engine::kServer);
  if (!Plain(r)) return std::nullopt;
  if (std::optional<NoticeWideRead> group = OfGroup(r)) return group;
  return OfBeam(r);
}

std::optional<NoticeWideRead> NoticeWideRead::OfGroup(const SqlReader& r) {
  size_t from = 0, froms = 0;
  for (size_t i = 0; i < r.Size(); ++i) {
    if (r.IsWord(i, "from") && froms++ == 0) from = i;
  }
  if (froms != 1 || from + 5 >= r.Size()) return std::nullopt;
  // The table, by a plain name, then "WHERE grp_id = ?", the text's first
  // placeholder.
  if (r.At(from + 1).kind != Kind::kWord || r.Name(from + 1).starts_with("vr_")) return std::nullopt;
  const size_t term = from + 3, placeholder = from + 5;
  if (!r.IsWord(from + 2, "where") || !r.IsWord(term, "grp_id") || ComparedName(r, placeholder) != "grp_id" ||
      r.At(placeholder).kind != Kind::kPlaceholder || !EndsValue(r, placeholder + 1)) {
    return std::nullopt;
  }
  for (size_t i = 0; i < placeholder; ++i) {
    if (r.At(i).kind == Kind::kPlaceholder) return std::nullopt;
  }
  std::vector<Role> roles(Placeholders(r), Role::Other);
  roles[0] = Role::Group;

  // The group's statement with its group taken from the lateral's row,
  // which shows it only the group's id, under a name no statement means:
  // a name the statement's own tables lack fails as it fails group by group.
  const std::string_view sql = r.Sql();
  std::string inner(sql.substr(0, r.At(term).begin));
  inner += "grp_id = nimbrel_wide_g.nimbrel_wide_key";
  inner += sql.substr(r.At(placeholder).end);
  std::string wide =
      "SELECT nimbrel_wide_g.nimbrel_wide_key, nimbrel_wide_q.* FROM (SELECT nimbrel_wide_k.grp_id AS "
      "nimbrel_wide_key FROM grp nimbrel_wide_k WHERE nimbrel_wide_k.ntc_id = (SELECT nimbrel_wide_n.ntc_id FROM "
      "grp nimbrel_wide_n WHERE nimbrel_wide_n.grp_id = ?)) nimbrel_wide_g";
  wide += Lateral(inner);
  wide += " ORDER BY nimbrel_wide_g.nimbrel_wide_key, nimbrel_wide_q.nimbrel_wide_ord";
  return NoticeWideRead(Unit::Group, std::move(wide), std::move(roles));
}

std::optional<NoticeWideRead> NoticeWideRead::OfBeam(const SqlReader& r) {
  // A report table, or a column of one, anywhere.
  for (size_t i = 0; i < r.Size(); ++i) {
    if (r.At(i).kind == Kind::kWord && r.Name(i).starts_with("vr_")) return std::nullopt;
  }
  const std::string_view sql = r.Sql();
  std::vector<Role> roles;
  // The beam's statement with each value taken from the lateral's beam.
  std::string inner;
  size_t copied = 0;
  for (size_t i = 0; i < r.Size(); ++i) {
    if (r.At(i).kind != Kind::kPlaceholder) continue;
    if (!EndsValue(r, i + 1)) return std::nullopt;
    const std::string name = ComparedName(r, i);
    if (name == "ntc_id") {
      roles.push_back(Role::Notice);
    } else if (name == "emi_rcp") {
      roles.push_back(Role::EmiRcp);
    } else if (name == "beam_name") {
      roles.push_back(Role::BeamName);
    } else {
      return std::nullopt;
    }
    inner += sql.substr(copied, r.At(i).begin - copied);
    inner += "nimbrel_wide_b.nimbrel_wide_";
    inner += name;
    copied = r.At(i).end;
  }
  for (Role role : {Role::Notice, Role::EmiRcp, Role::BeamName}) {
    if (std::find(roles.begin(), roles.end(), role) == roles.end()) return std::nullopt;
  }
  inner += sql.substr(copied);
  // The lateral's row shows the beam's statement only the beam's keys,
  // under names no statement means (see OfGroup). The beams are numbered
  // first and the rows ordered by that number: the names are case-blind
  // texts, and ordering every row by them costs a case-folding comparison
  // each time (many, where the plan does not read the beams in their order
  // already).
  std::string wide =
      "SELECT nimbrel_wide_b.nimbrel_wide_emi_rcp, nimbrel_wide_b.nimbrel_wide_beam_name, nimbrel_wide_q.* FROM "
      "(SELECT ntc_id AS nimbrel_wide_ntc_id, emi_rcp AS nimbrel_wide_emi_rcp, beam_name AS nimbrel_wide_beam_name, "
      "row_number() OVER (ORDER BY emi_rcp, beam_name) AS nimbrel_wide_unit FROM s_beam WHERE ntc_id = ?) "
      "nimbrel_wide_b";
  wide += Lateral(inner);
  wide += " ORDER BY nimbrel_wide_b.nimbrel_wide_unit, nimbrel_wide_q.nimbrel_wide_ord";
  return NoticeWideRead(Unit::Beam, std::move(wide), std::move(roles));
}

const Value* NoticeWideRead::Bound(std::span<const Value> params, Role role) const {
  const Value* bound = nullptr;
  std::string first, other;
  for (size_t i = 0; i < roles_.size() && i < params.size(); ++i) {
    if (roles_[i] != role) continue;
    if (bound == nullptr) {
      bound = &params[i];
      cells::Put(first, *bound);
      continue;
    }
    other.clear();
    cells::Put(other, params[i]);
    if (other != first) return nullptr;
  }
  return bound;
}

std::optional<std::string> NoticeWideRead::UnitKey(std::span<const Value> params) const {
  if (params.size() != roles_.size()) return std::nullopt;
  if (unit_ == Unit::Group) return KeptGroupRows::GroupKey(params[0]);
  const Value* emi_rcp = Bound(params, Role::EmiRcp);
  const Value* beam_name = Bound(params, Role::BeamName);
  if (Bound(params, Role::Notice) == nullptr || emi_rcp == nullptr || beam_name == nullptr) return std::nullopt;
  return KeptGroupRows::BeamKey(*emi_rcp, *beam_name);
}

std::vector<Value> NoticeWideRead::OtherParams(std::span<const Value> params) const {
  std::vector<Value> others;
  for (size_t i = 0; i < roles_.size() && i < params.size(); ++i) {
    if (roles_[i] == Role::Other || roles_[i] == Role::Notice) others.push_back(params[i]);
  }
  return others;
}

std::vector<Value> NoticeWideRead::WideParams(std::span<const Value> params) const {
  if (unit_ == Unit::Beam) {
    const Value* notice = Bound(params, Role::Notice);
    return notice != nullptr ? std::vector<Value>{*notice} : std::vector<Value>{};
  }
  // The group's value names the notice in the outer read, which the text
  // places before the statement's own.
  return std::vector<Value>(params.begin(), params.end());
}

}  // namespace nimbrel
