#pragma once
// Routines that do their work through the record sets rather than by SQL of
// their own. Each creates the set it needs, uses it and lets it go; none
// keeps state, opens a transaction or handles a failure: an error of the set
// reaches the caller, and what the set had changed stays changed.

#include <cstdint>

#include "Value.h"

namespace nimbrel {

// The notice's f_mod becomes "R" (cNOTICEset.Save, which also refreshes the
// summary row). 91 for a notice id without a notice row.
void SetNoticeModR(int32_t ntc_id);
// The notice's groups' and space beams' freq_min/freq_max from its freq rows.
void UpdateNoticeFreqMinMax(int32_t ntc_id);
// The notice's freq rows rebuilt (cFREQset.BuildFreqforNotice), then the ranges.
void RebuildNoticeFreq(int32_t ntc_id, const Value& thetemplate);
// The group's freq_min/freq_max from its freq rows, then its beam's
// (cGRPset.UpdateGroupFreqMinMax, UpdateGrpsBeamFreqMinMax).
void UpdateGroupAndBeamFreqMinMax(int32_t grp_id);
// The group's provisions renumbered (cPROVNset.ReNumberSeq).
void RenumberGroupProvns(int32_t grp_id);
// Every earth-station antenna, or space-station beam, of the notice with the
// rows that hang below it.
void DeleteNoticeEAnts(int32_t ntc_id);
void DeleteNoticeSBeams(int32_t ntc_id);

}  // namespace nimbrel
