#pragma once
// A notice's findings as the tests compare them: each vr_rep_det row as one
// line of its columns joined by "|", in the report's key order (validation
// number, rule id compared as text of either case, sequence number), which
// is the same on both engines whatever the server's collation.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "BasicRuntime.h"
#include "Connection.h"
#include "Recordset.h"
#include "Value.h"

namespace nimbrel::test {

// `ntc_id` is the notice id as a batch line gives it; `prefix` starts every
// line; `tidy`, when given, rewrites a line before it is kept (a test that
// compares engines masks their own error texts so).
inline std::vector<std::string> ReportRows(Connection& cn, const std::string& ntc_id, const std::string& prefix = "",
                                           const std::function<std::string(std::string)>& tidy = {}) {
  struct Row {
    int32_t val_no;
    std::string rul_id;
    int32_t seq_no;
    std::string text;
  };
  std::vector<Row> rows;
  const std::vector<Value> key = {Value(basic::CLng(Value(ntc_id)))};
  auto rs = cn.OpenRecordset(
      "SELECT val_no, rul_id, seq_no, sever_code, beam_name, emi_rcp, grp_id, table_name, field_name, seq_no_rec, "
      "value_val, msg_txt FROM vr_rep_det WHERE ntc_id = ?",
      RecordsetType::Snapshot, LockType::ReadOnly, key);
  for (; !rs->Eof(); rs->MoveNext()) {
    std::string text = prefix;
    for (int i = 0; i < rs->FieldCount(); ++i) text += '|' + basic::ToText(rs->Field(i));
    if (tidy) text = tidy(std::move(text));
    rows.push_back(Row{basic::CLng(rs->Field(0)), basic::UCase(basic::ToText(rs->Field(1))),
                       basic::CLng(rs->Field(2)), std::move(text)});
  }
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    return std::tie(a.val_no, a.rul_id, a.seq_no) < std::tie(b.val_no, b.rul_id, b.seq_no);
  });
  std::vector<std::string> out;
  out.reserve(rows.size());
  for (Row& r : rows) out.push_back(std::move(r.text));
  return out;
}

}  // namespace nimbrel::test
