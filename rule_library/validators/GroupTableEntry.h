#pragma once
// GroupTableEntry: the steps that the validators of the tables below a group
// (mod_char, provn, gpub) take around their rows, written once: settle the
// group's keys (read from the group row in mode "O", the run's current beam
// otherwise), refuse a notice or group that is not the run's, purge the
// group's earlier findings of the table in mode "O", report a loader that
// failed, and store a row's column as a current value.
//
// Every failure records a finding first and then raises an EntryError with
// the class's error base and its texts; when the finding itself cannot be
// recorded, the recorder's own error is raised instead. A current value
// that cannot be stored is such a failure too: the rows after it would be
// validated against stale values, so the validator stops with a run-time
// finding (the loader's message) rather than quietly.

#include <cstdint>
#include <string>

#include "FieldValidatorFrame.h"
#include "Value.h"

namespace nimbrel {

// The texts of one class (its error base, messages and error texts).
struct GroupTableTexts {
  const char* table;         // "mod_char": group check, purge and stored values
  int32_t err_base;          // the class's error number
  const char* key_source;    // source of a refused notice or group, "ModChar Class"
  const char* ntc_dscr;      // "Invalid NtcId - as parameter - in ModChar class "
  const char* grp_dscr;      // "Invalid GrpId - as parameter - in ModChar class "
  const char* read_source;   // source of a failed read, "ModChar class"
  const char* grp_read_dscr; // the group row could not be read (mode "O")
  const char* loader_dscr;   // the rows could not be read
  const char* store_source;  // " error in subroutine SetCurrValue in ModChar class"
  int16_t ntc_msg = 16;      // administrative: not the run's notice
  int16_t grp_msg = 17;      // administrative: not the run's group
  int16_t grp_read_msg = 53; // run-time: the group row could not be read
  int16_t loader_msg = 54;   // run-time: the rows could not be read, or not stored
};

// Steps of the entry up to the loading: keys (block and keys get the
// group's notice, beam, code and group id; the block's table becomes the
// class's, field "grp_id", value GrpId), ErrBase, the notice and group
// checks, and the purge of mode "O" (its status is not looked at).
void StartGroupTable(const GroupTableTexts& texts, int32_t GrpId, MessageBlock& block, RowKeys& keys,
                     ErrorBlock& error);

// A loader answered "E" with its triple in `error`: run-time message
// loader_msg with the block, then the class's error with the loader texts.
[[noreturn]] void FailGroupTableLoader(const GroupTableTexts& texts, const MessageBlock& block, ErrorBlock& error);

// Stores one column of the row in hand (SetCurrValue with the keys and the
// class's table). A failed store records run-time message loader_msg for
// the column and raises the class's error with the store source and
// " invalid index or invalid field name when processing " + label.
void StoreGroupTableValue(const GroupTableTexts& texts, const RowKeys& keys, const std::string& column,
                          const Value& value, const char* label);

// Null, or a text of length 0 (a text of blanks is a value).
bool MissingValue(const Value& v);

}  // namespace nimbrel
