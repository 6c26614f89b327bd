#pragma once
// Group maintenance: operations on whole groups by statements on the shared
// connection (Tamblin().gCn; 91 before one is set), behind the cGRPset
// members of the same names. Every value is bound; table names come from
// fixed lists. None checks the merge option.
//
// RenumberGroup gives a group a new id: the grp row is copied under the new
// id, every row that refers to the group (its child rows, and the links,
// pairs, plan references and group references of other rows that name it)
// is pointed at the new id, and the old row is deleted. It runs as one
// transaction when the caller has none open, so that a failure leaves the
// group whole under its old id; an old id that names no group changes
// nothing (its strays are not given a group that does not exist either).
//
// MoveGroup moves a group to another notice: the grp row, its freq rows and
// the notice ids that its group-keyed rows carry (grp_lnk on both sides,
// cmr_grp_lnk, mask_lnk1/2, beam_tr); the frequency ranges of the beam it
// left and of the beam it joins then follow their freq rows.
//
// The frequency-range updates set freq_min/freq_max of a group (grp) or of a
// beam (s_beam) to the extremes of its freq rows; without freq rows the
// stored range stays. Group beams are refreshed only for notices of type G
// or N (the space-station beams).
//
// Errors: engine failures (3146) as the engine's first error under
// "cgrpset:Renumgrp_id", "cgrpset:MoveGroup", "cfreqset:UpdateFreq"; 5 for a
// beam table other than s_beam.

#include <cstdint>
#include <string>
#include <string_view>

namespace nimbrel {

void RenumberGroup(int32_t old_grp_id, int32_t new_grp_id);
void MoveGroupToNotice(int32_t grp_id, int32_t new_ntc_id);
void UpdateGroupFreqRange(int32_t grp_id);
void UpdateGroupsBeamFreqRange(int32_t grp_id);
void UpdateBeamFreqRange(int32_t ntc_id, std::string_view beam_name, std::string_view emi_rcp,
                         std::string_view beam_table);
// The group's sr_type; "" when the group does not exist or has none.
std::string GroupSensorType(int32_t grp_id);

}  // namespace nimbrel
