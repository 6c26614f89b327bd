/*
 * Builds one parameterised UPDATE of com_el from the caller's column and value pairs and runs it
 * on the shared connection.
 */
#include "ComElCopy.h"

#include <string>
#include <vector>

#include "TamblinState.h"

namespace nimbrel {

int64_t UpdateComEl(int32_t ntc_id, std::initializer_list<ComElValue> values) {
  std::string sql = "UPDATE com_el SET ";
  std::vector<Value> params;
  for (const ComElValue& v : values) {
    if (!params.empty()) sql += ", ";
    sql += v.column;
    sql += " = ?";
    params.push_back(v.value);
  }
  sql += " WHERE ntc_id = ?";
  // ntc_id is bound last because its placeholder follows those of the SET list.
  params.emplace_back(ntc_id);
  return SharedConnection("com_el").Execute(sql, params);
}

}  // namespace nimbrel
