#pragma once
// Shared notice queries: facts about a group, a beam or the whole notice
// that several validators need and no rule table expresses, read from the
// notice database (NtcDbCn of the run, borrowed) with the ids bound as
// parameters. None writes a finding.
//
// HasSrvClsES, HasOtherSrvCls and GetAssgnBdwdth never raise: a failure
// leaves its error in the context's CurErrNbr/CurErrSrc/CurErrDscr and the
// answer as it stood (false unless already set). FixNgR46NtcType answers
// Status "E" with the triple on a failure.

#include <cstdint>
#include <string>

namespace nimbrel {

// The group has a srv_cls row of station class ES.
bool HasSrvClsES(int32_t GrpId);

// The group has NO srv_cls row of a class other than ED, EK, ER and ET
// (true for a group without srv_cls rows).
bool HasOtherSrvCls(int32_t GrpId);

// Some assignment of the group, centre +/- half the group's bandwidth, lies
// wholly inside a narrow window of the code (R: 14500-14511.8,
// 14788.14-14800, 17300-17314, 17788-17800, 18089-18100; E: 11700-11714,
// 12189-12200, 12200-12212, 12489-12500, 12688-12700 MHz). A group whose
// bandwidth is Null answers what the rows before it gave.
bool GetAssgnBdwdth(int32_t GrpId, const std::string& EmiRcp);

// Result "Y" when a station class and frequency range of the scope (the
// notice when BeamName is " " and GrpId 0; the beam and code; the group when
// GrpId is not 0) overlaps a 9.11A band of the same class and direction
// (touching edges do not overlap); " " when none does; "E" for notice id 0.
void FixNgR46NtcType(int32_t ntcId, const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId,
                     std::string& Result, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                     std::string& Status);

}  // namespace nimbrel
