#pragma once
// GroupSubTableEntry: the steps that the validators of the tables below a
// group (assgn, emiss, mod_char, provn, gpub) take around their rows,
// written once. The front end calls such a validator once per group, after
// the group validator made the group the current one (CurGrpId).
//
// StartGroupSubTable settles the keys (in mode "O" read from the group row,
// the group becoming the current one; otherwise the run's notice, beam and
// emission/reception code), makes the class's number the error base,
// refuses a notice other than the run's and a group other than the current
// one (the class's administrative messages), and in mode "O" purges the
// group's earlier findings of the class's rows table.
//
// FailGroupLoader reports a loader that failed. StoreGroupColumn stores one
// column of the row in hand as a current value; a value that cannot be
// stored is not a quiet stop (the rows after it would be validated against
// stale values): it is recorded as a run-time finding (the class's loader
// message) and raised as the class's error with the storage texts.
//
// Every failure records its finding first and then raises an EntryError
// with the class's error base and its texts; a finding that cannot be
// recorded raises the recorder's own error instead.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "CurrentValues.h"
#include "FieldValidatorFrame.h"
#include "Value.h"

namespace nimbrel {

// The frame values of one validator class. The classes differ in their
// message numbers, in the spelling of the table their key findings name
// ("Emiss" for rows of "emiss"), and in what a failed read of the group row
// names, so those are fields too.
struct GroupSubTableClass {
  int32_t err_base = 0;
  const char* table = "";       // table of the group check and of the loader's findings
  const char* rows_table = "";  // table of the rows: mode "O" purges its findings, columns are stored under it
  int16_t ntc_msg = 16;         // administrative message: not the run's notice
  int16_t grp_msg = 17;         // administrative message: not the current group
  int16_t grp_read_msg = 53;    // run-time message: the group row could not be read (mode "O")
  int16_t loader_msg = 54;      // run-time message: the rows could not be loaded or stored
  // The finding of a group row that could not be read names the group
  // (table, "grp_id", GrpId); when false it names blanks (" ", " ", " ").
  bool grp_read_names_group = true;
  const char* key_source = "";       // source of the key refusals, "ModChar Class"
  const char* ntc_dscr = "";         // "Invalid NtcId - as parameter - in ModChar class "
  const char* grp_dscr = "";         // "Invalid GrpId - as parameter - in ModChar class "
  const char* grp_read_source = "";  // source of a failed read of the group row
  const char* grp_read_dscr = "";
  const char* loader_source = "";    // source of a failed loader
  const char* store_source = "";     // source of a value that could not be stored
};

// Steps before loading; block and keys take the group's keys (the block's
// table cls.table, field "grp_id", value GrpId), ErrBase the class's
// number. The purge's status is not looked at.
void StartGroupSubTable(const GroupSubTableClass& cls, int32_t GrpId, MessageBlock& block, RowKeys& keys,
                        ErrorBlock& error);

// A loader answered "E" with its triple in `error`: run-time message
// loader_msg with the block, then the class's error with loader_source and
// `description`.
[[noreturn]] void FailGroupLoader(const GroupSubTableClass& cls, const MessageBlock& block, ErrorBlock& error,
                                  const std::string& description);

// SetCurrValueAt of one column of the row in hand under the keys, into
// `slot`, the slot of (the class's rows table, column). A failed store
// records run-time message loader_msg for the column and raises the class's
// error with `source` (the class's store_source when null) and
// " invalid index or invalid field name when processing " + label.
void StoreGroupColumnAt(const GroupSubTableClass& cls, int slot, const RowKeys& keys, std::string_view column,
                        const Value& value, const char* label, const char* source = nullptr);

// StoreGroupColumnAt with the column's slot kept in `slots` as the reader's
// column k (the same column at every call).
template <size_t N>
void StoreGroupColumn(const GroupSubTableClass& cls, CurValSlots<N>& slots, size_t k, const RowKeys& keys,
                      std::string_view column, const Value& value, const char* label,
                      const char* source = nullptr) {
  StoreGroupColumnAt(cls, slots.Of(k, cls.rows_table, column), keys, column, value, label, source);
}

// Null, or a text of length 0 (a text of blanks is a value).
bool MissingValue(const Value& v);

}  // namespace nimbrel
