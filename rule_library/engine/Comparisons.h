#pragma once
// The comparisons of the cross-check language: one value against another
// (CheckValueCmp) or against an interval (CheckValueRange), the entries of
// a check's list, and the relations of an "L" check on its related fields,
// combined per related field and over the fields. They work on the working
// sets of EngineState that the selection routines of CrossChecks.h fill,
// record no finding, and answer an outcome with a status (" ", or "S"/"E"
// with the error triple when they cannot do their work).
//
// Comparison of two values: Null against Null is equal; Null against a
// value is equal to it only when that value is blank. Otherwise both sides
// are taken as trimmed texts; when both are numbers (regional decimal sign
// or ".") they compare as numbers, else as texts, exactly (case counts).
// Numbers compare in single precision, which absorbs the noise of values
// read from single-precision columns, except that two whole numbers compare
// exactly: above 2^24 single precision would make 16777217 equal 16777216.
//
// An interval is "[" or "(" (bound included or not), the lower bound, the
// separator RangeSep ("-"), the upper bound and "]" or ")"; bounds are
// unsigned numbers (a "-" inside a bound separates).

#include <cstdint>
#include <string>

#include "Value.h"

namespace nimbrel {

// Result := Value1 CmpOp Value2 for "=", "<>", "<", ">", "<=", ">="; any
// other operator leaves Result as it was. Two Nulls with an operator other
// than "=" are an error ("E", 94).
void CheckValueCmp(Value Value1, const std::string& CmpOp, Value Value2, bool& Result, int32_t& ErrNbr,
                   std::string& ErrSrc, std::string& ErrDscr, std::string& Flag);

// Whether CheckValueCmp reads the value as a number: a Null or a blank is
// none, nor is a text that reads as none (a text a file's number column
// holds). Never raises.
bool ComparesAsNumber(const Value& v) noexcept;

// Whether the value is a number that the comparison of two numbers cannot
// take in single precision (1e300): of the two sides of a comparison that
// failed, the one at fault. Never raises.
bool BeyondNumberComparison(const Value& v) noexcept;

// Result := FieldValue lies in the interval Range; CmpOp must be "IN"
// ("S" with the triple otherwise). An interval that cannot be read gives
// "S" (no triple) for missing or unusable bounds, "E" for a single part;
// a value that is not a number gives "E". Unless one side is Null, both
// arguments are replaced by their trimmed texts (an "IN" premise leaves the
// field's value so for the steps after it).
void CheckValueRange(Value& FieldValue, const std::string& CmpOp, Value& Range, bool& Result, int32_t& ErrNbr,
                     std::string& ErrSrc, std::string& ErrDscr, std::string& Flag);

// The outcome of each of the first Count list entries for the value:
// ListKind "LV" compares with each entry's operator and value, "LR" tests
// each entry's interval. An entry whose comparison fails is false.
void EvalCxLst(const Value& FieldValue, const std::string& ListKind, int16_t Count, int32_t& ErrNbr,
               std::string& ErrSrc, std::string& ErrDscr, std::string& Flag);

// "O": some list outcome is true; "A": all are; anything else: false.
void CombineCxLst(int16_t Count, const std::string& CxBoolOp, bool& Result, int32_t& ErrNbr, std::string& ErrSrc,
                  std::string& ErrDscr, std::string& Flag);

// One related value per relation entry: the value last stored for the
// entry's field (its first slot, whatever beam or group), as text; "" when
// it is Null or empty or the field has no slot.
void GetCxRelValues(const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId, int16_t RelCount,
                    int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& Flag);

// Each relation entry's outcome: its related value against value_rel by
// cmp_op ("IN": the interval). A comparison that fails is false.
void EvalCxRelations(int16_t RelCount, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                     std::string& Flag);

// The number of runs of equal consecutive rel_val_no (1 for 0 or 1 entry).
void CountRelFields(int16_t RelCount, int16_t& FieldCount, int32_t& ErrNbr, std::string& ErrSrc,
                    std::string& ErrDscr, std::string& Flag);

// Combines the relation outcomes: within a related field (a run of equal
// rel_val_no), "O" rows count the true ones and "A" rows multiply; the
// field's value is its product when its first row is "A", else its sum.
// One field: its last recorded value >= 1. Several: RelBoolOp "O" their
// sum >= 1, "A" their product >= 1, else the last recorded value >= 1.
void EvalGlblRelBoolExp(int16_t RelCount, int16_t FieldCount, const std::string& RelBoolOp, bool& Result,
                        int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& Flag);

}  // namespace nimbrel
