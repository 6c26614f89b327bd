/*
 * Runs single UPDATE statements that reset or stamp columns on a notice's rows.
 */
#include "NoticeUpdates.h"

#include <string>

#include "BasicRuntime.h"
#include "NoticeTables.h"
#include "TamblinState.h"

namespace nimbrel {

void ClearTableActCode(std::string_view table, int32_t ntc_id) {
  const std::string source = "ClearTableActCode";
  // The list check covers the table name only; the table must also have act_code, f_cmp_rec and
  // ntc_id, or the statement fails.
  const std::string sql =
      "UPDATE " + NoticeTableIdent(table, source) + " SET act_code = NULL, f_cmp_rec = NULL WHERE ntc_id = ?";
  SharedConnection(source).Execute(sql, {Value(ntc_id)});
}

void SetFdgGroupsUpdateDate(const Value& ntc_id) {
  const std::string source = "SetFdgGroupsUpdateDate";
  // Converted first, so a bad id raises before the connection is used.
  const int32_t id = basic::CLng(ntc_id);
  // The date is bound: no literal to spell for the engine.
  SharedConnection(source).Execute("UPDATE grp SET d_upd = ? WHERE ntc_id = ? AND f_fdg_reqd IS NOT NULL",
                                   {Value::Date(basic::Today()), Value(id)});
}

}  // namespace nimbrel
