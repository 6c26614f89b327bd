#include "ReportPrinter.h"

#include <fmt/format.h>

#include <vector>

#include "BasicRuntime.h"
#include "Connection.h"
#include "Recordset.h"

namespace nimbrel {
namespace {

std::string Text(const Value& v) { return v.IsNullOrEmpty() ? std::string() : basic::CStr(v); }

}  // namespace

int ReportPrinter::Print(Connection& cn, int32_t ntc_id, std::FILE* out) {
  const std::vector<Value> params = {Value(ntc_id)};
  auto rs = cn.OpenRecordset(
      "SELECT sever_code, table_name, field_name, value_val, msg_txt FROM vr_rep_det WHERE ntc_id = ? "
      "ORDER BY val_no, rul_id, seq_no",
      RecordsetType::Snapshot, LockType::ReadOnly, params);
  fmt::print(out, "Report of notice {}\n{:<3} {:<12} {:<14} {:<16} {}\n", ntc_id, "sev", "table", "field", "value",
             "message");
  int count = 0;
  for (; !rs->Eof(); rs->MoveNext(), ++count) {
    fmt::print(out, "{:<3} {:<12} {:<14} {:<16} {}\n", Text(rs->Field("sever_code")), Text(rs->Field("table_name")),
               Text(rs->Field("field_name")), Text(rs->Field("value_val")), Text(rs->Field("msg_txt")));
  }
  fmt::print(out, "{} finding row(s)\n", count);
  return count;
}

}  // namespace nimbrel
