#pragma once
// GroupSubTableEntry: the steps that the validators of the tables below a
// group (assignments, emissions, ...) share around their field validators.
// The front end calls such a validator once per group, after the group
// validator made the group the current one (CurGrpId).
//
// StartGroupSubTable settles the keys (in mode "O" read from the group row,
// the group becoming the current one; otherwise the run's notice, beam and
// emission/reception code), makes the class's number the error base,
// refuses a notice other than the run's and a group other than the current
// one (the class's administrative messages), and in mode "O" purges the
// group's earlier findings of the class's table.
//
// PublishGroupColumn stores one column of the row in hand as a current
// value. A value that cannot be stored is not a quiet stop: it is recorded
// as a run-time finding (the class's loader message) and raised as the
// class's error with the storage texts.
//
// Every failure records its finding and raises an EntryError; a finding that
// cannot be recorded raises the recorder's own error instead.

#include <cstdint>
#include <string>

#include "FieldValidatorFrame.h"
#include "Value.h"

namespace nimbrel {

// The frame values of one validator class.
struct GroupSubTableClass {
  int32_t err_base = 0;
  const char* table = "";        // table of the group check and of the loader's findings
  const char* purge_table = "";  // table whose findings mode "O" purges
  int16_t ntc_msg = 0;           // administrative message: not the run's notice
  int16_t grp_msg = 0;           // administrative message: not the current group
  int16_t grp_read_msg = 0;      // run-time message: the group's keys could not be read
  int16_t loader_msg = 0;        // run-time message: the rows could not be loaded or stored
  const char* key_source = "";   // source of the key refusals, "assgn Class"
  const char* ntc_dscr = "";
  const char* grp_dscr = "";
  const char* grp_read_source = "";
  const char* grp_read_dscr = "";
  const char* store_source = "";  // source of a value that could not be stored
};

// Steps before loading; block and keys take the group's keys (table
// cls.table, field "grp_id", value GrpId), error the class's number.
void StartGroupSubTable(const GroupSubTableClass& cls, int32_t GrpId, MessageBlock& block, RowKeys& keys,
                        ErrorBlock& error);

// Records run-time message `msg` with the block (the run's current val_no
// and rule id) and raises the class's error base with source and
// description, or the recorder's own error when recording fails.
[[noreturn]] void FailGroupSubTableStep(const MessageBlock& block, ErrorBlock& error, int16_t msg,
                                        const std::string& source, const std::string& description);

// SetCurrValue of one column of the row in hand, under the block's keys.
// `label` names the column in the failure's description, `source` (the
// class's store_source when null) is the failure's source.
void PublishGroupColumn(const GroupSubTableClass& cls, const MessageBlock& block, ErrorBlock& error,
                        const char* table, const char* column, const Value& value, const char* label,
                        const char* source = nullptr);

}  // namespace nimbrel
