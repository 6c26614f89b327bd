#pragma once
// Changing a whole notice in place by statements and short-lived recordsets
// on the shared connection: the work behind cNOTICEset's Renumntc_id,
// ClearFlags, CRD_Update, InternalMod_Update, SetDateUpdateNow,
// CreateGrpLinks, PaginateMyGroups, UpdateMyGroupsFreqStuff and
// UpdatemyBeamsFreqStuff. Every value is bound; table names are fixed here.
// No transaction is opened: a failure leaves the steps already done (a
// renumbering that fails after its first step leaves the notice under both
// ids), so callers that need all-or-nothing bracket the call.
//
// Where the old behaviour lost or stranded rows it is mended here:
// - a renumbered notice takes along its sat_oper, overlap and vrs_ntwk rows
//   and the ntc_id of its mask links, which otherwise stayed under the old
//   id with no notice; its report and analysis results (vr_rep_com,
//   vr_rep_det, ostrel_*, ap30b_tr_res) and the links of other notices keep
//   the old id, as records of what was said about that id;
// - a CRD update of kind "A" or of no kind copies no provisions, so it no
//   longer deletes those of the target groups either.
//
// Errors (nimbrel::Error): engine failures (3146) with the engine's first
// error under "cNOTICEset:RenumNtc", "cNOTICEset:ClearFlags" and
// "CRD_Update" (both CRD_Update and InternalMod_Update); errors of the
// routines these call keep their own sources; the paging and frequency-range
// updates raise unchanged (6 past 32767 groups). SetDateUpdateNow and
// CreateGrpLinks never raise: the latter tells of its failure through the
// notifier.

#include <cstdint>
#include <string>

namespace nimbrel {

class Connection;

// Copies the notice, position, station, beam and antenna rows to the new id,
// moves the rows that hang on the notice, then deletes the rows of the old id.
void RenumberNoticeId(int32_t old_ntc_id, int32_t new_ntc_id);
// Action codes and comparison flags of the notice's beams (s_beam for "G" and
// "N", with strap and ngma for "G"; e_ant for "S", "T", "R") and groups. A
// notice of another type has no beam table: only its groups are cleared.
void ClearNoticeFlags(int32_t ntc_id);
void CarryCrdOver(int32_t crd_ntc_id);
void CarryInternalModOver(int32_t intmod_ntc_id);
void StampNoticeUpdateDate(int32_t ntc_id) noexcept;
// res_flag: 0 after a delete, -1 after the links are stored; unchanged when
// no linked notice is in com_el.
void CreateNoticeGroupLinks(int32_t nid, const std::string& cur_cat, int16_t& res_flag) noexcept;
// Links every group of notice nid with every group of its linked notices of
// reason lnk_rsn (ntc_lnk) whose range overlaps its own; ranges that only
// touch do not overlap. The rows carry ntf_rsn as the notice's own reason.
// Raises the engine's error.
void InsertOverlappingGroupLinks(Connection& cn, int32_t nid, const std::string& ntf_rsn, const std::string& lnk_rsn);
void PaginateNoticeGroups(int32_t ntc_id);
void UpdateNoticeGroupsFreqRange(int32_t ntc_id);
void UpdateNoticeBeamsFreqRange(int32_t ntc_id);

}  // namespace nimbrel
