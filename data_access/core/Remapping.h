#pragma once
// Remapping group ids after a copy. A copying tool records each group it
// copied as a pair (old grp_id, new grp_id); these routines point the rows
// that name other groups (planned straps, overlap references, appendix 30B
// aggregates, C/I entries, split groups) at the copies.
//
// All pairs are applied in one statement, so the pairs never chain: with
// (10, 20) and (20, 30) the rows of 10 go to 20 and those of 20 to 30,
// whatever the order of the list (applying them one by one would send 10's
// rows on to 30). An old id listed twice takes its first pair. An empty list
// changes nothing. The pairs are bound as parameters, so the list is bounded
// by the engine's parameter limit (some thousands of pairs).
//
// Failures: RemapOvrlEpmGrpIdUp passes every failure over;
// RemapAp30bRefAggGrpIdUpTarget ends quietly on an engine failure (3146),
// with nothing changed; the others raise engine failures unchanged. A null
// connection raises 91 (object not set).

#include <cstdint>
#include <memory>
#include <span>

#include "Connection.h"

namespace nimbrel {

struct GrpIdPair {
  int32_t old_id = 0;
  int32_t new_id = 0;
};

// pl_strap.grp_id_up of the notice's planned straps whose down-link group
// is one of the notice's groups (not an up-link-only strap, grp_id_dn 0).
void RemapPlStrapGrpIdUp(const std::shared_ptr<Connection>& cn, std::span<const GrpIdPair> pairs, int32_t ntc_id);
// ovrl_epm.grp_id_up of the rows of the notice's groups.
void RemapOvrlEpmGrpIdUp(const std::shared_ptr<Connection>& cn, std::span<const GrpIdPair> pairs, int32_t ntc_id);
// ap30b_ref_agg.grp_id_up of the rows whose down-link group is the notice's.
void RemapAp30bRefAggGrpIdUp(const std::shared_ptr<Connection>& cn, std::span<const GrpIdPair> pairs,
                             int32_t ntc_id);
void RemapAp30bRefAggGrpIdUpTarget(const std::shared_ptr<Connection>& cn, int32_t ntc_id,
                                   std::span<const GrpIdPair> pairs);
// c2i_se.grp_id_aup, in every row.
void RemapC2iSeGrpIdAup(const std::shared_ptr<Connection>& cn, std::span<const GrpIdPair> pairs);
// grp.spl_grp_id of the notice's groups.
void RemapGrpSplGrpId(const std::shared_ptr<Connection>& cn, std::span<const GrpIdPair> pairs, int32_t ntc_id);

}  // namespace nimbrel
