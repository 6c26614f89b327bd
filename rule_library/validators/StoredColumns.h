#pragma once
// Storing the columns of a notice-level row as current values: the loaders
// of the notice's single-row tables (geo, non_geo, e_stn) keep each column
// in a member of their validator and publish it under the notice (beam " ",
// group 0) so that the rules and checks can read it by validation number.

#include <cstdint>
#include <span>
#include <string>

#include "Value.h"

namespace nimbrel {

// One column of the row in hand.
struct StoredColumn {
  const char* name;   // column, the field of the current value
  const char* label;  // what a failure's description names
  Value* member;      // the validator's copy
  Value value;        // as read
};

// Keeps and stores every column of `columns` in order under (ntcId, table).
// The first value the store refuses ends it: ErrFlag "E", ErrNbr the
// context's ErrBase, ErrSrc " error in subroutine SetCurrValue in " +
// class_name + " class" and ErrDscr naming the column's label. ErrFlag is
// left as it was otherwise.
void StoreNoticeColumns(int32_t ntcId, const char* table, const char* class_name,
                        std::span<const StoredColumn> columns, int32_t& ErrNbr, std::string& ErrSrc,
                        std::string& ErrDscr, std::string& ErrFlag);

}  // namespace nimbrel
