#include "GroupNaming.h"

#include <string>

#include "Error.h"
#include "Transaction.h"

namespace nimbrel {
namespace {

struct NamingColumn {
  std::string_view table;
  std::string_view column;
  GroupNamingRows narrowest;  // the narrowest choice that takes the column
  bool may_lack;              // a table older databases lack
};

using enum GroupNamingRows;

// The C/I and plan references first, in the order the classic removal
// deleted them (down-link and pair columns), then the columns it left.
constexpr NamingColumn kNamingColumns[] = {
    {"c2i_aggr", "grp_id_dn", kOwnReferences, true},
    {"c2i_se", "grp_id_adn", kOwnReferences, true},
    {"ap30b_ref_agg", "grp_id_dn", kOwnReferences, true},
    {"ap30b_ref_agg", "grp_id_up", kOwnReferences, true},
    {"ap30b_ref_se", "grp_id_a", kOwnReferences, true},
    {"ap30b_ref_se", "grp_id_i", kOwnReferences, true},
    {"c2i_aggr", "grp_id_up", kPlanReferences, true},
    {"c2i_se", "grp_id_aup", kPlanReferences, true},
    {"c2i_se", "grp_id_iup", kPlanReferences, true},
    {"c2i_se", "grp_id_idn", kPlanReferences, true},
    {"pl_strap", "grp_id_up", kAll, true},
    {"pl_strap", "grp_id_dn", kAll, true},
    {"ovrl_epm", "grp_id_up", kAll, true},
    {"grp_lnk", "lnk_grp_id", kAll, false},
};

// A failed delete undone alone (behind a savepoint inside the caller's
// transaction, which a failed statement would otherwise spoil on a server);
// the caller goes on with the next.
void ExecuteClearingFailure(Connection& cn, const std::string& sql, const Value& key) {
  try {
    WholeOrNothing(cn, "group_naming_delete", [&] { cn.Execute(sql, {key}); });
  } catch (const Error&) {
  }
}

}  // namespace

void DeleteRowsNamingGroups(Connection& cn, GroupNamingRows which, std::string_view groups, const Value& key,
                            NamingFailures failures) {
  for (const NamingColumn& c : kNamingColumns) {
    if (c.narrowest > which) continue;
    if (c.may_lack && !cn.TableExists(c.table)) continue;
    const std::string sql = "DELETE FROM " + QuoteIdent(c.table) + " WHERE " + QuoteIdent(c.column) + std::string(groups);
    if (failures == NamingFailures::kClearEach) {
      ExecuteClearingFailure(cn, sql, key);
    } else {
      cn.Execute(sql, {key});
    }
  }
}

}  // namespace nimbrel
