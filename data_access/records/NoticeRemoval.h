#pragma once
// Deleting a notice, or parts of it, by statements on the shared connection:
// the work behind cNOTICEset's Remove, RemoveMygrpsKids, RemoveMygrps,
// RemoveNoticeLevelRows, Remove30BRefSit, RemovePlanNtwkPack,
// RemoveRS49_IDates and RemoveMyNtcLinks. A whole notice goes in three
// steps, in this order: the rows below its groups (while its grp rows still
// name them), its groups, then its notice-level rows and the links and
// references of other notices to it. Every value is bound; table names are
// fixed here.
//
// Besides the tables of the old layout, the group step deletes carrier_fr
// and every row that names one of the notice's groups in a column of its own
// (GroupNaming.h: C/I and plan references on either side, planned straps,
// links and up-link values, of other notices too), and the notice step
// overlap and vrs_ntwk, which hang on the notice as well: group ids are
// handed out again, and none of these rows may outlive what it names. A
// removal whose groups come straight back under their ids keeps the rows of
// other notices that name them (RemovedGroups).
//
// The whole notice goes whole or not at all (in a transaction of its own, or
// behind a savepoint inside the caller's). The single steps open no
// transaction: a failure ends such a step at that table and leaves the rows
// already deleted (but RemoveNotice30BRefSit, which clears each). Only a
// table the database lacks, of those older databases may lack, or a column
// of it that a delete names, is passed over (it holds no row naming the
// notice); any other failed delete is raised.
// Errors (nimbrel::Error): engine failures (3146) under
// "cNOTICEset:RemovegrpKid" (group-level rows and RemoveRS49_IDates),
// "cNOTICEset:RemoveMyKids" (notice-level rows), "cNOTICEset:Removegrp"
// (grp); the links and references of other notices and the notice's
// network package raise unchanged; 91 before a shared connection is set.

#include <cstdint>

namespace nimbrel {

// What becomes of the removed notice's group ids.
enum class RemovedGroups {
  kGone,  // handed out again to whatever group comes next
  // The notice comes straight back with its groups under the same ids (an
  // export that keeps group ids, replacing it): the rows of other notices
  // that name them (their up-link values, planned straps and C/I rows) stay,
  // while the group's own C/I rows and every plan reference row naming it
  // go with it.
  kComeBackUnderTheirIds,
};

void RemoveNoticeGroupKids(int32_t ntc_id, RemovedGroups groups = RemovedGroups::kGone);
void RemoveNoticeGroups(int32_t ntc_id);
void RemoveNoticeLevelRows(int32_t ntc_id);
// The whole notice: the three steps above.
void RemoveWholeNotice(int32_t ntc_id, RemovedGroups groups = RemovedGroups::kGone);
// c2i and ap30b reference rows naming one of the notice's groups, in any
// column. A step of its own for other programs: each failed delete is
// cleared (inside the caller's transaction, undone alone behind a
// savepoint) and the next one runs; it never raises.
void RemoveNotice30BRefSit(int32_t ntc_id) noexcept;
// The results of the notice's network package, unless another notice of the
// same plan still has that package; the first results table the database
// lacks, or that lacks a column the delete names, ends it.
void RemoveNoticePlanNtwkPack(int32_t ntc_id);
// Finding references of type "I" of the groups the notice's group links name.
void RemoveNoticeRS49IDates(int32_t ntc_id);
// The notice's own ntc_lnk and grp_lnk rows (not the links of others to it).
void RemoveNoticeOwnLinks(int32_t ntc_id);

}  // namespace nimbrel
