#pragma once
// Cross-checks: the rules that relate a field's value to other things, one
// vr_cx_chk row each (with its vr_cx_lst list and vr_cx_rel relations):
//   "L" when the field satisfies the premise (a comparison, an interval or
//       the check's list), its related fields must satisfy the relations;
//   "F" a comparison with the value of another field x(n);
//   "T" the fixed test of the nominal longitude (geo.long_nom only);
//   "B" a boolean expression over field values (RuleExpression.h).
// The comparison language is that of Comparisons.h.
//
// EvalCxRules answers one RuleResults entry per cross-check of the field
// (at most 15): rule id always, kind "V" with the check's seq_no when the
// check fails, or "R" with the number of the step that could not be done
// (and status "E", the step's triple, no further checks):
//   8 comparison of an L premise or F check, or related values (mode not O)
//   9 relation rows  10 relations' table (mode O)  11 related values (mode O)
//   12 relations  13 counting related fields  14 combining relations
//   16 rebuilding a B expression  18 evaluating it  43 an IN premise
//   44 a field's current value  45 the list  46 list outcomes  47 combining
//   them  49 the fixed test  61 a field's mandatory option
// No cross-check row for the field: entry 1 "R" 7 and status "F" (the
// field validator stops). A run-time error of the evaluator itself: status
// "E" with its triple, the results so far standing.
//
// A value given in a field of numbers (data type "N") that reads as no
// number, the field's own or the x(n) of an L premise or F check, is not
// compared: the premise does not hold, the F check holds; the field's own
// rule reports the value. A comparison that fails on the x(n) value (a
// number no single holds) is noted as that value's failure
// (NoticeContext::Unconverted), so that its finding names that value.
//
// Every check is judged on its own: a "B" or "T" check never takes over the
// outcome of the check before it. In validation mode "O" an L check whose
// related fields lie in another table is passed over, and the first failing
// L check ends the evaluation.

#include <cstdint>
#include <string>

#include "RuleResults.h"
#include "Value.h"

namespace nimbrel {

// NtcCode is not used; MsgEmiRcp is handed to the relation rows' lookups.
// FieldValue becomes its trimmed text after an "IN" premise.
void EvalCxRules(const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId, const std::string& TableName,
                 const std::string& FieldName, Value& FieldValue, const std::string& NtcCode,
                 const std::string& MsgEmiRcp, int16_t ValNo, RuleResults& Results, int32_t& ErrNbr,
                 std::string& ErrSrc, std::string& ErrDscr, std::string& Status);

// Fills the cross-check set with the field's rows (rul_id, seq_no order);
// a single row combines its related fields with "O". None: "S" with ErrBase;
// a sixteenth row: "E" (9).
void GetValNoVrCxChk(const std::string& SpaEarth, int16_t ValNo, int16_t& Count, int32_t& ErrNbr,
                     std::string& ErrSrc, std::string& ErrDscr, std::string& Flag);

// Fills the list set with the list rows of the rule (at most 30); SeqNo is
// not compared. None: "S" without triple.
void GetValNoVrCxLst(const std::string& SpaEarth, int16_t ValNo, const std::string& RulId, int16_t SeqNo,
                     int16_t& Count, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& Flag);

// Fills the relation set with the relation rows of the rule (at most 300),
// a value x(n) replaced by field n's current value; a single row combines
// with "O". None: "S" without triple; a placeholder without value: "E" with
// the lookup's triple. ChkType, NtcCode and SeqNo are not used.
void GetValNoVrCxRel(const std::string& ChkType, const std::string& SpaEarth, const std::string& NtcCode,
                     const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId, int16_t ValNo,
                     const std::string& RulId, int16_t SeqNo, int16_t& Count, int32_t& ErrNbr, std::string& ErrSrc,
                     std::string& ErrDscr, std::string& Flag);

// Result := every related field of the relation set is a field of the table.
void ChkCxRelInTable(const std::string& TableName, int16_t RelCount, bool& Result, int32_t& ErrNbr,
                     std::string& ErrSrc, std::string& ErrDscr, std::string& Flag);

}  // namespace nimbrel
