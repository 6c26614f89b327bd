/*
 * Opens the notice summary either by a single id or by a condition built from the index option,
 * index value and station type. Those properties are read only when Init gets a Null id, so they
 * must be set before the call, and changing them later has no effect until the next Init.
 */
#include "cCOM_ELset.h"

#include "BasicRuntime.h"
#include "ClassFactory.h"
#include "RecordSetSqlText.h"

namespace nimbrel {
namespace {

constexpr KeyDef kKeys[] = {{"ntc_id", KeyBind::Long}};

constexpr RecordSetDef kDef{
    .class_name = "cCOM_ELset",
    .source = "ccom_el",
    .table = "com_el",
    .new_record = &NewRecord<cCOM_EL>,
    .keys = kKeys,
    .family = SetFamily::Own,
    .reposition_column = "ntc_id",
    .reposition_key = RepositionKey::ValLong,
    .force_snapshot = true,
    .reposition_keeps_record = true,
};

const ClassRegistration kSetClass{"27CB2D69-B126-4E4B-AF7C-8D4C4C55E203", "cCOM_ELset", &CreateObject<cCOM_ELset>};
const ClassRegistration kRecordClass{"9658F7D0-EF2E-4A0C-92ED-01AF9DFC74D5", "cCOM_EL", nullptr};

}  // namespace

cCOM_ELset::cCOM_ELset() : RecordSet(kDef) {}

// The upper case matters to OpenByOption, which compares exactly with "S": a caller's "s" would
// otherwise select the other pair of types.
void cCOM_ELset::stn_type(Value v) {
  // Null and Empty stay as they are: both mean "no station type".
  stn_type_ = v.IsNullOrEmpty() ? std::move(v) : basic::UCase(v);
}

void cCOM_ELset::Init(const Value& ntc_id) {
  if (!ntc_id.IsNull()) {
    InitKeys({ntc_id});
    return;
  }
  try {
    OpenByOption();
  } catch (...) {
    RaiseAs(Source("Init"));
  }
}

void cCOM_ELset::OpenByOption() {
  // An option that is not a string counts as no option and lists every row by ntc_id, as does a
  // lower-case "a".
  const std::string option = index_option_.IsString() ? index_option_.RawString() : std::string();
  const bool no_value = index_value_.IsNull();
  if (no_value && (option == "R" || option == "S" || option == "E" || option == "L")) {
    // Refused before anything opens: the set keeps its selection.
    throw Error(kInvalidIndexValue, Source("Init"), "Invalid Index Value.");
  }
  std::string where;
  std::string order;
  std::vector<Value> params;
  if (option == "A") {
    // Null is a real search for this option, which is why the refusal above leaves "A" out. It
    // needs its own condition because in SQL an equality with Null never holds.
    if (no_value) {
      where = " WHERE st_cur IS NULL";
    } else {
      where = " WHERE st_cur = ?";
      params.emplace_back(basic::ToText(index_value_));
    }
    order = "st_cur, d_rcv, ntc_id";
  } else if (option == "R") {
    where = " WHERE tgt_ntc_id = ?";
    params.emplace_back(basic::CLng(index_value_));
    order = "tgt_ntc_id, d_rcv";
  } else if (option == "L") {
    where = " WHERE " + Cn().SqlDialect().NanAsNull("long_nom") + " >= ?";
    params.emplace_back(basic::CDbl(index_value_));
    if (!stn_type_.IsNullOrEmpty()) {
      // Parameters must be added in the order of the question marks: the long_nom limit first,
      // then the two types.
      const bool space = basic::ToText(stn_type_) == "S";
      where += " AND (ntc_type = ? OR ntc_type = ?)";
      params.emplace_back(space ? "G" : "S");
      params.emplace_back(space ? "N" : "T");
    }
    order = "long_nom, adm, ntwk_org, sat_name, ntf_rsn";
  } else if (option == "S" || option == "E") {
    where = option == "S" ? " WHERE sat_name = ?" : " WHERE stn_name = ?";
    params.emplace_back(basic::ToText(index_value_));
    order = "adm, ntc_id";
  } else {
    order = "ntc_id";
  }
  // The index value reaches the statement only as a bound parameter; the column names joined into
  // the text are the constants chosen above.
  OpenSelection("SELECT * FROM com_el" + where + " ORDER BY " + NanAsNullOrder(Cn(), "com_el", order),
                std::move(params));
}

}  // namespace nimbrel
