#pragma once
// Earth-station provision gating: some fields of an earth-station notice do
// not apply to a notice under provision 9.7A, to one of type R, to both, or
// only to type R. Ax97rValidation is the gate that a field validator of an
// earth-station notice runs right after its rule lookup, with the field's
// fixed applicability code:
//   "ax97"  does not apply when IsProv97A     "axra"  when IsTypeR
//   "ra"    when not IsTypeR                  "ax97r" when IsProv97A or IsTypeR
// A value given where the code applies is a finding (rule "0", message 1,
// the code as parameter) that the gate records itself: Status "V". For an
// empty value the rule's own notice code decides whether the remaining rules
// run: "all" gives ParamMsg "YES", an applying code "NO" (skip them).
// Space notices and other codes pass at once (Status " ", ParamMsg
// untouched). A run-time error gives Status "E" with the triple; a recorder
// that fails without raising is passed over.

#include <cstdint>
#include <string>

#include "Value.h"

namespace nimbrel {

// The code applies to the current notice (the field does not).
bool ApxCodeApplies(const std::string& Code);

void Ax97rValidation(const std::string& Code, int16_t ValNo, const std::string& NtcCode,
                     const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId,
                     const std::string& TableName, const std::string& FieldName, const Value& FieldValue,
                     const Value& SeqNoBgrp, std::string& ParamMsg, int32_t& ErrNbr, std::string& ErrSrc,
                     std::string& ErrDscr, std::string& Status);

}  // namespace nimbrel
