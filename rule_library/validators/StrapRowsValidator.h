#pragma once
// StrapRowsValidator: what the strap and ngma row validators share. Both
// validate every row of one notice-level table against the rules database
// and nothing else: the row's columns are stored as current values, then one
// field validator per column runs in a fixed order. A row whose act_code is
// "S" is passed over whole. The hard-coded checks of these tables are the
// consistency checks' (cValStrapXtend).
//
// A class describes its table in a RowsTable (the columns with their
// administrative messages, the messages and texts of its failures) and
// reads its rows with its own record set (ReadRows).
//
// Errors: Validate records a finding and raises an EntryError:
// - not the run's notice: the table's administrative message, then its
//   wrong-notice error (ErrBase 7160);
// - the rows cannot be read, or the "O" clean-up failed: the table's
//   run-time message with the failure's number and text, then its load
//   error (the recorder's own error when the finding cannot be stored);
// - a field that ends "E" or "F": the column's administrative message and
//   the field validator's error;
// - a current value that cannot be stored: no finding, the shared error
//   triple filled and raised, so the run never reports completion over rows
//   left unvalidated.
//
// The notice database is NtcDbCn of the run (borrowed).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "FieldValidatorFrame.h"
#include "Value.h"

namespace nimbrel {

struct RowsTable {
  std::string_view table;              // "strap"
  std::span<const FieldRule> columns;  // validated in this order; the first is the row's id
  std::span<const char* const> set_texts;  // CurErrDscr per column when SetCurrValue fails
  const char* set_source;              // CurErrSrc then
  int16_t wrong_notice_msg;
  const char* wrong_notice_source;
  const char* wrong_notice_text;
  int16_t load_msg;
  const char* load_source;
  const char* load_text;
  bool seq_is_position;                // a finding's row number is the row's position, not its id
};

class StrapRowsValidator : public FieldValidatorFrame {
 public:
  static constexpr int32_t kErrBase = 7160;

  // The current row's value of column c (0-based, in the table's order).
  const Value& Column(size_t c) const { return current_.at(c); }
  void Column(size_t c, Value v) { current_.at(c) = std::move(v); }

 protected:
  StrapRowsValidator(const RowsTable& table, std::string_view fatal_source);

  // Validates every row of the notice (see the header).
  void Validate(int32_t ntcId);
  // Loads the rows; RowCount := the rows loaded. On failure ErrFlag "E" and
  // the triple; otherwise ErrFlag stays as passed.
  void LoadRows(int32_t ntcId, int16_t& RowCount, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                std::string& ErrFlag);
  // The class's record-set walk: the notice's rows in id order, one value per
  // column of the table (the id as a 16-bit integer, act_code "" when Null).
  virtual void ReadRows(int32_t ntcId, std::vector<std::vector<Value>>& rows) = 0;

  Value FieldValue(const FieldRule& rule) override;

 private:
  const RowsTable& table_;
  std::vector<std::vector<Value>> rows_;
  std::vector<Value> current_;
};

}  // namespace nimbrel
