#include "GroupNaming.h"

#include <string>

namespace nimbrel {
namespace {

struct NamingColumn {
  std::string_view table;
  std::string_view column;
  bool plan_reference;
  bool may_lack;  // a table older databases lack
};

// The C/I and plan references first, in the order the classic removal
// deleted them (down-link and pair columns), then the columns it left.
constexpr NamingColumn kNamingColumns[] = {
    {"c2i_aggr", "grp_id_dn", true, true},      {"c2i_se", "grp_id_adn", true, true},
    {"ap30b_ref_agg", "grp_id_dn", true, true}, {"ap30b_ref_agg", "grp_id_up", true, true},
    {"ap30b_ref_se", "grp_id_a", true, true},   {"ap30b_ref_se", "grp_id_i", true, true},
    {"c2i_aggr", "grp_id_up", true, true},      {"c2i_se", "grp_id_aup", true, true},
    {"c2i_se", "grp_id_iup", true, true},       {"c2i_se", "grp_id_idn", true, true},
    {"pl_strap", "grp_id_up", false, true},     {"pl_strap", "grp_id_dn", false, true},
    {"ovrl_epm", "grp_id_up", false, true},     {"grp_lnk", "lnk_grp_id", false, false},
};

}  // namespace

void DeleteRowsNamingGroups(Connection& cn, GroupNamingRows which, std::string_view groups, const Value& key) {
  for (const NamingColumn& c : kNamingColumns) {
    if (which == GroupNamingRows::kPlanReferences && !c.plan_reference) continue;
    if (c.may_lack && !cn.TableExists(c.table)) continue;
    cn.Execute("DELETE FROM " + QuoteIdent(c.table) + " WHERE " + QuoteIdent(c.column) + std::string(groups), {key});
  }
}

}  // namespace nimbrel
