#pragma once
// Rule lookup: from a column of a notice table to its validation number and
// format, and from a validation number to the value stored for it in the
// current-value store (CurrentValues.h). Every field validator starts with
// GetValNo; the evaluators and several validators read other fields'
// values with GetValueDefinedByValNo.
//
// The field definitions and slots are those of the thread's RuleStore
// (Rules()); lookups take the first match in ascending val_no order, names
// compared trimmed and exactly (letter case counts).
//
// Status letters: " " found, "S" nothing for the key, "E" a run-time error.
// None of these routines raises.

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "EngineText.h"
#include "RuleStore.h"
#include "Value.h"

namespace nimbrel {

// ValNo and MsgEmiRcp of the first field definition of the table and field;
// also sets CurNtc().CurNtcCode to its ntc_code. Flag "S" when there is none
// (ValNo and MsgEmiRcp untouched); "E" on a run-time error. No error triple.
void GetValNo(std::string_view TableName, std::string_view FieldName, int16_t& ValNo, std::string& MsgEmiRcp,
              std::string& Flag);

// Format of the first field definition of ValNo; "S" (Format untouched) when
// there is none, "E" on a run-time error.
void GetFieldFormat(int16_t ValNo, std::string& Format, std::string& Flag);

// The value stored for ValNo in the slot whose beam (trimmed) and group
// equal BeamName (trimmed) and GrpId; EmiRcp is not compared, and a slot
// that was reset or never written counts with its beam " " and group 0.
// A Null stored value reads as " ". Flag is written only when the value is
// not found: "S" with ErrBase, "Routine GetValueDefinedByValNo ", "Requested
// field not found" (FieldValue untouched); "E" with the error's triple.
void GetValueDefinedByValNo(const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId, int16_t ValNo,
                            Value& FieldValue, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                            std::string& Flag);

// The table and field (trimmed) of the slot GetValueDefinedByValNo reads
// for the same keys: where the value it gives is stored. False, leaving
// both as they were, when there is no such slot or the store cannot be
// read.
bool CurrentValuePlace(const std::string& BeamName, int32_t GrpId, int16_t ValNo, std::string& TableName,
                       std::string& FieldName) noexcept;

// True when a field of ValNo is a field of TableName (both trimmed), as the
// related fields of a cross-check or dependency rule must be.
bool ValNoIsInTable(int16_t ValNo, std::string_view TableName);

}  // namespace nimbrel
