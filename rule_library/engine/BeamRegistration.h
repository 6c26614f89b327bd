#pragma once
// The beam side of the graphical antenna-diagram check and its findings.
//
// RegisterBeamsForHalvex works out the diagrams one space-station beam
// needs, marks those the diagram library holds (in both lists, through
// cHalvexChecker::FindDiagEx) and keeps every one in BeamInfoCol2. The beam
// validator calls it once per beam in mode "B" while HalvexChk is on.
// ReportUnusedDiagrams and ReportMissingDiagrams, at the end of the run,
// record a finding (val_no 9000) per unmatched entry of BeamInfoCol1 and
// BeamInfoCol2 and empty the list.
//
// Reads NtcDbCn (freq, grp, notice, geo), the run's facts of NoticeContext
// and RfFreqBid of the reference store. Statements bind every value.
//
// Errors: RegisterBeamsForHalvex, ChkBeamFreqBands and the reports raise
// what fails (a database error; 457 for a diagram key registered twice).
// ChkHalvexNetwork answers false on any failure.

#include <cstdint>
#include <string>

#include "Value.h"

namespace nimbrel {

// Validation number of the diagram check's findings.
constexpr int16_t kDiagramCheckValNo = 9000;

void RegisterBeamsForHalvex(const std::string& beam_name, const Value& emi_rcp, const Value& pattern_id);

// Whether a frequency row of the beam overlaps a band of the diagram check:
// in plan mode 17300-18100 MHz (band hit) or 12500-12700 MHz (lower_hit);
// otherwise any band of RfFreqBid. The first row in a band decides; a range
// that only touches a band's edge is no hit.
bool ChkBeamFreqBands(const Value& emi_rcp, const std::string& beam_name, bool& lower_hit);

// found := the notice (with its geo row) has that satellite name,
// administration and notification reason.
void ChkHalvexNetwork(int32_t ntc_id, const std::string& sat_name, const std::string& ntf_rsn,
                      const std::string& adm, bool& found);
// The validation context's name for the same test.
inline void CheckHalvexNtc(int32_t ntc_id, const std::string& sat_name, const std::string& ntf_rsn,
                           const std::string& adm, bool& found) {
  ChkHalvexNetwork(ntc_id, sat_name, ntf_rsn, adm, found);
}

// Records one finding of the diagram check on CurNtcId: val_no 9000, notice
// code "all", rule "1", the message msg_seq_no with param_text. Status and
// the context's error triple as cErrMsg leaves them.
void RecordDiagramCheckFinding(int16_t msg_seq_no, const std::string& param_text, std::string& status);

void ReportUnusedDiagrams();
void ReportMissingDiagrams();

}  // namespace nimbrel
