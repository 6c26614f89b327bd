/*
 * Builds the bound SELECT for a beam or antenna table, finds a row by name and code in an open
 * set, and removes a row's groups.
 */
#include "BeamRecordSet.h"

#include "cGRPset.h"

namespace nimbrel {

BeamSelection SelectBeams(std::string_view table, const Value& ntc_id, const Value& emi_rcp, const Value& beam_name) {
  BeamSelection sel;
  sel.sql = "SELECT * FROM ";
  sel.sql += table;
  sel.sql += " WHERE ntc_id = ?";
  sel.params.push_back(Value(basic::CLng(ntc_id)));
  bool one_code = false;
  if (!emi_rcp.IsNull()) {
    const std::string code = basic::UCase(basic::CStr(emi_rcp));
    if (code == "R" || code == "E") {
      one_code = true;
      sel.sql += " AND emi_rcp = ?";
      sel.params.push_back(Value(basic::CStr(emi_rcp)));
    }
  }
  if (!beam_name.IsNull()) {
    sel.sql += " AND beam_name = ?";
    sel.params.push_back(Value(basic::CStr(beam_name)));
  }
  // Code "E" with name "B1" filters on all three columns and needs no order; code "X" adds no
  // filter, so even with a name the rows of both codes may come back and ordered stays true.
  sel.ordered = !(one_code && !beam_name.IsNull());
  return sel;
}

bool SeekBeamKey(Recordset& rs, std::string_view key) {
  if (key.empty()) Raise(err::kInvalidCall, "SeekBeamKey");
  // The last character is the code: "B1E" gives "B1" and "E", while "E" alone gives an empty name.
  const std::string name = basic::RTrim(key.substr(0, key.size() - 1));
  const std::string code(key.substr(key.size() - 1));
  rs.MoveFirst();
  while (!rs.Eof()) {
    const Value& row_name = rs.Field("beam_name");
    const Value& row_code = rs.Field("emi_rcp");
    if (!row_name.IsNull() && !row_code.IsNull() && basic::RTrim(basic::ToText(row_name)) == name &&
        basic::ToText(row_code) == code) {
      return true;
    }
    rs.MoveNext();
  }
  return false;
}

void DeleteBeamGroups(int32_t ntc_id, const std::string& beam_name, const std::string& emi_rcp) {
  cGRPset groups;
  groups.Init(Value(beam_name), Value(emi_rcp), Value(ntc_id), Value::Null());
  if (groups.count() != 0) groups.RemoveALL();
}

}  // namespace nimbrel
