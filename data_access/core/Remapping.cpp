#include "Remapping.h"

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "EngineFailure.h"
#include "Error.h"
#include "SqlReader.h"

namespace nimbrel {
namespace {

// UPDATE <table> SET <column> = CASE <column> WHEN old THEN new ... ELSE
// <column> END WHERE <column> IN (old, ...) [AND <scope>]: every pair at once.
// Table, column and scope are fixed texts of this file; ids are bound.
void RemapAll(const std::shared_ptr<Connection>& cn, const char* source, const char* table, const char* column,
              std::span<const GrpIdPair> pairs, const char* scope, std::optional<int32_t> ntc_id) {
  if (!cn) Raise(err::kObjectNotSet, source);
  if (pairs.empty()) return;
  std::string sql = std::string("UPDATE ") + table + " SET " + column + " = CASE " + column;
  std::vector<Value> params;
  params.reserve(pairs.size() * 3 + 1);
  for (const GrpIdPair& p : pairs) {
    sql += " WHEN ? THEN ?";
    params.emplace_back(p.old_id);
    params.emplace_back(p.new_id);
  }
  sql += std::string(" ELSE ") + column + " END WHERE " + column + " IN (";
  for (size_t i = 0; i < pairs.size(); ++i) {
    sql += i == 0 ? "?" : ", ?";
    params.emplace_back(pairs[i].old_id);
  }
  sql += ")";
  if (scope != nullptr) {
    sql += scope;
    // The scope names the notice once per placeholder.
    const SqlReader read(scope, cn->SqlDialect().Reading());
    for (const SqlReader::Token& t : read.Tokens()) {
      if (t.kind == SqlReader::Kind::kPlaceholder) params.emplace_back(*ntc_id);
    }
  }
  cn->Execute(sql, params);
}

}  // namespace

void RemapPlStrapGrpIdUp(const std::shared_ptr<Connection>& cn, std::span<const GrpIdPair> pairs, int32_t ntc_id) {
  // The notice's own straps only, and only those whose down-link group is
  // one of its groups: an up-link-only strap (grp_id_dn 0) already names
  // its new group, and another notice's strap is never the copy's.
  RemapAll(cn, "RemapPlStrapGrpIdUp", "pl_strap", "grp_id_up", pairs,
           " AND ntc_id = ? AND grp_id_dn IN (SELECT grp_id FROM grp WHERE ntc_id = ?)", ntc_id);
}

void RemapOvrlEpmGrpIdUp(const std::shared_ptr<Connection>& cn, std::span<const GrpIdPair> pairs, int32_t ntc_id) {
  try {
    RemapAll(cn, "RemapOvrlEpmGrpIdUp", "ovrl_epm", "grp_id_up", pairs,
             " AND grp_id IN (SELECT grp_id FROM grp WHERE ntc_id = ?)", ntc_id);
  } catch (const std::exception&) {  // every failure is passed over
  }
}

void RemapAp30bRefAggGrpIdUp(const std::shared_ptr<Connection>& cn, std::span<const GrpIdPair> pairs,
                             int32_t ntc_id) {
  RemapAll(cn, "RemapAp30bRefAggGrpIdUp", "ap30b_ref_agg", "grp_id_up", pairs,
           " AND grp_id_dn IN (SELECT grp_id FROM grp WHERE ntc_id = ?)", ntc_id);
}

void RemapAp30bRefAggGrpIdUpTarget(const std::shared_ptr<Connection>& cn, int32_t ntc_id,
                                   std::span<const GrpIdPair> pairs) {
  try {
    RemapAll(cn, "RemapAp30bRefAggGrpIdUpTarget", "ap30b_ref_agg", "grp_id_up", pairs,
             " AND grp_id_dn IN (SELECT grp_id FROM grp WHERE ntc_id = ?)", ntc_id);
  } catch (const Error& e) {
    if (!IsOdbcFailure(e)) throw;  // an engine failure ends it quietly
  }
}

void RemapC2iSeGrpIdAup(const std::shared_ptr<Connection>& cn, std::span<const GrpIdPair> pairs) {
  RemapAll(cn, "RemapC2iSeGrpIdAup", "c2i_se", "grp_id_aup", pairs, nullptr, std::nullopt);
}

void RemapGrpSplGrpId(const std::shared_ptr<Connection>& cn, std::span<const GrpIdPair> pairs, int32_t ntc_id) {
  RemapAll(cn, "RemapGrpSplGrpId", "grp", "spl_grp_id", pairs, " AND ntc_id = ?", ntc_id);
}

}  // namespace nimbrel
