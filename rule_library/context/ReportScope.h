#pragma once
// Earlier findings of one scope of a notice, in vr_rep_det on NtcDbCn of the
// thread's NoticeContext (borrowed):
// - the clearing routines delete a scope's findings of one table (the whole
//   notice, a beam, a group, or one row of a group), so that validating part
//   of a notice again (mode "O") leaves no stale rows;
// - the testing routines tell whether a fatal finding (sever_code "F") with a
//   given val_no exists for the notice, a beam, a group or one group row, so
//   that a check depending on an earlier field can be skipped. Inside a
//   transaction of NtcDbCn they are answered by the thread's
//   FatalFindingCache, which reads a notice's fatal findings once and which
//   the recorder keeps up to date and the clearing routines here empty.
//
// Names and numbers are bound parameters: a quote in a beam or table name is
// just a character of the name. Beam name and emi_rcp match exactly as
// passed (blanks included); text compares ignore case as the schema's
// columns do. Rows whose grp_id or seq_no_rec is null never match a group or
// group-row scope.
//
// No routine raises. On a failure Flag := "E" and the triple gets the
// error's number, source and description; a clearing routine has then
// deleted nothing, a testing routine leaves Exists false. Otherwise Flag is
// left as passed.

#include <cstdint>
#include <string>

namespace nimbrel {

// TableName comes back trimmed (only TableName is trimmed).
void ClearRepDetScopeTable(int32_t ntcId, std::string& TableName, int32_t& ErrNbr, std::string& ErrSrc,
                           std::string& ErrDscr, std::string& Flag);
void ClearRepDetScopeBeam(int32_t ntcId, std::string& TableName, const std::string& BeamName,
                          const std::string& EmiRcp, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                          std::string& Flag);
void ClearRepDetScopeGrp(int32_t ntcId, std::string& TableName, int32_t GrpId, int32_t& ErrNbr,
                         std::string& ErrSrc, std::string& ErrDscr, std::string& Flag);
void ClearRepDetScopeGrpRec(int32_t ntcId, std::string& TableName, int32_t GrpId, int16_t SeqNoRec,
                            int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& Flag);

void CountFatalFindingsNtc(int32_t ntcId, int16_t ValNo, bool& Exists, int32_t& ErrNbr, std::string& ErrSrc,
                           std::string& ErrDscr, std::string& Flag);
void CountFatalFindingsBeam(int32_t ntcId, const std::string& BeamName, const std::string& EmiRcp, int16_t ValNo,
                            bool& Exists, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                            std::string& Flag);
// GrpId 0 asks about the findings of no group, which the recorder stores
// without a grp_id.
void CountFatalFindingsGrp(int32_t ntcId, int32_t GrpId, int16_t ValNo, bool& Exists, int32_t& ErrNbr,
                           std::string& ErrSrc, std::string& ErrDscr, std::string& Flag);
void CountFatalFindingsGrpRec(int32_t ntcId, int32_t GrpId, int16_t SeqNoRec, int16_t ValNo, bool& Exists,
                              int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& Flag);

}  // namespace nimbrel
