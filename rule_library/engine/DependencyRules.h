#pragma once
// Dependency rules (vr_dpnd): which fields of a row are provided together.
// A rule ties the field to one or more related fields (one row each) and
// states a presence pattern over all of them, from its first row: bool_op
// "A" all / "O" at least one / "X" exactly one / "Y" all or none, counting
// provided fields (provid_chk "Y") or fields not provided ("N"; "Y" ignores
// it). Provided means neither Null nor blank. Related values come from the
// current-value store, for the beam and group being validated.
//
// EvalDpndRules answers one RuleResults entry per rule of the field (at
// most 15): the rule id always; "V" with the rule's message number when its
// pattern does not hold; "R" with the number of the step that failed (and
// status "E", its triple, no further rules):
//   39 the rule's rows  40 their table (mode O)  41 the related values
//   42 the pattern (also a bool_op/provid_chk pair the table does not know)
// No dependency row for the field: entry 1 "R" 38 and status "F".
//
// Every rule is judged on its own. Each related field contributes its
// slots for the beam and group (with EmiRcp "B" those of both codes), and
// a related field without such a slot counts as not provided; none found
// for the whole rule is result 41. The message number of rule k is the
// seq_no of row k of the rule, or of its first row when it has fewer rows.
// In validation mode "O" a rule whose related fields lie in another table
// is passed over.

#include <cstdint>
#include <string>

#include "RuleResults.h"
#include "Value.h"

namespace nimbrel {

// FieldName, NtcCode and MsgEmiRcp are not used.
void EvalDpndRules(const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId,
                   const std::string& TableName, const std::string& FieldName, Value& FieldValue,
                   const std::string& NtcCode, const std::string& MsgEmiRcp, int16_t ValNo, RuleResults& Results,
                   int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& Status);

// Fills the dependency rows of the field (at most 50) and their distinct
// rule ids (at most 15). None: "S" with ErrBase (RuleCount untouched).
void GetValNoVrDpnd(const std::string& SpaEarth, int16_t ValNo, Value& RowCount, int16_t& RuleCount,
                    int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& Flag);

// Fills the rows of one rule (rul_id exact, at most 15). None: "S".
void GetDataForCurrDpndVal(const std::string& RulId, int16_t& Count, int32_t& ErrNbr, std::string& ErrSrc,
                           std::string& ErrDscr, std::string& Flag);

// Result := every related field of the rule is a field of the table.
void ChkDpndRelInTable(const std::string& TableName, int16_t Count, bool& Result, int32_t& ErrNbr,
                       std::string& ErrSrc, std::string& ErrDscr, std::string& Flag);

// Fills the presence list from the first Count rows of the rule; Count
// becomes the number of entries. None found: "S" with ErrBase.
void GetFieldValuesInDpnd(const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId, int16_t& Count,
                          int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& Flag);

// Result := the rule's pattern holds for the field and the first Count
// presence entries. An unknown pattern: "S" with ErrBase.
void EvalDpndPresence(const Value& FieldValue, int16_t Count, bool& Result, int32_t& ErrNbr, std::string& ErrSrc,
                      std::string& ErrDscr, std::string& Flag);

}  // namespace nimbrel
