/*
 * Copies each column of a notice-level row into its validator's member, publishes that copy as a
 * current value and stops at the first refusal.
 */
#include "StoredColumns.h"

#include "CurrentValues.h"
#include "NoticeContext.h"

namespace nimbrel {

void StoreNoticeColumns(int32_t ntcId, const char* table, const char* class_name,
                        std::span<const StoredColumn> columns, int32_t& ErrNbr, std::string& ErrSrc,
                        std::string& ErrDscr, std::string& ErrFlag) {
  for (const StoredColumn& c : columns) {
    *c.member = c.value;
    // A fresh flag per column leaves the caller's ErrFlag untouched until a refusal; the refused
    // value is by then already in its member.
    std::string flag = " ";
    SetCurrValue(ntcId, " ", " ", 0, table, c.name, *c.member, flag);
    if (flag == "E") {
      ErrFlag = 'E';
      ErrNbr = CurNtc().ErrBase;
      ErrSrc = std::string(" error in subroutine SetCurrValue in ") + class_name + " class";
      ErrDscr = std::string(" invalid index or invalid field name when processing ") + c.label;
      return;
    }
  }
}

}  // namespace nimbrel
